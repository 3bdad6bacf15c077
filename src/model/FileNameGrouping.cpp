// FileNameGrouping.cpp: the items live only for the call; the library is freed before returning.
#include "model/FileNameGrouping.h"

#include "core/AppFolders.h"
#include "model/ClDynamicDLL.h"
#include "model/QuillgatherApi.h"

// Groups file names through a function loaded from a shared library at run time. GroupFileNames
// packs names and present group numbers into items, makes one call and copies the numbers back.
std::string DefaultGroupingLibrary() { return AppFolders::ExecutableFolder() + "/libQuillgather.so"; }

int GroupFileNames(const std::vector<std::string>& names, std::vector<St_GroupInfo>& groups,
                   const St_GroupCall& call, std::string& error, const std::string& libraryPath) {
  error.clear();
  ClDynamicDLL<QuillgatherEntry> dll(libraryPath, "Quillgather");
  if (!dll.IsLoaded()) {
    error = dll.GetErrorText();
    return 0;
  }
  // Existing entries keep their numbers, which are passed to the library as input.
  groups.resize(names.size());
  std::vector<St_StringGroupItem> items(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    items[i].group = groups[i].group;
    items[i].second = groups[i].second;
    items[i].third = groups[i].third;
    // The item borrows the string's memory, so names must stay unchanged during the call.
    items[i].name = names[i].empty() ? nullptr : names[i].c_str();
    items[i].reserved = 0;
  }
  St_CallGroupOption options{};
  options.Flag1 = call.flag1 ? 1 : 0;
  options.Flag2 = call.flag2 ? 1 : 0;
  options.Mode = call.mode.empty() ? nullptr : call.mode.c_str();
  int r = dll.GetEntry()(items.data(), static_cast<int32_t>(items.size()), &options);
  // A result of zero or less leaves the input numbers in place.
  if (r > 0)
    for (size_t i = 0; i < names.size(); ++i) groups[i] = {items[i].group, items[i].second, items[i].third};
  return r;
}

// ClSampleArray_order.cpp: the project's sample order, file-name groups and the panel hand-over.
#include <algorithm>
#include <cctype>
#include <climits>

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "core/TextUtils.h"
#include "model/ClSampleArray.h"
#include "model/FileNameGrouping.h"

namespace {

// Puts the project's samples in order and gives them groups. CompareSamples asks for group,
// disabled state and then three criteria in turn, and the first that differs decides; the text,
// separator and well-number helpers serve those criteria. Grouping collects names by list
// position, writes the results back by the same position and only then sorts, since sorting
// changes the positions. The settings come from the shared FragConfig at each comparison.
int CompareText(const std::string& a, const std::string& b, bool caseSensitive) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes go through unsigned char because toupper is undefined for negative values other than
    // EOF, and so that bytes above 127 sort after ASCII.
    int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (!caseSensitive) x = std::toupper(x), y = std::toupper(y);
    if (x != y) return x - y;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string WithoutSeparators(std::string s) {
  if (!FragConfig.IsIgnorSeparators) return s;
  const std::string& sep = FragConfig.Separators;
  s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return sep.find(c) != std::string::npos; }), s.end());
  return s;
}

// Digits of a well ID as a number; an empty or overlong digit part counts as -1, so wells
// without a number come before numbered ones.
long long WellNumber(const std::string& digits) {
  // Eighteen digits stay below the long long limit of about 9.2e18, so stoll cannot run out of
  // range.
  if (digits.empty() || digits.size() > 18) return -1;
  return std::stoll(digits);
}

int CompareBy(int criterion, const ClSample& a, const ClSample& b) {
  switch (criterion) {
    case 1:
      return CompareText(WithoutSeparators(a.GetFileName()), WithoutSeparators(b.GetFileName()),
                         FragConfig.IsCaseSensitive);
    case 2:
      return a.Info.Lane - b.Info.Lane;
    // Letters first, then the digits as a number: A2 comes before A10, which a plain text
    // comparison would turn round.
    case 3: {
      std::string la, da, lb, db;
      SplitLettersAndDigits(a.Info.Well, la, da);
      SplitLettersAndDigits(b.Info.Well, lb, db);
      int r = CompareText(la, lb, FragConfig.IsCaseSensitive);
      if (r != 0) return r;
      long long na = WellNumber(da), nb = WellNumber(db);
      return na < nb ? -1 : na > nb ? 1 : 0;
    }
    case 4:
      return a.SizingState.Quality - b.SizingState.Quality;
    default:
      return 0;
  }
}

}  // namespace

int CompareSamples(const ClSample& a, const ClSample& b) {
  int r = 0;
  if (FragConfig.IsOrderByGroup && FragConfig.DoSampleGrouping) {
    int64_t d = static_cast<int64_t>(a.GroupInfo.group) - b.GroupInfo.group;
    r = d < 0 ? -1 : d > 0 ? 1 : 0;
    // A negative group goes behind a group of 0 or more: with a in -1 and b in 2, r turns from -1
    // to 1.
    if (r < 0 && a.GroupInfo.group < 0) r = 1;
    if (r > 0 && b.GroupInfo.group < 0) r = -1;
  }
  if (r == 0 && FragConfig.IsDisabledToBottom) r = (a.IsDisabled() ? 1 : 0) - (b.IsDisabled() ? 1 : 0);
  for (int criterion : {FragConfig.Order1, FragConfig.Order2, FragConfig.Order3}) {
    if (r != 0) break;
    r = CompareBy(criterion, a, b);
  }
  // The sign flips the whole result, group and disabled steps included.
  return FragConfig.IsAcsend ? r : -r;
}

void ClSampleArray::SortSamples() {
  std::vector<ClSample*>& v = GetVector();
  // std::sort is not stable, so samples that compare equal may change places.
  std::sort(v.begin(), v.end(), [](const ClSample* a, const ClSample* b) { return CompareSamples(*a, *b) < 0; });
  RenumberSamples(0);
}

bool ClSampleArray::ApplyGroupInfo(const St_GroupInfo* const* groups, int count) {
  if (count != GetCount()) return false;
  for (int i = 0; i < count; ++i) GetAt(i)->GroupInfo = *groups[i];
  return true;
}

bool ClSampleArray::GroupByFileName(bool flag, const std::string& libraryPath) {
  std::vector<std::string> names;
  std::vector<St_GroupInfo> groups;
  for (ClSample* s : GetVector()) {
    names.push_back(s->GetFileName());
    groups.push_back(s->GroupInfo);
  }
  std::string error;
  int r = GroupFileNames(names, groups, {"IMPSAMPLE", true, flag}, error, libraryPath);
  if (!error.empty()) {
    LogMessageBox(error.c_str(), "Error", 0x30);
    return false;
  }
  if (r < 1) return false;
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->GroupInfo = groups[static_cast<size_t>(i)];
  SortSamples();
  return true;
}

int ClSampleArray::SetPanel(ClPanel* panel) {
  for (ClSample* s : GetVector()) s->SetProjectPanel(panel);
  return GetCount();
}

// ClDynamicDLL.h: owns one run-time loaded library and one bound entry point.
#pragma once

#include <dlfcn.h>

#include <string>

// Loads in the constructor, frees in the destructor. Only absolute paths are loaded, so the
// library search path can never substitute another file.
template <class F>
class ClDynamicDLL {
 public:
  ClDynamicDLL(const std::string& fileName, const char* entryName) {
    if (!fileName.empty() && fileName.front() == '/') module_ = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
      error_ = "Failed to load DLL file '" + fileName + "'.";
      return;
    }
    entry_ = reinterpret_cast<F>(::dlsym(module_, entryName));
    if (!entry_) error_ = "Function entry cannot be found in '" + fileName + "'.";
  }
  ~ClDynamicDLL() {
    if (module_) ::dlclose(module_);
  }
  ClDynamicDLL(const ClDynamicDLL&) = delete;
  ClDynamicDLL& operator=(const ClDynamicDLL&) = delete;

  bool IsLoaded() const { return module_ && entry_; }
  F GetEntry() const { return entry_; }
  std::string GetErrorText() const { return error_; }

 private:
  void* module_ = nullptr;
  F entry_ = nullptr;
  std::string error_;
};

// BenchHome.cpp: every benchmark program runs in a private temporary home, made before anything
// else in the process and removed when it exits, so that a run from any folder leaves nothing in
// the temp folder or the user's own settings and log.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class BenchHome {
 public:
  BenchHome() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "allotrace-bench-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string temp = folder_ + "/tmp", home = folder_ + "/home";
    for (const std::string& sub : {temp, home, home + "/.config", home + "/.local/share", home + "/.cache"})
      std::filesystem::create_directories(sub, ec);
    // Everything below asks the environment: the temp folder, the settings and the log.
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  }
  ~BenchHome() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

 private:
  std::string folder_;
};

// Made before the benchmarks' own statics, and so destroyed after them.
__attribute__((init_priority(101))) BenchHome theBenchHome;

}  // namespace

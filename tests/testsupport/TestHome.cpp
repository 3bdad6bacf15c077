// TestHome.cpp: every test program runs in a private temporary home, made before anything else
// in the process and removed when it exits, so that no test reads or writes the user's own
// settings, log, temp folder or locale, and a run leaves nothing behind.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class TestHome {
 public:
  TestHome() {
    // Nor the machine's language: Qt takes the locale from the environment, and with it the
    // system's error texts that messages quote.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "allotrace-tests-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string temp = folder_ + "/tmp", home = folder_ + "/home";
    for (const std::string& sub :
         {temp, home + "/.config", home + "/.local/share", home + "/.cache", home + "/runtime"})
      std::filesystem::create_directories(sub, ec);
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all, ec);
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  }
  ~TestHome() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

 private:
  std::string folder_;
};

// Made before every other static of the program, and so destroyed after them.
__attribute__((init_priority(101))) TestHome theTestHome;

}  // namespace

// TestSupport.cpp: helpers shared by every test program.
#include "testsupport/TestSupport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

// Gives tests file reading and writing, the answers of external command-line tools, and objects
// that change process state and put it back in their destructors. The tools run through popen with
// their error output discarded, so a failure shows as -1 or as an empty string. ScopedHome is
// built from two of the other helpers: one TempDir, and four ScopedEnv variables that point into
// it.
std::string DataPath(const std::string& relative) {
  return std::string(ALLOTRACE_TEST_DATA) + "/" + relative;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

long ScfInfoSamples(const std::string& path) {
  const std::string command = "/usr/bin/scf_info '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  long samples = -1;
  char line[256];
  while (fgets(line, sizeof line, pipe)) {
    long v = 0;
    if (std::sscanf(line, "Number_of_samples %ld", &v) == 1) samples = v;
  }
  // A sample count already read is dropped when the tool ends with a non-zero status.
  return pclose(pipe) == 0 ? samples : -1;
}

namespace {
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  return out;
}
}  // namespace

std::string PdfInfoField(const std::string& path, const std::string& field) {
  const std::string info = commandOutput("pdfinfo '" + path + "' 2>/dev/null");
  // The newline before the name ties the match to the start of a line, so "size" is not found
  // inside "Page size". The first line has no newline before it and is tested by the next
  // statement.
  size_t at = info.find("\n" + field + ":");
  if (info.rfind(field + ":", 0) == 0) at = 0;
  else if (at != std::string::npos) ++at;
  else return {};
  // For "Pages:   3" on the first line, at is 0 and the search starts at 0 + 5 + 1 = 6, just past
  // the colon, so the value is "3".
  size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  if (start == std::string::npos) return {};
  return info.substr(start, info.find('\n', start) - start);
}

std::string PdfText(const std::string& path) { return commandOutput("pdftotext '" + path + "' - 2>/dev/null"); }

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "allotrace-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // Symbolic links are passed over because permissions follows them and would change a target that
  // may lie outside the folder.
  std::error_code ec;
  // Tests make files read-only; give write rights back so everything can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); it.increment(ec))
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  // had_ tells a variable that was unset from one that was set but empty; the destructor must
  // restore these differently.
  if (const char* v = std::getenv(name_.c_str())) {
    had_ = true;
    old_ = v;
  }
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::ScopedEnv(std::string name) : name_(std::move(name)) {
  if (const char* v = std::getenv(name_.c_str())) {
    had_ = true;
    old_ = v;
  }
  ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

// dir_ is declared before the variables, so its path exists when they are built, and the folder is
// removed after they have been restored.
ScopedHome::ScopedHome()
    : home_("HOME", dir_.Path()),
      config_("XDG_CONFIG_HOME", dir_.Path() + "/config"),
      data_("XDG_DATA_HOME", dir_.Path() + "/data"),
      dirs_("XDG_CONFIG_DIRS", dir_.Path() + "/etc") {}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t limit) {
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &old_);
  // The hard limit stays as it was, since an unprivileged process could not raise it again in the
  // destructor.
  rlimit l{limit, old_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &l);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testsupport

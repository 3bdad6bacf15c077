// TestSupport.h: shared test helpers: the public data folder, temporary folders, scoped variables.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>
#include <cstdint>

namespace testsupport {

// Advances state by the classic 32-bit linear congruential step and returns it: a fixed random
// sequence, so the cases built from it are the same on every run.
inline std::uint32_t NextRandom(std::uint32_t& state) { return state = state * 1664525u + 1013904223u; }

// Path of a file below the shared instrument-data folder.
std::string DataPath(const std::string& relative);
// Whole file as bytes; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Number_of_samples as io_lib's scf_info prints it for an SCF file; -1 when it refuses the file
// or is not installed.
long ScfInfoSamples(const std::string& path);

// What poppler's tools say of a PDF file: pdfinfo's value of one field ("Pages", "Page size"),
// and pdftotext's text of every page; empty when the tool is missing or refuses the file.
std::string PdfInfoField(const std::string& path, const std::string& field);
std::string PdfText(const std::string& path);

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or with unset, removes) an environment variable and restores it on destruction.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  explicit ScopedEnv(std::string name);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

// Points HOME and the XDG variables into a temporary folder for the test's lifetime.
class ScopedHome {
 public:
  ScopedHome();
  const std::string& Home() const { return dir_.Path(); }
  std::string ConfigHome() const { return dir_.Path() + "/config"; }
  std::string DataHome() const { return dir_.Path() + "/data"; }
  std::string CommonConfig() const { return dir_.Path() + "/etc"; }

 private:
  TempDir dir_;
  ScopedEnv home_, config_, data_, dirs_;
};

// Writes beyond limit bytes fail as on a full disk, also for root (the signal is ignored, write
// returns EFBIG); restored on destruction.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t limit);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace testsupport

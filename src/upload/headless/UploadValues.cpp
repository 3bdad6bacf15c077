// UploadValues.cpp: launch values and per-sample values of the uploads.
#include "upload/headless/UploadValues.h"

#include "core/ClFragConfig.h"
#include "model/ClSample.h"

// Reads the uploads' request values from the launch settings in FragConfig and from one sample.
// Nothing is cached, so each call sees the current settings, and the sample texts pass through
// TrimBlanks except the file-name fallback.
std::string GetWebServiceUrl() { return FragConfig.LaunchServiceAddress; }

std::string UploadAuditor() { return FragConfig.LaunchUser + ":" + FragConfig.LaunchCredential; }

std::string UploadSpecies() { return FragConfig.LaunchSpecies; }

// The unsigned cast keeps bytes above 127, such as those of UTF-8 letters, from comparing as
// negative and being trimmed.
std::string TrimBlanks(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

std::string GelRecordOf(const ClSample& sample) { return TrimBlanks(sample.Info.GetValue("Plate ID")); }

std::string WellOf(const ClSample& sample) { return TrimBlanks(sample.Info.Well); }

std::string SampleIdOf(const ClSample& sample) {
  std::string id = TrimBlanks(sample.Info.SampleName);
  if (!id.empty()) return id;
  std::string file = sample.GetFileName();
  // The last dot counts: "a.b.fsa" gives "a.b", while a name without a dot is returned whole.
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string ProgressNameOf(const ClSample& sample) { return TrimBlanks(sample.Info.SampleName); }

// UploadValues.h: what the database client takes from the launch argument and from a sample.
#pragma once

#include <string>

class ClSample;

// The service address of the launch argument (already decoded); empty without one.
std::string GetWebServiceUrl();
// The user name, ":" and the launch credential. The credential is a secret of the laboratory
// system: this text goes into the auditor field of a request and nowhere else.
std::string UploadAuditor();
// The species of the launch argument, unchanged.
std::string UploadSpecies();

// Every leading and trailing byte up to the space (blanks and control characters) removed.
std::string TrimBlanks(const std::string& text);

// The sample's values as the service gets them: the trimmed "Plate ID" item, the trimmed well,
// the trimmed run-information sample name or, when that is empty, the file name without its
// last extension; the progress line shows the trimmed run-information name only.
std::string GelRecordOf(const ClSample& sample);
std::string WellOf(const ClSample& sample);
std::string SampleIdOf(const ClSample& sample);
std::string ProgressNameOf(const ClSample& sample);

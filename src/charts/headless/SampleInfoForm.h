// SampleInfoForm.h: the rows of the "Sample Information" dialog, built from a sample's run
// information.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ClSample;

struct SampleInfoForm {
  std::string Caption;
  std::vector<std::pair<std::string, std::string>> Rows;  // property, value

  // Dates follow the user's date order (DateTimeStyle). A run without a start date (year 0)
  // shows neither "Run Start" nor "Run End".
  static SampleInfoForm load(const ClSample& sample);
};

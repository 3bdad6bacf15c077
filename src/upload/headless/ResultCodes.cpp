// ResultCodes.cpp: texts of the result codes, misspellings as the service's users know them.
#include "upload/headless/ResultCodes.h"

namespace {
const char* CodeText(int code) {
  switch (code) {
    case -2: return "Some local error accurs, please read the log file.";
    case -1: return "No data to be processed.";
    case 0: return "Successfully.";
    case 1: return "Normal exception.";
    case 2: return "The sample already exists.";
    case 3: return "The sample not exists.";
    case 4: return "The sample has already been submitted to DNA database.";
    default: return "Unknown Error Code.";
  }
}
}  // namespace

std::string ResultCodeMessage(int code) {
  return "Failed. Return code = " + std::to_string(code) + ", msg = " + CodeText(code);
}

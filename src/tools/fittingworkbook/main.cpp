// main.cpp: writes the fitting-parameters workbook into the program folder at build time.
// Usage: fitting_workbook <output .xlsx>
#include <cstdio>
#include <string>

#include "model/FittingParametersWorkbook.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fitting_workbook <output .xlsx>\n");
    return 2;
  }
  std::string error;
  if (!WriteFittingParametersWorkbook(argv[1], error)) {
    std::fprintf(stderr, "fitting_workbook: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}

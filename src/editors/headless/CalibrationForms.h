// CalibrationForms.h: the fields of the calibration size editor and of the chart layout options,
// loaded, checked and stored without widgets.
#pragma once

#include <optional>
#include <string>

// "Calibration Editor": one calibration peak's scan (read-only), its size and the fixed check.
struct CaliSizeEditorForm {
  std::string Peak;
  std::string Size;
  bool Fixed = true;

  struct Error {
    std::string text, caption;
    int flags = 0;
  };

  // The scan as a whole number; the size with one decimal, empty for a negative size.
  static CaliSizeEditorForm load(int peakScan, float size);
  // The OK close test: the size must be a number whose whole part is not negative.
  static std::optional<Error> validate(const CaliSizeEditorForm& form);
  static void store(const CaliSizeEditorForm& form, float& size, bool& fixed);
};

// "Options": chart grid rows and columns, the image size limit; each kept in its spin range.
struct CaliSettingForm {
  static constexpr int kMinRows = 1, kMaxRows = 5;
  static constexpr int kMinColumns = 1, kMaxColumns = 5;
  static constexpr int kMinMegabytes = 50, kMaxMegabytes = 1000;

  int Rows = 3;
  int Columns = 3;
  int Megabytes = 50;

  // Values outside a spin edit's range are clamped into it, as the spin edits do.
  static CaliSettingForm load(int rows, int columns, int megabytes);
  static void store(const CaliSettingForm& form, int& rows, int& columns, int& megabytes);
};

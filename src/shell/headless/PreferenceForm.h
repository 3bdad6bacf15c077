// PreferenceForm.h: the "Preferences" form without its widgets: the program-wide preferences of
// the settings object on four pages, their spin ranges and enabling, the check of the three
// large-size fitting numbers and the remembered page.
#pragma once

#include <optional>
#include <string>

#include "shell/headless/DataProcessForm.h"
#include "shell/headless/FormError.h"

class ClFragConfig;

inline constexpr int kPreferencePageCount = 4;
inline constexpr const char* kPreferencePageNames[kPreferencePageCount] = {"Start up Settings", "Display Settings",
                                                                           "Report Settings", "Others"};
inline constexpr int kPreferenceOthersPage = 3;

inline constexpr St_SpinRange kMaxOpenChartRange{1, 96, 1};
inline constexpr St_SpinRange kMaxChartInPageRange{1, 8, 1};
inline constexpr St_SpinRange kMaxLabelLayerRange{1, 10, 1};
inline constexpr St_SpinRange kDecimalPrecisionRange{0, 2, 1};

// "Run Method" choices.
inline constexpr int kRunMethodClassic = 0;
inline constexpr int kRunMethodWizard = 1;

// The fitting edits that a check names in St_FormError::field.
enum En_PreferenceField { pfSizeMax = 0, pfParabolic = 1, pfCubic = 2 };

struct PreferenceForm {
  // "Start up Settings"
  int RunMethod = kRunMethodClassic;
  bool ShowNavigator = false;
  bool ShowReport = false;
  bool ShowGelImage = false;
  // "Display Settings"
  bool MaxOpenChartLimited = false;
  int MaxOpenChart = 1;
  int MaxChartInPage = 1;
  bool UseMaxLabelLayer = false;
  int MaxLabelLayer = 1;
  bool LociboxMultiline = false;
  int DecimalPrecision = 0;
  bool MarkOffAlleleOL = false;
  bool UseSizeForLabel = false;
  bool LargerFont = false;
  bool ShowAllAlleleLabels = false;
  bool PeakLabelSize = false;
  bool PeakLabelHeight = false;
  bool PeakLabelArea = false;
  bool PeakLabelScore = false;
  int PeakLabelPosition = 0;  // -1: none of the three (a stored index outside them)
  bool GelGray = false;
  bool GelBackWhite = false;
  // "Report Settings"
  bool AutoSortReport = false;
  bool AutoScrollToAllele = false;
  bool ShowDisabledSamples = false;
  bool MultipleChartBrowse = false;
  // "Others"
  bool SampleGrouping = false;
  bool EuroDateFormat = false;
  bool LargeSizeFit = false;
  std::string SizeMax;
  std::string Parabolic;
  std::string Cubic;
  bool SaveRunWizard = false;
  bool ExportPeakFilter = false;

  int Page = 0;

  bool MaxOpenChartEnabled = true;
  bool MaxLabelLayerEnabled = true;
  bool GelBackWhiteEnabled = true;
  // The three fitting edits and the "?" button.
  bool FitEditsEnabled = true;

  // The settings as the controls show them, spins clamped. A remembered page outside the four
  // opens the first one and the setting becomes 0 at once.
  static PreferenceForm load(ClFragConfig& config, int dateTimeStyle);
  static void enabling(PreferenceForm& form);
  // The three fitting numbers, checked before anything is written (disabled edits too): the
  // conversion's own message, caption "Error", on the first edit that holds no number.
  static std::optional<St_FormError> validate(const PreferenceForm& form);
  // Every setting takes its control's value; only after validate passed. A position list left
  // without a choice keeps the stored position.
  static void store(const PreferenceForm& form, ClFragConfig& config, int8_t& dateTimeStyle);
};

// The "?" button's message: where the program's size standards lie and the workbook to open.
std::string LargeSizeHelpText(const std::string& programFolder);

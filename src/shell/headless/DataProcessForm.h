// DataProcessForm.h: the "Data Process" options page without its widgets: the processing switches,
// ranges and thresholds of the edited settings, the spin ranges that clamp them and the switches
// that enable others.
#pragma once

#include <string>

class St_ProjectSettings;

// One spin edit: values outside min..max are shown and stored clamped.
struct St_SpinRange {
  int min = 0;
  int max = 0;
  int step = 1;
  int clamp(int value) const { return value < min ? min : (value > max ? max : value); }
};

inline constexpr St_SpinRange kFrameRange{0, 60000, 1};
inline constexpr St_SpinRange kAlleleStartRange{0, 999, 1};
inline constexpr St_SpinRange kAlleleEndRange{1, 2000, 1};
inline constexpr St_SpinRange kIntensityRange{50, 32760, 10};
inline constexpr St_SpinRange kNeighborPercentRange{0, 100, 1};

// "Local Southern" and "Cubic Spline" of the "Size Call" group.
inline constexpr int kSizeCallLocalSouthern = 0;
inline constexpr int kSizeCallCubicSpline = 1;

struct DataProcessForm {
  bool AutoStartEnd = false;  // "Auto Range (frame)"
  int Start = 0;
  int End = 0;
  bool DoSmooth = false;
  bool EnhancedSmooth = false;
  bool DoBaseline = false;
  bool EnhancedBaseline = false;
  bool DoPullup = false;
  bool EnhancedPullup = false;
  bool SpikeRemoval = false;
  bool SaturatePeak = false;
  int SizeCall = kSizeCallLocalSouthern;
  bool LargeSize = false;
  bool AutoAlleleRange = false;  // "Auto Range (bps)"
  int AlleleStart = 0;
  int AlleleEnd = 0;
  int MinIntensity = 0;
  int MaxIntensity = 0;
  int NeighborPercent = 0;
  bool DiploidFilter = false;

  // Enabling: the frame range only without "Auto Range (frame)", the bp range only without
  // "Auto Range (bps)", each enhanced variant only with its step.
  bool StartEndEnabled = true;
  bool AlleleRangeEnabled = true;
  bool EnhancedSmoothEnabled = true;
  bool EnhancedBaselineEnabled = true;
  bool EnhancedPullupEnabled = true;

  // Values clamped to their spins; any size-call method but 0 shows "Cubic Spline".
  static DataProcessForm load(const St_ProjectSettings& settings);
  static void enabling(DataProcessForm& form);
  // Values clamped again; the intensity correction and every field without a control are left
  // as they are.
  static void store(const DataProcessForm& form, St_ProjectSettings& settings);
};

// The analysis type's name, empty for an index outside the table.
std::string AnalysisTypeName(int analysisType);
// "Data Process - <analysis type> Analysis".
std::string DataProcessPageTitle(int analysisType);

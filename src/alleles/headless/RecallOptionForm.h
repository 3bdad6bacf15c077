// RecallOptionForm.h: the recall options dialog without its widgets: what each control shows,
// which controls are enabled or shown, and the loading and storing between the controls, the
// settings copy and the recall record.
#pragma once

#include <string>
#include <vector>

#include "alleles/headless/St_RecallOption.h"

class ClLocus;
class St_ProjectSettings;

struct RecallOptionForm {
  // Spin edit ranges; a value set outside is clamped, as the spin edits do.
  static constexpr int kStartMin = 0, kStartMax = 999;
  static constexpr int kEndMin = 1, kEndMax = 2000;
  static constexpr int kIntensityMin = 50, kIntensityMax = 32760;
  static constexpr int kPercentMin = 0, kPercentMax = 100;
  static constexpr int kRatioMax = 1000;  // the N+1 ratio spin edits
  static constexpr int kRepeatEntries = 6;
  static constexpr const char* kNoPanel = "NONE";
  static constexpr const char* kNoRefLabel = "------";

  RecallOptionForm(St_ProjectSettings& settings, St_RecallOption& option, int dyeCount);

  // ---- What the controls hold
  std::string caption;
  std::vector<std::string> panels;  // cmbPanel
  int panelIndex = -1;
  std::vector<std::string> markers;  // cmbMarker
  int markerIndex = -1;
  int mode = St_RecallOption::ByPanel;  // the checked radio
  bool dyeEnabled[St_RecallOption::kDyes] = {};
  bool dyeDown[St_RecallOption::kDyes] = {};

  bool autoRange = true;
  int alleleStart = 0, alleleEnd = 1;
  int minIntensity = kIntensityMin, maxIntensity = kIntensityMin;
  int neighborPercent = 0;
  bool diploidFilter = false;
  std::string rejectScore, confirmScore;

  int repeatIndex = -1;  // entry k stands for the repeat k + 1; -1 none selected
  std::string lowerBoundary, upperBoundary;
  bool peakRecover = false;
  std::string peakRecoverSize;
  std::string refLabel = kNoRefLabel;
  std::string seriesPeakPercent;
  bool plusA = false;
  int plusAMethod = 0;
  int leftRatio = 0, rightRatio = 0;
  int markerMinIntensity = kIntensityMin, markerMaxIntensity = kIntensityMin;
  bool twoBpFilter = false;
  int twoBpLeft = 0, twoBpRight = 0;

  // ---- Enabling and visibility
  bool callOptionsVisible = true;
  bool markerOptionsVisible = false;
  bool panelEnabled = true;  // the panel box and its two buttons
  bool dyesEnabled = false;
  bool markerBoxEnabled = false;
  bool alleleRangeEnabled = false;  // the start and end edits with their labels
  bool peakRecoverEnabled = false;  // the controls of the series-peak group
  bool plusARadioEnabled = false;
  bool leftRatioEnabled = false;
  bool rightRatioEnabled = false;
  bool twoBpEnabled = false;  // the controls of the neighbour-peak group

  // ---- Steps
  // The construction: caption, panel list, marker list, dye buttons, the record's mode.
  void Init();
  void FillPanelList();
  void FillMarkerList(const ClLocus* marker);
  void LoadCallOptions();
  // Stops silently at a score text that is no number.
  void StoreCallOptions();
  void LoadMarkerOptions(ClLocus* marker);
  // Throws EConvertError at a text that is no number; the fields before it stay stored.
  void StoreMarkerOptions(ClLocus* marker);
  // The selected marker entry's marker of the copy's panel (any dye); null for none.
  ClLocus* GetSelectedMarker() const;
  // Selects the panel of that name; the first entry when it is not in the list.
  void SelectPanel(const std::string& name);
  std::string SelectedPanel() const;

  // ---- Handlers
  void SetMode(int newMode);  // checks the radio and runs its click handler
  void rdbByPanelClick();
  void rdbByDyeClick();
  void rdbByMarkerClick();
  void cmbMarkerChange();
  void chkAlleleRangeClick();
  void chbPeakRecoverClick();
  void edtPeakRecoverExit();
  void chbPlusAFilterClick();
  void rdgPlusAFilterClick();
  void chb2bpFilterClick();

  // The closing with OK: the chosen mode and its options into the copy and the record. By
  // panel, another entry replaces the copy's panel by the library panel of that name (none
  // found, or "NONE": an empty panel); the copy's own entry keeps its panel untouched.
  // Throws EConvertError for a marker option text that is no number.
  void StoreOnOk();

  // Clamping setters, as the spin edits keep their values.
  static int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }

  St_ProjectSettings& settings;
  St_RecallOption& option;
  int dyeCount = 0;
};

// "All Samples", "Opened Samples", "Current Sample" for the scopes 0, 1, 2.
std::string RecallScopeName(int scope);

// PanelDialogForms.h: the panel editor's small dialogs without their widgets: the marker
// parameters ("Edit Marker"), a new panel, a marker from a region, markers from the templates
// and the intensity of all markers; each loaded, enabled, checked and read back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alleles/headless/EditorFormError.h"

class ClLocus;
class ClPanelManager;
struct St_MarkerCreateOptions;

// Rounded to step, halves to even (0.1 bp for sizes, 0.01 for fractions).
float RoundHalfEven(float value, float step);

// The ploidy names by ploidy number 0..10.
extern const char* const kPloidyNames[11];

// "Edit Marker": one marker's name, repeat and peak filters; its boundaries shown only.
struct ModifyPanelForm {
  enum Field { FieldNone = 0, FieldTitle, FieldLower, FieldUpper, FieldPeakRecover, FieldSeriesPer };
  static constexpr int kMinIntensity = 50, kMaxIntensity = 32760;

  std::string title;
  int repeatIndex = 0;  // "1" .. "6"
  std::string lower, upper;
  bool peakRecover = false;
  std::string peakRecoverSize;
  std::string seriesPer;
  std::string refLabel = "------";
  bool plusA = false;
  int plusAMethod = 0;
  int leftRatio = 0, rightRatio = 0;  // spin boxes 0..100, percent
  int minIntensity = kMinIntensity, maxIntensity = kMaxIntensity;
  bool twoBp = false;
  int twoBpLeft = 0, twoBpRight = 0;  // spin boxes 0..100, percent
  float leftLimit = 0.0f, rightLimit = 0.0f;  // 0 or less: no neighbour on that side
  const ClLocus* reference = nullptr;  // the caller's copy, not owned
  bool readOnly = false;     // template panels: nothing can be changed
  bool projectMode = false;  // project panels: the name stays

  // What enabling() gives the widgets.
  bool titleEnabled = true, repeatEnabled = true;
  bool peakRecoverCheckEnabled = true, peakRecoverEnabled = false;
  bool plusACheckEnabled = true, plusAMethodEnabled = false, leftRatioEnabled = false, rightRatioEnabled = false;
  bool intensityEnabled = true;
  bool twoBpCheckEnabled = true, twoBpEnabled = false;

  // Shows the marker; the first call keeps it as the reference the changes are measured against.
  void SetMarker(const ClLocus* marker, float left, float right);
  void SetReadOnly();
  void SetProjectMode();
  void enabling();
  // Leaving the begin-size edit: the label of the first reference bin holding the size, or
  // "------"; a negative or unreadable size leaves the label.
  void peakRecoverExit();
  // The OK close test in its order, the series-peak percentage last.
  std::optional<St_EditorFormError> validate() const;
  // Writes the values into marker (not its name, which comes back in name); changed tells
  // whether the name (byte for byte) or any value differs from the reference.
  void GetMarker(std::string& name, ClLocus& marker, bool& changed) const;
  bool HasChanges(const ClLocus& marker) const;
};

// "Create New Panel".
struct NewPanelForm {
  enum Field { FieldNone = 0, FieldName, FieldWidth };
  std::string name;
  int ploidy = 2;
  int method = 0;  // 0 manual, 1 automatic
  bool allSamples = true;
  bool fixedWidth = false;
  std::string width;
  bool samplesEnabled = false, widthEnabled = false;

  void load(const std::string& panelName, int ploidyIndex, int creation, bool all, bool fixed, float binWidth);
  void enabling();
  std::optional<St_EditorFormError> validate() const;
  void store(std::string& panelName, int& ploidyIndex, int& creation, bool& all, bool& fixed, float& binWidth) const;
};

// "Create Marker": a marker over the selected region with the creation options.
struct CreateMarkerForm {
  enum Field { FieldNone = 0, FieldName, FieldWidth };
  static constexpr int kMinRepeat = 1, kMaxRepeat = 100;
  std::string name;
  std::string lower, upper;
  bool autoDetect = true;
  int repeat = 2;
  bool autoBin = true;
  bool autoLabel = true;
  int startRepeat = 1;
  bool fixedWidth = false;
  std::string width;
  bool fragment = true;  // the analysis type is a fragment type
  bool repeatGroupEnabled = true, repeatEditEnabled = false, autoBinGroupEnabled = true;
  bool startRepeatEnabled = true, widthEnabled = false;

  void load(const std::string& markerName, const St_MarkerCreateOptions& options, int analysisType);
  void enabling();
  std::optional<St_EditorFormError> validate() const;
  // The bin width only when fixed is checked; the options keep theirs otherwise.
  void store(std::string& markerName, St_MarkerCreateOptions& options) const;
};

// "Add Marker": template markers picked by name into the selected list.
struct AddMarkerForm {
  ClPanelManager* library = nullptr;  // not owned
  int templateIndex = -1;
  std::vector<std::string> templates;  // combo box items ("NONE" without panels)
  std::vector<std::string> templateMarkers;
  std::vector<bool> templateSelected;
  std::vector<std::string> selected;
  std::vector<bool> selectedSelected;

  void load(ClPanelManager* panels, const std::vector<ClLocus*>& markers);
  void templateChange(int index);
  // Appends the picked template markers not yet listed; the selection of the right-hand list is
  // only cleared (its entries stay: deleting them would remove those markers on OK).
  void add();
  void addAll();
  void remove();
  void removeAll();
  // Each listed name as the first marker of that name in library order (the library's own).
  void store(std::vector<ClLocus*>& markers) const;
};

// "Set Intensity": both values kept in the spin range, the minimum not tested against the maximum.
struct IntensitySettingsForm {
  static constexpr int kMin = 50, kMax = 32760;
  int minimum = kMin, maximum = kMax;
  void load(int low, int high);
  void store(int& low, int& high) const;
};

// PanelDialogForms.cpp: the panel editor's small dialogs, loaded, checked and read back.
#include "editors/headless/PanelDialogForms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "panels/ClLocus.h"
#include "panels/ClPanelManager.h"
#include "processing/calibration/MarkerBins.h"
#include "processing/data/ClAlleleData.h"

namespace {

// Turns panel, marker and intensity values into editable text and flags, then checks them and
// writes them back. A form with a validate() goes from loading through enabling(), which derives
// the widget states from the flags and must run again after a flag changes, to validate() and then
// the write-back. The write-back replaces unreadable text with a fallback and reports nothing, so
// the checks have to come first. The marker-picking form holds titles instead of pointers and
// looks the markers up in the library again at the end.
constexpr int kErrorFlags = MsgBox::kOk | MsgBox::kIconWarning;

// Gives no value for text that fails to convert and also for infinity or NaN. The range tests in
// the validate() methods depend on this: each comparison with NaN is false, so a NaN would pass
// them as if it were in range.
std::optional<double> ToNumber(const std::string& text) {
  try {
    const double value = StringToFloat(text);
    if (std::isfinite(value)) return value;
  } catch (const EConvertError&) {
  }
  return std::nullopt;
}

// A whole percentage of a fraction, halves to even.
int Percent(float fraction) { return static_cast<int>(std::nearbyint(double(fraction) * 100.0)); }

std::string Fixed(float value) { return FormatFloatFixed(value, FragConfig.DecimalPrecision); }

// A width of the bin-width edits: a text that does not convert counts as 0.
bool WidthInRange(const std::string& text) {
  // The 1e-9 of slack keeps a typed limit from failing through binary rounding, so "0.1" and "100"
  // both pass. Empty or unreadable text becomes 0 and fails the lower limit.
  const double width = ToNumber(text).value_or(0.0);
  return width >= 0.1 - 1e-9 && width <= 100.0 + 1e-9;
}

}  // namespace

const char* const kPloidyNames[11] = {"Unlimited", "Monoploid", "Diploid",    "Triploid", "Tetraploid", "Pentaploid",
                                      "Sextuploid", "Septuploid", "Octploid", "Nonuploid", "Decaploid"};

float RoundHalfEven(float value, float step) {
  return static_cast<float>(std::nearbyint(double(value) / double(step)) * double(step));
}

// ---- Edit Marker

void ModifyPanelForm::SetMarker(const ClLocus* marker, float left, float right) {
  if (!marker) return;
  // Set before peakRecoverExit() below, which searches the bins of the reference. A later call
  // shows another marker's values but still compares against the first one.
  if (!reference) reference = marker;
  title = marker->MarkerTitle;
  // A repeat length outside 1 to 6 has no list entry, so the index stays as it was. GetMarker()
  // then writes that index plus one, not the marker's own length.
  if (marker->n_NucleotideRepeats >= 1 && marker->n_NucleotideRepeats <= 6) repeatIndex = marker->n_NucleotideRepeats - 1;
  lower = Fixed(marker->LowerBoundary);
  upper = Fixed(marker->UpperBoundary);
  peakRecover = marker->AdjustPeakHeight != 0;
  peakRecoverSize = Fixed(marker->AdjustBegin);
  seriesPer = std::to_string(Percent(marker->SeriesPeakPercentage));
  // Needs peakRecoverSize from two lines above, because it parses that text to find the bin label.
  peakRecoverExit();
  plusA = marker->DoPlusA != 0;
  plusAMethod = marker->PlusAMethod;
  leftRatio = std::clamp(Percent(marker->PlusALeftRatio), 0, 100);
  rightRatio = std::clamp(Percent(marker->PlusARightRatio), 0, 100);
  minIntensity = std::clamp<int>(marker->MinIntensity, kMinIntensity, kMaxIntensity);
  maxIntensity = std::clamp<int>(marker->MaxIntensity, kMinIntensity, kMaxIntensity);
  twoBp = marker->TwoBpFilter != 0;
  twoBpLeft = std::clamp(Percent(marker->TwoBpFilterLeftRatio), 0, 100);
  twoBpRight = std::clamp(Percent(marker->TwoBpFilterRightRatio), 0, 100);
  leftLimit = left;
  rightLimit = right;
  // Runs last because the enabled states depend on peakRecover, plusA, plusAMethod and twoBp, all
  // assigned above.
  enabling();
}

void ModifyPanelForm::SetReadOnly() {
  readOnly = true;
  enabling();
}

void ModifyPanelForm::SetProjectMode() {
  projectMode = true;
  enabling();
}

void ModifyPanelForm::enabling() {
  const bool open = !readOnly;
  // Project mode locks the title and nothing else; read-only locks every input handled here.
  titleEnabled = open && !projectMode;
  repeatEnabled = open;
  peakRecoverCheckEnabled = open;
  peakRecoverEnabled = open && peakRecover;
  plusACheckEnabled = open;
  plusAMethodEnabled = open && plusA;
  // At most one ratio is open: the left for method 0, the right for method 1. Both build on
  // plusAMethodEnabled, so switching off plusA or setting read-only closes them too.
  leftRatioEnabled = plusAMethodEnabled && plusAMethod == 0;
  rightRatioEnabled = plusAMethodEnabled && plusAMethod == 1;
  intensityEnabled = open;
  twoBpCheckEnabled = open;
  twoBpEnabled = open && twoBp;
}

void ModifyPanelForm::peakRecoverExit() {
  if (!reference) return;
  // Unreadable text becomes -1 and so shares the early return with negative sizes.
  const double value = ToNumber(peakRecoverSize).value_or(-1.0);
  if (value < 0) return;
  const double s = std::nearbyint(value * 10.0);
  for (const St_Allele* bin : reference->GetVector()) {
    // Both bin edges and the size are compared as whole tenths, ends included, so float noise
    // cannot push a size off an edge. A bin at 120 with 0.5 on each side covers 1195 to 1205;
    // "120.5" gives 1205 and matches.
    const double lo = std::nearbyint((double(bin->Size) - bin->Left_Binning) * 10.0);
    const double hi = std::nearbyint((double(bin->Size) + bin->Right_Binning) * 10.0);
    if (lo <= s && s <= hi) {
      refLabel = std::string("Ref Label: ") + bin->Label;
      return;
    }
  }
  refLabel = "------";
}

std::optional<St_EditorFormError> ModifyPanelForm::validate() const {
  // All three sizes must be readable before they are compared with each other, since the tests
  // further down dereference them. The first failure is returned with the field it belongs to.
  const auto low = ToNumber(lower);
  if (!low) return St_EditorFormError{"Invalid marker boundary!", "Error", kErrorFlags, FieldLower};
  const auto high = ToNumber(upper);
  if (!high) return St_EditorFormError{"Invalid marker boundary!", "Error", kErrorFlags, FieldUpper};
  const auto begin = ToNumber(peakRecoverSize);
  if (!begin) return St_EditorFormError{"Invalid marker boundary!", "Error", kErrorFlags, FieldPeakRecover};
  if (*low > *high)
    return St_EditorFormError{"The lower boundary is greater than the upper boundary!", "Error", kErrorFlags, FieldLower};
  // A limit of 0 or less switches its side off. Touching a neighbour is allowed: with leftLimit
  // 100, a lower boundary of 100 passes and 99.9 does not.
  if ((leftLimit > 0 && *low < leftLimit) || (rightLimit > 0 && *high > rightLimit))
    return St_EditorFormError{"The boundary values conflict with its neighbor alleles' boundaries!", "Error",
                              kErrorFlags, FieldLower};
  if (*begin < *low || *begin > *high)
    return St_EditorFormError{"The Peak Recover beginning size can't be beyond the boundaries!", "Error", kErrorFlags,
                              FieldPeakRecover};
  // The read-back would take any text here as a fraction; a number from 0 to 100 only.
  const auto percent = ToNumber(seriesPer);
  if (!percent || *percent < 0 || *percent > 100)
    return St_EditorFormError{"Invalid value!", "Error", kErrorFlags, FieldSeriesPer};
  return std::nullopt;
}

// Sizes go back rounded to 0.1 and fractions to 0.01; unreadable text leaves the marker's own
// number in place. The caller should pass a marker that already holds usable values, because the
// fallbacks and the title comparison read from it.
void ModifyPanelForm::GetMarker(std::string& name, ClLocus& marker, bool& changed) const {
  name = title;
  marker.n_NucleotideRepeats = repeatIndex + 1;
  marker.LowerBoundary = RoundHalfEven(float(ToNumber(lower).value_or(marker.LowerBoundary)), 0.1f);
  marker.UpperBoundary = RoundHalfEven(float(ToNumber(upper).value_or(marker.UpperBoundary)), 0.1f);
  marker.AdjustPeakHeight = peakRecover ? 1 : 0;
  marker.AdjustBegin = RoundHalfEven(float(ToNumber(peakRecoverSize).value_or(marker.AdjustBegin)), 0.1f);
  // The typed percentage may have decimals, but the stored fraction has two: "12.4" becomes 0.124
  // and then 0.12.
  if (const auto percent = ToNumber(seriesPer)) marker.SeriesPeakPercentage = RoundHalfEven(float(*percent * 0.01), 0.01f);
  marker.DoPlusA = plusA ? 1 : 0;
  marker.PlusAMethod = plusAMethod;
  marker.PlusALeftRatio = RoundHalfEven(float(leftRatio * 0.01), 0.01f);
  marker.PlusARightRatio = RoundHalfEven(float(rightRatio * 0.01), 0.01f);
  marker.MinIntensity = minIntensity;
  marker.MaxIntensity = maxIntensity;
  marker.TwoBpFilter = twoBp ? 1 : 0;
  marker.TwoBpFilterLeftRatio = RoundHalfEven(float(twoBpLeft * 0.01), 0.01f);
  marker.TwoBpFilterRightRatio = RoundHalfEven(float(twoBpRight * 0.01), 0.01f);
  // Must follow the assignments, since HasChanges() reads the finished marker. The title is
  // compared with the one marker still carries, as only name receives the new text.
  changed = name != marker.MarkerTitle || HasChanges(marker);
}

// Compares what the user would see: sizes as text at the configured precision, fractions as whole
// percentages. A ratio of 0.304 against 0.30 is therefore no change, as both show 30. Without a
// reference the answer is true.
bool ModifyPanelForm::HasChanges(const ClLocus& m) const {
  if (!reference) return true;
  const ClLocus& r = *reference;
  return r.n_NucleotideRepeats != m.n_NucleotideRepeats || Fixed(r.LowerBoundary) != Fixed(m.LowerBoundary) ||
         Fixed(r.UpperBoundary) != Fixed(m.UpperBoundary) || r.AdjustPeakHeight != m.AdjustPeakHeight ||
         Fixed(r.AdjustBegin) != Fixed(m.AdjustBegin) ||
         Percent(r.SeriesPeakPercentage) != Percent(m.SeriesPeakPercentage) || r.DoPlusA != m.DoPlusA ||
         r.PlusAMethod != m.PlusAMethod || Percent(r.PlusALeftRatio) != Percent(m.PlusALeftRatio) ||
         Percent(r.PlusARightRatio) != Percent(m.PlusARightRatio) || r.MinIntensity != m.MinIntensity ||
         r.MaxIntensity != m.MaxIntensity || r.TwoBpFilter != m.TwoBpFilter ||
         Percent(r.TwoBpFilterLeftRatio) != Percent(m.TwoBpFilterLeftRatio) ||
         Percent(r.TwoBpFilterRightRatio) != Percent(m.TwoBpFilterRightRatio);
}

// ---- Create New Panel

void NewPanelForm::load(const std::string& panelName, int ploidyIndex, int creation, bool all, bool fixed,
                        float binWidth) {
  name = panelName;
  // An index outside 0 to 10 leaves the current ploidy, so kPloidyNames is not indexed out of
  // bounds through this value.
  if (ploidyIndex >= 0 && ploidyIndex <= 10) ploidy = ploidyIndex;
  allSamples = all;
  method = creation != 0 ? 1 : 0;
  fixedWidth = fixed;
  width = FormatFloatFixed(binWidth, 1);
  enabling();
}

void NewPanelForm::enabling() {
  samplesEnabled = method == 1;
  widthEnabled = fixedWidth;
}

std::optional<St_EditorFormError> NewPanelForm::validate() const {
  if (name.empty()) return St_EditorFormError{"Please input panel name!", "Error", kErrorFlags, FieldName};
  // The width text is tested only while the fixed width is on; a disabled edit may hold anything
  // without blocking OK.
  if (fixedWidth && !WidthInRange(width)) return St_EditorFormError{"Invalid bin width!", "Error", kErrorFlags, FieldWidth};
  return std::nullopt;
}

void NewPanelForm::store(std::string& panelName, int& ploidyIndex, int& creation, bool& all, bool& fixed,
                         float& binWidth) const {
  panelName = name;
  ploidyIndex = ploidy;
  all = allSamples;
  creation = method;
  fixed = fixedWidth;
  // Written even when the width is not fixed, and then unreadable text arrives as 0. Callers have
  // to look at fixed before using binWidth.
  binWidth = float(ToNumber(width).value_or(0.0));
}

// ---- Create Marker

void CreateMarkerForm::load(const std::string& markerName, const St_MarkerCreateOptions& options, int analysisType) {
  // An empty name keeps the text already in the form.
  if (!markerName.empty()) name = markerName;
  // One decimal is all that survives the trip through the edit: 150.26 is shown as "150.3", and
  // store() hands back 150.3 even if nobody touched it.
  lower = FormatFloatFixed(options.LowerBoundary, 1);
  upper = FormatFloatFixed(options.UpperBoundary, 1);
  repeat = std::clamp<int>(options.Repeat, kMinRepeat, kMaxRepeat);
  startRepeat = std::clamp<int>(options.StartRepeatNumber, kMinRepeat, kMaxRepeat);
  fragment = IsFragmentAnalysisType(analysisType);
  autoDetect = options.AutoDetectRepeat != 0;
  autoBin = options.AutoBin != 0;
  autoLabel = options.AutoLabel != 0;
  fixedWidth = options.FixBinWidth != 0;
  width = FormatFloatFixed(options.FixedBinWidth, 1);
  enabling();
}

void CreateMarkerForm::enabling() {
  repeatGroupEnabled = fragment;
  // The repeat length can be typed only for fragment analysis with detection off, as detection
  // would supply it otherwise.
  repeatEditEnabled = fragment && !autoDetect;
  autoBinGroupEnabled = autoBin;
  startRepeatEnabled = fragment && autoLabel;
  widthEnabled = fixedWidth;
}

std::optional<St_EditorFormError> CreateMarkerForm::validate() const {
  if (name.empty()) return St_EditorFormError{"Please input a name for the marker!", "Error", kErrorFlags, FieldName};
  if (fixedWidth && !WidthInRange(width))
    return St_EditorFormError{"Invalid bin width value!", "Error", kErrorFlags, FieldWidth};
  return std::nullopt;
}

void CreateMarkerForm::store(std::string& markerName, St_MarkerCreateOptions& options) const {
  markerName = name;
  // An unreadable boundary keeps the value the options came with.
  options.LowerBoundary = float(ToNumber(lower).value_or(options.LowerBoundary));
  options.UpperBoundary = float(ToNumber(upper).value_or(options.UpperBoundary));
  options.Repeat = repeat;
  options.StartRepeatNumber = startRepeat;
  options.AutoDetectRepeat = autoDetect ? 1 : 0;
  options.AutoBin = autoBin ? 1 : 0;
  options.AutoLabel = autoLabel ? 1 : 0;
  options.FixBinWidth = fixedWidth ? 1 : 0;
  if (fixedWidth) options.FixedBinWidth = float(ToNumber(width).value_or(0.0));
}

// ---- Add Marker

void AddMarkerForm::load(ClPanelManager* panels, const std::vector<ClLocus*>& markers) {
  // Everything is emptied first so that a second load does not append to the earlier lists.
  templates.clear();
  templateMarkers.clear();
  templateSelected.clear();
  selected.clear();
  selectedSelected.clear();
  templateIndex = -1;
  if (!panels || panels->panels.GetCount() == 0) {
    // A null library makes templateChange() return with empty lists and store() return no markers,
    // so the "NONE" entry can be chosen without harm.
    library = nullptr;
    templates.push_back("NONE");
    return;
  }
  library = panels;
  for (const ClPanel* panel : panels->panels.GetVector()) templates.push_back(panel->PanelName);
  // Needs library to be set already, since templateChange() reads the panel from it.
  templateChange(0);
  for (const ClLocus* marker : markers)
    if (marker) selected.push_back(marker->MarkerTitle);
  selectedSelected.assign(selected.size(), false);
}

// The lists are emptied before the index is checked, so a bad index shows no markers, while
// templateIndex keeps its former value.
void AddMarkerForm::templateChange(int index) {
  templateMarkers.clear();
  templateSelected.clear();
  if (!library || index < 0 || index >= library->panels.GetCount()) return;
  templateIndex = index;
  for (const ClLocus* marker : library->panels.GetAt(index)->Loci.GetVector())
    templateMarkers.push_back(marker->MarkerTitle);
  templateSelected.assign(templateMarkers.size(), false);
}

void AddMarkerForm::add() {
  // The search covers names added earlier in this same loop, so a title occurring twice in the
  // template is listed once. The size test covers a flag list shorter than the markers.
  for (size_t i = 0; i < templateMarkers.size(); ++i)
    if (i < templateSelected.size() && templateSelected[i] &&
        std::find(selected.begin(), selected.end(), templateMarkers[i]) == selected.end())
      selected.push_back(templateMarkers[i]);
  selectedSelected.assign(selected.size(), false);
}

void AddMarkerForm::addAll() {
  // New names go to the end, so the old flags still match their entries and only need padding with
  // false.
  std::vector<bool> keep = selectedSelected;
  for (const std::string& name : templateMarkers)
    if (std::find(selected.begin(), selected.end(), name) == selected.end()) selected.push_back(name);
  keep.resize(selected.size(), false);
  selectedSelected = keep;
}

void AddMarkerForm::remove() {
  // Runs backwards so that an erase does not shift entries still to be visited. With entries 1 and
  // 3 of four marked, 3 goes first, then 1, leaving 0 and 2.
  for (int i = int(selected.size()) - 1; i >= 0; --i)
    if (size_t(i) < selectedSelected.size() && selectedSelected[size_t(i)]) selected.erase(selected.begin() + i);
  selectedSelected.assign(selected.size(), false);
}

void AddMarkerForm::removeAll() {
  selected.clear();
  selectedSelected.clear();
}

// Titles are resolved afresh here, in list order. If two panels hold the same title, the earlier
// panel's marker is returned; a title the library does not hold is dropped.
void AddMarkerForm::store(std::vector<ClLocus*>& markers) const {
  markers.clear();
  if (!library) return;
  for (const std::string& name : selected) {
    ClLocus* found = nullptr;
    for (ClPanel* panel : library->panels.GetVector()) {
      for (ClLocus* marker : panel->Loci.GetVector())
        if (name == marker->MarkerTitle) {
          found = marker;
          break;
        }
      // The inner break leaves just the marker loop; this one stops the search over panels, so a
      // later match cannot replace the first.
      if (found) break;
    }
    if (found) markers.push_back(found);
  }
}

// ---- Set Intensity

void IntensitySettingsForm::load(int low, int high) {
  // Each value is clamped on its own: 20 becomes 50 and 40000 becomes 32760.
  minimum = std::clamp(low, kMin, kMax);
  maximum = std::clamp(high, kMin, kMax);
}

void IntensitySettingsForm::store(int& low, int& high) const {
  low = minimum;
  high = maximum;
}

// RecallOptionForm.cpp: the recall options dialog's rules.
#include "alleles/headless/RecallOptionForm.h"

#include <cmath>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/St_Allele.h"

namespace {

// Halves to even (the rounding mode of the program).
double RoundEven(double v) { return std::nearbyint(v); }
double RoundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return RoundEven(v * f) / f;
}
// Rounds because a float ratio can lie just under its decimal value: 0.29f times 100 is about
// 28.9999992, which a plain cast would turn into 28.
int Percent(float ratio) { return int(RoundEven(double(ratio) * 100.0)); }
// The text-to-float conversion; throws for a text that is no number.
double ToFloat(const std::string& text) { return StringToFloat(text); }
// -1 for a text that is no number.
double ToFloatOr(const std::string& text, double fallback) {
  try {
    return StringToFloat(text);
  } catch (const EConvertError&) {
    return fallback;
  }
}

}  // namespace

std::string RecallScopeName(int scope) {
  switch (scope) {
    case St_RecallOption::OpenedSamples:
      return "Opened Samples";
    case St_RecallOption::CurrentSample:
      return "Current Sample";
    // Catches every other code too, so an unknown scope reads like scope 0.
    default:
      return "All Samples";
  }
}

// Keeps references to both records, so they must outlive the form. The controls hold only their
// defaults until Init runs.
RecallOptionForm::RecallOptionForm(St_ProjectSettings& s, St_RecallOption& o, int dyes)
    : settings(s), option(o), dyeCount(dyes) {}

// SetMode comes last because the by-marker handler loads the options of the selected marker, which
// needs the marker list filled and its index set.
void RecallOptionForm::Init() {
  caption = "Recall Allele - " + RecallScopeName(option.scope);
  FillPanelList();
  FillMarkerList(option.marker);
  for (int i = 0; i < St_RecallOption::kDyes; ++i) {
    // With a dye count of 4, buttons 0 to 3 are enabled; the down state is still copied for the
    // buttons beyond them.
    dyeEnabled[i] = i < dyeCount;
    dyeDown[i] = option.dyeOn[i];
  }
  // callMode is unsigned, so the upper bound alone is enough; a value of 3 or more falls back to
  // by panel.
  SetMode(option.callMode <= St_RecallOption::ByMarker ? int(option.callMode) : int(St_RecallOption::ByPanel));
}

// Builds the list in a fixed order: "NONE" at 0, the copy's own panel at 1 if it has a name, then
// the library panels. StoreOnOk relies on entry 1 to recognise the own panel.
void RecallOptionForm::FillPanelList() {
  panels.clear();
  panels.push_back(kNoPanel);
  const std::string own = settings.Panel.PanelName;
  if (!own.empty()) panels.push_back(own);
  // A library panel with the own panel's name is passed over, so that name stands for the copy's
  // panel and not for the library's.
  for (ClPanel* p : StandardPanelLibrary.panels.GetVector())
    if (p && p->PanelName != own) panels.push_back(p->PanelName);
  panelIndex = 0;
  if (!own.empty()) SelectPanel(own);
}

void RecallOptionForm::SelectPanel(const std::string& name) {
  panelIndex = 0;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i] == name) {
      panelIndex = int(i);
      return;
    }
}

// An index outside the list gives an empty string, which differs from the "NONE" of entry 0.
std::string RecallOptionForm::SelectedPanel() const {
  return panelIndex >= 0 && panelIndex < int(panels.size()) ? panels[size_t(panelIndex)] : std::string();
}

// Matches by title and not by pointer, so a marker object from outside the copy's panel still
// selects its namesake. With a null or unknown marker the first entry stays selected.
void RecallOptionForm::FillMarkerList(const ClLocus* marker) {
  markers.clear();
  // Null entries are skipped, so a list index need not equal the index in Loci; GetSelectedMarker
  // therefore goes back through the title.
  for (ClLocus* m : settings.Panel.Loci.GetVector())
    if (m) markers.push_back(m->MarkerTitle);
  markerIndex = markers.empty() ? -1 : 0;
  if (!marker) return;
  for (size_t i = 0; i < markers.size(); ++i)
    if (markers[i] == marker->MarkerTitle) {
      markerIndex = int(i);
      return;
    }
}

ClLocus* RecallOptionForm::GetSelectedMarker() const {
  if (markerIndex < 0 || markerIndex >= int(markers.size())) return nullptr;
  const std::string& name = markers[size_t(markerIndex)];
  if (name.empty()) return nullptr;
  return settings.Panel.FindLocus(name, -1);
}

void RecallOptionForm::SetMode(int newMode) {
  // Must be set before the handler runs, since each handler compares mode with its own value to
  // decide what to show and enable.
  mode = newMode;
  switch (newMode) {
    case St_RecallOption::ByDye:
      rdbByDyeClick();
      break;
    case St_RecallOption::ByMarker:
      rdbByMarkerClick();
      break;
    // An unknown mode is stored as by panel, so that the handler's comparison holds.
    default:
      mode = St_RecallOption::ByPanel;
      rdbByPanelClick();
  }
}

void RecallOptionForm::rdbByPanelClick() {
  const bool b = mode == St_RecallOption::ByPanel;
  callOptionsVisible = b;
  markerOptionsVisible = !b;
  panelEnabled = b;
  dyesEnabled = !b;
  markerBoxEnabled = !b;
  // The panel can be chosen only when all samples are recalled; the other two scopes override the
  // enabling above.
  if (option.scope != St_RecallOption::AllSamples) panelEnabled = false;
  // Reads the settings again, so edits made in these controls but not yet stored are lost when the
  // mode is clicked.
  LoadCallOptions();
}

void RecallOptionForm::rdbByDyeClick() {
  const bool b = mode == St_RecallOption::ByDye;
  callOptionsVisible = b;
  markerOptionsVisible = !b;
  panelEnabled = !b;
  dyesEnabled = b;
  markerBoxEnabled = !b;
  LoadCallOptions();
}

// Leaves the call options unloaded. That does no harm to the settings, because StoreOnOk does not
// write them in this mode.
void RecallOptionForm::rdbByMarkerClick() {
  const bool b = mode == St_RecallOption::ByMarker;
  callOptionsVisible = !b;
  markerOptionsVisible = b;
  panelEnabled = !b;
  dyesEnabled = !b;
  markerBoxEnabled = b;
  cmbMarkerChange();
}

// Out-of-range settings are pulled into the control's range, and a later store writes the clamped
// value back: a MinIntensity of 20 shows as 50 and is stored as 50 even if nobody touched it.
void RecallOptionForm::LoadCallOptions() {
  const St_DataProcOptions& o = settings.Options;
  autoRange = o.AutoCallAlleleRange != 0;
  alleleStart = Clamp(o.CallAlleleStart, kStartMin, kStartMax);
  alleleEnd = Clamp(o.CallAlleleEnd, kEndMin, kEndMax);
  // Has to follow the loading of autoRange, from which it derives whether the start and end edits
  // are enabled.
  chkAlleleRangeClick();
  minIntensity = Clamp(o.MinIntensity, kIntensityMin, kIntensityMax);
  maxIntensity = Clamp(o.MaxIntensity, kIntensityMin, kIntensityMax);
  neighborPercent = Clamp(o.nNeighborPercentage, kPercentMin, kPercentMax);
  diploidFilter = settings.DiploidFilter.DoDiploidFilter != 0;
  rejectScore = FormatFloatFixed(o.RejectScore, 2);
  confirmScore = FormatFloatFixed(o.ConfirmScore, 2);
}

void RecallOptionForm::StoreCallOptions() {
  St_DataProcOptions& o = settings.Options;
  o.AutoCallAlleleRange = autoRange ? 1 : 0;
  o.CallAlleleStart = int16_t(alleleStart);
  o.CallAlleleEnd = int16_t(alleleEnd);
  // The casts to int16_t lose nothing while the controls keep their ranges, as the largest limit,
  // 32760, is below 32767.
  o.MinIntensity = int16_t(minIntensity);
  o.nNeighborPercentage = int16_t(neighborPercent);
  o.MaxIntensity = int16_t(maxIntensity);
  settings.DiploidFilter.DoDiploidFilter = diploidFilter ? 1 : 0;
  try {
    // The scores are assigned one after the other: a bad reject text leaves both as they were,
    // while a bad confirm text leaves only the confirm score, the reject score being already
    // replaced.
    o.RejectScore = float(ToFloat(rejectScore));
    o.ConfirmScore = float(ToFloat(confirmScore));
  } catch (const EConvertError&) {
    // The old values stay; nothing is reported.
  }
}

void RecallOptionForm::chkAlleleRangeClick() { alleleRangeEnabled = !autoRange; }

// With no marker found, the marker controls keep what they showed before.
void RecallOptionForm::cmbMarkerChange() {
  if (ClLocus* marker = GetSelectedMarker()) LoadMarkerOptions(marker);
}

void RecallOptionForm::LoadMarkerOptions(ClLocus* m) {
  if (m->n_NucleotideRepeats >= 1 && m->n_NucleotideRepeats <= kRepeatEntries) repeatIndex = m->n_NucleotideRepeats - 1;
  const int decimals = FragConfig.DecimalPrecision;
  lowerBoundary = FormatFloatFixed(m->LowerBoundary, decimals);
  upperBoundary = FormatFloatFixed(m->UpperBoundary, decimals);
  peakRecover = m->AdjustPeakHeight != 0;
  peakRecoverSize = FormatFloatFixed(m->AdjustBegin, decimals);
  seriesPeakPercent = std::to_string(Percent(m->SeriesPeakPercentage));
  // Reads the size text set above to find the reference label, so it must come after that text is
  // filled.
  edtPeakRecoverExit();
  chbPeakRecoverClick();
  plusA = m->DoPlusA != 0;
  plusAMethod = Clamp(m->PlusAMethod, 0, 2);
  // Ratios are shown as whole percents: 0.35 becomes 35, and the limit of 1000 stands for a ratio
  // of 10.
  leftRatio = Clamp(Percent(m->PlusALeftRatio), 0, kRatioMax);
  rightRatio = Clamp(Percent(m->PlusARightRatio), 0, kRatioMax);
  chbPlusAFilterClick();
  markerMinIntensity = Clamp(m->MinIntensity, kIntensityMin, kIntensityMax);
  markerMaxIntensity = Clamp(m->MaxIntensity, kIntensityMin, kIntensityMax);
  twoBpFilter = m->TwoBpFilter != 0;
  twoBpLeft = Clamp(Percent(m->TwoBpFilterLeftRatio), kPercentMin, kPercentMax);
  twoBpRight = Clamp(Percent(m->TwoBpFilterRightRatio), kPercentMin, kPercentMax);
  chb2bpFilterClick();
}

void RecallOptionForm::StoreMarkerOptions(ClLocus* m) {
  if (repeatIndex >= 0 && repeatIndex < kRepeatEntries) m->n_NucleotideRepeats = repeatIndex + 1;
  // Stored to one decimal whatever precision the text was shown with, so finer digits are dropped.
  m->LowerBoundary = float(RoundTo(ToFloat(lowerBoundary), 1));
  m->UpperBoundary = float(RoundTo(ToFloat(upperBoundary), 1));
  m->AdjustPeakHeight = peakRecover ? 1 : 0;
  m->AdjustBegin = float(RoundTo(ToFloat(peakRecoverSize), 1));
  // Turns the percent text back into a ratio, the reverse of Percent: "15" becomes 0.15.
  m->SeriesPeakPercentage = float(RoundTo(ToFloat(seriesPeakPercent) * 0.01, 2));
  m->DoPlusA = plusA ? 1 : 0;
  m->PlusAMethod = plusAMethod;
  m->PlusALeftRatio = float(RoundTo(leftRatio * 0.01, 2));
  m->PlusARightRatio = float(RoundTo(rightRatio * 0.01, 2));
  m->MinIntensity = markerMinIntensity;
  m->MaxIntensity = markerMaxIntensity;
  m->TwoBpFilter = twoBpFilter ? 1 : 0;
  m->TwoBpFilterLeftRatio = float(RoundTo(twoBpLeft * 0.01, 2));
  m->TwoBpFilterRightRatio = float(RoundTo(twoBpRight * 0.01, 2));
}

void RecallOptionForm::chbPeakRecoverClick() { peakRecoverEnabled = peakRecover; }

// Looks for the first bin of the selected marker whose window holds the typed size. Both ends
// count: a bin at 150.0 with 0.5 on either side spans 1495 to 1505 in tenths, so 150.5 still
// matches.
void RecallOptionForm::edtPeakRecoverExit() {
  ClLocus* marker = GetSelectedMarker();
  if (!marker) return;
  const double s = ToFloatOr(peakRecoverSize, -1.0);
  // A negative size, or a text that is no number (turned into -1 above), leaves the label as it
  // is.
  if (s < 0) return;
  // Reset before the search, so that a size outside all bins shows the dashes and not the previous
  // bin.
  refLabel = kNoRefLabel;
  // Comparing rounded tenths keeps float noise in the bin edges from excluding a size right at the
  // edge.
  const double at = RoundEven(10.0 * s);
  for (St_Allele* bin : marker->GetVector()) {
    if (!bin) continue;
    const double lo = RoundEven(10.0 * (double(bin->Size) - double(bin->Left_Binning)));
    const double hi = RoundEven(10.0 * (double(bin->Size) + double(bin->Right_Binning)));
    if (lo <= at && at <= hi) {
      refLabel = std::string("Ref Label: ") + bin->Label;
      return;
    }
  }
}

void RecallOptionForm::chbPlusAFilterClick() {
  plusARadioEnabled = plusA;
  if (plusA) {
    rdgPlusAFilterClick();
  } else {
    leftRatioEnabled = false;
    rightRatioEnabled = false;
  }
}

// Method 0 opens the left ratio, 1 the right, and 2 neither. Only the enabling changes; both
// ratios keep their values and are still stored.
void RecallOptionForm::rdgPlusAFilterClick() {
  leftRatioEnabled = plusAMethod == 0;
  rightRatioEnabled = plusAMethod == 1;
}

void RecallOptionForm::chb2bpFilterClick() { twoBpEnabled = twoBpFilter; }

void RecallOptionForm::StoreOnOk() {
  if (mode == St_RecallOption::ByPanel) {
    option.callMode = St_RecallOption::ByPanel;
    StoreCallOptions();
    // The copy's own panel (the entry after "NONE") stays as it is: it may have been moved
    // onto the ladder or be missing from the libraries, and a library copy would lose that.
    const bool ownPanel = panelIndex == 1 && !settings.Panel.PanelName.empty() && panels[1] == settings.Panel.PanelName;
    // When the copy's panel has no name, entry 1 is a library panel and is applied like any other.
    if (panelIndex >= 0 && panelIndex < int(panels.size()) && !ownPanel)
      settings.ApplyPanel(ClPanelManager::FindPanel(panels[size_t(panelIndex)]));
  } else if (mode == St_RecallOption::ByDye) {
    option.callMode = St_RecallOption::ByDye;
    // Flags at or beyond the dye count keep the value the caller put in.
    for (int i = 0; i < St_RecallOption::kDyes && i < dyeCount; ++i) option.dyeOn[i] = dyeDown[i];
    StoreCallOptions();
  } else {
    option.callMode = St_RecallOption::ByMarker;
    // Points into the copy's panel, so it is valid only as long as that panel's markers are. With
    // none selected it becomes null and no marker options are stored.
    option.marker = GetSelectedMarker();
    if (option.marker) StoreMarkerOptions(option.marker);
  }
}

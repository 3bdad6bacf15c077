// PreferenceForm.cpp: the preferences over the settings object.
#include "shell/headless/PreferenceForm.h"

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/FittingParametersWorkbook.h"
#include "shell/headless/FloatEntry.h"

namespace {

// Copies the preferences between the settings object and a plain form, and checks the typed
// numbers in between. load clamps and formats the stored values, enabling derives which controls
// are active, validate tries the three fitting texts, and store parses them again while writing.
// The calls belong in that order, with store only after validate returned no error. CheckNumber
// discards the parsed value and turns a conversion exception into an error result.
std::optional<St_FormError> CheckNumber(const std::string& text, bool integer, int field) {
  try {
    if (integer)
      StringToInteger(text);
    else
      ParseDoubleEntry(text);
  } catch (const EConvertError& error) {
    return St_FormError{error.what(), "Error", MsgBox::kOk | MsgBox::kIconWarning, field};
  }
  return std::nullopt;
}

}  // namespace

PreferenceForm PreferenceForm::load(ClFragConfig& c, int dateTimeStyle) {
  PreferenceForm f;
  f.RunMethod = c.IsClassicMode ? kRunMethodClassic : kRunMethodWizard;
  f.ShowNavigator = c.IsShowNavigator;
  f.ShowReport = c.IsShowReport;
  f.ShowGelImage = c.IsShowGelImage;
  f.MaxOpenChartLimited = c.IsMaxOpenChartLimited;
  // A stored 200 comes up as 96, and store then writes 96 back, so accepting the form also brings
  // an out-of-range setting into range.
  f.MaxOpenChart = kMaxOpenChartRange.clamp(c.MaxOpenChart);
  f.MaxChartInPage = kMaxChartInPageRange.clamp(c.MaxChartInPage);
  f.UseMaxLabelLayer = c.IsUseMaxLabelLayer;
  f.MaxLabelLayer = kMaxLabelLayerRange.clamp(c.MaxAlleleLabelLayer);
  f.LociboxMultiline = c.IsShowLociboxWithMultiline;
  f.DecimalPrecision = kDecimalPrecisionRange.clamp(c.DecimalPrecision);
  f.MarkOffAlleleOL = c.IsMarkOffAlleleOL;
  f.UseSizeForLabel = c.IsUseSizeForAllele;
  f.LargerFont = c.IsAlleleLabelLarger;
  f.ShowAllAlleleLabels = c.IsShowAllAlleleLabels;
  f.PeakLabelSize = c.IsShowPeakLabelSize;
  f.PeakLabelHeight = c.IsShowPeakLabelHeight;
  f.PeakLabelArea = c.IsShowPeakLabelArea;
  f.PeakLabelScore = c.IsShowPeakLabelScore;
  // Only 0 to 2 name a choice. A stored 3 becomes -1, which store recognises and then leaves the
  // setting as it was.
  f.PeakLabelPosition = c.PeakLabelPosition >= 0 && c.PeakLabelPosition < 3 ? c.PeakLabelPosition : -1;
  f.GelGray = c.IsShowSingelColorInGray;
  f.GelBackWhite = c.IsGrayBackWhite;
  f.AutoSortReport = c.AutoSort;
  f.AutoScrollToAllele = c.AutoGotoSize;
  f.ShowDisabledSamples = c.ShowDiabledSamples;
  f.MultipleChartBrowse = c.BrowseReportInMultipleChart;
  f.SampleGrouping = c.DoSampleGrouping;
  // Any style other than 1 shows as unticked, and store then replaces it with 0.
  f.EuroDateFormat = dateTimeStyle == 1;
  f.LargeSizeFit = c.isUseLargeSizeFitPara;
  // The fitting numbers stay text in the form, so a half-typed or wrong entry can be held until
  // validate looks at it.
  f.SizeMax = std::to_string(c.SizeMax);
  f.Parabolic = DoubleText(c.Parabolic);
  f.Cubic = DoubleText(c.Cubic);
  f.SaveRunWizard = c.SaveRunWizardToIniFile;
  f.ExportPeakFilter = c.ExportPeakFilter;
  if (c.PreferenceDialogPage >= 0 && c.PreferenceDialogPage < kPreferencePageCount) {
    f.Page = c.PreferenceDialogPage;
  } else {
    f.Page = 0;
    // Written to the settings here rather than in store, so the correction stays even if the form
    // is never accepted.
    c.PreferenceDialogPage = 0;
  }
  // Has to follow the copying above, because the enabled flags are worked out from the switches
  // just loaded.
  enabling(f);
  return f;
}

// Each flag depends on its switch alone and no value is cleared, so this can run again after any
// change, and a disabled field keeps its content.
void PreferenceForm::enabling(PreferenceForm& f) {
  f.MaxOpenChartEnabled = f.MaxOpenChartLimited;
  f.MaxLabelLayerEnabled = f.UseMaxLabelLayer;
  f.GelBackWhiteEnabled = f.GelGray;
  f.FitEditsEnabled = f.LargeSizeFit;
}

// The numbers are checked even when LargeSizeFit is off, because store converts them in either
// case.
std::optional<St_FormError> PreferenceForm::validate(const PreferenceForm& f) {
  if (auto error = CheckNumber(f.SizeMax, true, pfSizeMax)) return error;
  if (auto error = CheckNumber(f.Parabolic, false, pfParabolic)) return error;
  return CheckNumber(f.Cubic, false, pfCubic);
}

void PreferenceForm::store(const PreferenceForm& f, ClFragConfig& c, int8_t& dateTimeStyle) {
  c.IsClassicMode = f.RunMethod == kRunMethodClassic;
  c.IsShowNavigator = f.ShowNavigator;
  c.IsShowReport = f.ShowReport;
  c.IsShowGelImage = f.ShowGelImage;
  c.IsMaxOpenChartLimited = f.MaxOpenChartLimited;
  c.MaxOpenChart = kMaxOpenChartRange.clamp(f.MaxOpenChart);
  c.MaxChartInPage = kMaxChartInPageRange.clamp(f.MaxChartInPage);
  c.IsUseMaxLabelLayer = f.UseMaxLabelLayer;
  c.MaxAlleleLabelLayer = kMaxLabelLayerRange.clamp(f.MaxLabelLayer);
  c.IsShowLociboxWithMultiline = f.LociboxMultiline;
  c.DecimalPrecision = kDecimalPrecisionRange.clamp(f.DecimalPrecision);
  c.IsMarkOffAlleleOL = f.MarkOffAlleleOL;
  c.IsUseSizeForAllele = f.UseSizeForLabel;
  c.IsAlleleLabelLarger = f.LargerFont;
  c.IsShowAllAlleleLabels = f.ShowAllAlleleLabels;
  c.IsShowPeakLabelSize = f.PeakLabelSize;
  c.IsShowPeakLabelHeight = f.PeakLabelHeight;
  c.IsShowPeakLabelArea = f.PeakLabelArea;
  c.IsShowPeakLabelScore = f.PeakLabelScore;
  if (f.PeakLabelPosition >= 0) c.PeakLabelPosition = f.PeakLabelPosition;
  c.IsShowSingelColorInGray = f.GelGray;
  c.IsGrayBackWhite = f.GelBackWhite;
  c.AutoSort = f.AutoSortReport;
  c.AutoGotoSize = f.AutoScrollToAllele;
  c.ShowDiabledSamples = f.ShowDisabledSamples;
  c.BrowseReportInMultipleChart = f.MultipleChartBrowse;
  c.DoSampleGrouping = f.SampleGrouping;
  dateTimeStyle = f.EuroDateFormat ? 1 : 0;
  c.isUseLargeSizeFitPara = f.LargeSizeFit;
  // Most settings are already overwritten by now, so a conversion that throws here would leave
  // them half stored. validate runs the same two parsers beforehand to prevent that.
  c.SizeMax = StringToInteger(f.SizeMax);
  c.Parabolic = ParseDoubleEntry(f.Parabolic);
  c.Cubic = ParseDoubleEntry(f.Cubic);
  c.SaveRunWizardToIniFile = f.SaveRunWizard;
  c.ExportPeakFilter = f.ExportPeakFilter;
}

std::string LargeSizeHelpText(const std::string& programFolder) {
  return "Please go to " + programFolder + "/" + "SizeStd" + " and open excel file worksheet \"" +
         kFittingWorkbookName + "\"";
}

// ReportSetupForm.cpp: loading, dependencies and storing of the "Print Report" dialog.
#include "printing/headless/ReportSetupForm.h"

#include <algorithm>

// Carries the "Print Report" dialog's choices between an options record and a form of plain
// fields. LoadReportSetup fills the form, the Choose functions apply a user's click together with
// what depends on it, and StoreReportSetup writes the fields back with the action the closing
// button stands for. The enable flags are worked out from the fields or the record and are not
// stored.
bool ReportSetupAdvanceShown = false;

// The two comment options follow the comments box alone, not the print type, so checking comments
// under "Chart Overlay" enables them again.
void ApplyReportSetupEnabling(ReportSetupForm& form) {
  const bool normal = form.PrintType == 0;
  form.PeakTableEnabled = normal;
  form.DyeAndNumEnabled = normal;
  form.EachPageEnabled = form.PrintComments;
  form.WordWrapEnabled = form.PrintComments;
}

void ChoosePrintType(ReportSetupForm& form, int printType) {
  form.PrintType = printType;
  if (printType == 1) {
    form.PeakTable = false;
    form.DyeAndNum = false;
    form.PrintComments = false;
  }
  ApplyReportSetupEnabling(form);
}

void ChoosePrintComments(ReportSetupForm& form, bool checked) {
  form.PrintComments = checked;
  ApplyReportSetupEnabling(form);
}

void LoadReportSetup(ReportSetupForm& form, const St_ReportPrintOption& options, bool showPrintButton) {
  const St_PrintOptions& o = options.Options;
  form.ShowPrintButton = showPrintButton;
  // Any type but 1 loads as normal. This call unchecks three boxes for type 1, so it has to
  // precede the fields below: a record with type 1 and IsShowPeak set ends with PeakTable checked
  // but disabled.
  ChoosePrintType(form, o.PrintType == 1 ? 1 : 0);
  form.PrintRange = o.PrintRange == 1 ? 1 : 0;
  form.Graph = o.IsShowGraph;
  form.PeakTable = o.IsShowPeak;
  form.MixDye = o.IsMixDye;
  form.PrintComments = o.IsPrintPrjComments;
  form.EachPage = o.IsPrintPrjCommentsInEachPage;
  form.WordWrap = o.isPrintPrjCommentsAutoWarp;
  form.DyeAndNum = o.IsLabelDyesAndPeakNums;
  form.UseChartY = options.UseViewerYRange;
  form.NewPageForSample = o.IsNewPageForSample;
  form.GroupByDye = o.IsGroupedByDye;
  form.PrintMarkers = o.IsPrintMarkers;
  form.PrintAlleles = o.IsPrintAlleles;
  form.AbideByPanel = o.IsAbideByPanel;
  form.ScaleMarkers = o.IsAutoScaleMarkers;
  form.PrintReportHeader = o.isPrintReportHeader;
  form.ChartHeight = std::clamp(o.ChartHeight, kMinChartHeight, kMaxChartHeight);
  for (int i = 0; i < kDyeCount; ++i) {
    form.Dye[i] = o.IsShowDyeByColor[i];
    // With a DyeCount of 4 the boxes from index 4 on are disabled, though their flags are still
    // loaded and stored.
    form.DyeEnabled[i] = i < options.DyeCount;
  }
  // Needed a second time because PrintComments has been read from the record since the first call,
  // and two enable flags depend on it.
  ApplyReportSetupEnabling(form);
  form.PrintTypeEnabled = options.PrintTypeSelectable;
  form.RangeEnabled = options.RangeSelectable;
}

int8_t ReportSetupAction(int modalResult) {
  if (modalResult == kResultYes) return 0;
  if (modalResult == kResultOk) return 1;
  return -1;
}

// The fields are written whatever the result; an Action of -1 is what marks a dialog closed by
// neither button.
void StoreReportSetup(const ReportSetupForm& form, int modalResult, St_ReportPrintOption& options) {
  St_PrintOptions& o = options.Options;
  options.Action = ReportSetupAction(modalResult);
  o.PrintType = int8_t(form.PrintType);
  o.PrintRange = int8_t(form.PrintRange);
  o.IsShowGraph = form.Graph;
  o.IsShowPeak = form.PeakTable;
  for (int i = 0; i < kDyeCount; ++i) o.IsShowDyeByColor[i] = form.Dye[i];
  o.IsMixDye = form.MixDye;
  o.IsPrintPrjComments = form.PrintComments;
  o.IsPrintPrjCommentsInEachPage = form.EachPage;
  o.isPrintPrjCommentsAutoWarp = form.WordWrap;
  o.IsLabelDyesAndPeakNums = form.DyeAndNum;
  options.UseViewerYRange = form.UseChartY;
  o.IsNewPageForSample = form.NewPageForSample;
  o.IsGroupedByDye = form.GroupByDye;
  o.IsPrintMarkers = form.PrintMarkers;
  o.IsPrintAlleles = form.PrintAlleles;
  o.IsAbideByPanel = form.AbideByPanel;
  o.IsAutoScaleMarkers = form.ScaleMarkers;
  o.isPrintReportHeader = form.PrintReportHeader;
  o.ChartHeight = std::clamp(form.ChartHeight, kMinChartHeight, kMaxChartHeight);
}

std::string PreviewButtonCaption(const ReportSetupForm& form) { return form.ShowPrintButton ? "&Preview" : "&OK"; }

// Panels of 30, 40, 200 and 50 pixels give 320 when compact; with the lowest check box ending at
// 100 the advanced height is 320 + 124 + 15 = 459.
int ReportSetupHeight(const ReportSetupPanels& p, bool advanced) {
  const int compact = p.frame + p.printType + p.normal + p.bottom;
  return advanced ? compact + (p.advanceLowestBottom + 24) + 15 : compact;
}

std::string AdvanceButtonCaption(bool advanced) { return advanced ? "&Normal" : "&Advance"; }

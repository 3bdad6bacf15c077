// ReportSetupForm.h: the fields and rules of the "Print Report" dialog, without widgets.
#pragma once

#include <cstdint>
#include <string>

#include "core/DyeTable.h"
#include "printing/headless/St_ReportPrintOption.h"

// Check states, indexes and enable flags of the dialog's boxes. Disabled boxes keep their state,
// and it is stored like any other.
struct ReportSetupForm {
  int PrintType = 0;  // 0 "Normal", 1 "Chart Overlay"
  bool PrintTypeEnabled = true;
  int PrintRange = 0;  // 0 "All Samples", 1 "Selected Samples"
  bool RangeEnabled = true;
  bool Graph = true;
  bool PeakTable = true;
  bool PeakTableEnabled = true;
  bool Dye[kDyeCount] = {true, true, true, true, true, true};  // "Dye1" .. "Dye6"
  bool DyeEnabled[kDyeCount] = {true, true, true, true, true, true};
  bool MixDye = false;
  bool PrintComments = true;
  bool EachPage = false;
  bool EachPageEnabled = true;
  bool WordWrap = false;
  bool WordWrapEnabled = true;
  bool DyeAndNum = true;
  bool DyeAndNumEnabled = true;
  bool UseChartY = true;
  bool NewPageForSample = false;
  bool GroupByDye = false;
  bool PrintMarkers = true;
  bool PrintAlleles = true;
  bool AbideByPanel = false;
  bool ScaleMarkers = false;
  bool PrintReportHeader = false;
  int ChartHeight = 45;  // millimetres, the up-down's 10..100
  bool ShowPrintButton = true;
};

inline constexpr int kMinChartHeight = 10;
inline constexpr int kMaxChartHeight = 100;

// Dialog results: "&Preview" closes with Yes, "&Ok      " with OK (the class library's values).
inline constexpr int kResultOk = 1;
inline constexpr int kResultYes = 6;

// In the dialog's order: the print type first with its dependent changes, then every other box
// from its field, so a record that arrives as "Chart Overlay" keeps its own flags in disabled
// boxes; then the selectability of the two groups and the dye boxes beyond DyeCount.
void LoadReportSetup(ReportSetupForm& form, const St_ReportPrintOption& options, bool showPrintButton);
// A print type chosen by the user: "Chart Overlay" also unchecks "PeakTable", "Label Dyes &&
// Peak Numbers" and "Print Project Comments"; "Normal" enables them as they are.
void ChoosePrintType(ReportSetupForm& form, int printType);
void ChoosePrintComments(ReportSetupForm& form, bool checked);
// The enable flags that follow from the print type and the comments box.
void ApplyReportSetupEnabling(ReportSetupForm& form);
// 0 for Yes (preview), 1 for OK (print), -1 for anything else.
int8_t ReportSetupAction(int modalResult);
void StoreReportSetup(const ReportSetupForm& form, int modalResult, St_ReportPrintOption& options);
// "&Preview", or "&OK" when there is no print button.
std::string PreviewButtonCaption(const ReportSetupForm& form);

// Heights of the dialog's four stacked panels, in pixels; the advance group's height is its
// lowest check box's bottom plus 24.
struct ReportSetupPanels {
  int frame = 0;  // window height less client height
  int printType = 0;
  int normal = 0;
  int advanceLowestBottom = 0;
  int bottom = 0;
};
int ReportSetupHeight(const ReportSetupPanels& panels, bool advanced);
// "&Advance" while compact, "&Normal" while advanced.
std::string AdvanceButtonCaption(bool advanced);

// Whether the advance options are shown: kept for the program run, off at first.
extern bool ReportSetupAdvanceShown;

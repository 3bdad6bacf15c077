// ReportSetupFormTest.cpp: the "Print Report" dialog's load order, dependent boxes, actions and
// heights.
#include <gtest/gtest.h>

#include "printing/headless/ReportSetupForm.h"

namespace {

St_ReportPrintOption fiveDyes() {
  St_ReportPrintOption o;
  o.DyeCount = 5;
  return o;
}

}  // namespace

TEST(ReportSetupForm, DyeBoxesBeyondTheDyeCountAreDisabledAndKeepTheirFlag) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    St_ReportPrintOption o = fiveDyes();
    o.DyeCount = 4;
    o.Options.IsShowDyeByColor[4] = flag;
    o.Options.IsShowDyeByColor[1] = false;
    ReportSetupForm form;
    LoadReportSetup(form, o, true);
    EXPECT_FALSE(form.DyeEnabled[4]);
    EXPECT_TRUE(form.DyeEnabled[3]);
    EXPECT_EQ(form.Dye[4], flag);
    St_ReportPrintOption out;
    StoreReportSetup(form, kResultYes, out);
    EXPECT_EQ(out.Options.IsShowDyeByColor[4], flag);
    EXPECT_FALSE(out.Options.IsShowDyeByColor[1]);
  }
}

TEST(ReportSetupForm, PrintTypeChanges) {
  ReportSetupForm form;
  LoadReportSetup(form, fiveDyes(), true);
  ASSERT_TRUE(form.PeakTable && form.DyeAndNum && form.PrintComments);
  ChoosePrintType(form, 1);
  EXPECT_FALSE(form.PeakTable);
  EXPECT_FALSE(form.DyeAndNum);
  EXPECT_FALSE(form.PrintComments);
  EXPECT_FALSE(form.PeakTableEnabled);
  EXPECT_FALSE(form.DyeAndNumEnabled);
  // The comments box stays enabled; its two followers go off with it.
  EXPECT_FALSE(form.EachPageEnabled);
  EXPECT_FALSE(form.WordWrapEnabled);
  ChoosePrintType(form, 0);
  EXPECT_TRUE(form.PeakTableEnabled);
  EXPECT_TRUE(form.DyeAndNumEnabled);
  EXPECT_FALSE(form.PeakTable);
  EXPECT_FALSE(form.DyeAndNum);
  EXPECT_FALSE(form.PrintComments);
}

TEST(ReportSetupForm, ChartOverlayRecordKeepsItsOwnFlagsInDisabledBoxes) {
  St_ReportPrintOption o = fiveDyes();
  o.Options.PrintType = 1;
  o.Options.IsShowPeak = true;
  o.Options.IsLabelDyesAndPeakNums = true;
  o.Options.IsPrintPrjComments = true;
  ReportSetupForm form;
  LoadReportSetup(form, o, true);
  EXPECT_EQ(form.PrintType, 1);
  EXPECT_TRUE(form.PeakTable);
  EXPECT_FALSE(form.PeakTableEnabled);
  EXPECT_TRUE(form.DyeAndNum);
  EXPECT_FALSE(form.DyeAndNumEnabled);
  EXPECT_TRUE(form.PrintComments);
  St_ReportPrintOption out;
  StoreReportSetup(form, kResultYes, out);
  EXPECT_TRUE(out.Options.IsShowPeak);
  EXPECT_TRUE(out.Options.IsLabelDyesAndPeakNums);
}

TEST(ReportSetupForm, CommentsBoxEnablesItsFollowers) {
  ReportSetupForm form;
  LoadReportSetup(form, fiveDyes(), true);
  ChoosePrintComments(form, false);
  EXPECT_FALSE(form.EachPageEnabled);
  EXPECT_FALSE(form.WordWrapEnabled);
  ChoosePrintComments(form, true);
  EXPECT_TRUE(form.EachPageEnabled);
  EXPECT_TRUE(form.WordWrapEnabled);
}

TEST(ReportSetupForm, SelectabilityOfTheTwoGroups) {
  struct Row {
    const char* name;
    bool type, range;
  };
  const Row rows[] = {{"both", true, true}, {"an all-colour print", false, true}, {"neither", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_ReportPrintOption o = fiveDyes();
    o.PrintTypeSelectable = row.type;
    o.RangeSelectable = row.range;
    ReportSetupForm form;
    LoadReportSetup(form, o, true);
    EXPECT_EQ(form.PrintTypeEnabled, row.type);
    EXPECT_EQ(form.RangeEnabled, row.range);
  }
}

TEST(ReportSetupForm, ActionsAndCaptions) {
  struct Row {
    const char* name;
    int result;
    int8_t action;
  };
  const Row rows[] = {{"Preview (Yes)", kResultYes, 0}, {"Ok", kResultOk, 1}, {"Cancel", 2, -1}, {"closed", 0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReportSetupAction(row.result), row.action);
  }
  ReportSetupForm form;
  LoadReportSetup(form, fiveDyes(), false);
  EXPECT_EQ(PreviewButtonCaption(form), "&OK");
  St_ReportPrintOption out;
  out.Action = 1;
  StoreReportSetup(form, kResultYes, out);
  EXPECT_EQ(out.Action, 0);
  LoadReportSetup(form, fiveDyes(), true);
  EXPECT_EQ(PreviewButtonCaption(form), "&Preview");
}

TEST(ReportSetupForm, EveryFieldGoesBackWhereItCameFrom) {
  // Every flag set against its default, so a box wired to the wrong field shows.
  St_ReportPrintOption o = fiveDyes();
  St_PrintOptions& p = o.Options;
  p.PrintRange = 1;
  p.IsShowGraph = false;
  p.IsShowPeak = false;
  p.IsShowDyeByColor[0] = false;
  p.IsShowDyeByColor[2] = false;
  p.IsMixDye = true;
  p.IsPrintPrjComments = false;
  p.IsPrintPrjCommentsInEachPage = true;
  p.isPrintPrjCommentsAutoWarp = true;
  p.IsLabelDyesAndPeakNums = false;
  p.IsPrintMarkers = false;
  p.IsPrintAlleles = false;
  p.IsAbideByPanel = true;
  p.IsNewPageForSample = true;
  p.IsAutoScaleMarkers = true;
  p.IsGroupedByDye = true;
  p.isPrintReportHeader = true;
  p.ChartHeight = 77;
  o.UseViewerYRange = false;
  ReportSetupForm form;
  LoadReportSetup(form, o, true);
  St_ReportPrintOption out = fiveDyes();
  StoreReportSetup(form, kResultOk, out);
  const St_PrintOptions& q = out.Options;
  EXPECT_EQ(q.PrintType, p.PrintType);
  EXPECT_EQ(q.PrintRange, p.PrintRange);
  EXPECT_EQ(q.IsShowGraph, p.IsShowGraph);
  EXPECT_EQ(q.IsShowPeak, p.IsShowPeak);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(q.IsShowDyeByColor[i], p.IsShowDyeByColor[i]) << i;
  EXPECT_EQ(q.IsMixDye, p.IsMixDye);
  EXPECT_EQ(q.IsPrintPrjComments, p.IsPrintPrjComments);
  EXPECT_EQ(q.IsPrintPrjCommentsInEachPage, p.IsPrintPrjCommentsInEachPage);
  EXPECT_EQ(q.isPrintPrjCommentsAutoWarp, p.isPrintPrjCommentsAutoWarp);
  EXPECT_EQ(q.IsLabelDyesAndPeakNums, p.IsLabelDyesAndPeakNums);
  EXPECT_EQ(q.IsPrintMarkers, p.IsPrintMarkers);
  EXPECT_EQ(q.IsPrintAlleles, p.IsPrintAlleles);
  EXPECT_EQ(q.IsAbideByPanel, p.IsAbideByPanel);
  EXPECT_EQ(q.IsNewPageForSample, p.IsNewPageForSample);
  EXPECT_EQ(q.IsAutoScaleMarkers, p.IsAutoScaleMarkers);
  EXPECT_EQ(q.IsGroupedByDye, p.IsGroupedByDye);
  EXPECT_EQ(q.isPrintReportHeader, p.isPrintReportHeader);
  EXPECT_EQ(q.ChartHeight, 77);
  EXPECT_FALSE(out.UseViewerYRange);
  EXPECT_EQ(out.Action, 1);
}

TEST(ReportSetupForm, ChartHeightStaysWithinTheUpDown) {
  struct Row {
    int stored, shown;
  };
  const Row rows[] = {{45, 45}, {5, 10}, {100, 100}, {250, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    St_ReportPrintOption o = fiveDyes();
    o.Options.ChartHeight = row.stored;
    ReportSetupForm form;
    LoadReportSetup(form, o, true);
    EXPECT_EQ(form.ChartHeight, row.shown);
  }
}

TEST(ReportSetupForm, Heights) {
  const ReportSetupPanels panels{30, 60, 200, 110, 45};
  EXPECT_EQ(ReportSetupHeight(panels, false), 335);
  EXPECT_EQ(ReportSetupHeight(panels, true), 335 + 134 + 15);
  EXPECT_EQ(AdvanceButtonCaption(false), "&Advance");
  EXPECT_EQ(AdvanceButtonCaption(true), "&Normal");
}

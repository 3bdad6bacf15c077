// AlleleChartMouseFrameTest.cpp: the allele chart frame applies what its mouse controller asks:
// chart presses select peaks in chart and list, Ctrl drags show the hatch in the overlay and
// toggle the peaks inside, double clicks run Edit Allele, right clicks choose the pop-up, and
// the navigation moves the size axis.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "AlleleChartFixture.h"
#include "panels/St_PeakSite.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace alleletest;

namespace {

// Three peaks on dye 0: 110 and 114 bp in D3, 124 bp in TH01. The tests aim at these sizes, and at
// 119 bp for empty plot, so moving a peak changes what their clicks hit.
struct MouseChart : AlleleChart {
  St_AllelePeak* p1;
  St_AllelePeak* p2;
  St_AllelePeak* p3;
  MouseChart() {
    p1 = Peak(0, 110.0f, "10", 900);
    p2 = Peak(0, 114.0f, "14", 700);
    p3 = Peak(0, 124.0f, "24", 600, PeakPass, "TH01");
    ShowAll();
    // The base constructor bound the sample before any peak existed, so the list has to be filled
    // again here.
    frame.FillPeakTable();
  }
  int X(double size) { return frame.MouseView().SizeToPixel(size); }
  int MidY() {
    const ui::IRect plot = frame.Chart.geometry().plot;
    return (plot.top + plot.bottom) / 2;
  }
  // Press and release fall on the same pixel, so this is never a drag; the double-click flag goes
  // with the press alone.
  void Click(int mods, int x, int y, bool dbl = false, ui::MouseButton b = ui::MouseButton::Left) {
    frame.Chart.mousePress(b, mods, x, y, dbl);
    frame.Chart.mouseRelease(b, mods, x, y);
  }
};

// Restoring in the destructor also covers a test that returns early on a failed ASSERT.
struct AppWorkModeGuard {
  std::string saved = AppWorkMode;
  ~AppWorkModeGuard() { AppWorkMode = saved; }
};

}  // namespace

TEST(AlleleChartMouseFrame, ClicksSelectInChartAndList) {
  MouseChart c;
  int told = 0;
  // The lambda captures nothing; the counter reaches it through the context pointer.
  c.frame.SetOnSelectionChanged([](void* ctx, TAlleleChartFrame*, St_AllelePeak**, int) { ++*static_cast<int*>(ctx); }, &told);
  c.Click(0, c.X(114.0), c.MidY());
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p2});
  ASSERT_EQ(c.frame.lstReport->selectedItems().size(), 1);
  // Rows follow the size order 110, 114, 124, so row 1 is p2.
  EXPECT_EQ(c.frame.lstReport->selectedItems()[0], c.frame.lstReport->topLevelItem(1));
  EXPECT_GT(told, 0);
  EXPECT_FALSE(c.frame.IsClickedInPlot()) << "the list's own pick of the one peak takes over";
  EXPECT_TRUE(c.frame.IsPeakHit());

  c.Click(ui::Mod::Ctrl, c.X(124.0), c.MidY());
  EXPECT_EQ(c.frame.GetSelectedPeaks(), (std::vector<St_AllelePeak*>{c.p2, c.p3}));
  EXPECT_EQ(c.frame.lstReport->selectedItems().size(), 2);

  // 119 bp lies midway between p2 at 114 and p3 at 124, 5 bp from either, so the click hits no
  // peak.
  c.Click(0, c.X(119.0), c.MidY());
  EXPECT_EQ(c.frame.GetSelectedPeaks().size(), 2u) << "a single click on empty plot keeps the selection";
  EXPECT_TRUE(c.frame.IsClickedInPlot());
  EXPECT_FALSE(c.frame.IsPeakHit());
  c.Click(0, c.X(119.0), c.MidY(), true);
  EXPECT_TRUE(c.frame.GetSelectedPeaks().empty()) << "a double click there empties it";
  EXPECT_TRUE(c.frame.lstReport->selectedItems().isEmpty());
}

TEST(AlleleChartMouseFrame, CtrlDragShowsTheHatchAndTogglesThePeaksInside) {
  MouseChart c;
  // Starting with p2 selected lets one drag show both directions of the toggle: the span 108 ..
  // 116 holds p1 and p2, so p1 goes on, p2 goes off, and p3 at 124 stays out.
  c.frame.SelectPeak(c.p2);
  const int y = c.MidY();
  // Press, move and release are sent separately, because the hatch and the dragging state exist
  // only between them.
  c.frame.Chart.mousePress(ui::MouseButton::Left, ui::Mod::Ctrl, c.X(108.0), y);
  EXPECT_TRUE(c.frame.Chart.cancelMouse) << "the chart starts no zoom box of its own";
  c.frame.Chart.mouseMove(ui::Mod::Ctrl, c.X(116.0), y + 10);
  EXPECT_TRUE(c.frame.IsDragging());
  EXPECT_FALSE(c.frame.Chart.overlay().empty());
  EXPECT_TRUE(c.frame.Chart.zoomBand().empty());
  c.frame.Chart.mouseRelease(ui::MouseButton::Left, ui::Mod::Ctrl, c.X(116.0), y + 10);
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p1});
  EXPECT_TRUE(c.frame.Chart.overlay().empty());
  EXPECT_FALSE(c.frame.IsDragging());
}

TEST(AlleleChartMouseFrame, DoubleClickOnAPeakRunsEditAllele) {
  MouseChart c;
  int edits = 0, inserts = 0;
  QObject::connect(c.frame.mnEditAllele, &QAction::triggered, [&edits] { ++edits; });
  QObject::connect(c.frame.mnInsertAllele, &QAction::triggered, [&inserts] { ++inserts; });
  c.Click(0, c.X(110.0), c.MidY(), true);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p1});
  c.Click(ui::Mod::Shift, c.X(119.0), c.MidY());
  EXPECT_EQ(inserts, 1) << "Shift on empty plot inserts";
  EXPECT_EQ(edits, 1);
}

TEST(AlleleChartMouseFrame, RightPressChoosesThePopup) {
  AppWorkModeGuard guard;
  struct Case {
    const char* name;
    const char* mode;
    bool onMarkerBar;
    bool editMenu, markerMenu;
  } cases[] = {
      {"in the plot: the edit pop-up", "Regular", false, true, false},
      {"in the plot while merging: no pop-up", "MergeProject", false, false, false},
      {"on a marker title bar: the marker comments", "Regular", true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new chart for each case, so no pop-up or comment marker carries over from the one before.
    MouseChart c;
    AppWorkMode = k.mode;
    c.frame.Chart.prepare();
    ClLocus* d3 = c.panel.FindLocus("D3", -1);
    const ui::IRect bar = AlleleChartMouse::MarkerBarRect(d3, c.frame.MouseView());
    const int x = k.onMarkerBar ? (bar.left + bar.right) / 2 : c.X(119.0);
    const int y = k.onMarkerBar ? (bar.top + bar.bottom) / 2 : c.MidY();
    c.frame.Chart.mousePress(ui::MouseButton::Right, 0, x, y);
    const bool autoPopup = c.frame.Chart.autoPopup();
    // The menu counts only together with the autoPopup flag, so a case without a pop-up passes
    // whichever menu is still set.
    EXPECT_EQ(autoPopup && c.frame.Chart.popupMenu() == c.frame.pmnEditAllele, k.editMenu);
    EXPECT_EQ(autoPopup && c.frame.Chart.popupMenu() == c.frame.pmMarkerCommentsEdit, k.markerMenu);
    EXPECT_EQ(c.frame.GetCommentMarker(), k.onMarkerBar ? d3 : nullptr);
    c.frame.Chart.mouseMove(0, x + 5, y);
    EXPECT_FALSE(c.frame.Chart.autoPopup() && c.frame.Chart.popupMenu() == c.frame.pmnEditAllele)
        << "moved away, the edit pop-up opens no more";
    c.frame.Chart.mouseRelease(ui::MouseButton::Right, 0, x + 5, y);
  }
}

TEST(AlleleChartMouseFrame, NavigationMovesTheSizeAxis) {
  MouseChart c;
  ui::ChartAxis& x = c.frame.Chart.axis(c.frame.HorizontalAxis());
  // The window ends at 112, so p1 at 110 is in view while p2 at 114 is not.
  c.frame.SetAxisRanges(100.0, 112.0, 0, 0);
  // With nothing selected yet, the first step lands on the first peak.
  EXPECT_TRUE(c.frame.SelectNextPeak());
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p1});
  EXPECT_TRUE(c.frame.ScrollToSelection() == false) << "110 is in view";
  EXPECT_TRUE(c.frame.SelectNextPeak());
  // False means the axis did not have to move: selecting p2 had already brought 114 into view.
  EXPECT_TRUE(c.frame.ScrollToSize(114.0) == false) << "already moved by the list's selection";
  EXPECT_GE(x.max(), 114.0);
  EXPECT_TRUE(c.frame.SelectNextPeak());
  EXPECT_FALSE(c.frame.SelectNextPeak()) << "past the last shown peak";
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p3});
  c.frame.SetAxisRanges(100.0, 120.0, 0, 0);
  // The 20 bp width is kept and 2 bp are left past the target: 130 + 2 = 132, and 132 - 20 = 112.
  EXPECT_TRUE(c.frame.ScrollToSize(130.0));
  EXPECT_NEAR(x.max(), 132.0, 1e-6);
  EXPECT_NEAR(x.min(), 112.0, 1e-6);
  // A 40 bp range cannot fit the 20 bp window, so the axis widens to the range plus 2 bp at each
  // end, 98 .. 142.
  EXPECT_TRUE(c.frame.EnsureSizeRangeVisible(100.0, 140.0));
  EXPECT_NEAR(x.min(), 98.0, 1e-6);
  EXPECT_NEAR(x.max(), 142.0, 1e-6);
}

TEST(AlleleChartMouseFrame, SelectSiteMarksItAndDropsThePeaks) {
  MouseChart c;
  c.frame.SelectPeak(c.p1);
  St_PeakSite site;
  site.Position = 1200;
  // The frame keeps this address, not a copy, so the site must live as long as it is current.
  c.frame.SelectSite(&site);
  EXPECT_TRUE(c.frame.GetSelectedPeaks().empty());
  EXPECT_EQ(c.frame.GetCurrentSite(), &site);
  EXPECT_EQ(c.frame.lstReport->currentItem(), nullptr);
  // Peak and site selection exclude each other, so picking a peak clears the site pointer.
  c.frame.SelectPeak(c.p2);
  EXPECT_EQ(c.frame.GetCurrentSite(), nullptr);
}

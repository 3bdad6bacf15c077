// PanelEditorMouseTest.cpp: the panel editor run in its own exec() on a real X screen over the
// processed Identifiler runs, used with real clicks: the bin table's pop-up menu follows the
// panel kind, a double click on an inactive marker bar selects that marker in the panel tree,
// and a click on a trace selects its sample alone in the samples tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "editors/CalibrationPlate.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "panels/ClLocus.h"
#include "panels/ClPanelManager.h"
#include "testsupport/RealInput.h"
#include "ui/qt/qt_post.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/app_event_filter.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace {

// Runs the panel editor modally under a window system and drives it with mouse and key events,
// then compares what the trees and menus did. SetUp prepares a customised panel and builds the
// dialog. RunEditor opens it, runs a test's steps once the window is active and closes it with
// Escape. The steps store their findings in variables of the test, which are mostly checked after
// the modal loop has ended. One processed plate is shared by the suite, while libraries, settings
// and dialog are set up anew for each test.
constexpr char kCustomized[] = "Customized_RealInput";

class PanelEditorMouseTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test meets the dialog pointer
    // while it is still null.
    if (!ui::testing::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_TRUE(plate_->ran);
    ui::AppEventFilter::install(*qApp);
    ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home_.DataHome());
    settings_.Assign(plate_->project);
    // A customised copy of the project's kit, so that its bins lie over the traces.
    ClPanel* copy = ClPanelManager::AddPanel(kCustomized);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
    // Loading the file can replace the panel's name with the one stored there, so the name is set
    // again before saving. CustomizedNode finds the panel by this name.
    copy->PanelName = kCustomized;
    ASSERT_TRUE(ClPanelManager::SavePanel(copy));
    // Created only after the libraries are loaded and the customised panel is saved, so that the
    // panel is there when the dialog looks for it.
    dlg_ = std::make_unique<TPanelManagerDlg>();
    dlg_->resize(1100, 760);
  }

  // Runs the editor on the plate in its exec(); the steps act inside it, then Escape closes it.
  void RunEditor(std::function<void(TPanelManagerDlg&)> steps) {
    ui::testing::RealDialogs dialogs;
    bool ran = false;
    // Registered before runModal, because ShowEditor doesn't return until the window is closed.
    ui::testing::whenShown("PanelManagerDlg", [&](QWidget* w) {
      w->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      // A failed ASSERT inside the steps only leaves the steps. Control comes back here, so Escape
      // is still sent and the modal loop can end.
      steps(static_cast<TPanelManagerDlg&>(*w));
      ran = true;
      ui::testing::key(w, Qt::Key_Escape);
    });
    ui::testing::runModal([&] { dlg_->ShowEditor(&plate_->project.Samples, &settings_); });
    // Catches the case in which the window never appeared, when the steps and their checks would
    // otherwise be passed over in silence.
    EXPECT_TRUE(ran);
  }

  // Returns the first direct child that satisfies the test, and null for a null branch or no
  // match. Grandchildren aren't searched.
  static QTreeWidgetItem* Child(QTreeWidgetItem* branch, const std::function<bool(QTreeWidgetItem*)>& is) {
    for (int i = 0; branch && i < branch->childCount(); ++i)
      if (is(branch->child(i))) return branch->child(i);
    return nullptr;
  }
  QTreeWidgetItem* CustomizedNode(TPanelManagerDlg& dlg) const {
    return Child(dlg.CustomizedBranch(), [](QTreeWidgetItem* n) {
      const ClPanel* p = TPanelManagerDlg::PanelOf(n);
      return p && p->PanelName == kCustomized;
    });
  }
  // A click on a tree node, as the user picks a panel or a marker.
  static void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    // Scrolled into view first, since the item's rectangle is in viewport coordinates and its
    // centre has to be visible to be clicked.
    tree->scrollToItem(node);
    ui::testing::click(tree->viewport(), tree->visualItemRect(node).center());
  }
  static QWidget* ChartArea(TPanelManagerDlg& dlg) { return dlg.PanelEditor->ChartControl(); }

  static caltest::CalibrationPlate* plate_;
  testsupport::ScopedHome home_;
  ui::testing::FakeServices fakes_;
  ui::QtPost post_;
  // The other services stay fake, but posted calls go through Qt, so they run inside the modal
  // loop without being drained by hand. fakes_ and post_ are declared earlier and therefore
  // outlive the scope that uses them.
  ui::ScopedServices scope_{realinput::WithPost(fakes_.services(), post_)};
  St_ProjectSettings settings_;
  // Declared last and so destroyed first, while the settings and services it was used with still
  // exist.
  std::unique_ptr<TPanelManagerDlg> dlg_;
};
caltest::CalibrationPlate* PanelEditorMouseTest::plate_ = nullptr;

TEST_F(PanelEditorMouseTest, TheBinTablePopsUpTheMenuOnlyForACustomizedPanel) {
  struct Case {
    const char* name;
    std::function<QTreeWidgetItem*(PanelEditorMouseTest&, TPanelManagerDlg&)> node;
    bool menu;
  };
  const std::vector<Case> cases = {
      {"customised", [](PanelEditorMouseTest& t, TPanelManagerDlg& d) { return t.CustomizedNode(d); }, true},
      {"project", [](PanelEditorMouseTest&, TPanelManagerDlg& d) { return d.ProjectBranch()->child(0); }, false},
      {"template", [](PanelEditorMouseTest&, TPanelManagerDlg& d) { return d.TemplateBranch()->child(0); }, false},
  };
  // Collects one line per case instead of checking inside the loop, so a single comparison shows
  // the outcome of all three cases, including a missing node or an empty bin table.
  std::vector<std::string> got;
  std::string shot;
  RunEditor([&](TPanelManagerDlg& dlg) {
    for (const Case& c : cases) {
      QTreeWidgetItem* node = c.node(*this, dlg);
      if (!node) {
        got.push_back(std::string(c.name) + ": no node");
        continue;
      }
      ClickNode(dlg.treePanel, node);
      ui::GridView& table = dlg.PanelEditor->lvLocusTable->grid();
      if (dlg.PanelEditor->lvLocusTable->GetItemCount() == 0) {
        got.push_back(std::string(c.name) + ": no bins listed");
        continue;
      }
      const ui::IRect cell = table.grid().layout.cellRect(1, 1);
      // Right-clicks the centre of the cell: with edges at 40 and 100 the x is 70. The click goes
      // to the viewport, whose coordinates the cell rectangle is used in.
      ui::testing::click(table.viewport(), QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2),
                       Qt::RightButton);
      QMenu* menu = dlg.PanelEditor->pmnEditBin;
      bool popped = false;
      if (c.menu) {
        // An expected menu is polled for, up to 3000 ms, and the wait ends as soon as it opens.
        // The absence of a menu can't be waited for, so the other branch gives it a fixed 300 ms
        // to show up.
        popped = ui::testing::waitUntil([&] { return QApplication::activePopupWidget() == menu; }, "the bin table's menu", 3000);
      } else {
        QTest::qWait(300);
        popped = QApplication::activePopupWidget() == menu;
      }
      got.push_back(std::string(c.name) + (popped ? ": menu" : ": none"));
      if (popped) {
        if (shot.empty()) shot = ui::testing::shotImage(dlg.grab().toImage(), "editors/realinput/bin_table_popup_window");
        ui::testing::shotImage(dlg.PanelEditor->pmnEditBin->grab().toImage(), "editors/realinput/bin_table_popup_menu");
        // The popup has to be gone before the next case, as an open popup would take the next
        // click. This also closes a menu that appeared where none was expected.
        ui::testing::key(dlg.PanelEditor->pmnEditBin, Qt::Key_Escape);
        ui::testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, "the menu closed");
      }
    }
  });
  EXPECT_EQ(got, (std::vector<std::string>{"customised: menu", "project: none", "template: none"}));
}

TEST_F(PanelEditorMouseTest, DoubleClickOnAnInactiveMarkerBarSelectsItsNode) {
  std::string clicked, selected, shot;
  RunEditor([&](TPanelManagerDlg& dlg) {
    QTreeWidgetItem* panel = CustomizedNode(dlg);
    ASSERT_NE(panel, nullptr);
    ClickNode(dlg.treePanel, panel);
    panel->setExpanded(true);
    // At least two markers are needed: the first is made current by the click below, and another
    // has to remain inactive.
    ASSERT_GT(panel->childCount(), 1);
    ClickNode(dlg.treePanel, panel->child(0));
    TPanelEditFrame& frame = *dlg.PanelEditor;
    ASSERT_NE(frame.Editor.CurrentMarker, nullptr);
    // The whole dye in view, so the other markers' bars are on the chart.
    frame.Chart.axis(frame.HorizontalAxis()).setRange(60, 400);
    frame.RepaintChart();
    // The repaint and prepare come after the new range and before the plot and marker boxes are
    // read, so that the pixel positions fit the chart as now scaled.
    frame.Chart.prepare();
    const St_LocusBox* other = nullptr;
    const ui::IRect plot = frame.Chart.geometry().plot;
    // Takes the first inactive bar that is wider than 10 pixels and lies more than 4 pixels inside
    // the plot at both sides, so that its centre is a clear target.
    for (const St_LocusBox& box : frame.Editor.MarkerBoxes)
      if (!box.active && box.rect.left > plot.left + 4 && box.rect.right < plot.right - 4 && box.rect.width() > 10) {
        other = &box;
        break;
      }
    ASSERT_NE(other, nullptr) << "no inactive marker bar in view";
    // The title is copied as text before the double click, since the selection may rebuild
    // MarkerBoxes and leave this pointer invalid.
    clicked = other->locus->MarkerTitle;
    ui::testing::doubleClick(ChartArea(dlg), QPoint((other->rect.left + other->rect.right) / 2,
                                                  (other->rect.top + other->rect.bottom) / 2));
    QTest::qWait(50);
    QTreeWidgetItem* current = dlg.treePanel->currentItem();
    // When the current node isn't a marker, the text stays empty and the comparison with the
    // clicked title fails.
    if (current && TPanelManagerDlg::MarkerOf(current)) selected = TPanelManagerDlg::MarkerOf(current)->MarkerTitle;
    shot = ui::testing::shotImage(dlg.grab().toImage(), "editors/realinput/marker_bar_double_click");
  });
  EXPECT_FALSE(clicked.empty());
  EXPECT_EQ(selected, clicked);
  EXPECT_TRUE(ui::testing::isNonBlankPng(shot));
}

TEST_F(PanelEditorMouseTest, AClickOnATraceSelectsItsSampleAlone) {
  ClSample* aimed = nullptr;
  std::vector<ClSample*> before, after;
  // Gathers the samples behind the selected tree nodes; nodes without a sample, for which SampleOf
  // gives null, are left out.
  auto selection = [](TPanelManagerDlg& dlg) {
    std::vector<ClSample*> samples;
    for (QTreeWidgetItem* n : dlg.treeSamples->selectedItems())
      if (ClSample* s = TPanelManagerDlg::SampleOf(n)) samples.push_back(s);
    return samples;
  };
  RunEditor([&](TPanelManagerDlg& dlg) {
    ClickNode(dlg.treePanel, dlg.ProjectBranch()->child(0));
    TPanelEditFrame& frame = *dlg.PanelEditor;
    // With a single sample shown, selecting it alone would prove nothing.
    ASSERT_GT(dlg.ShownSamples().size(), 1u);
    before = selection(dlg);
    frame.Chart.prepare();
    const ui::PlotGeometry g = frame.Chart.geometry();
    // The last active trace is hit first; aim at its highest point clear of every bin box.
    const ui::ChartSeries* line = nullptr;
    // There is no break, so the last matching series wins. It has to be an active line with points
    // and a tag, because the tag is later read as the sample.
    for (int i = 0; i < frame.Chart.seriesCount(); ++i) {
      const ui::ChartSeries& s = frame.Chart.series(i);
      if (s.active() && s.kind() == ui::SeriesKind::FastLine && s.count() > 0 && s.tag) line = &s;
    }
    ASSERT_NE(line, nullptr);
    QPoint at(-1, -1);
    // Pixel y grows downwards, so the highest point has the smallest y: after a point at 300, one
    // at 120 replaces it. The start value lies beyond any pixel position.
    double best = 1e9;
    for (int k = 0; k < line->count(); ++k) {
      const int x = int(g.toPixel(line->xAxis(), line->x(k))), y = int(g.toPixel(line->yAxis(), line->y(k)));
      // Leaves out points within 5 pixels of the plot's edges, where a click could miss the trace.
      if (x <= g.plot.left + 5 || x >= g.plot.right - 5 || y <= g.plot.top + 5 || y >= g.plot.bottom - 5) continue;
      bool onBin = false;
      // Bin boxes are widened by 6 pixels at each side: a box from 100 to 110 rules out x from 95
      // to 115 at heights inside the box.
      for (const St_AlleleBox& box : frame.Editor.BinBoxes)
        onBin = onBin || (box.rect.left - 6 < x && x < box.rect.right + 6 && box.rect.top < y && y < box.rect.bottom);
      if (!onBin && y < best) {
        best = y;
        at = {x, y};
      }
    }
    // The target keeps its starting value of -1 when no point passed both filters.
    ASSERT_GE(at.x(), 0) << "no point of the trace clear of the bins";
    // The series tag carries the sample's address, so the cast gives the sample that the click is
    // expected to select.
    aimed = reinterpret_cast<ClSample*>(line->tag);
    ui::testing::click(ChartArea(dlg), at);
    QTest::qWait(50);
    after = selection(dlg);
  });
  ASSERT_NE(aimed, nullptr);
  // The selection must differ beforehand, or the click could do nothing and the last check would
  // still pass.
  EXPECT_NE(before, std::vector<ClSample*>{aimed});
  EXPECT_EQ(after, std::vector<ClSample*>{aimed});
}

}  // namespace

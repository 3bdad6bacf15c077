// ChartKeysTest.cpp: keys typed on a real X screen into the allele page over the processed
// Identifiler plate: Ctrl+C copies the peak table from the chart and from its list, Ctrl+Enter
// confirms, and the moving and editing keys typed in a peak list stay in the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/ClChartController.h"
#include "charts/RealNavigatorProject.h"
#include "charts/SampleViewerFixture.h"
#include "panels/St_Peak.h"
#include "testsupport/RealInput.h"
#include "ui/qt/qt_post.h"
#include "ui/qt/app_event_filter.h"
#include "ui/qt/chart_host.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace {

class ChartKeysTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { run_ = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

 public:
  void SetUp() override {
    if (!ui::testing::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_TRUE(run_ && run_->run) << "the plate did not process";
    ui::AppEventFilter::install(*qApp);
    SetCurrentProject(&Project());
    page_ = std::make_unique<TAlleleViewerFrame>(nullptr, &Project().Samples);
    // As the navigator installs the page: the notifier comes with the tool bar.
    page_->SetChartNotifier([](ClSampleViewer*, ClSample*, bool) {});
    page_->setGeometry(60, 40, 1000, 960);
    page_->UpdateQcPlot();
    page_->GetToolBar()->InitToolBar();
    std::vector<ClSample*> opened;
    page_->OpenDefaultCharts(opened);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    // The chart of the first sample with at least three listed peaks.
    for (int i = 0; i < page_->GetChartCount() && !chart_; ++i) {
      auto* c = dynamic_cast<TAlleleChartFrame*>(page_->GetChartAt(i));
      if (c && c->lstReport->topLevelItemCount() >= 3) chart_ = c;
    }
    ASSERT_NE(chart_, nullptr) << "no open chart lists three peaks";
    page_->GetController()->SetActiveChart(chart_);
    // The peak lists shown under the charts, as the tool bar's chart-and-table switch shows them.
    for (int i = 0; i < 3 && !chart_->lstReport->isVisible(); ++i) page_->GetAlleleToolBar()->tbShowChartTableClick();
    ASSERT_TRUE(chart_->lstReport->isVisible());
    QTest::qWait(50);
    // The plate's run left the project modified; the keys must not.
    Project().IsModified = false;
  }
  void TearDown() override {
    page_.reset();
    Project().IsModified = false;
  }
  static ClProject& Project() { return run_->nav.Project; }
  QWidget* ChartArea() const { return chart_->ChartControl(); }
  QWidget* ListRows() const { return chart_->lstReport->viewport(); }
  QTreeWidgetItem* Row(int i) const { return chart_->lstReport->topLevelItem(i); }
  St_AllelePeak* PeakOfRow(int i) const {
    return reinterpret_cast<St_AllelePeak*>(Row(i)->data(0, Qt::UserRole).value<quintptr>());
  }
  // A click on a row of the list, as the user selects a peak there.
  void ClickRow(int i) {
    chart_->lstReport->scrollToItem(Row(i));
    ui::testing::click(ListRows(), chart_->lstReport->visualItemRect(Row(i)).center());
  }
  // The table as "Copy Table" gives it: caption, then a tab before each cell text, then "\n".
  std::string TableText() const {
    std::string text;
    for (int i = 0; i < chart_->lstReport->topLevelItemCount(); ++i) {
      text += Row(i)->text(0).toStdString();
      for (int c = 1; c < chart_->lstReport->columnCount(); ++c) text += "\t" + Row(i)->text(c).toStdString();
      text += "\n";
    }
    return text;
  }

  static navtest::RealNavigatorProject* run_;
  chartstest::ViewFlags flags_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::QtPost post_;
  ui::ScopedServices scope_{realinput::WithPost(fakes_.services(&runner_), post_)};
  std::unique_ptr<TAlleleViewerFrame> page_;
  TAlleleChartFrame* chart_ = nullptr;
};

navtest::RealNavigatorProject* ChartKeysTest::run_ = nullptr;

TEST_F(ChartKeysTest, CtrlCCopiesThePeakTableFromTheChartAndFromItsList) {
  struct Case {
    const char* name;
    std::function<void(ChartKeysTest&)> focus;
  };
  const std::vector<Case> cases = {
      {"the chart", [](ChartKeysTest& t) { ui::testing::click(t.ChartArea()); }},
      {"its peak list", [](ChartKeysTest& t) { t.ClickRow(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_.clipboard.setText("");
    c.focus(*this);
    ui::testing::key(ChartArea(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes_.clipboard.text(), TableText());
  }
  EXPECT_FALSE(fakes_.clipboard.text().empty());
}

TEST_F(ChartKeysTest, KeysTypedInThePeakListLeaveTheChartSelection) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  const std::vector<Case> cases = {
      {"Right", Qt::Key_Right, {}},  {"Left", Qt::Key_Left, {}},     {"Delete", Qt::Key_Delete, {}},
      {"Insert", Qt::Key_Insert, {}}, {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickRow(1);
    ASSERT_EQ(chart_->GetSelectedPeaks(), std::vector<St_AllelePeak*>{PeakOfRow(1)}) << "the row's click selects its peak";
    const int listed = chart_->lstReport->topLevelItemCount();
    QWidget* focus = QApplication::focusWidget();
    ui::testing::key(ListRows(), c.key, c.mods);
    EXPECT_EQ(chart_->GetSelectedPeaks(), std::vector<St_AllelePeak*>{PeakOfRow(1)})
        << "focus on " << (focus ? focus->objectName().toStdString() + " " + focus->metaObject()->className() : "nothing")
        << ", rows selected " << chart_->lstReport->selectedItems().size();
    EXPECT_FALSE(PeakOfRow(1)->Deleted);
    EXPECT_EQ(chart_->lstReport->topLevelItemCount(), listed);
    EXPECT_FALSE(Project().IsModified);
    PeakOfRow(1)->SetDeleted(false);
    Project().IsModified = false;
  }
}

TEST_F(ChartKeysTest, TheSameKeysInTheChartActOnItsSelection) {
  ui::testing::click(ChartArea());
  chart_->SelectPeak(PeakOfRow(0));
  ui::testing::key(ChartArea(), Qt::Key_Right);
  EXPECT_EQ(chart_->GetSelectedPeaks(), std::vector<St_AllelePeak*>{PeakOfRow(1)}) << "Right moves to the next peak";
  St_AllelePeak* peak = PeakOfRow(1);
  if (peak->Confirmed) GTEST_SKIP() << "the second peak came confirmed";
  ui::testing::key(ChartArea(), Qt::Key_Return);
  EXPECT_FALSE(peak->Confirmed) << "Enter alone changes nothing";
  ui::testing::key(ChartArea(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(peak->Confirmed) << "Ctrl+Enter confirms";
  peak->SetConfirmed(false);
  EXPECT_FALSE(ui::testing::shotImage(page_->grab().toImage(), "alleles/realinput/chart_keys").empty());
}

}  // namespace

// TPanelManagerSamplesTest.cpp: the panel editor's samples tree over the processed Identifiler
// runs: browsing with the arrow keys, who can be shown by sizing score, and the score order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>

#include "editors/CalibrationPlate.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "panels/ClPanelManager.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Drives a TPanelManagerDlg through its own handlers, as keys, clicks and menu items would, and
// reads back the shown samples, the tree order and the messages. One calibration plate is built
// for the whole suite, while each test gets its own home directory, fake services, settings and
// dialog. The samples hang below the tree's first top-level item, and the tests find a sample's
// node by its pointer. Since the samples outlive a single test, the scores a test changes are put
// back at its end.
class PanelManagerSamples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  PanelManagerSamples() {
    // home_ is a member, so it exists before this body runs and can supply the data directory
    // here.
    ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home_.DataHome());
    settings_.Assign(plate_->project);
  }
  QTreeWidgetItem* Root(TPanelManagerDlg& dlg) const { return dlg.treeSamples->topLevelItem(0); }
  // Looks the sample up by pointer among the root's children and gives nullptr when none carries
  // it. The search runs anew on each call because sorting moves the nodes.
  QTreeWidgetItem* Node(TPanelManagerDlg& dlg, const ClSample* s) const {
    for (int i = 0; i < Root(dlg)->childCount(); ++i)
      if (TPanelManagerDlg::SampleOf(Root(dlg)->child(i)) == s) return Root(dlg)->child(i);
    return nullptr;
  }
  static caltest::CalibrationPlate* plate_;
  testsupport::ScopedHome home_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  // Takes its services from fakes_ and runner_, so it has to stay declared after both. Members are
  // destroyed in reverse order, which ends the scope before the fakes go.
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  St_ProjectSettings settings_;
};
caltest::CalibrationPlate* PanelManagerSamples::plate_ = nullptr;

TEST_F(PanelManagerSamples, ArrowKeysShowOneSampleAtATime) {
  ASSERT_TRUE(plate_->ran);
  TPanelManagerDlg dlg;
  dlg.SetProject(&plate_->project.Samples, &settings_, true);
  ASSERT_EQ(Root(dlg)->childCount(), plate_->project.Samples.GetCount());
  EXPECT_GT(dlg.ShownSamples().size(), 1u) << "every sized sample is shown at first";
  const char* browse[] = {"Identifiler_LADDER.fsa", "Positive_Control.fsa", "MIX05case2_victim.fsa"};
  for (const char* file : browse) {
    SCOPED_TRACE(file);
    ClSample* s = plate_->Sample(file);
    ASSERT_NE(s, nullptr);
    dlg.treeSamples->setCurrentItem(Node(dlg, s));
    // The handler is called directly, so the current item set just before stands for the move the
    // arrow key would have made. The second argument is the Shift state.
    dlg.treeSamplesKeyUp(Qt::Key_Down, false);
    EXPECT_EQ(dlg.ShownSamples(), std::vector<ClSample*>{s});
  }
  // With Shift the selection grows and the shown sample stays.
  dlg.treeSamples->setCurrentItem(Node(dlg, plate_->Sample("Positive_Control.fsa")));
  // The current item is now the positive control, yet the expected sample is still the last one
  // browsed in the loop above, because Shift is held.
  dlg.treeSamplesKeyUp(Qt::Key_Up, true);
  EXPECT_EQ(dlg.ShownSamples(), std::vector<ClSample*>{plate_->Sample("MIX05case2_victim.fsa")});
  dlg.treeSamplesKeyUp(Qt::Key_Left, false);
  EXPECT_EQ(dlg.ShownSamples().size(), 1u) << "other keys change nothing";
}

TEST_F(PanelManagerSamples, ScoreDecidesWhoCanBeShown) {
  TPanelManagerDlg dlg;
  dlg.SetProject(&plate_->project.Samples, &settings_, true);
  // Starts from an empty selection, so that the counts below come from ShowSample alone.
  dlg.mnUnselAllSamplesClick();
  ClSample* s = plate_->Sample("Positive_Control.fsa");
  ASSERT_NE(s, nullptr);
  const int16_t kept = s->SizingState.Quality;
  struct Case {
    int score;
    bool shown;
  } cases[] = {{84, false}, {85, true}, {92, true}};
  // 84 and 85 sit on either side of the limit. HideSample ends each round, so a sample shown at 85
  // is not still there when 92 is tried.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    s->SizingState.Quality = int16_t(c.score);
    EXPECT_EQ(dlg.ShowSample(s, false), c.shown);
    // A count of exactly 1 also rules out a sample that is listed twice.
    EXPECT_EQ(std::count(dlg.ShownSamples().begin(), dlg.ShownSamples().end(), s), c.shown ? 1 : 0);
    dlg.HideSample(s);
  }
  s->SizingState.Quality = 84;
  // Only messages added by the double click matter, so the test compares with the count before it.
  const size_t before = fakes_.messages.calls.size();
  dlg.treeSamplesDblClick(Node(dlg, s));
  ASSERT_EQ(fakes_.messages.calls.size(), before + 1);
  EXPECT_EQ(fakes_.messages.calls.back().text,
            "The size score of sample 'Positive_Control.fsa' is 84, below 85: please check its size calibration first!");
  s->SizingState.Quality = kept;
}

TEST_F(PanelManagerSamples, SortByNameAndByScore) {
  ClSample* confirmed = plate_->Sample("artifact_spike_D2_FGA_B12_ID_LADDER2.fsa");
  ClSample* open = plate_->Sample("A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa");
  ASSERT_TRUE(confirmed && open);
  const St_SizingState keptConfirmed = confirmed->SizingState, keptOpen = open->SizingState;
  // The confirmed sample gets the lower score, 80 against 99. An order by score alone would put it
  // behind the other one, so the checks below show that confirmation outranks the score.
  confirmed->SizingState.Confirmed = 1;
  confirmed->SizingState.Quality = 80;
  open->SizingState.Confirmed = 0;
  open->SizingState.Quality = 99;
  // With every other confirmation cleared, exactly one sample can claim the first place.
  for (ClSample* s : plate_->project.Samples.GetVector())
    if (s != confirmed) s->SizingState.Confirmed = 0;
  TPanelManagerDlg dlg;
  dlg.SetProject(&plate_->project.Samples, &settings_, true);
  dlg.miSortBySizeScoreClick();
  EXPECT_EQ(TPanelManagerDlg::SampleOf(Root(dlg)->child(0)), confirmed) << "a confirmed call sorts first";
  EXPECT_LT(Root(dlg)->indexOfChild(Node(dlg, confirmed)), Root(dlg)->indexOfChild(Node(dlg, open)));
  // Starts at 2, so the first pair compared is children 1 and 2. Child 0 is the confirmed sample
  // with 80, which may well be followed by a 99.
  for (int i = 2; i < Root(dlg)->childCount(); ++i)
    EXPECT_GE(TPanelManagerDlg::SampleOf(Root(dlg)->child(i - 1))->SizingState.Quality,
              TPanelManagerDlg::SampleOf(Root(dlg)->child(i))->SizingState.Quality);
  dlg.miSortBySampleNameClick();
  // The strict comparison also requires that no two nodes have the same text.
  for (int i = 1; i < Root(dlg)->childCount(); ++i)
    EXPECT_LT(Root(dlg)->child(i - 1)->text(0).toStdString(), Root(dlg)->child(i)->text(0).toStdString());
  confirmed->SizingState = keptConfirmed;
  open->SizingState = keptOpen;
}

// The browser opens narrow: a run name it cuts shows whole as the tool tip of its node, a name
// it shows whole gets none.
TEST_F(PanelManagerSamples, ACutRunNameShowsWholeAsItsToolTip) {
  TPanelManagerDlg dlg;
  dlg.SetProject(&plate_->project.Samples, &settings_, true);
  dlg.resize(1280, 1024);
  dlg.show();
  QTreeWidget& tree = *dlg.treeSamples;
  ClSample* longName = plate_->Sample("A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa");
  ClSample* shortName = plate_->Sample("Identifiler_LADDER.fsa");
  ASSERT_TRUE(longName && shortName);
  // Measured in the tree's own font, so it can be compared with the viewport width in pixels.
  const int text = tree.fontMetrics().horizontalAdvance(Node(dlg, longName)->text(0));
  ASSERT_LT(tree.viewport()->width(), text) << "the browser shows the whole name: nothing to test";
  // The short name first: a tool tip once shown lingers a moment after it is hidden.
  for (ClSample* s : {shortName, longName}) {
    SCOPED_TRACE(s->GetFileName());
    // The rectangle is in viewport coordinates, which is why the event goes to the viewport and
    // not to the tree. It is empty for an item that is not visible.
    const QRect cell = tree.visualItemRect(Node(dlg, s));
    ASSERT_FALSE(cell.isEmpty());
    QHelpEvent help(QEvent::ToolTip, cell.center(), tree.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(tree.viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), s == longName ? s->GetFileName() : std::string());
  }
  // The tool tip is global to the application, so it is taken down before the next test.
  QToolTip::hideText();
}

}  // namespace

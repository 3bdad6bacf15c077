// SizeStandardEditorTest.cpp: the size-standard editor chart, its size dialog and the
// size-standard manager offscreen, on the shipped standards in a private home and on the real
// Identifiler ladder run; and the GeneMapper import dialog on a real panel and bin file pair.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ProgressBase.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "editors/TDlgImportGeneMapperPanel.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TSizeEditChartFrame.h"
#include "editors/TSizeEditorDlg.h"
#include "editors/TSizeManagerDlg.h"
#include "editors/headless/GeneMapperPanelImport.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "ui/forms/HelpPages.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::FakeDialogRunner;
using ui::testing::FakeServices;

// Build-time path of the program folder that holds the shipped libraries. Tests also append to it
// directly, as in kProgram + "/SizeStd/GS500_LIZ.xml".
const std::string kProgram = ALLOTRACE_PROGRAM_DIR;

std::string Ladder() { return testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa"); }

// The "Edit Size" dialog answered with a size typed in.
void AnswerSize(FakeDialogRunner& runner, const std::string& size, bool ok = true) {
  // Both values are captured by copy because the lambda runs only when a dialog is opened later,
  // after this function's parameters are gone.
  runner.script([size, ok](QDialog& d) {
    auto& dialog = static_cast<TSizeEditorDlg&>(d);
    // The text goes in even when the answer will be Cancel, so a test can show that a typed but
    // cancelled value has no effect.
    dialog.edSize->setText(QString::fromStdString(size));
    return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
}

void AnswerInput(FakeDialogRunner& runner, const std::string& text) {
  runner.script([text](QDialog& d) {
    // The cast is unchecked: the dialog this answer meets must really be a TInputQueryDlg, so
    // queue it directly before the call that asks for a name.
    static_cast<TInputQueryDlg&>(d).edtValue->setText(QString::fromStdString(text));
    return int(QDialog::Accepted);
  });
}

// Stands in for the help window and keeps every caption and page in the order shown, so a test can
// check both the text and the number of pages.
class RecordingHelp : public ClHelpPresenter {
 public:
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
  std::vector<std::pair<std::string, std::string>> pages;
};

// Reports until the first message line, then fails as a broken processing would.
class ThrowingProgress : public NullProgress {
 public:
  // AddMessage is the one override; the other progress calls keep the behaviour of NullProgress.
  // The exception therefore comes from the middle of a running match and not from its start.
  void AddMessage(const std::string&, int, bool) override { throw std::runtime_error("broken off"); }
};

// A private home with the shipped libraries, fakes for every desktop question.
class SizeEditorTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the private home and the fake services are in
  // place when the libraries are read. The program folder is set first.
  SizeEditorTest() {
    AppFolders::SetProgramFolder(kProgram);
    ClSizeManager::LoadLibraries(kProgram, home.DataHome());
    ClPanelManager::LoadLibraries(kProgram, home.DataHome());
  }
  // The body runs before any member is destroyed, so the home folder still exists while the size
  // libraries are read again. The libraries are static and outlive the fixture, which is why this
  // can't be left to the members.
  ~SizeEditorTest() override {
    ClSizeManager::LoadLibraries(kProgram, home.DataHome());
    AppFolders::SetProgramFolder("");
  }
  // Uses EXPECT because an ASSERT can't return from a function with a result. A failed load gives
  // nullptr and a dye count of 0, so callers assert the pointer themselves before using it.
  ClSample* LoadLadder() {
    ClSample* sample = samples.LoadSample(Ladder());
    EXPECT_NE(sample, nullptr);
    samples.DyeCount = sample ? sample->GetDyeCount() : 0;
    return sample;
  }
  // Returns the library's own object and not a copy, or nullptr for an unknown name. Copy it
  // before editing, and look it up again after LoadLibraries.
  static ClSizeStandard* Shipped(const std::string& name) {
    for (ClSizeStandard* s : ClSizeManager::StandardLibrary().standards.GetVector())
      if (s->name == name) return s;
    return nullptr;
  }
  // Message texts since the start of the test, in the order shown. Nothing is cleared between
  // steps, so an expected list must include earlier messages too.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : fakes.messages.calls) texts.push_back(c.text);
    return texts;
  }

  // The order of these fields matters. scope installs services built from fakes and runner, so it
  // comes after both and is destroyed before them.
  testsupport::ScopedHome home;
  FakeServices fakes;
  FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  ClSampleArray samples;
};

// Builds a standard whose lists run in parallel, one entry per size, so heights must have three
// entries as well. All three sizes are enabled. On the tenths scale of traces and match pairs,
// 20.0, 35.0 and 50.0 are 200, 350 and 500.
ClSizeStandard SmallStandard(std::vector<int32_t> heights) {
  ClSizeStandard s;
  s.name = "Customized_Small";
  s.sizes = {20.0f, 35.0f, 50.0f};
  s.flags = {1, 1, 1};
  s.comments = {"0", "0", "0"};
  s.heights = std::move(heights);
  s.widths = {0, 0, 0};
  return s;
}

TEST_F(SizeEditorTest, SizeDialogShowsOneDecimalAndReadsBack) {
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TSizeEditorDlg&>(d);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Size");
    EXPECT_EQ(dialog.size(), QSize(276, 193));
    EXPECT_EQ(dialog.edSize->text().toStdString(), "107.5");
    EXPECT_FALSE(dialog.chkEnabled->isChecked());
    EXPECT_EQ(dialog.edtComments->text().toStdString(), "weak");
    // Two decimals are typed on purpose: the field shows one decimal, but the value read back is
    // 110.25 and is not rounded to 110.3.
    dialog.edSize->setText("110.25");
    dialog.chkEnabled->setChecked(true);
    dialog.edtComments->setText("ok");
    return int(QDialog::Accepted);
  });
  float size = 107.5f;
  bool enabled = false;
  std::string comment = "weak";
  ASSERT_TRUE(TSizeEditorDlg::Execute(size, enabled, comment));
  EXPECT_FLOAT_EQ(size, 110.25f);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(comment, "ok");

  // The number is parsed before anything is written back, so the exception leaves size and comment
  // as the first dialog set them.
  AnswerSize(runner, "abc");
  EXPECT_THROW(TSizeEditorDlg::Execute(size, enabled, comment), EConvertError);
  EXPECT_FLOAT_EQ(size, 110.25f) << "nothing is written after a bad number";
  EXPECT_EQ(comment, "ok");
  AnswerSize(runner, "99", false);
  EXPECT_FALSE(TSizeEditorDlg::Execute(size, enabled, comment));
  EXPECT_FLOAT_EQ(size, 110.25f);
}

TEST_F(SizeEditorTest, ZeroHeightsAreDrawnAsAThousandAndStoredOnlyWhenEditable) {
  // One standard with zero heights is shown in both modes. The drawn trace must be the same, and
  // only the heights stored in the standard may differ.
  struct Row {
    const char* name;
    int mode;
    int32_t storedAfter;
  } rows[] = {{"read-only standard stays as shipped", 1, 0}, {"editable standard keeps the fill", 2, 1000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClSizeStandard standard = SmallStandard({0, 0, 0});
    TSizeEditChartFrame frame;
    frame.SetDyeCount(5);
    frame.SetMode(r.mode);
    frame.SetSizeStandard(&standard);
    // The trace has ten entries per unit of size, so a largest size of 50.0 gives 500 entries and
    // the size 20.0 peaks at index 200.
    ASSERT_EQ(frame.SizeTrace().size(), 500u);
    EXPECT_NEAR(frame.SizeTrace()[200], 1000.0f, 0.01f);
    EXPECT_EQ(standard.heights, std::vector<int32_t>(3, r.storedAfter));
    // Filling in the missing heights doesn't count as an edit, even in mode 2 where the standard
    // itself is changed. Otherwise merely looking at a standard would lead to a question about
    // saving.
    EXPECT_FALSE(frame.IsModified());
    EXPECT_EQ(frame.seriesSizeBar->count(), 3);
  }
}

TEST_F(SizeEditorTest, ReadOnlyModeHasNoPopupsAndNoEditableCell) {
  ClSizeStandard standard = SmallStandard({1000, 1000, 1000});
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  // Popups and editable cells are separate properties: mode 0 has editable cells but no menus,
  // mode 1 has neither, and mode 2 has both.
  struct Row {
    int mode;
    bool popups;
    bool editable;
  } rows[] = {{0, false, true}, {1, false, false}, {2, true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    frame.SetMode(r.mode);
    // The standard is set again after each change of mode, so the table and the menus are checked
    // in the state a user would get.
    frame.SetSizeStandard(&standard);
    EXPECT_EQ(frame.ChartSize.popupMenu() != nullptr, r.popups);
    EXPECT_EQ(frame.Chart.popupMenu() != nullptr, r.popups);
    ASSERT_EQ(frame.lvSizeTable->GetColumnCount(), 4);
    // Column 0 stays fixed in every mode; only size, enabled flag and comment in columns 1 to 3
    // follow the mode.
    EXPECT_FALSE(frame.lvSizeTable->GetColumn(0)->editable);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(frame.lvSizeTable->GetColumn(c)->editable != 0, r.editable) << c;
    ASSERT_EQ(frame.lvSizeTable->GetItemCount(), 3);
    // texts holds the cells after the first column, so texts[0] belongs to column 1. The size is
    // shown with one decimal and the flag as 1 or 0.
    EXPECT_EQ(frame.lvSizeTable->GetItem(1)->texts, (std::vector<std::string>{"35.0", "1", "0"}));
  }
  // A cell edit in mode 1 is refused by the frame itself too.
  frame.SetMode(1);
  // The text is passed by reference and works both ways: an accepted "40" comes back as "40.0",
  // the form the cell is to show.
  std::string text = "40";
  EXPECT_FALSE(frame.SetSizeCellText(frame.lvSizeTable->GetItem(0), 1, text));
  EXPECT_FLOAT_EQ(standard.sizes[0], 20.0f);
  frame.SetMode(2);
  EXPECT_TRUE(frame.SetSizeCellText(frame.lvSizeTable->GetItem(0), 1, text));
  EXPECT_EQ(text, "40.0");
  EXPECT_TRUE(frame.IsModified());
  // The star after the name marks unsaved changes.
  EXPECT_EQ(frame.pnlSizeName->text().toStdString(), "Customized_Small *");
  text = "0";
  EXPECT_TRUE(frame.SetSizeCellText(frame.lvSizeTable->GetItem(1), 2, text));
  EXPECT_EQ(frame.seriesSizeBar->count(), 2) << "a disabled size loses its bar at once";
  // Row 1 is still the 35.0 size although row 0 now holds 40.0: editing a cell doesn't reorder the
  // rows. Disabling it clears the trace at 350.
  EXPECT_NEAR(frame.SizeTrace()[350], 0.0f, 1e-6f);
  text = "x";
  EXPECT_FALSE(frame.SetSizeCellText(frame.lvSizeTable->GetItem(0), 1, text));
  // One message in the whole test also shows that the refused edit in mode 1 was silent; only the
  // unreadable number is reported.
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "\"x\" is not a valid float string!");
}

TEST_F(SizeEditorTest, InsertSizeRefusesWhatTheStandardCannotHold) {
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  frame.SetMode(2);
  // No standard is set yet, so the call is refused with the first of the two messages checked
  // below. The second argument of -1 means that the size doesn't come from a peak of a sample.
  EXPECT_FALSE(frame.InsertSize(10, -1));
  ClSizeStandard standard = SmallStandard({1000, 1000, 1000});
  frame.SetSizeStandard(&standard);
  // 35.04 is too close to the existing 35.0 and counts as a duplicate, while 35.06 further down is
  // accepted. The two values enclose the limit of half a tenth.
  AnswerSize(runner, "35.04");
  EXPECT_FALSE(frame.InsertSize(30, -1));
  AnswerSize(runner, "60", false);
  EXPECT_FALSE(frame.InsertSize(60, -1));
  EXPECT_EQ(standard.sizes.size(), 3u);
  EXPECT_FALSE(frame.IsModified());
  AnswerSize(runner, "35.06");
  EXPECT_TRUE(frame.InsertSize(30, -1));
  // The new size goes to its sorted place and not to the end. The parallel lists must grow at the
  // same index, which the height of 1000 at index 2 checks.
  EXPECT_EQ(standard.sizes, (std::vector<float>{20.0f, 35.0f, 35.06f, 50.0f}));
  EXPECT_EQ(standard.heights[2], 1000);
  EXPECT_TRUE(frame.IsModified());
  // Two messages for three refusals: cancelling the dialog is not reported as an error.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Please select a size standard first!",
                                               "There is already a standard peak at size 35.0"}));
  EXPECT_EQ(frame.lvSizeTable->GetItemCount(), 4);
}

TEST_F(SizeEditorTest, InsertSizeProposesFromWhereTheMenuWasAsked) {
  ClSizeStandard standard = SmallStandard({1000, 1000, 1000});
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  frame.SetMode(2);
  frame.SetSizeStandard(&standard);
  // A fixed widget size and axis range make the conversion from size to pixel repeatable, so the
  // presses below land at known sizes.
  frame.ChartSize.setSize(600, 134);
  frame.ChartSize.axis(ui::AxisId::Top).setRange(0, 200);
  const ui::IRect plot = frame.ChartSize.geometry().plot;
  const int y = (plot.top + plot.bottom) / 2;
  std::vector<std::string> proposed;
  // Notes the size offered by the next dialog and then cancels it. It has to be called again
  // before each insertion because one script answers one dialog.
  auto capture = [&] {
    runner.script([&](QDialog& d) {
      proposed.push_back(static_cast<TSizeEditorDlg&>(d).edSize->text().toStdString());
      return int(QDialog::Rejected);
    });
  };
  // The position asked is offered as the nearest multiple of 5: 123.7 becomes 125.0 and 122.4
  // becomes 120.0. The values lie on either side of 122.5 to catch plain cutting off.
  for (double at : {123.7, 122.4}) {
    // Adding 0.5 before the cast rounds to the nearest pixel. Cutting off could shift the position
    // far enough to change the proposal.
    const int x = int(frame.ChartSize.toPixel(ui::AxisId::Top, at) + 0.5);
    frame.ChartSize.mousePress(ui::MouseButton::Right, 0, x, y);
    frame.ChartSize.mouseRelease(ui::MouseButton::Right, 0, x, y);
    EXPECT_EQ(frame.ChartSize.popupMenu(), frame.pmnEditSize);
    capture();
    frame.miInsertSizeClick();
  }
  // A press in the size table: the proposal comes from the selected size.
  frame.SelectSize(1, 0);
  // The press is sent straight to the grid so that the frame sees the table, and no longer the
  // chart, as the last place pressed. With 35.0 selected the proposal is then 30.0, independent of
  // the earlier chart position.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&frame.lvSizeTable->grid(), &press);
  capture();
  frame.miInsertSizeClick();
  EXPECT_EQ(proposed, (std::vector<std::string>{"125.0", "120.0", "30.0"}));
  EXPECT_EQ(standard.sizes.size(), 3u) << "cancelled dialogs change nothing";
  // A press outside the plot area asks for no menu.
  frame.ChartSize.mousePress(ui::MouseButton::Right, 0, plot.left + 5, plot.top - 2);
  EXPECT_FALSE(frame.ChartSize.autoPopup());
}

TEST_F(SizeEditorTest, DeletingTheLastSizeDropsItsPairAndTheSelection) {
  ClSizeStandard standard = SmallStandard({1000, 1000, 1000});
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  frame.SetMode(2);
  frame.SetSizeStandard(&standard);
  // In each pair x is the position in the sample and y the size in tenths, so 500 belongs to the
  // size 50.0 that is deleted below.
  frame.SetMatchPairs({{1000, 200}, {1500, 350}, {2000, 500}});
  frame.SelectSize(2, 0);
  frame.miDeleteSizeClick();
  EXPECT_EQ(standard.sizes.size(), 2u);
  // The selected index 2 no longer exists in a list of two, so the selection has to become -1 and
  // not point past the end.
  EXPECT_EQ(frame.GetSelectedSize(), -1);
  EXPECT_EQ(frame.MatchPairs(), (std::vector<St_Point>{{1000, 200}, {1500, 350}}));
  EXPECT_TRUE(frame.IsModified());
}

TEST_F(SizeEditorTest, MatchOnTheLadderLeavesTheSampleAsItWas) {
  ClSample* sample = LoadLadder();
  ASSERT_NE(sample, nullptr);
  ClSizeStandard* gs500 = Shipped("GS500 LIZ");
  ASSERT_NE(gs500, nullptr);
  // A standard of the sample's own, used as a marker: matching has to put gs500 in its place for a
  // while, and comparing the pointer afterwards shows whether the old one came back.
  ClSizeStandard own;
  own.name = "own";
  sample->SizeStandard = &own;
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  // Dyes count from 0, so the last of five has index 4.
  EXPECT_EQ(frame.GetShownDye(), 4) << "the last dye: the standard's";
  frame.SetMode(1);
  frame.SetSizeStandard(gs500);
  // With true the match runs at once, so score and pairs can be read without calling MatchSample.
  frame.AddSample(sample, true);
  EXPECT_GT(frame.MatchScore(), 0);
  EXPECT_GE(frame.MatchPairs().size(), 10u);
  EXPECT_EQ(frame.lbScore->text().toStdString(), "Match Score = " + std::to_string(frame.MatchScore()));
  EXPECT_EQ(frame.srsPeaks->count(), int(frame.MatchPairs().size()));
  EXPECT_FALSE(sample->SizeData.HasData()) << "the scratch processing is not kept in the sample";
  EXPECT_EQ(sample->SizeStandard, &own);
  // Positions in the sample must rise strictly from pair to pair; two sizes on the same position
  // would fail here.
  for (size_t k = 1; k < frame.MatchPairs().size(); ++k) EXPECT_LT(frame.MatchPairs()[k - 1].x, frame.MatchPairs()[k].x);

  // A processing that breaks off gives everything back as well.
  ThrowingProgress broken;
  frame.SetProgress(&broken);
  // The exception has to reach the caller, and the sample must still get its own standard back and
  // lose the scratch data. The clean-up therefore has to work on the way out through an exception
  // as well.
  EXPECT_THROW(frame.MatchSample(false), std::runtime_error);
  EXPECT_EQ(sample->SizeStandard, &own);
  EXPECT_FALSE(sample->SizeData.HasData());
  // own is a local and the sample belongs to the fixture, so the pointer is cleared before own
  // goes out of scope.
  sample->SizeStandard = nullptr;
}

TEST_F(SizeEditorTest, InsertFromTheSampleChartChecksThePairs) {
  ClSample* sample = LoadLadder();
  ASSERT_NE(sample, nullptr);
  // A copy, so that the insertions below change this object and leave the shared shipped library
  // as it is.
  ClSizeStandard standard = *Shipped("GS500 LIZ");
  standard.name = "Customized_Copy";
  TSizeEditChartFrame frame;
  frame.SetDyeCount(5);
  frame.SetMode(2);
  frame.SetSizeStandard(&standard);
  frame.AddSample(sample, true);
  // Taken by value because the frame's own list changes later; this copy is the reference for both
  // the refusals and the successful insertion.
  const std::vector<St_Point> pairs = frame.MatchPairs();
  ASSERT_GE(pairs.size(), 6u);
  const size_t sizesBefore = standard.sizes.size();

  AnswerSize(runner, "999");
  EXPECT_FALSE(frame.InsertSize(999, pairs[3].x));
  // A position halfway between the fourth and the fifth pair, where no size is matched yet.
  const int between = (pairs[3].x + pairs[4].x) / 2;
  // Pair y values are tenths, hence the factor 0.1. The size lies 3 above that of the sixth pair
  // while the position lies before the fifth, so accepting it would make sizes and positions run
  // in different orders.
  AnswerSize(runner, FormatFloatFixed(pairs[5].y * 0.1 + 3, 1));
  EXPECT_FALSE(frame.InsertSize(0, between));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"This peak is already matched to a standard size!",
                                               "Wrong size inserted!"}));
  EXPECT_EQ(standard.sizes.size(), sizesBefore);
  EXPECT_EQ(frame.MatchPairs(), pairs);

  // A size between those of the two neighbours fits the position between them, so the order holds
  // on both axes and the insertion is accepted.
  const float inBetween = float((pairs[3].y + pairs[4].y) / 2) * 0.1f + 0.05f;
  AnswerSize(runner, FormatFloatFixed(inBetween, 1));
  EXPECT_TRUE(frame.InsertSize(0, between));
  EXPECT_EQ(standard.sizes.size(), sizesBefore + 1);
  // One pair more: the inserted size is tied to its position in the sample and not just added to
  // the standard.
  EXPECT_EQ(frame.MatchPairs().size(), pairs.size() + 1);
  EXPECT_FALSE(sample->SizeData.HasData());
}

class SizeManagerTest : public SizeEditorTest {
 protected:
  // Installs the recorder and keeps the previous presenter. The destructor puts that one back
  // while help still exists, so no pointer to a destroyed recorder remains.
  SizeManagerTest() { old_ = SetHelpPresenter(&help); }
  ~SizeManagerTest() override { SetHelpPresenter(old_); }
  // A customised standard written by the library into the private home.
  ClSizeStandard* MakeCustomized(const std::string& name, const ClSizeStandard& from) {
    // The name goes to the library as a changeable string, and whatever it holds afterwards is the
    // name to use.
    std::string n = name;
    ClSizeStandard* s = ClSizeManager::AddSizeStandard(n);
    if (!s) return nullptr;
    *s = from;
    // The assignment of from has overwritten the name as well, so the registered name is put back
    // before saving. Without it the file would carry the name of the source standard.
    s->name = n;
    EXPECT_TRUE(ClSizeManager::SaveSizeStandard(s));
    return s;
  }
  // Searches only the direct children, by the caption shown in the tree. For customised standards
  // that is the name without "Customized_".
  QTreeWidgetItem* NodeNamed(QTreeWidgetItem* group, const std::string& caption) {
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->text(0).toStdString() == caption) return group->child(i);
    return nullptr;
  }
  RecordingHelp help;
  ClHelpPresenter* old_ = nullptr;
};

TEST_F(SizeManagerTest, TreesShowTheLibrariesAndTheModeFollowsTheGroup) {
  ClSizeStandard* custom = MakeCustomized("Customized_GS500", *Shipped("GS500 LIZ"));
  ASSERT_NE(custom, nullptr);
  TSizeManagerDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Size Template Editor");
  EXPECT_EQ(dlg.size(), QSize(769, 631));
  EXPECT_EQ(dlg.StandardGroup()->childCount(), ClSizeManager::StandardLibrary().standards.GetCount());
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), ClSizeManager::StandardLibrary().standards.GetAt(0))
      << "the first template is selected at start";
  QTreeWidgetItem* node = NodeNamed(dlg.CustomizedGroup(), "GS500");
  ASSERT_NE(node, nullptr) << "the prefix is hidden";

  // Selection goes by the full stored name, prefix included, which keeps the shipped "GS500 LIZ"
  // apart from customised standards.
  dlg.SelectSizeStandard("GS500 LIZ");
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), Shipped("GS500 LIZ"));
  EXPECT_EQ(dlg.SizeEditor->GetMode(), 1);
  EXPECT_FALSE(dlg.miSave->isEnabled());
  EXPECT_FALSE(dlg.MiDeleteSizeStd->isEnabled());
  EXPECT_FALSE(dlg.tbSave->isEnabled());
  dlg.SelectSizeStandard("Customized_GS500");
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), custom);
  EXPECT_EQ(dlg.SizeEditor->GetMode(), 2);
  EXPECT_TRUE(dlg.miSave->isEnabled());
  EXPECT_TRUE(dlg.tbDelete->isEnabled());
  // Their actions were switched on and off: the tool buttons still show icons, not the items' text.
  for (QToolButton* tool : {dlg.tbNewSize, dlg.tbSave, dlg.tbDelete}) {
    EXPECT_FALSE(tool->icon().isNull()) << tool->objectName().toStdString();
    EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }
  // An unknown name clears the selection and doesn't keep the previous standard.
  dlg.SelectSizeStandard("no such standard");
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), nullptr);

  // The tree's menu: only on the selected standard's node; Delete only for a customised one.
  dlg.resize(769, 631);
  // visualItemRect gives a usable rectangle only for items that are laid out, so the groups are
  // opened before their children are asked for a position.
  dlg.treeSizeStd->expandAll();
  struct Row {
    const char* name;
    QTreeWidgetItem* node;
    bool opens, canDelete;
  } rows[] = {{"template", NodeNamed(dlg.StandardGroup(), "GS500 LIZ"), true, false},
              {"customised", node, true, true},
              {"group", dlg.CustomizedGroup(), false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.node, nullptr);
    dlg.treeSizeStd->setCurrentItem(r.node);
    // Hidden first, so that a visible menu can only come from the press that follows.
    dlg.popSizeStandard->hide();
    dlg.treeSizeStdMouseDown(dlg.treeSizeStd->visualItemRect(r.node).center());
    EXPECT_EQ(dlg.popSizeStandard->isVisible(), r.opens);
    if (r.opens) {
      EXPECT_TRUE(dlg.mnuExport->isVisible());
      EXPECT_EQ(dlg.mnuDeleteStd->isVisible(), r.canDelete);
    }
    dlg.popSizeStandard->hide();
  }

  dlg.SelectSizeStandard("Customized_GS500");
  fakes.messages.answer(MsgBox::kIdNo);
  dlg.MiDeleteSizeStdClick();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "You are going to delete the size standard 'GS500', continue anyway?");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Confirm");
  // The answer No must leave the library untouched; the same call with Yes then empties both the
  // library and the tree group.
  EXPECT_EQ(ClSizeManager::CustomizedLibrary().standards.GetCount(), 1);
  fakes.messages.answer(MsgBox::kIdYes);
  dlg.MiDeleteSizeStdClick();
  EXPECT_EQ(ClSizeManager::CustomizedLibrary().standards.GetCount(), 0);
  EXPECT_EQ(dlg.CustomizedGroup()->childCount(), 0);
  EXPECT_EQ(dlg.GetSelectedSizeStandard() == custom, false);
}

TEST_F(SizeManagerTest, NewStandardsGetThePrefixAndStayInTheCustomisedFolder) {
  TSizeManagerDlg dlg;
  struct Row {
    const char* typed;
    const char* stored;
  } rows[] = {{"ABC", "Customized_ABC"}, {"Customized_DEF", "Customized_DEF"}, {"../../x", "Customized_../../x"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    AnswerInput(runner, r.typed);
    dlg.miNewSizeStdClick();
    ClSizeStandard* s = dlg.GetSelectedSizeStandard();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, r.stored);
    EXPECT_EQ(dlg.SizeEditor->GetMode(), 2);
  }
  EXPECT_EQ(runner.calls[0].title, "Input Dialog");
  EXPECT_TRUE(fakes.messages.calls.empty());
  // A name too long for any file system: the failed write is told, nothing lands elsewhere.
  AnswerInput(runner, std::string(300, 'a'));
  dlg.miNewSizeStdClick();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Fail to save size standard to file!");
  // Every file landed directly in the customised folder.
  int files = 0;
  // Walks the whole private home and not just the expected folder, so a file written elsewhere is
  // found too. Comparing canonical paths removes dots and links from the question.
  for (const auto& e : fs::recursive_directory_iterator(home.Home())) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    EXPECT_EQ(fs::canonical(e.path().parent_path()), fs::canonical(ClSizeManager::CustomizedFolder()))
        << e.path();
    ++files;
  }
  // One file for each of the three table rows; the name of 300 letters left none.
  EXPECT_EQ(files, 3);
  runner.reject();
  dlg.miNewSizeStdClick();
  // Three from the table plus the one that could not be written. The cancelled input dialog adds
  // nothing.
  EXPECT_EQ(ClSizeManager::CustomizedLibrary().standards.GetCount(), 4) << "the unwritten one stays in memory";
}

TEST_F(SizeManagerTest, LeavingAChangedStandardAsksAndNoKeepsTheEdits) {
  ClSizeStandard* custom = MakeCustomized("Customized_GS500", *Shipped("GS500 LIZ"));
  ASSERT_NE(custom, nullptr);
  TSizeManagerDlg dlg;
  dlg.SelectSizeStandard("Customized_GS500");
  std::string text = "0";
  // Column 2 is the enabled flag, so this switches off the first size and marks the standard as
  // changed.
  ASSERT_TRUE(dlg.SizeEditor->SetSizeCellText(dlg.SizeEditor->lvSizeTable->GetItem(0), 2, text));
  EXPECT_TRUE(dlg.SizeEditor->IsModified());
  fakes.messages.answer(MsgBox::kIdNo);
  dlg.SelectSizeStandard("GS500 LIZ");
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Size Standard 'GS500' has been changed, save the changes?");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
  EXPECT_EQ(custom->flags[0], 0) << "No keeps the edit in memory";
  ClSizeStandard onDisk;
  // Reading the file into a separate object is what tells memory and disk apart: the edit is 0 in
  // memory and still 1 in the file. LoadFromFile returns 1 on success.
  ASSERT_EQ(onDisk.LoadFromFile(*ClSizeManager::CustomizedLibrary().files.GetAt(0)), 1);
  EXPECT_EQ(onDisk.flags[0], 1) << "and leaves the file alone";

  // Yes on the way out writes the file.
  dlg.SelectSizeStandard("Customized_GS500");
  // Set again because SetSizeCellText may rewrite the text it is given.
  text = "0";
  ASSERT_TRUE(dlg.SizeEditor->SetSizeCellText(dlg.SizeEditor->lvSizeTable->GetItem(1), 2, text));
  fakes.messages.answer(MsgBox::kIdYes);
  // Closing the dialog counts as leaving the standard and asks the same question as selecting
  // another one.
  dlg.reject();
  ASSERT_EQ(onDisk.LoadFromFile(*ClSizeManager::CustomizedLibrary().files.GetAt(0)), 1);
  EXPECT_EQ(onDisk.flags[1], 0);
  EXPECT_FALSE(dlg.SizeEditor->IsModified());
}

TEST_F(SizeManagerTest, SamplesTreeFollowsTheProject) {
  ASSERT_NE(LoadLadder(), nullptr);
  TSizeManagerDlg dlg;
  dlg.SetProject(&samples);
  ASSERT_EQ(dlg.SamplesRoot()->childCount(), 1);
  EXPECT_EQ(dlg.SamplesRoot()->child(0)->text(0).toStdString(), "Identifiler_LADDER.fsa");
  // The icon index shows the state of a sample: 3 when opened, 2 when not, as the check after the
  // key press confirms.
  EXPECT_EQ(TSizeManagerDlg::ImageOf(dlg.SamplesRoot()->child(0)), 3) << "the first sample is opened";
  EXPECT_EQ(dlg.OpenedSamples().size(), 1u);
  EXPECT_EQ(dlg.SizeEditor->GetSampleCount(), 1);

  // Down in the samples tree opens the next sample alone; other keys do nothing.
  ClSample* second = samples.LoadSample(testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa"));
  ASSERT_NE(second, nullptr);
  // The tree doesn't follow the array by itself, so the project is set again after the second
  // sample is loaded. The first sample is still the one opened.
  dlg.SetProject(&samples);
  // The handler runs on key release, when the tree has already moved its current item. The test
  // therefore moves it first and then reports the key.
  dlg.treeSamples->setCurrentItem(dlg.SamplesRoot()->child(1));
  dlg.treeSamplesKeyUp(Qt::Key_Left);
  EXPECT_EQ(dlg.OpenedSamples(), std::vector<ClSample*>{samples.GetAt(0)});
  dlg.treeSamplesKeyUp(Qt::Key_Down);
  EXPECT_EQ(dlg.OpenedSamples(), std::vector<ClSample*>{second});
  EXPECT_EQ(dlg.SizeEditor->GetSampleCount(), 1);
  EXPECT_EQ(TSizeManagerDlg::ImageOf(dlg.SamplesRoot()->child(0)), 2);
  EXPECT_EQ(TSizeManagerDlg::ImageOf(dlg.SamplesRoot()->child(1)), 3);
  EXPECT_EQ(dlg.SizeEditor->Chart.title(), "Positive_Control.fsa");

  // Drops the nodes and the opened samples but keeps the root, so the dialog holds nothing of the
  // project and can take another one.
  dlg.DetachProject();
  EXPECT_EQ(dlg.treeSamples->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.SamplesRoot()->text(0).toStdString(), "Samples");
  EXPECT_EQ(dlg.SamplesRoot()->childCount(), 0);
  EXPECT_TRUE(dlg.OpenedSamples().empty());
  EXPECT_EQ(dlg.SizeEditor->GetSampleCount(), 0);

  // A sample without raw data cannot be opened.
  ClSampleArray empty;
  empty.AddNew();
  dlg.SetProject(&empty);
  EXPECT_TRUE(dlg.OpenedSamples().empty());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "No raw data found in this sample, please do size calling first!");
  // empty is destroyed before dlg, being declared after it, so the dialog has to let go of the
  // array first.
  dlg.SetProject(nullptr);
}

TEST_F(SizeManagerTest, ImportRefusesShippedAndBrokenFilesAndKeepsCopies) {
  testsupport::TempDir dir;
  const std::string shipped = kProgram + "/SizeStd/GS500_LIZ.xml";
  fs::create_symlink(shipped, dir.Path() + "/link.xml");
  // The same content and file name as the shipped file but a separate file, so it may be imported,
  // unlike the link above it.
  fs::copy_file(shipped, dir.Path() + "/GS500_LIZ.xml");
  std::ofstream(dir.Path() + "/broken.xml") << "<?xml version=\"1.0\"?><SizeStandardContainer><xmlSizeStandard>";
  std::string evil;
  {
    std::ifstream in(shipped);
    evil.assign(std::istreambuf_iterator<char>(in), {});
    const std::string from = "<sizeStandardName>GS500 LIZ</sizeStandardName>";
    // If the shipped file no longer holds this name, find returns npos and replace throws, so the
    // test can't pass on an unchanged file.
    evil.replace(evil.find(from), from.size(), "<sizeStandardName>../../evil</sizeStandardName>");
    std::ofstream(dir.Path() + "/evil.xml") << evil;
  }
  TSizeManagerDlg dlg;
  // The first three entries reach the same shipped file directly, through a link and through a
  // path with dots. All are refused, so the check has to compare the resolved file and not the
  // text of the path.
  fakes.files.answerOpen({shipped, dir.Path() + "/link.xml", kProgram + "/SizeStd/../SizeStd/GS500_LIZ.xml",
                          dir.Path() + "/broken.xml", dir.Path() + "/GS500_LIZ.xml", dir.Path() + "/evil.xml"});
  dlg.miImportClick();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(fakes.files.openCalls[0].filter, "Size Standard (*.XML)|*.XML");
  // One message per refused file, in the order of the list. A refusal doesn't stop the run: the
  // two good files come after the broken one.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Cannot import the opened size standard!",
                                               "Cannot import the opened size standard!",
                                               "Cannot import the opened size standard!",
                                               "Cannot import size standard file: " + dir.Path() + "/broken.xml"}));
  ClSizeManager& customized = ClSizeManager::CustomizedLibrary();
  ASSERT_EQ(customized.standards.GetCount(), 2);
  ClSizeStandard* copy = customized.standards.GetAt(0);
  EXPECT_EQ(copy->name, "Customized_GS500 LIZ");
  EXPECT_EQ(copy->sizes, Shipped("GS500 LIZ")->sizes);
  EXPECT_EQ(copy->dyeIndex, 4);
  EXPECT_NE(NodeNamed(dlg.CustomizedGroup(), "GS500 LIZ"), nullptr);
  // After several imports the last one is selected.
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), customized.standards.GetAt(1));
  for (int i = 0; i < 2; ++i) {
    const fs::path file = *customized.files.GetAt(i);
    // The second file has path parts in its standard name and must still lie directly in the
    // customised folder.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::canonical(file.parent_path()), fs::canonical(ClSizeManager::CustomizedFolder()));
  }
  EXPECT_FALSE(fs::exists(fs::path(ClSizeManager::CustomizedFolder()) / "../../evil.xml"));
}

TEST_F(SizeManagerTest, ExportProposesASafeNameAndHelpShowsItsEntries) {
  TSizeManagerDlg dlg;
  dlg.SelectSizeStandard("GS500 LIZ");
  testsupport::TempDir dir;
  fakes.files.answerSave(dir.Path() + "/out.xml");
  dlg.miExportClick();
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "GS500 LIZ");
  EXPECT_EQ(fakes.files.saveCalls[0].filter, "All Support Files(*.xml)|*.xml");
  ClSizeStandard back;
  // Reading the exported file back shows that it is a complete standard and not just that some
  // file was written.
  ASSERT_EQ(back.LoadFromFile(dir.Path() + "/out.xml"), 1);
  EXPECT_EQ(back.sizes, Shipped("GS500 LIZ")->sizes);

  std::vector<std::string> entries;
  for (QAction* a : dlg.PopActionHelp->actions()) entries.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"List All Actions", "-", "Zoom In", "Zoom Out", "Scroll Graphics", "-",
                                               "Insert Size", "Delete Size", "Edit Size", "-", "Browse Sample"}));
  dlg.PopActionHelp->actions()[0]->trigger();
  // Separators count as actions too, so index 7 is "Delete Size" and index 0 is "List All
  // Actions".
  dlg.PopActionHelp->actions()[7]->trigger();
  ASSERT_EQ(help.pages.size(), 2u);
  EXPECT_EQ(help.pages[0].first, "Size Editor Action Help");
  EXPECT_NE(help.pages[0].second.find("Browse Sample"), std::string::npos);
  EXPECT_NE(help.pages[1].second.find("choose Delete Size"), std::string::npos);
  // A single topic shows its own entry alone, while the first page lists them all.
  EXPECT_EQ(help.pages[1].second.find("Zoom In"), std::string::npos);
}

TEST_F(SizeManagerTest, ChooserReturnsTheSelectedStandardOnOkOnly) {
  ASSERT_NE(LoadLadder(), nullptr);
  TSizeManagerDlg dlg;
  // The libraries read again after the manager was built: it must offer the new objects.
  ClSizeManager::LoadLibraries(kProgram, home.DataHome());
  St_ProjectSettings settings;
  std::string chosen = "unchanged";
  runner.script([](QDialog& d) {
    auto& m = static_cast<TSizeManagerDlg&>(d);
    EXPECT_TRUE(m.pnlDialog->isVisible() || m.IsChoice());
    m.SelectSizeStandard("GS500 ROX");
    return int(QDialog::Accepted);
  });
  // "GS500 LIZ" is the standard selected on opening. The script picks another one, so the result
  // shows that the user's choice is returned and not the preset.
  ASSERT_TRUE(dlg.Choose(samples, settings, "GS500 LIZ", chosen));
  EXPECT_EQ(chosen, "GS500 ROX");
  runner.reject();
  chosen = "unchanged";
  EXPECT_FALSE(dlg.Choose(samples, settings, "GS500 LIZ", chosen));
  EXPECT_EQ(chosen, "unchanged");
  // Shipped looks in the library as it is now, so equal pointers show that the dialog offers the
  // newly read object.
  EXPECT_EQ(dlg.GetSelectedSizeStandard(), Shipped("GS500 LIZ"));
  runner.script([](QDialog& d) {
    EXPECT_FALSE(static_cast<TSizeManagerDlg&>(d).IsChoice());
    return int(QDialog::Rejected);
  });
  // The same dialog object serves both purposes, so opening it as an editor has to end the choice
  // mode left by Choose. Without a project the sample tree is empty.
  dlg.ShowEditor(nullptr);
  EXPECT_EQ(dlg.SamplesRoot()->childCount(), 0);
}

TEST_F(SizeEditorTest, GeneMapperPairIsListedTickedAndImported) {
  const std::string panels = testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_Panels.txt");
  const std::string bins = testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_bins.txt");
  // Reads the same two files without the dialog; names and counts from here are what the dialog
  // has to show.
  ClGeneMapperImport reference;
  ASSERT_TRUE(reference.ReadPanelFile(panels));
  ASSERT_TRUE(reference.ReadBinFile(bins));
  ASSERT_FALSE(reference.panels.empty());
  const std::vector<St_GeneMapperPanelRow> rows = GeneMapperPanelRows(reference.panels);

  runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TDlgImportGeneMapperPanel&>(d);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Import Panels from GeneMapper");
    EXPECT_EQ(dialog.size(), QSize(474, 427));
    EXPECT_TRUE(dialog.rdLoadBin->isChecked());
    // The answer is queued just before each click because both browse buttons use the same file
    // dialog. The bins come first on purpose: they can be read before any panel is known.
    fakes.files.answerOpen({bins});
    dialog.btnBrowseBin->click();
    EXPECT_EQ(dialog.lvPanels->topLevelItemCount(), 0) << "no panels read yet";
    fakes.files.answerOpen({panels});
    dialog.btnBrowsePanel->click();
    EXPECT_EQ(dialog.lvPanels->topLevelItemCount(), int(rows.size()));
    for (int i = 0; i < dialog.lvPanels->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = dialog.lvPanels->topLevelItem(i);
      SCOPED_TRACE(rows[size_t(i)].name);
      EXPECT_EQ(item->text(0).toStdString(), rows[size_t(i)].name);
      EXPECT_EQ(item->text(1).toInt(), rows[size_t(i)].markers);
      EXPECT_EQ(item->text(2).toInt(), rows[size_t(i)].bins);
      EXPECT_EQ(item->checkState(0), Qt::Checked);
    }
    // Only the first stays ticked.
    dialog.SetAllTicks(false, false);
    dialog.lvPanels->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.btnOK->click();
    // The OK button has already closed the dialog, so its own result is passed on and not a fixed
    // one.
    return dialog.result();
  });
  const std::vector<GMPanel> ticked = TDlgImportGeneMapperPanel::Execute();
  ASSERT_EQ(ticked.size(), 1u);
  EXPECT_EQ(ticked[0].name, reference.panels[0].name);
  EXPECT_EQ(ticked[0].selected, 1);

  // The shipped library has a panel of that name: the user declines, then gives another name.
  InstallDialogLibraryPrompt();
  std::vector<std::string> failed;
  // Declining at the name clash saves nothing and reports the panel's name as failed.
  fakes.messages.answer(MsgBox::kIdNo);
  EXPECT_TRUE(ImportGeneMapperPanels(ticked, &failed).empty());
  EXPECT_EQ(failed, std::vector<std::string>{reference.panels[0].name});
  // Emptied so that the second run is judged by its own failures alone.
  failed.clear();
  fakes.messages.answer(MsgBox::kIdYes);
  AnswerInput(runner, "Lab COrDIS");
  const std::vector<ClPanel*> saved = ImportGeneMapperPanels(ticked, &failed);
  RemoveDialogLibraryPrompt();
  EXPECT_TRUE(failed.empty());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]->PanelName, "Customized_Lab COrDIS");
  ASSERT_EQ(saved[0]->Loci.GetCount(), rows[0].markers);
  // Bins are counted per locus in the saved panel but per panel in the reference row, so they are
  // added up before comparing.
  int binCount = 0;
  for (ClLocus* locus : saved[0]->Loci.GetVector()) binCount += locus->GetCount();
  EXPECT_EQ(binCount, rows[0].bins);
  // A marker title keeps at most 31 characters, so a longer name is cut before comparing.
  EXPECT_EQ(std::string(saved[0]->Loci.GetAt(0)->MarkerTitle), reference.panels[0].markers[0].name.substr(0, 31));
  // Reading the library again means that the panel found below comes from the written file. The
  // pointers in saved are not used after this.
  ClPanelManager::LoadLibraries(kProgram, home.DataHome());
  const ClPanel* reread = ClPanelManager::FindPanel("Customized_Lab COrDIS");
  ASSERT_NE(reread, nullptr) << "written to the customised folder";
  EXPECT_EQ(reread->Loci.GetCount(), rows[0].markers);
}

TEST_F(SizeEditorTest, GeneMapperPanelWithoutBinsCannotBeTicked) {
  testsupport::TempDir dir;
  // A small tab-separated panel file: the panel Kit1 with one marker M1 from 100.0 to 120.0 and a
  // repeat length of 4. No bin file goes with it.
  std::ofstream(dir.Path() + "/panels.txt") << "Version\tGM v 4.1\nPanel\tKit1\tnone\nM1\tblue\t100.0\t120.0\t-\t4\t0.0\tnone\n";
  runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TDlgImportGeneMapperPanel&>(d);
    dialog.rdAutoBin->setChecked(false);
    fakes.files.answerOpen({dir.Path() + "/panels.txt"});
    dialog.btnBrowsePanel->click();
    EXPECT_EQ(dialog.lvPanels->topLevelItemCount(), 1);
    QTreeWidgetItem* item = dialog.lvPanels->topLevelItem(0);
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(item->text(1).isEmpty());
    // The dialog takes the tick back at once, so a panel without bins can't reach the result.
    item->setCheckState(0, Qt::Checked);
    EXPECT_EQ(item->checkState(0), Qt::Unchecked) << "ticking a panel without bins has no effect";
    // Automatic bins need no bin file, so the browse button and the path field are locked. The
    // list is worked out again, now with bins.
    dialog.rdAutoBin->click();
    EXPECT_FALSE(dialog.btnBrowseBin->isEnabled());
    EXPECT_TRUE(dialog.edtBin->isReadOnly());
    // Fetched again because the item taken before the switch may no longer belong to the rebuilt
    // list.
    item = dialog.lvPanels->topLevelItem(0);
    // Both ends count: 100, 104, 108, 112, 116 and 120 make 6 bins, one more than 20 / 4.
    EXPECT_EQ(item->text(2).toStdString(), "6") << "100 to 120 by 4";
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    dialog.btnCancel->click();
    return dialog.result();
  });
  // The panel was ticked when Cancel was pressed, so an empty result comes from the cancelling and
  // not from a lack of ticks.
  EXPECT_TRUE(TDlgImportGeneMapperPanel::Execute().empty());
}

}  // namespace

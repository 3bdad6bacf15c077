// TClusteringFormTest.cpp: the clustering input editor's widgets bound to its model, and its road
// from the clustering window's "Load File" back into the clustering.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "clustering/TClusteringForm.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "clustering/ReportFileLines.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using clustertest::Lines;
using clustertest::WriteLines;

// Drives the clustering input editor through its own buttons: a small marker table goes in as a
// file, and the groups, the preview grid and the saved text are compared with what the table
// implies. File choices, message answers and nested dialogs are queued on the fakes before the
// click that needs them, since the click runs to its end at once. The table holds two Pine runs
// and one Oak run, so grouping gives two groups, each named after its first run without .fsa:
// Pine_A01 and Oak_C01.
const Lines kMarkerTable = {"Allele Report",
                            "Report Style: Marker Table",
                            "",
                            "\t\tD8\t\tTH01\t\t",
                            "1\tPine_A01.fsa\t12\t13\t6\t\t",
                            "2\tPine_B01.fsa\t12\t\t7\t9.3\t",
                            "3\tOak_C01.fsa\t14\t\t8\t\t"};

// Field order matters: the expected states below are written as bare braces, so {true, true, true,
// true, false} means everything on but save.
struct Buttons {
  bool add, group, clear, finish, save;
};

Buttons Enabled(const TClusteringForm& f) {
  return {f.btnAddData->isEnabled(), f.btnGroupEdit->isEnabled(), f.btnClearAll->isEnabled(),
          f.btnFinish->isEnabled(), f.spbSaveReport->isEnabled()};
}

void ExpectButtons(const TClusteringForm& f, Buttons want) {
  const Buttons got = Enabled(f);
  EXPECT_EQ(got.add, want.add);
  EXPECT_EQ(got.group, want.group);
  EXPECT_EQ(got.clear, want.clear);
  EXPECT_EQ(got.finish, want.finish);
  EXPECT_EQ(got.save, want.save);
}

// Members are built top to bottom and destroyed in reverse: the scope needs the fakes and the
// runner first, and is gone before they are.
struct Fixture {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  testsupport::TempDir dir;
};

}  // namespace

TEST(TClusteringForm, ControlsAndTheStateOfItsButtons) {
  Fixture fx;
  TClusteringForm form(nullptr);
  form.Model().GroupingLibrary = QUILLGATHER_LIBRARY;
  EXPECT_EQ(form.windowTitle(), "Cluster Edit Form");
  EXPECT_EQ(form.spbReportSetting->toolTip(), "Use Group Identification");
  EXPECT_EQ(form.spbSaveReport->toolTip(), "Save Report");
  EXPECT_EQ(form.gbMergeData->title(), "MergeData");
  EXPECT_TRUE(form.rbHoldClusterData->isChecked());
  EXPECT_EQ(form.btnGroupEdit->text(), "Group Edit");
  EXPECT_EQ(form.btnClearAll->text(), "Clear All");
  EXPECT_EQ(form.btnAddData->text(), "Add Files");
  EXPECT_EQ(form.btnFinish->text(), "Finish Edit");
  const ui::GridModel& grid = form.sgClusterPreview->model();
  EXPECT_EQ(grid.fixedRows(), 1);
  EXPECT_EQ(grid.fixedCols(), 0);
  // The empty grid keeps two body rows under its header; Clear All must come back to this count.
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.colCount(), 5);
  EXPECT_EQ(grid.rowHeight(), 18);
  const int widths[5] = {87, 64, 61, 64, 64};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.colWidth(c), widths[c]);
  ExpectButtons(form, {true, true, true, true, false});

  fx.fakes.files.answerOpen({WriteLines(fx.dir, "m.txt", kMarkerTable)});
  form.btnAddData->click();
  EXPECT_EQ(grid.cell(0, 1), "Marker Table File");
  ExpectButtons(form, {true, true, true, true, false});

  form.btnGroupEdit->click();
  ASSERT_EQ(form.ClusterGroups().size(), 2u);
  EXPECT_EQ(form.ClusterGroups()[0].Name, "Pine_A01");
  // Once grouped, the input is fixed: adding and grouping go off until Clear All, and saving comes
  // on.
  ExpectButtons(form, {false, false, true, true, true});

  // Saving through the speed button.
  fx.fakes.files.answerSave(fx.dir / "groups");
  // The answer had no extension, yet the text is read from groups.txt, so the save has to add .txt
  // itself.
  form.spbSaveReport->click();
  EXPECT_EQ(testsupport::ReadText(fx.dir / "groups.txt"), form.Model().GroupReportText());

  form.btnClearAll->click();
  // Not quite the starting state: the save button, off in a new form, stays on after clearing.
  ExpectButtons(form, {true, true, true, true, true});
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_TRUE(fx.fakes.messages.calls.empty());
}

TEST(TClusteringForm, NamingFinishingAndMerging) {
  Fixture fx;
  TClusteringForm form(nullptr);
  form.Model().GroupingLibrary = QUILLGATHER_LIBRARY;
  form.Model().AddFilePaths({WriteLines(fx.dir, "m.txt", kMarkerTable)});
  form.btnGroupEdit->click();
  ASSERT_EQ(form.ClusterGroups().size(), 2u);
  // The name editor in suffix mode: both groups called Oak.
  fx.runner.script([](QDialog& d) {
    auto& editor = dynamic_cast<TNameEditForm&>(d);
    EXPECT_TRUE(editor.SuffixMode);
    ui::GridModel& m = editor.vlNameEdit->model();
    EXPECT_EQ(m.cell(0, 1), "Pine_A01.fsa $ ");
    EXPECT_EQ(m.cell(0, 2), "Oak_C01.fsa $ ");
    m.setCell(1, 1, "Oak");
    // The .fsa is dropped from a typed name, so this equals the plain Oak above, and equal names
    // are what Merge joins.
    m.setCell(1, 2, "Oak.fsa");
    editor.btnFinishClick();
    return editor.result();
  });
  form.spbReportSetting->click();
  EXPECT_EQ(form.ClusterGroups()[0].Name, "Oak");
  EXPECT_EQ(form.sgClusterPreview->model().cell(0, 3), "Oak.fsa $ ");
  // "Merge": one group Oak, the position-wise OR.
  form.rbMergeClusterData->click();
  // Copied before Finish, which puts one merged group in place of the two; reading index 1
  // afterwards would run past the end.
  const Lines first = form.ClusterGroups()[0].Values, second = form.ClusterGroups()[1].Values;
  form.btnFinish->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(form.ClusterGroups().size(), 1u);
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(form.ClusterGroups()[0].Values[i], first[i] == "1" || second[i] == "1" ? "1" : "0");
  EXPECT_TRUE(fx.fakes.messages.calls.empty());
}

TEST(TClusteringForm, FinishWithoutGroupsAsks) {
  Fixture fx;
  TClusteringForm form(nullptr);
  // One answer is queued for two clicks: Cancel keeps the form from being accepted on the first,
  // and the second falls back to the fake's default.
  fx.fakes.messages.answer(MsgBox::kIdCancel);
  form.btnFinish->click();
  EXPECT_NE(form.result(), QDialog::Accepted);
  form.btnFinish->click();  // the default button: OK
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(fx.fakes.messages.calls.size(), 2u);
  EXPECT_EQ(fx.fakes.messages.calls[0].caption, "Attention");
  EXPECT_TRUE(form.ClusterGroups().empty());
}

TEST(TClusteringForm, LoadFileInTheClusteringWindow) {
  Fixture fx;
  const std::string path = WriteLines(fx.dir, "m.txt", kMarkerTable);
  ClSampleArray none;
  // The window starts with no samples at all, so whatever it clusters later can only come from the
  // file.
  TdlgAFLPCluster window(nullptr, &none);
  ASSERT_TRUE(window.btnLoadFile->isEnabled());
  int runs = 0;
  fx.runner.script([&](QDialog& d) {
    ++runs;
    auto& form = dynamic_cast<TClusteringForm&>(d);
    form.Model().GroupingLibrary = QUILLGATHER_LIBRARY;
    form.Model().AddFilePaths({path});
    form.btnGroupEdit->click();
    form.btnFinish->click();
    return form.result();
  });
  window.btnLoadFile->click();
  EXPECT_EQ(runs, 1);
  const ClAFLPClusterAnalysis& a = window.Analysis();
  EXPECT_TRUE(a.FromFile);
  EXPECT_FALSE(a.GelShown());
  ASSERT_EQ(a.UsedSamples.size(), 2u);
  std::vector<std::string> names;
  for (ClSample* s : a.UsedSamples) names.push_back(s->SampleName);
  // Three runs, two leaves: Pine_B01 is folded into the group named after Pine_A01.
  EXPECT_EQ(names, (Lines{"Pine_A01", "Oak_C01"}));
  // Cancel leaves the window as it was.
  fx.runner.reject();
  window.btnLoadFile->click();
  EXPECT_EQ(window.Analysis().UsedSamples.size(), 2u);
}

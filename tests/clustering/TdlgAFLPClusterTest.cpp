// TdlgAFLPClusterTest.cpp: the clustering window's wiring: the panel check, the settings dialog,
// the Ctrl-drag cut, the sub-cluster report, the saved pictures and the name editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "charts/headless/ImageFileFilter.h"
#include "clustering/AflpProject.h"
#include "clustering/ClusterPaintBox.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgClusterReport.h"
#include "clustering/TdlgAFLPCluster.h"
#include "clustering/TdlgAFLPClusterSettings.h"
#include "clustering/TdlgGroupReport.h"
#include "core/UserMessages.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Plays a user at the clustering window: mouse and key events and menu actions go to the real
// widgets, while message boxes, save dialogs and nested dialogs are answered by the fakes. Dialog
// scripts are used up in the order they were queued, and an outer script may trigger actions that
// open the next dialog before it returns. The last three tests draw on one shared project of 16
// samples, so 16 leaves, and 17 rows with a header, recur in the checks. Each test keeps its
// services scope alive until the last dialog has closed.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                mods);
  QCoreApplication::sendEvent(w, &e);
}

// The x on the dendrogram where the scale reads v.
int XForValue(const ClsAFLPClusterTree& t, float v) {
  // Inverts the drawn scale: ScaleTop lies at OriginX - 6 and each ScaleStep away from it moves
  // StepX pixels to the left, so a value one step off the top gives OriginX - 6 - StepX. The cast
  // drops the fraction, so a value read back from this x can be off by up to a pixel's worth; the
  // cut check below therefore allows 0.02.
  return static_cast<int>(t.OriginX - 6 - (v - t.ScaleTop) / t.ScaleStep * t.StepX);
}

}  // namespace

TEST(TdlgAFLPCluster, RefusesAProjectWithoutAPanel) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  ClProject project;
  EXPECT_FALSE(ShowClusteringWindow(&project));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text,
            "Clustering analysis cannot run without a panel!\nBuild a panel from the samples first: Tools > Panel "
            "Editor > File > Create New Panel, method \"Automatically Create\" with \"Use All Samples\"; then "
            "Project > Run with that panel.");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kIconWarning);
  // No dialog ran: the panel check has to come before the window is opened.
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_FALSE(ShowClusteringWindow(nullptr));
}

TEST(TdlgAFLPCluster, AnalysisOfTheAflpProject) {
  aflp::Project* shared = aflp::SharedProject();
  ASSERT_NE(shared, nullptr);
  aflp::Project& p = *shared;
  testsupport::TempDir out;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  // Three saves to come, with filter index 1, 2 and 3; the names tree1 to tree3 have no extension,
  // so only the index can pick the format.
  for (int format = 1; format <= 3; ++format) fakes.files.answerSave(out / ("tree" + std::to_string(format)), format);

  int groups = 0, windowRuns = 0;
  // Queued first because ShowClusteringWindow opens this window first; the settings and
  // sub-cluster scripts below run inside it, when tbOption and miSnapshot are triggered.
  runner.script([&](QDialog& d) -> int {
    ++windowRuns;
    auto& w = dynamic_cast<TdlgAFLPCluster&>(d);
    EXPECT_EQ(w.windowTitle(), "Clustering Analysis");
    EXPECT_EQ(w.Analysis().UsedSamples.size(), 16u);
    EXPECT_TRUE(w.btnLoadFile->isEnabled());
    EXPECT_EQ(w.trkGrayScale->toolTip(), "Gray Scale 11%");
    // The settings: same genotypes instead of the distance, drawn by similarity.
    w.tbOption->trigger();
    EXPECT_EQ(w.Analysis().Options.disMeasureMethod, 0);
    EXPECT_EQ(w.Analysis().Options.disMeasure, 0);
    EXPECT_TRUE(w.Analysis().Options.isDrawBySimilarity);
    EXPECT_FLOAT_EQ(w.Analysis().Tree.ScaleTop, 1.0f);

    // Ctrl-drag to halfway between the root's join and 1.0.
    int r = 0, c = 0;
    // The pair's indexes are not used; the returned value serves as the similarity at the root,
    // the last join.
    const float root = w.Analysis().ClusterSet.FindExtremePair(r, c, false);
    // A root at 0.4 would give a cut at 0.7: above the root, so its branches fall apart, and below
    // 1.0, so close samples can stay together.
    const float cut = (1.0f + root) / 2;
    const ClsAFLPClusterTree& tree = w.Analysis().Tree;
    Mouse(w.pbDendrogram, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, 1.0f), 30);
    Mouse(w.pbDendrogram, QEvent::MouseMove, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, cut), 30);
    Mouse(w.pbDendrogram, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, cut), 30);
    EXPECT_NEAR(w.CutMouse().CutValue, cut, 0.02);
    EXPECT_FALSE(w.lblValue->text().isEmpty());
    EXPECT_TRUE(w.CutMouse().HasMenuCut());

    w.miSnapshot->trigger();
    // The sub-cluster report has run and closed by now, and the dragged cut has become the minimum
    // similarity option.
    EXPECT_FLOAT_EQ(w.Analysis().Options.minSimilarity, w.CutMouse().CutValue);

    w.tbSave->trigger();
    w.tbSave->trigger();
    w.tbSave->trigger();
    return int(QDialog::Accepted);
  });
  runner.script([](QDialog& d) -> int {
    auto& s = dynamic_cast<TdlgAFLPClusterSettings&>(d);
    EXPECT_EQ(s.windowTitle(), "Clustering Analysis Settings");
    s.rbMeasureSimilarity->click();
    s.rbSameGenotype->click();
    EXPECT_EQ(s.rbSimilarity->text(), "Min Percentage");
    s.cbIsSimilarity->setChecked(true);
    // Found by object name, so renaming the button would turn this into a call on a null pointer.
    s.findChild<QPushButton*>("btnOk")->click();
    return d.result();
  });
  runner.script([&](QDialog& d) -> int {
    auto& g = dynamic_cast<TdlgGroupReport&>(d);
    EXPECT_EQ(g.windowTitle(), "Subcluster Report");
    groups = g.Table().GroupCount();
    // One row per sample, two header rows and one summary row per group: 3 groups would give 16 +
    // 2 + 3 = 21.
    EXPECT_EQ(g.Table().Cells().size(), 16u + 2u + static_cast<size_t>(groups));
    // The grid shows the table as built, headers frozen.
    const ui::GridModel& m = g.SnapshotGrid->model();
    EXPECT_EQ(m.rowCount(), static_cast<int>(g.Table().Cells().size()));
    EXPECT_EQ(m.fixedRows(), 2);
    EXPECT_EQ(m.fixedCols(), 2);
    EXPECT_EQ(m.rowHeight(), 20);
    EXPECT_EQ(m.cell(1, 2), "Summary");
    // The grid is addressed column first, the table row first: column 2 of row 3 is Cells()[3][2].
    EXPECT_EQ(m.cell(2, 3), g.Table().Cells()[3][2]);
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(ShowClusteringWindow(&p.project));
  EXPECT_EQ(windowRuns, 1);
  // The cut lies above the root, so there are at least two groups; fewer than 16 means at least
  // one pair of samples stayed joined.
  EXPECT_GT(groups, 1);
  EXPECT_LT(groups, 16);
  ASSERT_EQ(fakes.files.saveCalls.size(), 3u);
  EXPECT_EQ(fakes.files.saveCalls[0].filter, GetImageFileFilter());
  EXPECT_EQ(fakes.files.saveCalls[0].defaultExt, "png");
  EXPECT_EQ(fakes.files.saveCalls[0].filterIndex, 1);
  const char* formats[] = {"png", "jpeg", "bmp"};
  for (int f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    QImageReader reader(QString::fromStdString(out / ("tree" + std::to_string(f))));
    // With no extension to go by, the reader tells the format from the file's content, so this
    // checks what was really written.
    EXPECT_EQ(reader.format(), formats[f - 1]);
    const QImage image = reader.read();
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 16 * 10);
  }
  EXPECT_TRUE(fakes.messages.calls.empty());
}

TEST(TdlgAFLPCluster, NamesEditedInTheEditor) {
  aflp::Project* p = aflp::SharedProject();
  ASSERT_NE(p, nullptr);
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  TdlgAFLPCluster w(nullptr, &p->project.Samples);
  runner.script([](QDialog& d) -> int {
    auto& e = dynamic_cast<TNameEditForm&>(d);
    EXPECT_EQ(e.windowTitle(), "Group Name Edit");
    EXPECT_TRUE(e.SuffixMode);
    const ui::GridModel& m = e.vlNameEdit->model();
    EXPECT_EQ(m.rowCount(), 17);
    EXPECT_EQ(m.cell(0, 0), "Group Name");
    EXPECT_EQ(m.cell(1, 0), "Modify Name");
    // The editor starts on the first name's value; typing goes into its cell.
    EXPECT_EQ(e.edtValue->col(), 1);
    EXPECT_EQ(e.edtValue->row(), 1);
    QTest::keyClicks(e.edtValue, "Pine");
    EXPECT_EQ(m.cell(1, 1), "Pine");
    // Down moves the editor to the next name; what is typed there can be taken back.
    QTest::keyClick(e.edtValue, Qt::Key_Down);
    EXPECT_EQ(e.edtValue->row(), 2);
    EXPECT_TRUE(e.edtValue->text().isEmpty());
    QTest::keyClicks(e.edtValue, "Oak");
    QTest::keyClick(e.edtValue, Qt::Key_Backspace);
    QTest::keyClick(e.edtValue, Qt::Key_Backspace);
    QTest::keyClick(e.edtValue, Qt::Key_Backspace);
    QTest::keyClick(e.edtValue, Qt::Key_Up);
    EXPECT_EQ(e.edtValue->text(), "Pine");
    e.findChild<QPushButton*>("btnFinish")->click();
    return d.result();
  });
  // Read before the editor opens, to prove afterwards that the leaf whose value was left blank
  // keeps this name.
  const std::string second = w.Analysis().LeafName(1);
  w.tbManualFileName->trigger();
  EXPECT_TRUE(w.Analysis().NamesEdited);
  EXPECT_EQ(w.Analysis().LeafName(0), "Pine");
  EXPECT_EQ(w.Analysis().LeafName(1), second);
  // A failed picture save says so.
  fakes.files.answerSave("/nonexistent-folder/tree.png", 1);
  w.tbSave->trigger();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  // Searching back from position 0 makes this a prefix test; the reason after the colon is left
  // open.
  EXPECT_EQ(fakes.messages.calls[0].text.rfind("Failed to save file!\nCannot write the picture /nonexistent-folder/tree.png: ", 0), 0u)
      << fakes.messages.calls[0].text;
}

TEST(TdlgAFLPCluster, ReportsOnTheGridAndTheirFailedSaves) {
  aflp::Project* p = aflp::SharedProject();
  ASSERT_NE(p, nullptr);
  testsupport::TempDir out;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  TdlgAFLPCluster w(nullptr, &p->project.Samples);
  ClAFLPClusterAnalysis& a = w.Analysis();
  a.Options.isSaveParamfileWhenSaveReport = false;

  TdlgClusterReport report(nullptr, a.Options, a.ClusterSet, a.LeafOrder, a.UsedSamples);
  const ui::GridModel& m = report.sgReport->model();
  ASSERT_EQ(m.rowCount(), 17);
  EXPECT_EQ(m.colCount(), 17);
  EXPECT_EQ(m.fixedRows(), 1);
  EXPECT_EQ(m.fixedCols(), 1);
  EXPECT_EQ(m.colWidth(0), 40);
  EXPECT_EQ(m.cell(16, 0), "16");
  report.miMeasure[2]->trigger();
  // The report works on the window's own options, so a measure picked here is written back to the
  // analysis.
  EXPECT_EQ(a.Options.reportContent, 2);
  EXPECT_EQ(report.windowTitle(), "Clustering Report - Euclidian Distance");
  // Cell 5, 5 is a sample against itself: distance 0.000 here, similarity 1.000 once measure 0 is
  // chosen. The model is held by reference, so it shows the refilled grid.
  EXPECT_EQ(m.cell(5, 5), "0.000");
  report.miMeasure[0]->trigger();
  EXPECT_EQ(m.cell(5, 5), "1.000");

  TdlgGroupReport groups(nullptr, a.ClusterSet, 0.9f, a.BandRows, a.Bins, a.LeafOrder, a.UsedSamples);
  QAction* save = groups.pmSave->findChild<QAction*>("miSave");
  ASSERT_NE(save, nullptr);
  // Saved where a plain file stands in for the folder: nothing is written and the user is told.
  const std::string plain = out / "plain";
  testsupport::WriteText(plain, "not a folder");
  // Pairs a label for the trace with a save action; std::function lets two lambdas of different
  // types share one array.
  struct Row {
    const char* name;
    std::function<void()> save;
  } rows[] = {
      {"sub-cluster report", [&] { save->trigger(); }},
      {"cluster report", [&] { report.tbSave->click(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Emptied each round so the count of one below belongs to this save alone; saveCalls is left
    // to grow and reaches 2.
    fakes.messages.calls.clear();
    fakes.files.answerSave(plain + "/report.txt");
    r.save();
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    // The save's own reason follows: the plain file stands where the folder should.
    EXPECT_EQ(fakes.messages.calls[0].text.rfind("Failed to save file!\n", 0), 0u);
    EXPECT_NE(fakes.messages.calls[0].text.find(plain + "/report.txt"), std::string::npos) << fakes.messages.calls[0].text;
    // The system's text for a path that runs through a plain file; such a save fails even where
    // permissions would allow writing.
    EXPECT_NE(fakes.messages.calls[0].text.find("Not a directory"), std::string::npos) << fakes.messages.calls[0].text;
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kIconWarning);
    EXPECT_FALSE(std::filesystem::exists(plain + "/report.txt"));
  }
  EXPECT_EQ(fakes.files.saveCalls.size(), 2u);
  EXPECT_EQ(fakes.files.saveCalls[0].filter, "*.txt|*.txt");
  // A writable folder saves the grid's text and says nothing.
  fakes.messages.calls.clear();
  fakes.files.answerSave(out / "groups.txt");
  save->trigger();
  EXPECT_TRUE(fakes.messages.calls.empty());
  EXPECT_EQ(testsupport::ReadText(out / "groups.txt"), groups.Table().Text());
}

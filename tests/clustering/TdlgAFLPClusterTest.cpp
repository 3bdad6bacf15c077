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
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "clustering/AflpProject.h"
#include "clustering/ClusterPaintBox.h"
#include "clustering/ClusterTableView.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "clustering/TdlgAFLPClusterSettings.h"
#include "clustering/TdlgGroupReport.h"
#include "core/UserMessages.h"
#include "ui/testing/fake_dialog_runner.h"
#include "ui/testing/headless/fake_services.h"

namespace {

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                mods);
  QCoreApplication::sendEvent(w, &e);
}

// The x on the dendrogram where the scale reads v.
int XForValue(const ClsAFLPClusterTree& t, float v) {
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
  EXPECT_EQ(fakes.messages.calls[0].text, "Clustering analysis cannot run without a panel!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kIconWarning);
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
  for (int format = 1; format <= 3; ++format) fakes.files.answerSave(out / ("tree" + std::to_string(format)), format);

  int groups = 0, windowRuns = 0;
  runner.script([&](QDialog& d) -> int {
    ++windowRuns;
    auto& w = dynamic_cast<TdlgAFLPCluster&>(d);
    EXPECT_EQ(w.windowTitle(), "Clustering Analysis");
    EXPECT_EQ(w.Analysis().UsedSamples.size(), 16u);
    EXPECT_FALSE(w.btnLoadFile->isEnabled());
    EXPECT_EQ(w.trkGrayScale->toolTip(), "Gray Scale 11%");
    // The settings: same genotypes instead of the distance, drawn by similarity.
    w.tbOption->trigger();
    EXPECT_EQ(w.Analysis().Options.disMeasureMethod, 0);
    EXPECT_EQ(w.Analysis().Options.disMeasure, 0);
    EXPECT_TRUE(w.Analysis().Options.isDrawBySimilarity);
    EXPECT_FLOAT_EQ(w.Analysis().Tree.ScaleTop, 1.0f);

    // Ctrl-drag to halfway between the root's join and 1.0.
    int r = 0, c = 0;
    const float root = w.Analysis().ClusterSet.FindExtremePair(r, c, false);
    const float cut = (1.0f + root) / 2;
    const ClsAFLPClusterTree& tree = w.Analysis().Tree;
    Mouse(w.pbDendrogram, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, 1.0f), 30);
    Mouse(w.pbDendrogram, QEvent::MouseMove, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, cut), 30);
    Mouse(w.pbDendrogram, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier, XForValue(tree, cut), 30);
    EXPECT_NEAR(w.CutMouse().CutValue, cut, 0.02);
    EXPECT_FALSE(w.lblValue->text().isEmpty());
    EXPECT_TRUE(w.CutMouse().HasMenuCut());

    w.miSnapshot->trigger();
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
    s.findChild<QPushButton*>("btnOk")->click();
    return d.result();
  });
  runner.script([&](QDialog& d) -> int {
    auto& g = dynamic_cast<TdlgGroupReport&>(d);
    EXPECT_EQ(g.windowTitle(), "Subcluster Report");
    groups = g.Table().GroupCount();
    EXPECT_EQ(g.Table().Cells().size(), 16u + 2u + static_cast<size_t>(groups));
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(ShowClusteringWindow(&p.project));
  EXPECT_EQ(windowRuns, 1);
  EXPECT_GT(groups, 1);
  EXPECT_LT(groups, 16);
  ASSERT_EQ(fakes.files.saveCalls.size(), 3u);
  EXPECT_EQ(fakes.files.saveCalls[0].defaultExt, "png");
  EXPECT_EQ(fakes.files.saveCalls[0].filterIndex, 1);
  const char* formats[] = {"png", "jpeg", "bmp"};
  for (int f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    QImageReader reader(QString::fromStdString(out / ("tree" + std::to_string(f))));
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
    EXPECT_EQ(e.values.size(), 16u);
    e.values[0]->setText("Pine");
    e.findChild<QPushButton*>("btnFinish")->click();
    return d.result();
  });
  const std::string second = w.Analysis().LeafName(1);
  w.tbManualFileName->trigger();
  EXPECT_TRUE(w.Analysis().NamesEdited);
  EXPECT_EQ(w.Analysis().LeafName(0), "Pine");
  EXPECT_EQ(w.Analysis().LeafName(1), second);
  // A failed picture save says so.
  fakes.files.answerSave("/nonexistent-folder/tree.png", 1);
  w.tbSave->trigger();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Failed to save file!");
}

// ClusteringScreenshots.cpp: review pictures of the clustering window, its settings, reports and
// name editor on the AFLP project.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <QTabWidget>

#include "clustering/AflpProject.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "clustering/TdlgAFLPClusterSettings.h"
#include "clustering/TdlgClusterReport.h"
#include "clustering/TdlgGroupReport.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Opens each clustering window on the shared AFLP project, sets its options in code and checks
// that the saved picture is not blank. Options are set on the window's own analysis before it
// runs, while the cut and the gray level are applied afterwards. The name editor is the exception:
// it needs only a list of names.
class ClusteringShots : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = aflp::SharedProject();
    ASSERT_NE(project_, nullptr);
  }
  aflp::Project* project_ = nullptr;
};

// The empty-path assertion ends only this helper, so a test with several pictures still tries the
// later ones.
void CheckShot(const std::string& path) {
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

}  // namespace

TEST_F(ClusteringShots, WindowBySimilarityWithGelAndCut) {
  TdlgAFLPCluster w(nullptr, &project_->project.Samples);
  w.Analysis().Options.disMeasureMethod = 0;
  w.Analysis().Options.isDrawBySimilarity = true;
  w.Analysis().Options.isDrawGelImage = true;
  w.Analysis().Options.blockNumber = 1;
  w.Analysis().Options.isClusterByBlock = true;
  w.resize(1100, 720);
  w.show();
  // Re-run on the chosen measure through the settings' own path: a recluster.
  w.Run(true, true);
  // Measure 0 is a similarity, so this cut lies at 0.85 on a scale where identical samples join at
  // 1.
  w.CutMouse().CutValue = 0.85f;
  w.trkGrayScaleChange(89);
  CheckShot(ui::testing::shot(w, "clustering/window_similarity", 1100, 720));
  // Picture() returns an image and not a widget, so it is saved through shotImage and takes no
  // size.
  CheckShot(ui::testing::shotImage(w.Picture(), "clustering/saved_picture"));
}

TEST_F(ClusteringShots, WindowByDepth) {
  TdlgAFLPCluster w(nullptr, &project_->project.Samples);
  w.Analysis().Options.isDrawBySimilarity = false;
  w.Analysis().Options.blockNumber = 1;
  w.resize(1100, 720);
  w.show();
  w.Run(false, false);
  w.trkGrayScaleChange(60);
  CheckShot(ui::testing::shot(w, "clustering/window_depth", 1100, 720));
}

TEST_F(ClusteringShots, SettingsPages) {
  St_AFLPClusterOption options(nullptr);
  // The options take the project's panel before the dialog is built from them.
  options.SetPanel(project_->project.GetPanel());
  TdlgAFLPClusterSettings s(nullptr, options);
  CheckShot(ui::testing::shot(s, "clustering/settings_analysis", 430, 560));
  // Both pages belong to one dialog, so the second picture only needs the page switched.
  s.pages->setCurrentIndex(1);
  CheckShot(ui::testing::shot(s, "clustering/settings_layout", 430, 560));
}

TEST_F(ClusteringShots, Reports) {
  TdlgAFLPCluster w(nullptr, &project_->project.Samples);
  ClAFLPClusterAnalysis& a = w.Analysis();
  a.Options.disMeasureMethod = 0;
  a.Options.reportContent = 0;
  // Both reports below are built from this run's cluster set, leaf order and samples, so it has to
  // come first.
  a.Run(true, true);
  TdlgClusterReport report(nullptr, a.Options, a.ClusterSet, a.LeafOrder, a.UsedSamples);
  CheckShot(ui::testing::shot(report, "clustering/cluster_report", 1000, 520));
  TdlgGroupReport groups(nullptr, a.ClusterSet, 0.9f, a.BandRows, a.Bins, a.LeafOrder, a.UsedSamples);
  CheckShot(ui::testing::shot(groups, "clustering/subcluster_report", 1000, 560));
}

TEST_F(ClusteringShots, NameEditor) {
  TNameEditForm editor(nullptr, true, {"AFLP_A01_001", "AFLP_A05_001", "AFLP_C02_006"});
  // Column 1, row 1 is the first name's value. The edit box works on the current row, so the row
  // is chosen before each text; the third name stays untyped.
  editor.vlNameEdit->model().setCurrent(1, 1);
  editor.edtValue->setText("Cedar");
  editor.vlNameEdit->model().setCurrent(1, 2);
  editor.edtValue->setText("Pine");
  // The editor may demand more than 520, so the picture takes the larger of the two widths.
  CheckShot(ui::testing::shot(editor, "clustering/name_editor", std::max(520, editor.minimumWidth()), 300));
}

// NavigatorScreenshots.cpp: review pictures of the navigator tree on the real Identifiler
// project, the file search with the ladder matches, the sample information of the positive
// control, the sort options and the tree's image list enlarged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "charts/NavigatorImages.h"
#include "charts/RealNavigatorProject.h"
#include "charts/TDlgSampleInfo.h"
#include "charts/TDlgSortSample.h"
#include "charts/TNavigatorFrame.h"
#include "charts/TSearchFileDialog.h"
#include "charts/headless/NavigatorImageIndex.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Shoots the navigator widgets into PNG files over one project that is loaded once, before the
// first test, and then shared by the whole suite. A test that hands the project's navigator to a
// frame takes it back before it ends, since the project outlives the frame. The pictures end in
// Check, which fails on an empty path or a blank image, so the assertions before it mainly guard
// the pointers and counts a picture is built on.
class NavigatorScreenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { project = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete project;
    project = nullptr;
  }
  // A fatal failure here makes gtest skip the test body, so the tests can use the project without
  // looking at its run again.
  void SetUp() override { ASSERT_TRUE(project->run); }

  // The fatal assertion leaves only this helper, not the test that called it; it spares the blank
  // check a path that is empty.
  static void Check(const std::string& path) {
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  }

  static navtest::RealNavigatorProject* project;
};

navtest::RealNavigatorProject* NavigatorScreenshots::project = nullptr;

TEST_F(NavigatorScreenshots, TreeWithBothStepsExpanded) {
  TNavigatorFrame frame;
  frame.SetNavigator(&project->nav);
  QTreeWidgetItem* raw = frame.TreeView->topLevelItem(0)->child(0);
  raw->setExpanded(true);
  // Two charts open in the allele view: their pages carry the tick.
  QTreeWidgetItem* called = frame.TreeView->topLevelItem(0)->child(1);
  for (int i : {4, 2}) {
    // The key handler is passed no item, so the page to open has to be the current one first.
    frame.TreeView->setCurrentItem(called->child(i));
    int key = ui::Vk::Return;
    frame.TreeViewKeyDown(nullptr, key, 0);
  }
  Check(ui::testing::shot(frame, "navigator/tree", 330, 600));
  // The frame dies with this test but the navigator stays with the suite's project, so the two are
  // parted while both still exist.
  frame.SetNavigator(nullptr);
}

TEST_F(NavigatorScreenshots, FileSearchWithTheLadderMatches) {
  std::vector<std::string> names;
  for (const ClTreeItem* item : project->nav.StepBranches[1]->Children.GetVector()) names.push_back(item->Caption);
  std::vector<int> result;
  // The dialog is given the addresses of both vectors, so they are declared before it and outlive
  // it.
  TSearchFileDialog dialog(nullptr, "", &names, &result);
  dialog.edMatchString->setText("*LADDER");
  QTest::mouseClick(dialog.btnSearch, Qt::LeftButton);
  // Selects the second match, so the search has to list at least two rows.
  dialog.listMatchedFile->topLevelItem(1)->setSelected(true);
  Check(ui::testing::shot(dialog, "navigator/file_search"));
}

TEST_F(NavigatorScreenshots, SampleInformationOfThePositiveControl) {
  TDlgSampleInfo dialog;
  const ClSample* sample = project->Sample("Positive_Control.fsa");
  ASSERT_NE(sample, nullptr);
  dialog.ShowSample(*sample);
  Check(ui::testing::shot(dialog, "navigator/sample_info"));
}

TEST_F(NavigatorScreenshots, SortSampleOptions) {
  TDlgSortSample dialog;
  dialog.LoadSettings();
  Check(ui::testing::shot(dialog, "navigator/sort_options"));
}

TEST_F(NavigatorScreenshots, ImageListEnlarged) {
  const std::vector<QImage>& images = NavigatorImages();
  ASSERT_EQ(images.size(), static_cast<size_t>(NavigatorImage::Count));
  constexpr int kScale = 4;
  // A cell is 16 * 4 + 24 = 88 pixels, which makes the sheet 792 by 184.
  constexpr int kCell = 16 * kScale + 24;
  QImage sheet(kCell * 9, kCell * 2 + 8, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (int i = 0; i < NavigatorImage::Count; ++i) {
    EXPECT_EQ(images[i].size(), QSize(16, 16)) << i;
    // Nine images to a row: image 10 stands in column 1 of row 1, at x = 88 + 12 = 100 and y = 88
    // + 4 = 92. The sheet has two rows, so it holds 18 images at most.
    const int x = (i % 9) * kCell + 12;
    const int y = (i / 9) * kCell + 4;
    painter.drawImage(QRect(x, y, 16 * kScale, 16 * kScale), images[i]);
    painter.drawImage(QPoint(x, y + 16 * kScale + 4), images[i]);
    painter.drawText(QPoint(x + 24, y + 16 * kScale + 16), QString::number(i));
  }
  // The painter has to let go of the sheet before the image is written out.
  painter.end();
  Check(ui::testing::shotImage(sheet, "navigator/images"));
}

}  // namespace

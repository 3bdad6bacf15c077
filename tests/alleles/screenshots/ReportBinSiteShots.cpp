// ReportBinSiteShots.cpp: a review picture of "Report Bin Columns" customizing, green hidden,
// three blue sites selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <QTreeWidget>

#include "alleles/TReportBinSiteDialog.h"
#include "alleles/headless/BinSiteFixture.h"
#include "testsupport/ui/screenshot.h"

namespace {

TEST(ReportBinSiteShots, CustomizingWithGreenHidden) {
  binsitefixture::Sites s;
  TReportBinSiteDialog dialog(true, s.list, 4);
  dialog.FormShow();
  dialog.spbGreen->click();
  for (int r : {0, 1, 2}) dialog.lstBinCols->topLevelItem(r)->setSelected(true);
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(dialog, "alleles/report_bin_columns")));
}

}  // namespace

// AllColorBrowseShots.cpp: review pictures of the all-colour browser over the processed
// Identifiler plate: the raw traces of one run and the ladder's allele charts with their bins,
// each with the mouse cross over the second chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "alleles/TDlgAllColorBrowse.h"
#include "charts/RealNavigatorProject.h"
#include "charts/TParentChartFrame.h"
#include "ui/qt/chart_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

navtest::RealNavigatorProject& Plate() {
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

// Shows the browser at its size, puts the pointer in the second chart and writes the picture.
std::string ShootWithCross(TDlgAllColorBrowse& browser, const std::string& name) {
  browser.resize(857, 701);
  browser.show();
  QCoreApplication::sendPostedEvents();
  browser.Relayout();
  if (!browser.btnMouseCross->isChecked()) browser.btnMouseCross->trigger();
  TParentChartFrame& chart = *browser.Charts()[1];
  const ui::IRect plot = chart.Chart.geometry().plot;
  chart.Chart.mouseMove(0, plot.left + plot.width() * 2 / 5, plot.top + plot.height() / 3);
  for (ui::ChartView* view : browser.findChildren<ui::ChartView*>()) view->replotNow();
  const std::string path = ui::testing::shot(browser, name, 857, 701);
  browser.btnMouseCross->trigger();
  return path;
}

TEST(AllColorBrowseShots, RawRunWithTheCross) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  std::vector<ClSample*> enabled;
  plate.nav.Project.Samples.GetEnabledSamples(enabled);
  TDlgAllColorBrowse browser;
  ASSERT_TRUE(browser.SetSamples(0, enabled));
  ASSERT_TRUE(browser.SetCurrentSample(enabled[3]));
  const std::string path = ShootWithCross(browser, "alleles/all_color_browse_raw");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

TEST(AllColorBrowseShots, LadderAllelesWithBinsAndTheCross) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  std::vector<ClSample*> enabled;
  plate.nav.Project.Samples.GetEnabledSamples(enabled);
  TDlgAllColorBrowse browser;
  ASSERT_TRUE(browser.SetSamples(2, enabled));
  ASSERT_TRUE(browser.SetCurrentSample(plate.ladder));
  if (!browser.btnShowBins->isChecked()) browser.btnShowBins->trigger();
  const std::string path = ShootWithCross(browser, "alleles/all_color_browse_alleles");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  browser.btnShowBins->trigger();
}

}  // namespace

// AllColorBrowseRealTest.cpp: the all-colour browser on the processed Identifiler 3100 plate:
// opened from the raw viewer's tool bar and stepped with Page Down; on the allele data with the
// bins shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QScrollBar>
#include <string>
#include <variant>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TDlgAllColorBrowse.h"
#include "charts/RealViewerProject.h"
#include "charts/SampleStackFixture.h"
#include "charts/SampleViewerFixture.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "panels/ClLocus.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Drives the all-colour browser over a real processed project and compares what it shows with the
// project's own samples. Both tests use the RealBrowse fixture, which installs the tool-bar
// command and the fake services. PageDown sends the key as an AppMessage through AppMsgManager
// first and through ui::KeyPreview if nobody handled it. In the first test the browser is reached
// only inside the runner's script, so a Seen value carries its titles, samples and point counts
// out to the later checks; the second test owns its browser and reads it directly.
void PageDown(TDlgAllColorBrowse& dialog) {
  AppMessage message;
  message.kind = ui::MsgKind::KeyDown;
  message.vk = ui::Vk::Next;
  message.target = &dialog;
  message.window = static_cast<const QWidget*>(&dialog);
  bool handled = false;
  AppMsgManager::Dispatch(message, handled);
  if (!handled) ui::KeyPreview::Dispatch(message, handled);
}

// What a browser showed while it was open.
struct Seen {
  std::vector<std::string> titles;
  std::vector<int> points;  // each chart's own dye's point count, for the last sample shown
  std::vector<ClSample*> shown;
};

// Counts the filled rectangles drawn before the axes, after prepare() so that the list matches the
// chart's present state. Fills other than bins would be counted too, so a caller compares the
// counts with and without bins.
int BinStrips(TAlleleChartFrame& chart) {
  chart.Chart.prepare();
  int strips = 0;
  for (const ui::DisplayItem& item : chart.Chart.beforeAxesList().items())
    strips += std::holds_alternative<ui::dl::FillRect>(item) ? 1 : 0;
  return strips;
}

// The command is set on the class, not on one tool bar, so the destructor clears it and later
// tests do not inherit it.
struct RealBrowse : ::testing::Test {
  RealBrowse() { TSampleToolBarFrame::SetAllColorBrowseCommand(&ShowAllColorBrowse); }
  ~RealBrowse() override { TSampleToolBarFrame::SetAllColorBrowseCommand(nullptr); }
  chartstest::StackSettings settings{4};
  chartstest::ViewFlags flags;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Declared last: it takes its services from fakes and runner, and is destroyed before them.
  ui::ScopedServices scope{fakes.services(&runner)};
};

TEST_F(RealBrowse, RawViewerToolBarOpensTheBrowserAndPageDownStepsThroughTheRuns) {
  chartstest::RealViewerProject p;
  ASSERT_TRUE(p.run);
  TSampleViewerFrame* viewer = p.frames.viewer;
  ASSERT_NE(viewer, nullptr);
  p.viewPanel.show();
  p.nav.SelectItem(p.nav.StepBranches[0], 0);
  const std::vector<ClSample*>& samples = p.nav.Project.Samples.GetVector();
  p.nav.SelectItem(p.SampleItem(0, samples[3]), 1);
  std::vector<ClSample*> open;
  // The starting run is read from the viewer instead of being assumed to be samples[3], because
  // several charts can be open.
  viewer->GetChartSamples(open);
  ASSERT_FALSE(open.empty());
  ClSample* last = open.back();
  const size_t at = size_t(std::find(samples.begin(), samples.end(), last) - samples.begin());
  // Covers two cases: a run that was not found gives at == size(), and two further runs must exist
  // for the two Page Down steps.
  ASSERT_LT(at + 2, samples.size());

  Seen seen;
  runner.script([&](QDialog& d) {
    auto& browser = dynamic_cast<TDlgAllColorBrowse&>(d);
    seen.titles.push_back(browser.windowTitle().toStdString());
    seen.shown.push_back(browser.GetCurrentSample());
    EXPECT_EQ(browser.GetDataKind(), 0);
    EXPECT_EQ(browser.cbSamples->count(), 11);
    for (int i = 0; i < 2; ++i) {
      PageDown(browser);
      seen.titles.push_back(browser.windowTitle().toStdString());
      seen.shown.push_back(browser.GetCurrentSample());
    }
    for (const auto& chart : browser.Charts()) {
      // The chart's index from the distance between addresses, which needs Charts() to be
      // contiguous; chart i is then asked for the series of dye i.
      const int dye = int(&chart - &browser.Charts()[0]);
      // -1 marks a missing series, which no real point count can equal.
      seen.points.push_back(chart->GetSeries(dye) ? chart->GetSeries(dye)->count() : -1);
    }
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(viewer->GetToolBar()->tbBrowseAllColor->isEnabled());
  viewer->GetToolBar()->tbBrowseAllColor->trigger();
  ASSERT_EQ(runner.calls.size(), 1u);
  // rfind with start 0 can only match at position 0, so this is a prefix test.
  EXPECT_EQ(runner.calls[0].title.rfind("All Color Browser - ", 0), 0u);
  ASSERT_EQ(seen.shown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.shown[i], samples[at + i]) << "the last open chart's run, then the next two";
    EXPECT_EQ(seen.titles[i], "All Color Browser - " + samples[at + i]->GetFileName());
  }
  // Five dyes, each chart drawing its own dye's raw trace of the run shown last.
  const int columns = samples[at + 2]->RawData.Data.GetColCount();
  // Without this, five empty charts would match an empty trace in the next comparison.
  EXPECT_GT(columns, 1000);
  EXPECT_EQ(seen.points, std::vector<int>(5, columns));
}

TEST_F(RealBrowse, AlleleDataShowsTheBinsOfTheLaddersMarkers) {
  chartstest::RealViewerProject p;
  ASSERT_TRUE(p.run);
  std::vector<ClSample*> enabled;
  p.nav.Project.Samples.GetEnabledSamples(enabled);
  TDlgAllColorBrowse browser;
  browser.pnlCharts->resize(1200, 900);
  ASSERT_TRUE(browser.SetSamples(2, enabled));
  ASSERT_TRUE(browser.SetCurrentSample(p.ladder));
  EXPECT_EQ(browser.GetCurrentSample(), p.ladder);
  // Start from bins hidden, whichever state the button opened in, so that the trigger below
  // switches them on.
  if (browser.btnShowBins->isChecked()) browser.btnShowBins->trigger();
  auto* blue = dynamic_cast<TAlleleChartFrame*>(browser.Charts()[0].get());
  ASSERT_NE(blue, nullptr);
  const int without = BinStrips(*blue);
  browser.btnShowBins->trigger();
  ASSERT_TRUE(browser.btnShowBins->isChecked());
  const int with = BinStrips(*blue);
  int bins = 0;
  // Dye 0 only, to match the chart at index 0 that the strips are counted on.
  for (ClLocus* m : p.ladder->Panel->Loci.GetVector())
    if (m->DyeIndex == 0) bins += m->GetCount();
  EXPECT_GT(bins, 20) << "the blue markers of the shipped panel";
  EXPECT_GE(with - without, bins) << "a strip per bin of the blue markers at least";

  // The ladder's allele calls are there to select; Page Down then moves on to the next run.
  EXPECT_TRUE(blue->SelectNextPeak());
  ASSERT_FALSE(blue->GetSelectedPeaks().empty());
  EXPECT_EQ(blue->GetSelectedPeaks().front()->Dye, 0);
  const int position = browser.ScrollBar1->value();
  // The scroll position is the index into enabled, so a position below the maximum leaves one more
  // run to step to.
  ASSERT_LT(position, browser.ScrollBar1->maximum());
  PageDown(browser);
  EXPECT_EQ(browser.ScrollBar1->value(), position + 1);
  EXPECT_EQ(browser.GetCurrentSample(), enabled[size_t(position + 1)]);
  browser.btnShowBins->trigger();
}

}  // namespace

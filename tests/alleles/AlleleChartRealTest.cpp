// AlleleChartRealTest.cpp: allele charts of the processed Identifiler 3100 plate: the ladder
// shows every marker of the shipped panel with its bins and labels or marks every ladder allele
// with its bin's name once the panel lies on the run's ladder; the positive control lists its
// calls under the chart; genotype images of real markers.
#include <gtest/gtest.h>

#include <QImage>
#include <QTreeWidget>
#include <QLabel>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "alleles/GenoImage.h"
#include "alleles/TAlleleChartFrame.h"
#include "model/PeakTableRows.h"
#include "alleles/headless/GenoImageLayout.h"
#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "panels/St_Allele.h"
#include "testsupport/AlleleLabelCheck.h"
#include "testsupport/TestSupport.h"
#include "ui/core/text_metrics.h"

namespace {

// One processed project for the whole program: importing and running the plate is slow.
navtest::RealNavigatorProject& Plate() {
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

struct RealChart {
  ui::FixedMetrics metrics;
  TAlleleChartFrame frame;
  explicit RealChart(ClSample* sample, int height = 400) {
    frame.Chart.setMetrics(&metrics);
    frame.resize(1400, height);
    frame.SetViewMode(0);
    frame.SetDataItem(sample);
    bool all[TParentChartFrame::kDyeSlots];
    std::fill(std::begin(all), std::end(all), true);
    frame.ApplyDyeVisibility(all, sample->GetDyeCount(), true);
  }
};

}  // namespace

TEST(AlleleChartReal, LadderShowsEveryMarkerWithItsBinsAndLabelsEveryAllele) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  ClSample* ladder = plate.ladder;
  ASSERT_NE(ladder->Panel, nullptr);
  const bool allLabels = FragConfig.IsShowAllAlleleLabels;
  FragConfig.IsShowAllAlleleLabels = true;
  // At 400 pixels the band cannot stack every label apart; those without a free row are marked
  // as not labelled, never drawn over their neighbours.
  RealChart chart(ladder);
  EXPECT_EQ(chart.frame.pnlSampleFile->text().toStdString(), "Identifiler_LADDER.fsa -- Allelic Ladder");

  // Wide enough that every marker bar but AMEL's 21 pixels holds its name: each bar's name is
  // drawn once, AMEL's cut to fit inside its bar.
  ui::Chart& c = chart.frame.Chart;
  c.prepare();
  std::map<std::string, int> names;
  for (const auto& t : c.beforeAxesList().texts()) ++names[t.text];
  int bins = 0;
  for (ClLocus* m : ladder->Panel->Loci.GetVector()) {
    EXPECT_EQ(names[m->MarkerTitle], std::string(m->MarkerTitle) == "AMEL" ? 0 : 1) << m->MarkerTitle;
    bins += m->GetCount();
  }
  EXPECT_EQ(ladder->Panel->Loci.GetCount(), 16) << "the shipped Identifiler panel";
  int strips = 0;
  for (const ui::DisplayItem& item : c.beforeAxesList().items()) strips += std::holds_alternative<ui::dl::FillRect>(item) ? 1 : 0;
  EXPECT_GE(strips, 2 * bins) << "two bin strips per bin, besides the peak columns";

  // The panel lies on the ladder: each called ladder peak's label is the label of a bin of its
  // marker, and every bin of the panel has its allele in the ladder, labelled or marked.
  const testsupport::AlleleLabelCount count = testsupport::CountAlleleLabels(chart.frame);
  EXPECT_EQ(count.dropped + count.covered, 0) << ::testing::PrintToString(count.faults);
  EXPECT_GT(count.drawn, 0);
  std::vector<const St_AllelePeak*> calls(chart.frame.GetUnlabelledPeaks().begin(), chart.frame.GetUnlabelledPeaks().end());
  for (const St_AllelePeakRect& r : chart.frame.GetLabelRects()) calls.push_back(r.Peak);
  std::set<std::string> labelled;
  for (const St_AllelePeak* p : calls) {
    if (!p->IsCalled()) continue;
    ClLocus* m = ladder->Panel->FindLocus(p->MarkerName, -1);
    ASSERT_NE(m, nullptr) << p->MarkerName;
    bool isBin = false;
    for (int i = 0; i < m->GetCount(); ++i) isBin = isBin || std::string(m->GetAt(i)->Label) == p->AlleleName;
    EXPECT_TRUE(isBin) << p->MarkerName << " " << p->AlleleName;
    labelled.insert(std::string(p->MarkerName) + "/" + p->AlleleName);
  }
  int missing = 0;
  for (ClLocus* m : ladder->Panel->Loci.GetVector())
    for (int i = 0; i < m->GetCount(); ++i)
      if (!labelled.count(std::string(m->MarkerTitle) + "/" + m->GetAt(i)->Label)) ++missing;
  EXPECT_EQ(missing, 0) << "of " << bins << " ladder alleles";
  EXPECT_EQ(bins, 205) << "the shipped Identifiler panel's bins";
  EXPECT_EQ(labelled.size(), size_t(bins));
  // Each label is in the drawing, not only in the hit list.
  std::map<std::string, int> texts;
  for (const auto& t : c.beforeAxesList().texts()) ++texts[t.text];
  for (const St_AllelePeakRect& r : chart.frame.GetLabelRects())
    EXPECT_GE(texts[r.Peak->GetLabel()], 1) << r.Peak->MarkerName << " " << r.Peak->AlleleName;
  FragConfig.IsShowAllAlleleLabels = allLabels;
}

TEST(AlleleChartReal, PositiveControlListsItsCallsUnderTheChart) {
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  ClSample* control = plate.Sample("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  RealChart chart(control, 600);
  chart.frame.SetViewMode(1);
  EXPECT_EQ(chart.frame.GetPlotHeight(), (600 - TSampleChartFrame::kTitleHeight - 2) / 2);
  QTreeWidget* list = chart.frame.lstReport;
  ASSERT_GT(list->topLevelItemCount(), 20);
  int called = 0;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const St_AllelePeak* p = chart.frame.GetRowInfos()[size_t(i)].Peak;
    if (!p->IsCalled() || p->Deleted) continue;
    ++called;
    ClLocus* m = control->Panel->FindLocus(p->MarkerName, p->Dye);
    ASSERT_NE(m, nullptr) << p->MarkerName;
    float lower = 0, upper = 0;
    m->GetBoundaries(lower, upper);
    EXPECT_GE(p->Size, lower) << p->MarkerName << " " << p->AlleleName;
    EXPECT_LE(p->Size, upper) << p->MarkerName << " " << p->AlleleName;
    EXPECT_EQ(list->topLevelItem(i)->text(ColAllele + 1).toStdString(), p->AlleleName);
  }
  EXPECT_GE(called, 25) << "16 markers, mostly heterozygous";
}

TEST(AlleleChartReal, GenotypeImagesOfRealMarkers) {
  testsupport::ScopedHome home;
  navtest::RealNavigatorProject& plate = Plate();
  ASSERT_TRUE(plate.run);
  ClSample* control = plate.Sample("Positive_Control.fsa");
  ClLocus* d8 = control->Panel->FindLocus("D8S1179", -1);
  ASSERT_NE(d8, nullptr);
  std::vector<uint8_t> png;
  ASSERT_TRUE(SaveGenoImage(control, d8, png, true));
  QImage image;
  ASSERT_TRUE(image.loadFromData(png.data(), int(png.size()), "PNG"));
  const int rows = int(geno::CollectRows(*control, *d8).size());
  EXPECT_GE(rows, 1);
  EXPECT_EQ(image.size(), QSize(470, 17 * rows + 365));
  const std::string bmp = GenoImageDirectory() + "/" + control->GetSampleName() + "_D8S1179.bmp";
  EXPECT_TRUE(std::filesystem::exists(bmp)) << bmp;
  QImage saved(QString::fromStdString(bmp), "BMP");
  EXPECT_EQ(saved.size(), image.size());
}

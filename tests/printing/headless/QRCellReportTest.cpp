// QRCellReportTest.cpp: report cells printed through the band engine: measured, laid out and
// turned into a frame and labels; a chart page report with header cells and a forced new page
// for every record.
#include <gtest/gtest.h>

#include "model/St_QRCell.h"
#include "printing/headless/ClQRCellControl.h"
#include "ui/core/report/report.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace ui;

TEST(QRCellReport, CellPrintsItsFrameAndLabelsWhereLayoutPutThem) {
  ui::testing::FakeServices fakes;
  ScopedServices scope(fakes.services());
  FixedMetrics metrics(1, 3);  // 1 mm a character, 3 mm high
  report::Report r;
  report::Band& d = r.addDetail();
  d.height = 20;
  St_QRCell cell(nullptr, &d);
  cell.AddLabel("User:", true);
  St_QRLabel* user = cell.AddLabel("", false);
  d.add(std::make_unique<ClQRCellControl>(&cell));
  int n = 0;
  const char* users[] = {"alice", "bob"};
  r.onBeforePrint = [&](report::ReportRun& run) { LayoutQRCell(cell, 5, 2, 60, 4.26f, run.metrics()); };
  d.onNeedData = [&](report::ReportRun&, bool& more) {
    more = n < 2;
    if (more) user->Caption = users[n++];
  };
  std::vector<report::Page> pages = r.run(metrics);
  ASSERT_EQ(pages.size(), 1u);
  auto texts = pages[0].list.texts();
  ASSERT_EQ(texts.size(), 4u);
  // Labels from x + 1.2, the second 2 mm after "User:" (5 mm); 0.8 of the free height down.
  const double left = r.page.leftMargin, top = r.page.topMargin;
  EXPECT_NEAR(texts[0].at.x, left + 5 + 1.2, 1e-5);
  EXPECT_NEAR(texts[1].at.x, left + 5 + 1.2 + 5 + 2, 1e-5);
  EXPECT_NEAR(texts[0].at.y, top + 2 + (4.26 - 3.8) * 0.8, 1e-5);
  EXPECT_EQ(texts[1].text, "alice");
  EXPECT_EQ(texts[3].text, "bob");
  EXPECT_TRUE(texts[0].font.bold);
  EXPECT_FALSE(texts[1].font.bold);
  EXPECT_EQ(texts[0].font.family, "Arial");
  EXPECT_EQ(texts[0].font.size, 8);
  int frames = 0;
  for (const DisplayItem& item : pages[0].list.items())
    if (auto* rect = std::get_if<dl::Rect>(&item)) {
      ++frames;
      EXPECT_NEAR(rect->r.left, left + 5, 1e-5);
      EXPECT_NEAR(rect->r.right, left + 65, 1e-5);
    }
  EXPECT_EQ(frames, 2);
  // A disabled cell prints nothing.
  cell.SetEnabled(false);
  n = 0;
  pages = r.run(metrics);
  EXPECT_TRUE(pages[0].list.texts().empty());
}

TEST(QRCellReport, ChartPagesWithHeaderCellsGiveOnePagePerRecord) {
  ui::testing::FakeServices fakes;
  ScopedServices scope(fakes.services());
  FixedMetrics metrics(1.8, 3.5);
  // Landscape Letter, 10 mm margins, one white detail band that fills the page; the header
  // cells sit on the band and the sample list changes with every record.
  report::Report r;
  r.page.paperWidth = 279.4;
  r.page.paperLength = 215.9;
  report::Band& band = r.addDetail();
  band.forceNewPage = true;
  ClPointerArray<St_QRCell> cells;
  St_QRCell* title = cells.Add(new St_QRCell(nullptr, &band));
  title->AddLabel("Calibration Charts", true);
  St_QRCell* project = cells.Add(new St_QRCell(nullptr, &band));
  project->AddLabel("Project:", true);
  project->AddLabel("plate7", false);
  St_QRCell* row = cells.Add(new St_QRCell(nullptr, &band));
  St_QRLabel* name = row->AddLabel("", false);
  for (St_QRCell* c : cells.GetVector()) band.add(std::make_unique<ClQRCellControl>(c));
  int page = 0;
  std::vector<std::string> pageNames;
  r.onBeforePrint = [&](report::ReportRun& run) {
    r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 10;
    band.height = r.page.paperLength - 20;
    LayoutQRCell(*title, 0, 0, 190, 4, run.metrics());
    LayoutQRCell(*project, 90.25f, 4, 99.75f, 4, run.metrics());
    LayoutQRCell(*row, 200, 0, 40, 5, run.metrics());
    page = 0;
  };
  band.onNeedData = [&](report::ReportRun& run, bool& more) {
    more = page < 7;
    if (!more) return;
    name->Caption = "Sample" + std::to_string(page + 1) + ".fsa";
    pageNames.push_back("plate7_" + std::to_string(run.pageNumber() + 1));
    ++page;
  };
  std::vector<report::Page> pages = r.run(metrics);
  ASSERT_EQ(pages.size(), 7u);
  EXPECT_EQ(pageNames.back(), "plate7_7");
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    auto texts = pages[i].list.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Calibration Charts");
    EXPECT_EQ(texts[3].text, "Sample" + std::to_string(i + 1) + ".fsa");
    EXPECT_DOUBLE_EQ(pages[i].width, 279.4);
  }
}

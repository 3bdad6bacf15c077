// PrintPreviewModelTest.cpp: the preview's page setup from settings and reports, the report's
// paper, paging, typed pages, keys and print ranges.
#include <gtest/gtest.h>

#include "core/ClFragConfig.h"
#include "printing/headless/PrintPreviewModel.h"
#include "ui/core/app_message.h"

TEST(PrintPreviewModel, PaperOfTheReport) {
  struct Row {
    const char* name;
    bool portrait;
    ui::report::PageSetup expected;
  };
  // Letter with margins left 10, top 20, right 30, bottom 40 mm.
  const Row rows[] = {
      {"portrait", true, {215.9, 279.4, ui::report::Orientation::Portrait, 10, 20, 30, 40}},
      {"landscape: paper turned, top becomes left", false, {279.4, 215.9, ui::report::Orientation::Portrait, 20, 10, 40, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_PageSetupOption page;
    page.MarginLeft = 1000;
    page.MarginTop = 2000;
    page.MarginRight = 3000;
    page.MarginBottom = 4000;
    page.Portrait = row.portrait;
    ui::report::PageSetup report;
    report.orientation = ui::report::Orientation::Landscape;
    ApplyPageSetupToReport(page, report);
    EXPECT_DOUBLE_EQ(report.paperWidth, row.expected.paperWidth);
    EXPECT_DOUBLE_EQ(report.paperLength, row.expected.paperLength);
    EXPECT_EQ(report.orientation, ui::report::Orientation::Portrait);
    EXPECT_DOUBLE_EQ(report.leftMargin, row.expected.leftMargin);
    EXPECT_DOUBLE_EQ(report.topMargin, row.expected.topMargin);
    EXPECT_DOUBLE_EQ(report.rightMargin, row.expected.rightMargin);
    EXPECT_DOUBLE_EQ(report.bottomMargin, row.expected.bottomMargin);
  }
}

TEST(PrintPreviewModel, ReportKindAndLayoutOption) {
  struct Row {
    const char* name;
    std::vector<std::pair<char, int>> calls;  // 'k' SetReportKind, 'l' SetLayoutOption
    bool portrait;
  };
  const Row rows[] = {
      {"kind 1 after portrait: landscape", {{'l', 1}, {'k', 1}}, false},
      {"a later layout option wins", {{'k', 1}, {'l', 1}}, true},
      {"kind 0 keeps the layout", {{'l', 0}, {'k', 0}}, false},
      {"kind 3", {{'k', 3}}, false},
      {"kind 4 is not landscape-only", {{'k', 4}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrintPreviewModel m;
    for (auto [call, value] : row.calls) {
      if (call == 'k') m.SetReportKind(uint8_t(value));
      else m.SetLayoutOption(value != 0);
    }
    EXPECT_EQ(m.Page.Portrait, row.portrait);
  }
}

TEST(PrintPreviewModel, MarginsAndSettings) {
  PrintPreviewModel m;
  const int32_t margins[4] = {1200, 1300, 1400, 1500};
  m.SetMargins(margins);
  EXPECT_EQ(m.Page.MarginLeft, 1200);
  EXPECT_EQ(m.Page.MarginTop, 1300);
  EXPECT_EQ(m.Page.MarginRight, 1400);
  EXPECT_EQ(m.Page.MarginBottom, 1500);
  ClFragConfig config;
  m.Page.PaperIndex = 4;
  m.Page.Width = 21000;
  m.Page.Height = 29700;
  m.StoreToSettings(config);
  EXPECT_EQ(config.PageID, 4);
  EXPECT_EQ(config.Height, 29700);
  EXPECT_EQ(config.MarginRight, 1400);
  PrintPreviewModel back;
  back.LoadFromSettings(config);
  EXPECT_EQ(back.Page.PaperIndex, 4);
  EXPECT_EQ(back.Page.Width, 21000);
  EXPECT_EQ(back.Page.MarginTop, 1300);
}

TEST(PrintPreviewModel, PaperFromSettings) {
  const St_PaperSize saved = PaperSizeTable[0];
  struct Row {
    const char* name;
    int pageId, width, height;
    int index, expectedWidth, expectedHeight;
  };
  const Row rows[] = {
      {"Letter", 1, 1, 1, 1, 21590, 27940},
      {"a table row wins over stored sizes", 5, 99999, 99999, 5, 14850, 21000},
      {"custom size into row 0", 0, 12000, 18000, 0, 12000, 18000},
      {"index outside the table reads as Letter", 57, 5000, 5000, 1, 21590, 27940},
      {"negative index too", -3, 5000, 5000, 1, 21590, 27940},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClFragConfig config;
    config.PageID = row.pageId;
    config.Width = row.width;
    config.Height = row.height;
    PrintPreviewModel m;
    m.LoadFromSettings(config);
    EXPECT_EQ(m.Page.PaperIndex, row.index);
    EXPECT_EQ(m.Page.Width, row.expectedWidth);
    EXPECT_EQ(m.Page.Height, row.expectedHeight);
    EXPECT_EQ(m.Page.MarginLeft, config.MarginLeft);
  }
  EXPECT_EQ(PaperSizeTable[0].Width, 12000);
  PaperSizeTable[0] = saved;
}

TEST(PrintPreviewModel, Paging) {
  struct Row {
    const char* name;
    PageMove move;
    int current, count, expected;
  };
  const Row rows[] = {
      {"previous on page 1 stays", PageMove::Previous, 1, 5, 1},
      {"next on the last stays", PageMove::Next, 5, 5, 5},
      {"next", PageMove::Next, 2, 5, 3},
      {"previous", PageMove::Previous, 2, 5, 1},
      {"first", PageMove::First, 4, 5, 1},
      {"last", PageMove::Last, 2, 5, 5},
      {"no pages", PageMove::Next, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MovePage(row.move, row.current, row.count), row.expected);
  }
}

TEST(PrintPreviewModel, TypedPages) {
  struct Row {
    const char* text;
    std::optional<int> page;
  };
  const Row rows[] = {{"3", 3}, {"5", 5}, {" 2 ", 2}, {"0", std::nullopt}, {"6", std::nullopt},
                      {"x", std::nullopt}, {"", std::nullopt}, {"2.5", std::nullopt}, {"-1", std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TypedPage(row.text, 5), row.page);
  }
  EXPECT_EQ(PageDisplayText(2, 5), "Page 2/5");
  EXPECT_EQ(StatusText(PrinterStatus::Ready), "  Ready");
  EXPECT_EQ(StatusText(PrinterStatus::Busy), "  Paging...");
  EXPECT_EQ(StatusText(PrinterStatus::Finished), "  Done");
}

TEST(PrintPreviewModel, Keys) {
  EXPECT_EQ(PreviewKeyMove(ui::Vk::Prior), PageMove::Previous);
  EXPECT_EQ(PreviewKeyMove(ui::Vk::Next), PageMove::Next);
  EXPECT_EQ(PreviewKeyMove(ui::Vk::Home), PageMove::First);
  EXPECT_EQ(PreviewKeyMove(ui::Vk::End), PageMove::Last);
  EXPECT_EQ(PreviewKeyMove(ui::Vk::Return), std::nullopt);
}

TEST(PrintPreviewModel, PrintRanges) {
  struct Row {
    const char* name;
    PrintRangeKind kind;
    int from, to, current, count;
    std::vector<int> pages;
  };
  const Row rows[] = {
      {"all", PrintRangeKind::All, 0, 0, 2, 4, {1, 2, 3, 4}},
      {"range 2-3", PrintRangeKind::Range, 2, 3, 1, 4, {2, 3}},
      {"range past the end", PrintRangeKind::Range, 3, 9, 1, 4, {3, 4}},
      {"the current page", PrintRangeKind::Current, 0, 0, 3, 4, {3}},
      {"no pages", PrintRangeKind::All, 0, 0, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PagesToPrint(row.kind, row.from, row.to, row.current, row.count), row.pages);
  }
}

TEST(PrintPreviewModel, AnExportWithoutAPathIsOfferedAFolder) {
  struct Row {
    const char* name;
    const char* path;  // chosen before
    const char* folder;
    const char* base;
    int format;
    const char* expected;
  };
  const Row rows[] = {
      {"a saved project: its folder and name", "", "/runs/plate9/", "plate9", 0, "/runs/plate9/plate9.png"},
      {"a project never saved: documents", "", "", "", 1, "/home/u/Documents/Report.jpg"},
      {"a path chosen before stays", "/media/usb/x.png", "/runs/plate9/", "plate9", 0, "/media/usb/x.png"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrintPreviewModel model;
    model.Export.Path = row.path;
    model.Export.Format = row.format;
    model.SetExportProposal(row.folder, row.base);
    model.ProposeExportPath("/home/u/Documents");
    EXPECT_EQ(model.Export.Path, row.expected);
  }
}

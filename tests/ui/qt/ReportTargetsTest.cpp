// ReportTargetsTest.cpp: report pages painted on images, PDF files and printers, the report
// text metrics against the painted text, and the page view's paging and zoom.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <memory>
#include <string>

#include "testsupport/TestSupport.h"
#include "ui/core/report/label.h"
#include "ui/qt/picture_recording.h"
#include "ui/qt/qt_picture.h"
#include "ui/core/report/report.h"
#include "ui/core/report/page_view_layout.h"
#include "ui/core/report/shape.h"
#include "ui/core/report/sys_data.h"
#include "ui/qt/report_page_view.h"
#include "ui/qt/report_paint.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace ui;

namespace {

// Letter pages with "Page n" at 20 mm, 30 mm and a black 10 mm square at (20, 50) mm.
std::vector<report::Page> letterPages(int count) {
  ui::testing::FakeServices fakes;
  ScopedServices scope(fakes.services());
  report::Report r;
  // The margins add to the positions in the band: the page number at 10 mm lands 30 mm from the
  // top of the paper, and the square at 30 mm lands at 50 mm.
  r.page.leftMargin = r.page.topMargin = 20;
  report::Band& header = r.addPageHeader();
  header.height = 40;
  report::SysData& page = header.add<report::SysData>();
  // This is only the prefix; the page number follows it, giving "Page 1", "Page 2" and so on.
  page.text = "Page ";
  page.top = 10;
  page.font = FontSpec::points("Arial", 12);
  report::Shape& square = header.add<report::Shape>();
  square.left = 0;
  square.top = 30;
  square.width = square.height = 10;
  square.brushStyle = BrushStyle::Solid;
  square.brushColor = Color{0, 0, 0};
  report::Band& detail = r.addDetail();
  // Two details of 230 mm cannot share a page 279.4 mm long, so each one takes a page of its own
  // and count details give count pages.
  detail.height = 230;
  int n = 0;
  // Says yes while n runs from 0 to count - 1 and no on the next call, so exactly count details
  // are made. The lambda holds n and count by reference, which is fine because run is called
  // before this function returns.
  detail.onNeedData = [&](report::ReportRun&, bool& more) { more = n++ < count; };
  ReportTextMetrics metrics;
  return r.run(metrics);
}

// Left- and rightmost dark column of an image row band, or -1.
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom) {
  // Each column is searched downwards and left at its first dark pixel. The first such column sets
  // first once, while last moves on with every dark column. The row at bottom is not included, and
  // only pixels darker than 128 count, so faint smoothed edges are ignored.
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// Letter paper is 8.5 x 11 inches, so 96 dpi gives 816 x 1056 pixels and 300 dpi gives 2550 x
// 3300.
TEST(ReportTargets, PageImageHasThePapersSizeAndMillimetrePlacement) {
  struct Row {
    const char* name;
    double dpi;
    QSize size;
  };
  const Row rows[] = {{"96 dpi: the preview's export", 96, {816, 1056}}, {"300 dpi", 300, {2550, 3300}}};
  std::vector<report::Page> pages = letterPages(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QImage image = pageImage(pages[0], row.dpi);
    EXPECT_EQ(image.size(), row.size);
    // Pixels in one millimetre, about 3.78 at 96 dpi, so the point at 25 mm, 55 mm is read from
    // pixel 94, 207.
    const double px = row.dpi / 25.4;
    // Inside the square (20..30 mm, 50..60 mm) black, just outside white.
    EXPECT_EQ(qGray(image.pixel(int(25 * px), int(55 * px))), 0);
    EXPECT_EQ(qGray(image.pixel(int(18 * px), int(55 * px))), 255);
    EXPECT_EQ(qGray(image.pixel(int(25 * px), int(62 * px))), 255);
  }
}

TEST(ReportTargets, PagePictureReplaysThePage) {
  std::vector<report::Page> pages = letterPages(1);
  QPicture picture = pagePicture(pages[0]);
  EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 816, 1056));
  QImage image(816, 1056, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the paper is made white before the picture is drawn on
  // it.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, picture);
  painter.end();
  const double px = 96 / 25.4;
  EXPECT_EQ(qGray(image.pixel(int(25 * px), int(55 * px))), 0);
  EXPECT_EQ(qGray(image.pixel(int(18 * px), int(55 * px))), 255);
}

TEST(ReportTargets, PictureFillsItsBoxAtEveryResolution) {
  // A 200 x 100 picture: white, with a black 100 x 50 block in its top-left quarter.
  PictureRecorder recorder;
  {
    // The painter lives in a block of its own so that it is finished before take() fetches the
    // recording.
    QPainter p(&recorder);
    p.fillRect(QRect(0, 0, 200, 100), Qt::white);
    p.fillRect(QRect(0, 0, 100, 50), Qt::black);
    // Width 0 is a cosmetic pen, one device pixel wide at any scale. The line lands at 46 mm on
    // the page, clear of the points checked below.
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(150, 90, 190, 90);
  }
  report::Page page;
  page.width = 100;
  page.length = 60;
  // The box runs from (10, 10) to (90, 50) mm, so 200 x 100 units fill 80 x 40 mm, or 0.4 mm a
  // unit. The block of 100 x 50 units becomes 40 x 20 mm.
  page.list.picture({10, 10, 90, 50}, std::make_shared<QtPicture>(recorder.take(), ISize{200, 100}));
  for (double dpi : {96.0, 300.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    QImage image = pageImage(page, dpi);
    const double px = dpi / 25.4;
    // The block covers 10..50 x 10..30 mm of the page, the rest of the box stays white.
    EXPECT_EQ(qGray(image.pixel(int(12 * px), int(12 * px))), 0);
    EXPECT_EQ(qGray(image.pixel(int(48 * px), int(28 * px))), 0);
    EXPECT_EQ(qGray(image.pixel(int(52 * px), int(28 * px))), 255);
    EXPECT_EQ(qGray(image.pixel(int(48 * px), int(32 * px))), 255);
    // This point lies 2 mm left of the box, so ink here would mean that the picture spills over
    // its edge.
    EXPECT_EQ(qGray(image.pixel(int(8 * px), int(12 * px))), 255);
  }
}

TEST(ReportTargets, PaintedTextIsAsWideAsTheMetricsSay) {
  // Word wrap must break the same on screen and on paper, so the ink of a line must end where
  // the 1200-dpi measurement says, whatever the target's resolution.
  ReportTextMetrics mm;
  ReportTextMetrics px(ReportTextMetrics::Unit::Pixels96);
  const FontSpec font = FontSpec::points("Times New Roman", 9);
  const std::string text = "Run date and time: 12/24/2002 - 13:05:44 -> 12/24/2002 - 13:35:10";
  const double width = mm.width(font, text);
  // Both units must come from one measurement: the tolerance leaves no room for rounding to whole
  // pixels.
  EXPECT_NEAR(px.width(font, text), width / report::kMmPerPixel, 1e-6);
  // Coarse bounds that catch a wrong unit: any width above 60 mm would be more than 226 if it were
  // given in 96-dpi pixels, far over the limit of 140.
  EXPECT_GT(width, 60);
  EXPECT_LT(width, 140);
  for (double dpi : {96.0, 150.0, 600.0}) {
    SCOPED_TRACE(dpi);
    report::Page page;
    page.width = 200;
    page.length = 20;
    page.list.setFont(font);
    page.list.setBrush(Color{255, 255, 255}, BrushStyle::Clear);
    page.list.textOut(10, 5, text);
    QImage image = pageImage(page, dpi);
    auto [first, last] = inkColumns(image, 0, image.height());
    ASSERT_GE(first, 0);
    // last is a column index, so the ink ends at the right edge of that column, last + 1. One
    // pixel at 96 dpi is about 0.26 mm, which is why 0.3 mm is allowed around the 10 mm start plus
    // the measured width.
    const double inkRightMm = (last + 1) * 25.4 / dpi;
    EXPECT_NEAR(inkRightMm, 10 + width, 0.3);
  }
}

// PDF sizes are in points, 72 to the inch: 8.5 x 11 inches is 612 x 792, and landscape swaps the
// two. The direct writer and a QPrinter writing a PDF must agree on this.
TEST(ReportTargets, PdfAndPrinterPagesCarryThePapersSize) {
  testsupport::TempDir dir;
  std::vector<report::Page> pages = letterPages(3);
  ASSERT_EQ(pages.size(), 3u);
  struct Row {
    const char* name;
    bool printer;
    bool landscape;
    const char* size;
  };
  const Row rows[] = {
      {"pdf writer", false, false, "612 x 792 pts (letter)"},
      {"printer, portrait", true, false, "612 x 792 pts (letter)"},
      {"printer, landscape", true, true, "792 x 612 pts (letter)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir / (std::string(row.name) + ".pdf");
    if (row.printer) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(path));
      // The paper is given by its portrait size, and the turn is asked for by the flag alone.
      setupReportPrinter(printer, 215.9, 279.4, row.landscape);
      EXPECT_EQ(printer.docName(), QString(kReportJobName));
      ASSERT_TRUE(printPages(printer, pages, {1, 2, 3}));
    } else {
      ASSERT_TRUE(writeReportPdf(path, pages));
    }
    EXPECT_EQ(testsupport::PdfInfoField(path, "Pages"), "3");
    EXPECT_EQ(testsupport::PdfInfoField(path, "Page size"), row.size);
    const std::string text = testsupport::PdfText(path);
    size_t p1 = text.find("Page 1"), p2 = text.find("Page 2"), p3 = text.find("Page 3");
    // Checking the last one is enough: npos is the largest size_t, so a missing "Page 1" or "Page
    // 2" would fail one of the two order checks below.
    ASSERT_NE(p3, std::string::npos) << text;
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p3);
  }
}

// A PDF saved over the user's file keeps its mode and its link.
TEST(ReportTargets, PdfReplacesAFileAsEverySaveDoes) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  const std::vector<report::Page> pages = letterPages(1);
  const std::string kept = dir / "kept.pdf";
  testsupport::WriteText(kept, "old");
  // Group and others get no rights, so a save that left the file with the usual wider default
  // rights would fail the check.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(writeReportPdf(kept, pages));
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(testsupport::PdfInfoField(kept, "Pages"), "1");
  const std::string real = dir / "real.pdf";
  testsupport::WriteText(real, "old");
  fs::create_symlink(real, dir / "link.pdf");
  ASSERT_TRUE(writeReportPdf(dir / "link.pdf", pages));
  // The save must go through the link to real.pdf; renaming a new file over the link's own name
  // would leave a plain file there.
  EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
  EXPECT_EQ(testsupport::PdfInfoField(real, "Pages"), "1");
  // A folder that is not there: false, and nothing written.
  EXPECT_FALSE(writeReportPdf(dir / "no/such.pdf", pages));
  // These are kept.pdf, real.pdf and link.pdf; a temporary file left behind by any of the saves
  // would make it more.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 3);
}

TEST(ReportTargets, PrintsOnlyTheChosenPages) {
  testsupport::TempDir dir;
  std::vector<report::Page> pages = letterPages(4);
  const std::string path = dir / "two.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  setupReportPrinter(printer, 215.9, 279.4, false);
  // Page numbers count from 1. Page 9 is not among the four pages, so it is skipped without making
  // the call fail, and two pages remain.
  ASSERT_TRUE(printPages(printer, pages, {2, 3, 9}));
  EXPECT_EQ(testsupport::PdfInfoField(path, "Pages"), "2");
  const std::string text = testsupport::PdfText(path);
  EXPECT_EQ(text.find("Page 1"), std::string::npos);
  EXPECT_NE(text.find("Page 3"), std::string::npos);
}

TEST(ReportTargets, PlainPrintersAnswerAllPagesOrARange) {
  struct Row {
    const char* name;
    // In order: ok, printer name, output file, first page, last page, copies. First and last both
    // 0 mean all pages, while 2 and 3 make the job a range.
    PrintDialogResult answer;
    ReportPrintJob::Pages pages;
    bool ownPrinter;  // a print into a file comes with its device
  };
  const Row rows[] = {
      {"all", {true, "lp0", "", 0, 0, 1}, ReportPrintJob::Pages::All, false},
      {"range", {true, "lp0", "", 2, 3, 1}, ReportPrintJob::Pages::Range, false},
      {"into a file", {true, "lp0", "/tmp/out.pdf", 0, 0, 1}, ReportPrintJob::Pages::All, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui::testing::FakePrinters printers;
    printers.printerNames = {"lp0"};
    printers.answers.push_back(row.answer);
    ReportPrintJob job = chooseReportJob(printers, 1, 5, 4);
    EXPECT_TRUE(job.ok);
    EXPECT_EQ(job.pages, row.pages);
    EXPECT_EQ(job.fromPage, row.answer.fromPage);
    EXPECT_EQ(job.printerName, "lp0");
    ASSERT_EQ(job.printer != nullptr, row.ownPrinter);
    if (job.printer) {
      EXPECT_EQ(job.printer->outputFormat(), QPrinter::PdfFormat);
      EXPECT_EQ(job.printer->outputFileName(), QString::fromStdString(row.answer.outputFile));
    }
    // The printers are asked once, with the last page of 5 passed on unchanged.
    ASSERT_EQ(printers.calls.size(), 1u);
    EXPECT_EQ(printers.calls[0].maxPage, 5);
  }
}

TEST(PageView, PagingAndZoom) {
  PageView view;
  view.resize(600, 500);
  // Pages count from 1, and 0 means that no pages are loaded.
  EXPECT_EQ(view.currentPage(), 0);
  view.setPages(letterPages(3));
  EXPECT_EQ(view.currentPage(), 1);
  int signalled = 0;
  QObject::connect(&view, &PageView::currentPageChanged, [&](int) { ++signalled; });
  struct Row {
    const char* name;
    int set;
    int current;
  };
  // Numbers outside 1 to 3 are ignored, not moved to the nearest page: setting 0 leaves page 3 in
  // place and does not go to page 1.
  const Row rows[] = {{"last", 3, 3}, {"beyond the last", 4, 3}, {"zero", 0, 3}, {"first", 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view.setCurrentPage(row.set);
    EXPECT_EQ(view.currentPage(), row.current);
  }
  // Only real changes signal, here 1 to 3 and 3 to 1. The connection is made after setPages, so
  // the step from 0 to 1 is not counted.
  EXPECT_EQ(signalled, 2);
  view.setZoom(5);
  // Unlike a page number, a zoom below the smallest value is raised to it, so 5 becomes 20.
  EXPECT_EQ(view.zoom(), 20);
  view.zoomToWidth();
  // The page and its border fit the width left beside the vertical scroll bar, and little more.
  const int fitted = report::pagePixels(215.9, 279.4, view.zoom()).w + 2 * report::kPageViewBorder;
  EXPECT_LE(fitted, view.viewport()->width() - view.verticalScrollBar()->sizeHint().width());
  EXPECT_GT(fitted, view.viewport()->width() - view.verticalScrollBar()->sizeHint().width() - 10);
  view.zoomToFit();
  // The page is taller than wide and the view is wider than tall, so the height decides and the
  // zoom must be small.
  EXPECT_LT(view.zoom(), 60);
}

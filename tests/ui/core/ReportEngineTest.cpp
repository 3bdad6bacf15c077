// ReportEngineTest.cpp: the band-report run: record order, page breaks, children, sub-details,
// stretching and clipping, checked on the pages' texts with fixed metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/report/image.h"
#include "ui/core/report/label.h"
#include "ui/core/report/memo.h"
#include "ui/core/report/report.h"
#include "ui/core/report/shape.h"
#include "ui/core/report/sys_data.h"
#include "ui/core/report/word_wrap.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace ui;
using namespace ui::report;

namespace {

// Paper 100 x 150 mm with 10 mm margins: the body runs from 10 to 140 (130 mm).
void smallPaper(Report& r) {
  r.page.paperWidth = 100;
  r.page.paperLength = 150;
  // Leaves a body 80 mm wide and 130 mm high; the expected x and y values below count from this 10
  // mm corner.
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 10;
}

Label& addLabel(Band& band, const std::string& text, double top = 0) {
  Label& l = band.add<Label>();
  l.text = text;
  l.top = top;
  return l;
}

// Where a text was printed: page number (from 1) and its top, or page 0 when nowhere.
struct Where {
  int page = 0;
  double y = 0;
};
Where find(const std::vector<Page>& pages, const std::string& text) {
  // Takes the first match in page order, so a text printed on several pages, such as a footer, is
  // reported for the earliest one.
  for (const Page& p : pages)
    for (const auto& t : p.list.texts())
      if (t.text == text) return {p.number, t.at.y};
  return {};
}

std::vector<std::string> textsOf(const Page& page) {
  std::vector<std::string> out;
  for (const auto& t : page.list.texts()) out.push_back(t.text);
  return out;
}

// A detail band of the given height whose label names each of count records "R1", "R2" ...
struct Records {
  Records(Report& r, int count, double height) : total(count) {
    Band& d = r.addDetail();
    d.height = height;
    Label& l = addLabel(d, "");
    // The closure keeps this and the label by reference: the object must stay where it is until
    // the last run. l refers to the label inside the band, so it outlives this constructor.
    d.onNeedData = [this, &l](ReportRun& run, bool& more) {
      pagesSeen.push_back(run.pageNumber());
      more = next < total;
      // Counts up before naming, so the first record is "R1". With total = 2 the third call finds
      // next == 2 and reports no more, and the label keeps its last text.
      if (more) l.text = "R" + std::to_string(++next);
    };
  }
  int total;
  int next = 0;
  std::vector<int> pagesSeen;
};

class ReportEngine : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  // Built from fakes, so it stands after it and is destroyed first. The scope must end while the
  // fake services still exist.
  ScopedServices scope{fakes.services()};
  FixedMetrics metrics;
  Report report;
  void SetUp() override { smallPaper(report); }
};

TEST_F(ReportEngine, FirstRecordIsAskedForBeforePageOneAndNamesIt) {
  std::vector<std::string> log;
  std::vector<std::string> pageNames;
  std::string current;
  report.onBeforePrint = [&](ReportRun& run) { log.push_back("before " + std::to_string(run.pageNumber())); };
  report.onStartPage = [&](ReportRun& run) {
    log.push_back("start " + std::to_string(run.pageNumber()));
    // current was set by the record fetched just before, which is why the name belongs to the
    // first record of the new page.
    pageNames.push_back(current);
  };
  Band& d = report.addDetail();
  d.height = 50;
  int n = 0;
  d.onNeedData = [&](ReportRun& run, bool& more) {
    log.push_back("need " + std::to_string(run.pageNumber()));
    more = n < 3;
    if (more) current = "S" + std::to_string(++n);
  };
  std::vector<Page> pages = report.run(metrics);
  // 50 mm records in a 130 mm body: two on page 1, the third on page 2.
  EXPECT_EQ(log, (std::vector<std::string>{"before 0", "need 0", "start 1", "need 1", "need 1", "start 2", "need 2"}));
  // S3 is fetched while page 1 is still current; it does not fit (10 + 3 x 50 = 160, past 140), so
  // page 2 starts after the fetch and gets its name. The last "need 2" is the call that ends the
  // data.
  EXPECT_EQ(pageNames, (std::vector<std::string>{"S1", "S3"}));
  EXPECT_EQ(pages.size(), 2u);
}

TEST_F(ReportEngine, NewPageFromTheFirstRecordStartsAnUnnamedPageOne) {
  std::vector<int> started;
  report.onStartPage = [&](ReportRun& run) { started.push_back(run.pageNumber()); };
  Band& d = report.addDetail();
  d.height = 20;
  Label& l = addLabel(d, "");
  int n = 0;
  d.onNeedData = [&](ReportRun& run, bool& more) {
    // The page number is 0 only during the first request, so this asks for one page. The engine
    // must not start another one for R1 when the closure returns.
    if (run.pageNumber() == 0) run.newPage();
    more = n < 2;
    if (more) l.text = "R" + std::to_string(++n);
  };
  std::vector<Page> pages = report.run(metrics);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(started, (std::vector<int>{1}));
  EXPECT_DOUBLE_EQ(find(pages, "R1").y, 10);
  EXPECT_DOUBLE_EQ(find(pages, "R2").y, 30);
}

TEST_F(ReportEngine, PageBreaks) {
  struct Row {
    const char* name;
    double height;
    bool force;
    int records;
    std::vector<int> pageOf;   // page of R1, R2 ...
    std::vector<double> topOf;  // its top in mm
  };
  // The body is 130 high: three records of 40 take 120 and a fourth would need 160; two of 65 fill
  // it exactly. A record of 200 cannot fit any page and so gets one to itself.
  const Row rows[] = {
      {"three fit a page, the fourth moves on", 40, false, 5, {1, 1, 1, 2, 2}, {10, 50, 90, 10, 50}},
      {"exact fit stays", 65, false, 3, {1, 1, 2}, {10, 75, 10}},
      {"forced new page, never for the first", 20, true, 3, {1, 2, 3}, {10, 10, 10}},
      {"taller than the body: clipped on its own page", 200, false, 2, {1, 2}, {10, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Report r;
    smallPaper(r);
    Records recs(r, row.records, row.height);
    r.detail()->forceNewPage = row.force;
    std::vector<Page> pages = r.run(metrics);
    EXPECT_EQ(int(pages.size()), row.pageOf.back());
    for (size_t i = 0; i < row.pageOf.size(); ++i) {
      Where w = find(pages, "R" + std::to_string(i + 1));
      EXPECT_EQ(w.page, row.pageOf[i]) << "R" << i + 1;
      EXPECT_DOUBLE_EQ(w.y, row.topOf[i]) << "R" << i + 1;
    }
  }
}

TEST_F(ReportEngine, BandTallerThanThePageIsClippedAtTheBodyBottom) {
  Band& d = report.addDetail();
  int n = 0;
  d.onNeedData = [&](ReportRun&, bool& more) {
    more = n < 3;
    ++n;
    // n has been counted up already, so the second record is the one of 300 mm. The height is set
    // while the data is fetched, so the engine has to read it after this call.
    d.height = n == 2 ? 300 : 20;
  };
  addLabel(d, "x");
  std::vector<Page> pages = report.run(metrics);
  // The 20 mm already printed push the tall band to page 2, and it leaves no room there for the
  // third record.
  ASSERT_EQ(pages.size(), 3u);
  // Page 2 holds the tall band alone, clipped to the body (10 .. 140).
  bool clipped = false;
  // Unclipped, the band would reach from 10 to 310. Other clips may be in the list, so one with
  // the body's top and bottom is enough.
  for (const DisplayItem& item : pages[1].list.items())
    if (auto* c = std::get_if<dl::PushClip>(&item)) clipped = clipped || (c->r.top == 10 && c->r.bottom == 140);
  EXPECT_TRUE(clipped) << describe(pages[1].list);
  EXPECT_EQ(textsOf(pages[2]).size(), 1u);
}

TEST_F(ReportEngine, ChildFollowsItsParentOnlyWhenEnabledAndTallerThanZero) {
  struct Row {
    const char* name;
    bool enabled;
    double height;
    bool printed;
  };
  const Row rows[] = {
      {"enabled, 10 mm", true, 10, true},
      {"disabled", false, 10, false},
      {"height 0", true, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Report r;
    smallPaper(r);
    Records recs(r, 2, 20);
    Band& child = r.addChild(*r.detail());
    child.enabled = row.enabled;
    child.height = row.height;
    addLabel(child, "child");
    std::vector<Page> pages = r.run(metrics);
    ASSERT_EQ(pages.size(), 1u);
    // The child follows each record, not only the last one. With it R2 starts at 10 + 20 + 10 =
    // 40, without it at 30.
    std::vector<std::string> expected = row.printed ? std::vector<std::string>{"R1", "child", "R2", "child"}
                                                    : std::vector<std::string>{"R1", "R2"};
    EXPECT_EQ(textsOf(pages[0]), expected);
    // The second record sits below the first record's child when the child printed.
    EXPECT_DOUBLE_EQ(find(pages, "R2").y, row.printed ? 40 : 30);
  }
}

TEST_F(ReportEngine, SubDetailsRunPerRecordAndNestedOnesAfterEachMasterRecord) {
  Records recs(report, 2, 10);
  Band& charts = report.addSubDetail(*report.detail());
  charts.height = 10;
  Label& chartLabel = addLabel(charts, "");
  Band& rows = report.addSubDetail(charts);
  rows.height = 5;
  Label& rowLabel = addLabel(rows, "");
  Band& notes = report.addSubDetail(*report.detail());
  notes.height = 5;
  Label& noteLabel = addLabel(notes, "");
  int chart = 0, row = 0, note = 0;
  // Saying no more also sets the counter back to 0, because the engine asks this band again from
  // the start for the next master record.
  charts.onNeedData = [&](ReportRun&, bool& more) {
    more = chart < 2;
    if (more) {
      chartLabel.text = "C" + std::to_string(++chart);
      // Every chart needs its own two rows, so the row counter starts again here, before the
      // nested band is asked.
      row = 0;
    } else {
      chart = 0;
    }
  };
  rows.onNeedData = [&](ReportRun&, bool& more) {
    more = row < 2;
    if (more) rowLabel.text = "P" + std::to_string(chart) + "." + std::to_string(++row);
  };
  notes.onNeedData = [&](ReportRun&, bool& more) {
    // One note for each master record: the first call turns note to 1 and prints, the second finds
    // 1, ends the data and sets it back to 0.
    more = note == 0;
    note = more ? 1 : 0;
    if (more) noteLabel.text = "N" + std::to_string(recs.next);
  };
  std::vector<Page> pages = report.run(metrics);
  std::vector<std::string> all;
  for (const Page& p : pages)
    for (const std::string& t : textsOf(p)) all.push_back(t);
  // The nested rows follow their own chart directly, while notes waits until all charts of the
  // record are done.
  EXPECT_EQ(all, (std::vector<std::string>{"R1", "C1", "P1.1", "P1.2", "C2", "P2.1", "P2.2", "N1",
                                            "R2", "C1", "P1.1", "P1.2", "C2", "P2.1", "P2.2", "N2"}));
}

TEST_F(ReportEngine, DisabledSubDetailIsNeverAskedForData) {
  Records recs(report, 2, 10);
  Band& sub = report.addSubDetail(*report.detail());
  sub.enabled = false;
  int asked = 0;
  sub.onNeedData = [&](ReportRun&, bool& more) {
    ++asked;
    more = false;
  };
  report.run(metrics);
  EXPECT_EQ(asked, 0);
}

TEST_F(ReportEngine, EmptyReport) {
  struct Row {
    const char* name;
    bool printIfEmpty;
    size_t pages;
  };
  const Row rows[] = {{"print if empty: one page with its header", true, 1}, {"otherwise no page", false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Report r;
    smallPaper(r);
    r.printIfEmpty = row.printIfEmpty;
    Band& header = r.addPageHeader();
    header.height = 15;
    addLabel(header, "Header");
    Records recs(r, 0, 10);
    std::vector<Page> pages = r.run(metrics);
    ASSERT_EQ(pages.size(), row.pages);
    if (!pages.empty()) {
      EXPECT_EQ(textsOf(pages[0]), std::vector<std::string>{"Header"});
    }
  }
}

TEST_F(ReportEngine, AutoStretchMemoGrowsItsBand) {
  Band& header = report.addPageHeader();
  header.height = 20;
  Memo& memo = header.add<Memo>();
  memo.top = 5;
  memo.width = 80;
  memo.height = 15;
  memo.autoStretch = true;
  memo.lines = {"one", "two", "three", "four"};
  Records recs(report, 1, 10);
  std::vector<Page> pages = report.run(metrics);
  // Four 13 mm lines need 52 mm: the memo grows by 37 and its band with it (20 -> 57).
  EXPECT_DOUBLE_EQ(find(pages, "four").y, 10 + 5 + 39);
  EXPECT_DOUBLE_EQ(find(pages, "R1").y, 10 + 57);
  // Without auto-stretch the band keeps its height and the memo clips its lines.
  memo.autoStretch = false;
  // The first run used up the record, so without this the second would have no R1 to find.
  recs.next = 0;
  pages = report.run(metrics);
  // Also shows that the growth of the first run was not kept in the band's height: it starts from
  // 20 again, not 57.
  EXPECT_DOUBLE_EQ(find(pages, "R1").y, 10 + 20);
}

TEST_F(ReportEngine, WordWrapBreaksAtBlanksAndInsideLongWords) {
  struct Row {
    const char* name;
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  // Fixed metrics: 6 per character.
  const Row rows[] = {
      {"fits", "abc def", 42, {"abc def"}},
      {"breaks after the last blank that fits", "abc def ghi", 42, {"abc def", "ghi"}},
      {"blanks at the break are dropped", "abc    def", 24, {"abc", "def"}},
      {"a long word is cut by characters", "abcdefghij", 24, {"abcd", "efgh", "ij"}},
      {"narrower than one character keeps one", "abc", 3, {"a", "b", "c"}},
      {"empty line stays", "", 24, {""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A width of 42 holds 7 characters, 24 holds 4. Below one character a line still takes one,
    // since otherwise the wrapping would never get ahead.
    EXPECT_EQ(wrapLines({row.text}, row.width, FontSpec{}, metrics), row.lines);
  }
}

TEST_F(ReportEngine, HeaderFooterAndSystemData) {
  // 14:05:09 checks the 12-hour form: it prints as 2:05:09 PM.
  fakes.clock.local = {2026, 3, 7, 14, 5, 9, 0};
  report.title = "Allele Report";
  Band& header = report.addPageHeader();
  header.height = 10;
  SysData& title = header.add<SysData>();
  title.data = SysDataKind::ReportTitle;
  title.alignment = Alignment::Center;
  title.alignToBand = true;
  SysData& page = header.add<SysData>();
  page.data = SysDataKind::PageNumber;
  page.text = "Page ";
  page.alignment = Alignment::Right;
  page.alignToBand = true;
  SysData& when = header.add<SysData>();
  when.data = SysDataKind::DateTime;
  Band& footer = report.addPageFooter();
  footer.height = 10;
  addLabel(footer, "foot");
  Records recs(report, 4, 50);
  std::vector<Page> pages = report.run(metrics);
  // Body 20 .. 130: two 50 mm records a page.
  ASSERT_EQ(pages.size(), 2u);
  // Controls print in the order they were added to the band, and the footer comes after the
  // details.
  EXPECT_EQ(textsOf(pages[1]), (std::vector<std::string>{"Allele Report", "Page 2", "3/7/2026 2:05:09 PM", "R3", "R4", "foot"}));
  auto texts = pages[0].list.texts();
  // Band 80 mm wide from x = 10: the title centred, the page number flush right.
  EXPECT_DOUBLE_EQ(texts[0].at.x, 10 + (80 - 13 * 6) / 2.0);
  // "Page 1" is 36 wide, so it starts at 90 - 36 = 54; the title of 13 characters is 78 wide and
  // starts at 11.
  EXPECT_DOUBLE_EQ(texts[1].at.x, 10 + 80 - 6 * 6);
  EXPECT_DOUBLE_EQ(find(pages, "foot").y, 130);
  EXPECT_DOUBLE_EQ(find(pages, "R2").y, 70);
}

TEST_F(ReportEngine, HeaderAndFooterOptions) {
  struct Row {
    const char* name;
    bool firstPageHeader, lastPageFooter;
    std::vector<std::string> page1, page2;
  };
  const Row rows[] = {
      {"both", true, true, {"H", "R1", "F"}, {"H", "R2", "F"}},
      {"no header on page 1", false, true, {"R1", "F"}, {"H", "R2", "F"}},
      {"no footer on the last page", true, false, {"H", "R1", "F"}, {"H", "R2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Report r;
    smallPaper(r);
    r.firstPageHeader = row.firstPageHeader;
    r.lastPageFooter = row.lastPageFooter;
    // This sets the label's height; the band's own height follows on the next line.
    addLabel(r.addPageHeader(), "H").height = 0;
    r.pageHeader()->height = 10;
    addLabel(r.addPageFooter(), "F");
    r.pageFooter()->height = 10;
    // Two records need 140 mm, more than the body has even without header and footer, so each
    // option set gives two pages.
    Records recs(r, 2, 70);
    std::vector<Page> pages = r.run(metrics);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(textsOf(pages[0]), row.page1);
    EXPECT_EQ(textsOf(pages[1]), row.page2);
  }
}

TEST_F(ReportEngine, ControlsPrintInMillimetresRelativeToTheirBand) {
  Band& d = report.addDetail();
  d.height = 30;
  int n = 0;
  // Two records, so that the second one shows that positions follow the band and not the page.
  d.onNeedData = [&](ReportRun&, bool& more) { more = n++ < 2; };
  Shape& line = d.add<Shape>();
  line.shape = ShapeKind::HorizontalLine;
  line.left = 0;
  line.top = 4;
  line.width = 80;
  // A horizontal line runs through the middle of its box: 4 + 2 / 2 = 5 below the band's top, at
  // 45 for the second band, which starts at 40.
  line.height = 2;
  Image& image = d.add<Image>();
  struct FakePicture : Picture {
    ISize size() const override { return {400, 100}; }
  };
  image.picture = std::make_shared<FakePicture>();
  image.left = 5;
  image.top = 10;
  image.width = 60;
  image.height = 15;
  Label& hidden = addLabel(d, "hidden");
  hidden.enabled = false;
  std::vector<Page> pages = report.run(metrics);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<dl::Line> lines;
  std::vector<dl::PictureItem> pictures;
  for (const DisplayItem& item : pages[0].list.items()) {
    if (auto* l = std::get_if<dl::Line>(&item)) lines.push_back(*l);
    if (auto* p = std::get_if<dl::PictureItem>(&item)) pictures.push_back(*p);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].a, (DPoint{10, 45}));
  EXPECT_EQ(lines[1].b, (DPoint{90, 45}));
  ASSERT_EQ(pictures.size(), 2u);
  // The second band starts at 40, so the box of 60 by 15 begins at 10 + 5 = 15 and 40 + 10 = 50.
  EXPECT_EQ(pictures[1].r, (DRect{15, 50, 75, 65}));
  EXPECT_EQ(pictures[0].picture, image.picture);
  EXPECT_TRUE(pages[0].list.texts().empty());
}

TEST_F(ReportEngine, LabelPlacement) {
  struct Row {
    const char* name;
    Alignment alignment;
    bool autoSize;
    double x;      // where the text starts
    bool clipped;
  };
  // Label box 20..50 (30 mm) in a band starting at 10; its text "abcdef" is 36 mm wide.
  const Row rows[] = {
      {"auto-size left keeps its left edge", Alignment::Left, true, 30, false},
      {"auto-size right keeps its right edge", Alignment::Right, true, 30 + 30 - 36, false},
      {"auto-size centre keeps its centre", Alignment::Center, true, 30 - 3, false},
      {"fixed box clips its text", Alignment::Left, false, 30, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Report r;
    smallPaper(r);
    Band& d = r.addDetail();
    d.height = 20;
    int n = 0;
    d.onNeedData = [&](ReportRun&, bool& more) { more = n++ == 0; };
    Label& l = addLabel(d, "abcdef");
    l.left = 20;
    l.width = 30;
    l.height = 13;
    l.alignment = row.alignment;
    l.autoSize = row.autoSize;
    std::vector<Page> pages = r.run(metrics);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(find(pages, "abcdef").y, 10);
    // On paper the box runs from 30 to 60 with its centre at 45, so the 36 mm text starts at 60 -
    // 36 = 24 or 45 - 18 = 27.
    EXPECT_DOUBLE_EQ(pages[0].list.texts()[0].at.x, row.x);
    int clips = 0;
    for (const DisplayItem& item : pages[0].list.items()) clips += std::holds_alternative<dl::PushClip>(item);
    EXPECT_EQ(clips, row.clipped ? 2 : 1);  // the band's own clip, and the label's
  }
}

TEST_F(ReportEngine, RemovedBandTakesItsChildAndSubDetailsWithIt) {
  Records recs(report, 1, 10);
  Band& sub = report.addSubDetail(*report.detail());
  Band& nested = report.addSubDetail(sub);
  report.addChild(sub);
  int asked = 0;
  nested.onNeedData = [&](ReportRun&, bool& more) {
    ++asked;
    more = false;
  };
  sub.onNeedData = [&](ReportRun&, bool& more) { more = false; };
  // Has to come after the nested band and the child were attached, since their removal along with
  // sub is what is tested. Neither sub nor nested is used after it.
  report.removeBand(sub);
  Band& again = report.addSubDetail(*report.detail());
  again.height = 5;
  int n = 0;
  again.onNeedData = [&](ReportRun&, bool& more) { more = n++ == 0; };
  addLabel(again, "again");
  std::vector<Page> pages = report.run(metrics);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(textsOf(pages[0]), (std::vector<std::string>{"R1", "again"}));
}

TEST_F(ReportEngine, RunsAgainFromTheStart) {
  Records recs(report, 3, 50);
  // Runs before the first record is requested, in every run; without it the second run would find
  // next at 3 and have no records.
  report.onBeforePrint = [&](ReportRun&) { recs.next = 0; };
  EXPECT_EQ(report.run(metrics).size(), 2u);
  EXPECT_EQ(report.run(metrics).size(), 2u);
}

}  // namespace

// AlleleReportHelpTest.cpp: the allele report's help entries and the pages its menu shows.
#include <gtest/gtest.h>

#include "alleles/headless/AlleleReportHelp.h"
#include "ui/forms/HelpPages.h"

namespace {

// Checks the two help tables of the allele report and the page each menu call shows. A recording
// presenter is installed for the length of a scope, so a shown page lands in a vector that the
// test can read. The expected pages are built from the same table entries with HelpPage,
// HelpTextBody and HelpListBody, so the tests pin which entries are picked and how they are put
// together, not the markup around them.
struct RecordedPages : ClHelpPresenter {
  struct Page {
    std::string caption, page;
  };
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
  std::vector<Page> pages;
};

// The order of the members matters: pages must exist before old, whose initialiser installs it and
// keeps the presenter that was set before. The destructor puts that one back, so no later test
// reports into a dead recorder.
struct ScopedPresenter {
  RecordedPages pages;
  ClHelpPresenter* old = SetHelpPresenter(&pages);
  ~ScopedPresenter() { SetHelpPresenter(old); }
};

TEST(AlleleReportHelp, TheEntriesInTheirOrder) {
  const char* actions[] = {"Insert an Allele", "Delete an Allele", "Delete Alleles", "Edit an Allele",
                           "Confirm an Allele", "Confirm Alleles", "Sort Alleles"};
  // The index printed on a failure is also the tag the menu functions take: "Sort Alleles" stands
  // at 6 here and is what tag 6 shows in the next test.
  for (int i = 0; i < kReportActionHelpCount; ++i) EXPECT_STREQ(ReportActionHelp[i].title, actions[i]) << i;
  const char* reasons[] = {"LS = Low Score",      "OL = Off Ladder",           "OB = Out of Bin",
                           "BC = Bin Conflict",   "SR = Saturated (Repaired)", "SP = Saturated (Pull- up)",
                           "PL = Beyond Ploidy",  "LO = Low Intensity",        "HI = High Intensity"};
  for (int i = 0; i < kPeakQualityHelpCount; ++i) EXPECT_STREQ(PeakQualityHelp[i].title, reasons[i]) << i;
  EXPECT_STREQ(ReportActionHelp[4].text,
               "<font color='red'>Right-click</font> the cell and select <i>Confirm Peaks</i>. Hot Key = <B>CTRL+M</B>");
  EXPECT_STREQ(PeakQualityHelp[3].text, "Peak is within the range overlaped by two or more bins.");
  // The two saturation entries keep their quotation marks.
  EXPECT_STREQ(PeakQualityHelp[4].text,
               "Intense peaks with characteristic morphology are identified and \"repaired\" for allele calling.");
  EXPECT_STREQ(PeakQualityHelp[5].text,
               "Intense peaks may cause \"pull-up\" or additional peaks to appear in other dye colors.");
}

TEST(AlleleReportHelp, OneTopicAloneOrTheWholeGroup) {
  struct Case {
    const char* name;
    bool actions, heading;
    int tag;
    std::string caption, page;  // empty caption: nothing shown
  };
  const Case cases[] = {
      {"Sort Alleles alone", true, false, 6, "Report Table Action Help",
       HelpPage(HelpTextBody(ReportActionHelp[6].title, ReportActionHelp[6].text))},
      {"OL alone", false, false, 1, "Peak Quality Help",
       HelpPage(HelpTextBody("OL = Off Ladder", "Peak is outside of the marker range."))},
      {"a tag outside the table", true, false, 7, "", ""},
      {"a negative tag", false, false, -1, "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScopedPresenter shown;
    (k.actions ? ShowReportActionHelp : ShowPeakQualityHelp)(k.heading, k.tag);
    // Rows that show nothing end here, since the checks below read the first page.
    if (k.caption.empty()) {
      EXPECT_TRUE(shown.pages.pages.empty());
      continue;
    }
    ASSERT_EQ(shown.pages.pages.size(), 1u);
    EXPECT_EQ(shown.pages.pages[0].caption, k.caption);
    EXPECT_EQ(shown.pages.pages[0].page, k.page);
  }
}

TEST(AlleleReportHelp, AHeadingShowsItsWholeGroupInTableOrder) {
  for (bool actions : {true, false}) {
    SCOPED_TRACE(actions ? "actions" : "reasons");
    const St_HelpEntry* entries = actions ? ReportActionHelp : PeakQualityHelp;
    const int count = actions ? kReportActionHelpCount : kPeakQualityHelpCount;
    std::vector<std::string> titles, texts;
    for (int i = 0; i < count; ++i) {
      titles.push_back(entries[i].title);
      texts.push_back(entries[i].text);
    }
    // Tag 3 is a valid entry in both tables, so a call that ignored the heading flag would show
    // that one entry and fail the comparison.
    ScopedPresenter shown;
    (actions ? ShowReportActionHelp : ShowPeakQualityHelp)(true, 3);
    ASSERT_EQ(shown.pages.pages.size(), 1u);
    EXPECT_EQ(shown.pages.pages[0].caption, actions ? "Report Table Action Help" : "Peak Quality Help");
    EXPECT_EQ(shown.pages.pages[0].page, HelpPage(HelpListBody(titles, texts)));
    size_t at = 0;
    for (const std::string& title : titles) {
      // Each search starts at the previous hit, so a title that stands too early on the page is
      // not found. After one miss the position is npos and the later titles fail as well.
      at = shown.pages.pages[0].page.find(title + ":", at);
      EXPECT_NE(at, std::string::npos) << title;
    }
  }
}

}  // namespace

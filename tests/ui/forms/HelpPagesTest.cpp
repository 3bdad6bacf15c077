// HelpPagesTest.cpp: help pages byte for byte, and that they reach the installed window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/forms/HelpPages.h"

namespace {

// Checks the markup of help pages against literal strings, then that pages shown as text or as a
// list arrive at the installed presenter. The recorder takes the place of the help window and
// keeps captions and pages in order of arrival. The presenter is one shared slot, so the test that
// swaps the recorder in must also put the previous one back.
struct RecordingPresenter : ClHelpPresenter {
  std::vector<std::pair<std::string, std::string>> pages;
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
};

TEST(HelpPages, TextPageByteForByte) {
  EXPECT_EQ(HelpPage(HelpTextBody("Zoom", "Drag a box <i>left to right</i>.")),
            "<html>\n<body>\n"
            "<b><font face='Arial' size='5'>Zoom:</font></b><br><br><font size='4'>Drag a box <i>left to right</i>."
            "</font></body>\n</html>\n");
}

TEST(HelpPages, ListBodies) {
  struct Row {
    const char* name;
    std::vector<std::string> titles;
    // Paired with titles by index; where the title is empty the text is dropped too and two breaks
    // remain.
    std::vector<std::string> texts;
    const char* body;
  } rows[] = {
      {"one entry", {"Ctrl+A"}, {"select all"}, "<b><font face='Arial' size='4'>Ctrl+A:</font></b><br><br>select all<br><br>"},
      {"an empty title gives only the breaks", {""}, {"never shown"}, "<br><br>"},
      {"mixed",
       {"F2", "", "F3"},
       {"info", "hidden", "sort"},
       "<b><font face='Arial' size='4'>F2:</font></b><br><br>info<br><br>"
       "<br><br>"
       "<b><font face='Arial' size='4'>F3:</font></b><br><br>sort<br><br>"},
      {"no entries", {}, {}, ""},
      {"markup is not escaped", {"<u>Keys</u>"}, {"a &amp; b"}, "<b><font face='Arial' size='4'><u>Keys</u>:</font></b><br><br>a &amp; b<br><br>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HelpListBody(row.titles, row.texts), row.body);
  }
}

TEST(HelpPages, ShownThroughThePresenterWithTheCount) {
  RecordingPresenter presenter;
  // Put back below while the recorder still exists, or the slot would point at a dead local.
  ClHelpPresenter* old = SetHelpPresenter(&presenter);
  ShowHelpText("Help", "Title", "Text");
  // The count cuts three entries to A and B.
  ShowHelpList("Hot Keys", {"A", "B", "C"}, {"a", "b", "c"}, 2);
  ShowHelpList("Hot Keys", {"A"}, {"a"}, 5);  // a count beyond the lists takes what is there
  SetHelpPresenter(old);
  ShowHelpText("Help", "nobody", "listens");
  // Stops the test here if a page is absent, since the lines below index up to 2.
  ASSERT_EQ(presenter.pages.size(), 3u);
  EXPECT_EQ(presenter.pages[0].first, "Help");
  EXPECT_EQ(presenter.pages[1].first, "Hot Keys");
  EXPECT_EQ(presenter.pages[1].second, HelpPage(HelpListBody({"A", "B"}, {"a", "b"})));
  EXPECT_EQ(presenter.pages[2].second, HelpPage(HelpListBody({"A"}, {"a"})));
}

}  // namespace

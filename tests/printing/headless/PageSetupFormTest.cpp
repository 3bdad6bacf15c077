// PageSetupFormTest.cpp: the "Page Setup" dialog's loading, paper table, orientation and checks.
#include <gtest/gtest.h>

#include "printing/headless/PageSetupForm.h"

namespace {

// Row 0 of the paper table is shared program state: each test starts from its shipped value.
class PageSetupFormTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = PaperSizeTable[0]; }
  void TearDown() override { PaperSizeTable[0] = saved_; }
  St_PaperSize saved_;
};

}  // namespace

TEST_F(PageSetupFormTest, LoadShowsMillimetresAndThePaper) {
  St_PageSetupOption page;
  page.PaperIndex = 4;
  page.MarginLeft = 1234;
  PageSetupForm form;
  LoadPageSetup(form, page);
  EXPECT_EQ(form.Width, "210.0");
  EXPECT_EQ(form.Height, "297.0");
  EXPECT_EQ(form.Page.Width, 21000);
  EXPECT_EQ(form.MarginLeft, "12.3");
  EXPECT_EQ(form.MarginTop, "15.0");
  EXPECT_TRUE(form.SizeReadOnly);
  ApplyPaperSize(form, 0);
  EXPECT_FALSE(form.SizeReadOnly);
  ApplyPaperSize(form, 2);
  EXPECT_EQ(form.Height, "355.6");
}

TEST_F(PageSetupFormTest, LandscapeOnlyReportKinds) {
  struct Row {
    uint8_t kind;
    bool landscapeOnly;
  };
  const Row rows[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.kind));
    St_PageSetupOption page;
    page.ReportKind = row.kind;
    page.Portrait = true;
    PageSetupForm form;
    LoadPageSetup(form, page);
    EXPECT_EQ(form.PortraitEnabled, !row.landscapeOnly);
    EXPECT_EQ(form.Page.Portrait, !row.landscapeOnly);
  }
}

TEST_F(PageSetupFormTest, Checks) {
  struct Row {
    const char* name;
    PageSetupField field;
    const char* text;
    const char* message;  // null: accepted
  };
  // Letter with margins 14.4 / 15.0 (the record's defaults), MarginRight set to 215.0 where the
  // row name says so.
  const Row rows[] = {
      {"not a number", PageSetupField::Width, "abc", "Invalid Input! Illegal charactors! "},
      {"above the paper range", PageSetupField::Width, "600", "Invalid Input! Input value should be within 2.6 ~ 558.7. "},
      {"below the paper range", PageSetupField::Height, "2.5", "Invalid Input! Input value should be within 2.6 ~ 558.7. "},
      {"the range's ends are inside", PageSetupField::Height, "558.7", nullptr},
      {"margin on the page", PageSetupField::MarginLeft, "100", nullptr},
      {"margin off the page", PageSetupField::MarginLeft, "201.6", "Invalid Input! Margin out of page!"},
      {"negative margin", PageSetupField::MarginBottom, "-1", "Invalid Input! Margin out of page!"},
      {"right 215.0: left 0.9 accepted", PageSetupField::MarginLeft, "0.9", nullptr},
      {"right 215.0: left 1.0 refused", PageSetupField::MarginLeft, "1.0", "Invalid Input! Margin out of page!"},
      {"right 215.0: left 500 refused", PageSetupField::MarginLeft, "500", "Invalid Input! Margin out of page!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_PageSetupOption page;
    if (std::string(row.name).find("right 215.0") == 0) page.MarginRight = 21500;
    PageSetupForm form;
    LoadPageSetup(form, page);
    std::string* box = row.field == PageSetupField::Width    ? &form.Width
                       : row.field == PageSetupField::Height ? &form.Height
                       : row.field == PageSetupField::MarginLeft ? &form.MarginLeft
                                                                 : &form.MarginBottom;
    *box = row.text;
    std::optional<PageSetupError> one = ValidatePageSetup(form, row.field);
    std::optional<PageSetupError> all = ValidatePageSetup(form);
    if (!row.message) {
      EXPECT_FALSE(one) << one->text;
      EXPECT_FALSE(all) << all->text;
      continue;
    }
    ASSERT_TRUE(one);
    EXPECT_EQ(one->text, row.message);
    EXPECT_EQ(one->field, row.field);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->field, row.field);
  }
}

TEST_F(PageSetupFormTest, ChecksRunInOrderAndStoreWhatPassed) {
  St_PageSetupOption page;
  PageSetupForm form;
  LoadPageSetup(form, page);
  ApplyPaperSize(form, 0);
  form.Width = "100.04";
  form.Height = "x";
  form.MarginLeft = "900";
  std::optional<PageSetupError> e = ValidatePageSetup(form);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->field, PageSetupField::Height);
  EXPECT_EQ(form.Page.Width, 10004);
  EXPECT_EQ(form.Page.Height, 27940);
  // The left margin's bound follows the width just stored: 100.04 - 14.4.
  form.Height = "150";
  e = ValidatePageSetup(form);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->field, PageSetupField::MarginLeft);
  form.MarginLeft = "85.64";
  EXPECT_FALSE(ValidatePageSetup(form));
  EXPECT_EQ(form.Page.MarginLeft, 8564);
  EXPECT_EQ(form.Page.Height, 15000);
}

TEST_F(PageSetupFormTest, CustomSizeIsKeptForTheNextOpening) {
  St_PageSetupOption page;
  PageSetupForm form;
  LoadPageSetup(form, page);
  ApplyPaperSize(form, 0);
  form.Width = "123.4";
  form.Height = "234.5";
  ASSERT_FALSE(ValidatePageSetup(form));
  St_PageSetupOption confirmed = form.Page;
  EXPECT_EQ(confirmed.PaperIndex, 0);
  // Another paper in between does not lose it: row 0 comes from the record that is loaded.
  PageSetupForm other;
  LoadPageSetup(other, St_PageSetupOption{});
  PageSetupForm next;
  LoadPageSetup(next, confirmed);
  EXPECT_EQ(next.Width, "123.4");
  EXPECT_EQ(next.Height, "234.5");
  EXPECT_EQ(PaperSizeTable[0].Width, 12340);
  ApplyPaperSize(next, 0);
  EXPECT_EQ(next.Page.Height, 23450);
  EXPECT_EQ(PaperSizeTable[0].Name, "Custom Size");
}

TEST(PageSetupText, Bounds) {
  EXPECT_EQ(BoundText(2.6), "2.6");
  EXPECT_EQ(BoundText(558.7), "558.7");
  EXPECT_EQ(BoundText(90 / 100.0), "0.9");
  EXPECT_EQ(BoundText(0), "0");
  EXPECT_EQ(MillimetreText(1440), "14.4");
  EXPECT_EQ(MillimetreText(21590), "215.9");
}

// AlleleReportHelpShots.cpp: review pictures of the allele report's help pages in the help
// window: the report actions heading (all seven) and one quality reason alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "alleles/TAlleleReportFrame.h"
#include "shell/TDlgShowHelp.h"
#include "ui/forms/HelpPages.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Keeps the page the report's menu asks for, to show it in the program's help window.
struct KeptPage : ClHelpPresenter {
  void ShowPage(const std::string& shownCaption, const std::string& shownPage) override {
    caption = shownCaption;
    page = shownPage;
  }
  std::string caption, page;
};

TEST(AlleleReportHelpShots, TheActionsAndOneReason) {
  testsupport::ScopedHome home;
  TAlleleReportFrame frame;
  struct Case {
    const char* name;
    QAction* item;
  };
  const Case cases[] = {
      {"shell/allele_report_help_actions", frame.miActionHelp},
      {"shell/allele_report_help_reason", frame.PopActionHelp->actions().back()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    KeptPage kept;
    ClHelpPresenter* old = SetHelpPresenter(&kept);
    k.item->trigger();
    SetHelpPresenter(old);
    ASSERT_FALSE(kept.page.empty());
    TDlgShowHelp help(kept.caption);
    help.SetPage(kept.page);
    EXPECT_EQ(help.windowTitle().toStdString(), kept.caption);
    EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(help, k.name, TDlgShowHelp::kWidth, TDlgShowHelp::kHeight)));
  }
}

}  // namespace

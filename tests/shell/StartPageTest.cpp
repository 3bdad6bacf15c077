// StartPageTest.cpp: the start page's widgets follow its steps, its links run the main window's
// commands, busy hides it and holds report drawing, and "X" closes or shrinks it. Placement on
// screen is checked under a real X server (tests/shell/xvfb).
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "alleles/headless/ClReportGrid.h"
#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"
#include "shell/ShellTestSupport.h"
#include "shell/headless/MainCommandTargets.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"

namespace {

using A = En_MainAction;

// Checks the start page against a real main window, without going through the program's entry
// function. The window and the page know each other from the fixture's constructor on, so a test
// can change either one and look for the effect in the other. No event loop runs between the
// steps, so events and animation ticks are delivered by hand. Settings and handlers that would
// outlast a test are put back at its end.
class StartPageTest : public shelltest::ShellFixture {
 protected:
  StartPageTest() { window.SetStartPage(&page); }
  // Detaches the page before the members are destroyed, so the window is not left pointing to a
  // page that has gone.
  ~StartPageTest() override { window.SetStartPage(nullptr); }

  // The 1-based number of the first step panel on show, or 0 for none. isVisibleTo asks whether a
  // panel would show if the page did, so this also works while the page itself is hidden.
  int Front() const {
    for (size_t i = 0; i < page.pnlStep.size(); ++i)
      if (page.pnlStep[i]->isVisibleTo(&page)) return static_cast<int>(i) + 1;
    return 0;
  }

  TFrmMain window;
  // Declared after window because it takes its address, and so destroyed before it.
  TFrmMagic page{&window};
};

TEST_F(StartPageTest, WidgetsFollowTheSteps) {
  // Step and panel numbers differ: step 3 shows panel 4, step 4 shows panel 3, and steps 0 and 1
  // share panel 1. The rows run in order on one page, so the last one finds Next enabled after the
  // earlier rows have got further.
  struct Row {
    const char* name;
    int step, reached;
    const char* title;
    int panel;  // 1-based, as the panels are named
    bool prev, next, merge;
  } rows[] = {
      {"no project", 0, -1, "Start your project", 1, false, false, true},
      {"loaded", 2, -1, "Run", 2, true, false, false},
      {"processed", 3, 3, "Report", 4, true, false, false},
      {"options", 4, -1, "Set option", 3, true, false, false},
      {"back to the start after opening", 1, -1, "Start your project", 1, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    page.SetStep(row.step, row.reached);
    EXPECT_EQ(page.lblTitle->text().toStdString(), row.title);
    EXPECT_EQ(Front(), row.panel);
    EXPECT_EQ(page.btnPrev->isEnabled(), row.prev);
    EXPECT_EQ(page.btnNext->isEnabled(), row.next);
    EXPECT_EQ(page.lnkMergeProjects->isVisibleTo(&page), row.merge);
    EXPECT_EQ(page.imgMergeProjects->isVisibleTo(&page), row.merge);
  }
}

TEST_F(StartPageTest, TheTemplateLineNamesTheProjectsTemplate) {
  ASSERT_TRUE(window.NewProject());
  window.CurrentNavigator()->Project.SetTemplateName("");
  page.SetStep(2, -1);
  EXPECT_EQ(page.lblTemplate->text(), "No Template");
  window.CurrentNavigator()->Project.SetTemplateName("Identifiler plate");
  // The name was changed in the project only; setting the same step again makes the page read it.
  page.SetStep(2, -1);
  EXPECT_EQ(page.lblTemplate->text(), "Identifiler plate");
  window.CurrentNavigator()->Project.IsModified = false;
}

TEST_F(StartPageTest, NextIsEnabledOnceOpenDataSucceeds) {
  // The main window's Open Data road, as far as the start page can tell: a new project.
  bool succeed = false;
  // While succeed is false the command runs but leaves no project, as a cancelled dialog would. It
  // is captured by reference, so the test can switch the outcome between clicks.
  QObject::connect(window.Action(A::OpenData), &QAction::triggered, &window, [&] {
    if (succeed && window.NewProject()) window.SetViewState(0);
  });
  page.SetStep(0, -1);
  page.SetStep(1, 1);
  EXPECT_FALSE(page.btnNext->isEnabled());
  page.lnkOpenData->click();
  EXPECT_EQ(page.State().Step(), 1) << "a cancelled road";
  EXPECT_FALSE(page.btnNext->isEnabled());
  succeed = true;
  page.lnkOpenData->click();
  EXPECT_EQ(page.State().Step(), 2);
  EXPECT_EQ(page.State().Reached(), 2);
  // Going back lowers the step to 1 but keeps 2 as the furthest reached, and that is what enables
  // Next.
  page.btnPrev->click();
  EXPECT_EQ(page.State().Step(), 1);
  EXPECT_TRUE(page.btnNext->isEnabled());
  page.btnNext->click();
  EXPECT_EQ(page.State().Step(), 2);
}

TEST_F(StartPageTest, LinksRunTheMainWindowsCommands) {
  // Merge Project waits for its window.
  St_MainCommandTargets targets;
  targets.mergeProject = [] {};
  ClScopedCommandTargets scope(std::move(targets));
  std::vector<A> ran;
  for (A id : {A::OpenProject, A::MergeProject, A::Run, A::AutoRun, A::PrintReport, A::SaveProject})
    QObject::connect(window.Action(id), &QAction::triggered, &window, [&ran, id] { ran.push_back(id); });
  // Set before the clicks, because a disabled QAction emits no triggered signal and its entry
  // would be missing from ran.
  window.SetViewState(1);
  for (QAbstractButton* link :
       std::initializer_list<QAbstractButton*>{page.lnkOpenProject, page.lnkMergeProjects, page.lnkRun, page.lnkAutoRun,
                                              page.lnkPrintReport, page.lnkSaveProject})
    link->click();
  // The picture beside a link does the same.
  page.findChild<QToolButton*>("imgRun")->click();
  // The whole sequence is compared, so a link that ran its command twice would fail as well. The
  // second Run comes from the picture.
  EXPECT_EQ(ran, (std::vector<A>{A::OpenProject, A::MergeProject, A::Run, A::AutoRun, A::PrintReport, A::SaveProject,
                                 A::Run}));
}

TEST_F(StartPageTest, TheRecentButtonOffersTheMainWindowsRecentProjects) {
  // The list is kept oldest first, while the menu numbers from the newest: new.KVF becomes entry
  // 1.
  FragConfig.RecentProject = {home.Home() + "/old.KVF", home.Home() + "/new.KVF"};
  window.BuildRecentMenu();
  page.btnRecent->click();
  const QList<QAction*> items = page.popRecent->actions();
  // Two paths give four actions, since an unused entry is hidden and not removed; items[2] is one
  // of these.
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text().toStdString(), "1 " + home.Home() + "/new.KVF");
  EXPECT_EQ(items[0]->data().toInt(), 1);
  EXPECT_TRUE(items[1]->isVisible());
  EXPECT_FALSE(items[2]->isVisible());
  // The click returned without waiting for a choice, so the menu is closed by hand before an entry
  // is triggered.
  page.popRecent->hide();
  // The entry no longer exists: the main window's open fails and leaves no project.
  items[0]->trigger();
  EXPECT_EQ(window.CurrentNavigator(), nullptr);
  // FragConfig is global and the fixture clears only its launch values, so these paths would reach
  // later tests.
  FragConfig.RecentProject.clear();
}

TEST_F(StartPageTest, BusyHidesThePageAndHoldsReportDrawing) {
  window.show();
  window.ShowStartPage(true);
  ASSERT_TRUE(page.isVisible());
  page.SetBusy(true);
  EXPECT_FALSE(page.isVisible());
  EXPECT_TRUE(ReportDrawingSuppressed);
  page.SetBusy(false);
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(ReportDrawingSuppressed);
  // Not busy, but the user closed it: it stays hidden.
  window.Action(A::MagicWizard)->setChecked(false);
  page.SetBusy(true);
  page.SetBusy(false);
  EXPECT_FALSE(page.isVisible());
}

// The main window is never shown here, so the page has to vanish without the shrinking steps.
TEST_F(StartPageTest, CloseWithTheMainWindowHiddenClosesAtOnce) {
  page.show();
  page.btnCloseClick();
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.Shrinking());
}

TEST_F(StartPageTest, CloseShrinksTowardsTheToolButtonAndReleasesIt) {
  window.show();
  window.ShowStartPage(true);
  ASSERT_TRUE(window.Action(A::MagicWizard)->isChecked());
  page.move(500, 400);
  page.btnClose->click();
  EXPECT_TRUE(page.Shrinking());
  // The button is released as soon as shrinking starts, not when the page has gone.
  EXPECT_FALSE(window.Action(A::MagicWizard)->isChecked());
  // Each tick takes 76 off the full width of 306: 230, 154, 78, 2. Another step would go below
  // zero, so the fifth tick hides the page instead.
  const int widths[] = {230, 154, 78, 2};
  for (int w : widths) {
    page.tick();
    ASSERT_TRUE(page.isVisible());
    EXPECT_EQ(page.width(), w);
  }
  page.tick();
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.Shrinking());
  // Shown again by the tool button: full size at the remembered place.
  window.ShowStartPage(true);
  EXPECT_EQ(page.size(), QSize(306, 162));
  EXPECT_EQ(page.pos(), QPoint(500, 400));
}

// context is the pointer given at registration, here the test's counter. Only F5 is marked as
// handled; other keys pass untouched.
void CountKey(void* context, AppMessage& message, bool& handled) {
  if (message.vk == ui::Vk::F(5)) {
    ++*static_cast<int*>(context);
    handled = true;
  }
}

TEST_F(StartPageTest, KeysGoToTheMainWindowsKeyHandler) {
  int f5 = 0;
  ui::KeyPreview::Register(&window, &CountKey, &f5);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(&page, &key);
  // Takes the same three values as the registration, and comes before f5 goes out of scope.
  ui::KeyPreview::Unregister(&window, &CountKey, &f5);
  EXPECT_EQ(f5, 1);
}

TEST_F(StartPageTest, DraggingTheTitleMovesThePage) {
  page.show();
  page.move(300, 200);
  QTest::mousePress(page.pnlTitle, Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
  // The local point is still that of the press; only the global one has moved, by 40 and 30. The
  // page therefore goes from (300, 200) to (340, 230), which shows that the drag follows global
  // positions.
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 8), page.pnlTitle->mapToGlobal(QPointF(100, 38)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(page.pnlTitle, &move);
  QTest::mouseRelease(page.pnlTitle, Qt::LeftButton, Qt::NoModifier, QPoint(100, 38));
  EXPECT_EQ(page.pos(), QPoint(340, 230));
}

TEST_F(StartPageTest, TheApplicationLinkShowsWithItsHandlerOnly) {
  int clicks = 0;
  page.SetApplication("Lab system", [&clicks] { ++clicks; });
  // The page is never shown in this test, so isVisible would be false in any case; isHidden tells
  // whether the link itself was hidden.
  EXPECT_FALSE(page.lnkApplication->isHidden());
  EXPECT_EQ(page.lnkApplication->text(), "Lab system");
  page.lnkApplication->click();
  EXPECT_EQ(clicks, 1);
  window.SetViewState(0);
  EXPECT_TRUE(page.lnkApplication->isHidden()) << "the main window hides it with a project";
  EXPECT_TRUE(page.imgApplication->isHidden());
}

}  // namespace

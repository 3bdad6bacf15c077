// StartPagePlacementTest.cpp: where the start page lands on a real X screen: docked in the main
// window's lower right corner at step 2, shrunk away by "X" in five ticks, closed at once beside a
// hidden main window; with pictures of each step.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QTest>
#include <QToolBar>

#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"
#include "shell/ShellTestSupport.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace {

// Drives a real start page against a real main window, both built anew for each test. SetUp links
// the two and puts the window at a fixed geometry, so expected positions can be computed from its
// frame. Moves and resizes pass through the window system, so tests wait for exposure and mostly
// poll before they compare.
class StartPagePlacementTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!ui::testing::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    window.SetStartPage(&page);
    window.setGeometry(120, 90, 900, 620);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The page is destroyed before the window, being declared after it, so the link is cut while
  // both still live.
  void TearDown() override { window.SetStartPage(nullptr); }

  TFrmMain window;
  TFrmMagic page{&window};
};

TEST_F(StartPagePlacementTest, StepTwoDocksThreePixelsInsideTheLowerRightCorner) {
  window.ShowStartPage(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // Starts far from the corner, so the match below can only come from SetStep.
  page.move(10, 10);
  page.SetStep(2, -1);
  const QRect main = window.frameGeometry();
  // Adds x and width because QRect::right() is one less. An undecorated window at x 120, 900 wide,
  // ends at 1020, so the page must end at 1017.
  QTRY_COMPARE(page.frameGeometry().x() + page.frameGeometry().width(), main.x() + main.width() - 3);
  QTRY_COMPARE(page.frameGeometry().y() + page.frameGeometry().height(), main.y() + main.height() - 3);
  EXPECT_EQ(page.size(), QSize(306, 162));

  // Once the user got past step 2, going back there leaves the page where it is.
  page.SetStep(3, 3);
  page.move(200, 150);
  QTRY_COMPARE(page.pos(), QPoint(200, 150));
  page.SetStep(2, -1);
  // No move is expected, so there is nothing to poll for; the pause gives an unwanted one time to
  // show.
  QTest::qWait(50);
  EXPECT_EQ(page.pos(), QPoint(200, 150));
}

TEST_F(StartPagePlacementTest, CloseShrinksItToHiddenInFiveTicks) {
  window.ShowStartPage(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.move(600, 420);
  QTRY_COMPARE(page.pos(), QPoint(600, 420));
  page.btnCloseClick();
  ASSERT_TRUE(page.Shrinking());
  EXPECT_FALSE(window.Action(En_MainAction::MagicWizard)->isChecked());
  const QPoint bar = window.ToolbarRight->mapTo(&window, QPoint(0, 0));
  const QPoint target = window.frameGeometry().topLeft() + bar + QPoint(50, 10);
  // Integer division drops the remainder: a target x of 203 gives -397 / 4 = -99, so the fourth
  // tick ends at 204, not 203.
  const int dx = (target.x() - 600) / 4, dy = (target.y() - 420) / 4;
  // Four equal steps from 306 x 162 down to 2 x 2, each 76 narrower and 40 lower; the fifth tick
  // only hides the page.
  const QSize sizes[] = {{230, 122}, {154, 82}, {78, 42}, {2, 2}};
  for (int tick = 0; tick < 4; ++tick) {
    SCOPED_TRACE(tick);
    page.tick();
    ASSERT_TRUE(page.isVisible());
    QTRY_COMPARE(page.size(), sizes[tick]);
    EXPECT_EQ(page.pos(), QPoint(600 + (tick + 1) * dx, 420 + (tick + 1) * dy));
  }
  page.tick();
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.Shrinking());
}

TEST_F(StartPagePlacementTest, BesideAHiddenMainWindowItClosesAtOnce) {
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  const QRect before = page.geometry();
  window.hide();
  page.btnCloseClick();
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.Shrinking());
  // An unchanged size shows that no shrinking step ran before the page was hidden.
  EXPECT_EQ(page.geometry().size(), before.size());
}

TEST_F(StartPagePlacementTest, PicturesOfEachStep) {
  window.ShowStartPage(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_TRUE(window.NewProject());
  window.CurrentNavigator()->Project.SetTemplateName("Identifiler 3100");
  struct Shot {
    int step, reached;
    const char* name;
  } shots[] = {{0, -1, "shell/start-page-1-open"},
               {2, 2, "shell/start-page-2-run"},
               {3, 3, "shell/start-page-3-report"},
               {4, -1, "shell/start-page-4-options"}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    page.SetStep(shot.step, shot.reached);
    const std::string path = ui::testing::shot(page, shot.name);
    // Checks only that something was drawn; the layout is left to whoever looks at the picture.
    EXPECT_TRUE(ui::testing::isNonBlankPng(path));
  }
  window.CurrentNavigator()->Project.IsModified = false;
}

}  // namespace

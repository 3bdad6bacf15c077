// PreferencesChannelsTest.cpp: "Channels..." of the preferences, reached from the main window's
// menu with real clicks and run in the dialogs' own exec(), opens the channel dialog.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/AppFolders.h"
#include "shell/TFrmKVPreference.h"
#include "shell/TFrmMain.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace {

// Walks one path through nested modal dialogs: the menu command opens the preferences, the
// Channels button opens the channel dialog, and Escape closes first the inner and then the outer
// one. Each handler is registered before the click that needs it, because that click does not
// return while the dialog it opens is running. What the handlers see goes into locals, which are
// checked once the outermost dialog has ended.
class PreferencesChannelsTest : public ::testing::Test {
 protected:
  PreferencesChannelsTest() { AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR); }
  ~PreferencesChannelsTest() override { AppFolders::SetProgramFolder(""); }

  testsupport::ScopedHome home;
  ui::testing::FakeServices fakes;
  // Built from fakes, so it has to stay declared after it: members are destroyed in reverse order,
  // and the scope ends while the fakes still exist.
  ui::ScopedServices scope{fakes.services()};
};

TEST_F(PreferencesChannelsTest, ChannelsOpensTheChannelDialogAndBothCloseWithEscape) {
  if (!ui::testing::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  TFrmMain window;
  window.setGeometry(100, 80, 1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
  ui::testing::RealDialogs dialogs;

  // These start as failures: if a dialog never appears, its handler never runs and the checks
  // after runModal report it.
  bool enabled = false, channels = false;
  std::string shot;
  ui::testing::whenShown("FrmKVPreference", [&](QWidget* w) {
    auto* preferences = static_cast<TFrmKVPreference*>(w);
    enabled = preferences->btnChannels->isEnabled();
    ui::testing::whenShown(
        "DlgAdjustChannel",
        [&](QWidget* channel) {
          channels = channel->windowTitle() == "Set Channels (*for  Data Importing)";
          shot = ui::testing::shotImage(channel->grab().toImage(), "shell/realinput/preferences_channels");
          ui::testing::key(channel, Qt::Key_Escape);
        },
        3000);
    ui::testing::click(preferences->btnChannels);
    // Back in the preferences once the channel dialog has gone (or never came).
    ui::testing::key(preferences, Qt::Key_Escape);
  });
  ui::testing::runModal([&] {
    EXPECT_EQ(ui::testing::chooseMenuCommand(&window, window.Action(En_MainAction::Preference)), "");
  });
  EXPECT_TRUE(enabled) << "\"Channels...\" is enabled";
  EXPECT_TRUE(channels) << "the channel dialog came up";
  EXPECT_TRUE(ui::testing::isNonBlankPng(shot));
  // With both dialogs gone, nothing modal may be left holding the main window.
  EXPECT_EQ(ui::testing::shownWindow("FrmKVPreference"), nullptr);
  EXPECT_TRUE(ui::testing::takesInput(&window));
}

}  // namespace

// OpenDataScreenshotsTest.cpp: review pictures of the data import dialog with the 11 Identifiler
// runs and in project-list mode, both pages of the channel settings, the "Data Type Conflict"
// question, and the main window with each of its menus open over the imported project.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>

#include <filesystem>

#include "shell/ShellTestSupport.h"
#include "shell/TColorWarnDlg.h"
#include "shell/TDlgAdjustChannel.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

using OpenDataScreenshots = shelltest::ShellFixture;

TEST_F(OpenDataScreenshots, DataImportDialog) {
  {
    TDlgDataImport dialog;
    // Paths as a user's chooser gives them, without the build's "..".
    for (const std::string& file : shelltest::IdentifilerFiles())
      dialog.ResultList().push_back(std::filesystem::weakly_canonical(file).string());
    EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/data_import_identifiler")));
  }
  TDlgDataImport dialog;
  dialog.SetProjectListMode();
  dialog.ResultList() = {home.Home() + "/plates/2024-03/identifiler-3100.KVF", home.Home() + "/plates/2024-03/rerun.KVF"};
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/data_import_project_list")));
}

TEST_F(OpenDataScreenshots, ChannelSettingsPages) {
  FragConfig.LoadSettings();
  FragConfig.IsAutoAdjustChannel = false;
  TDlgAdjustChannel dialog;
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/channels_4_colors")));
  dialog.PageControl1->setCurrentIndex(1);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/channels_5_colors")));
  dialog.PageControl1->setCurrentIndex(2);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/channels_6_colors")));
  dialog.chkAutoAdjustChannel->click();
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/channels_auto")));
}

TEST_F(OpenDataScreenshots, DataTypeConflict) {
  TColorWarnDlg dialog(4, 5);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/data_type_conflict")));
}

TEST_F(OpenDataScreenshots, MainMenusOpen) {
  TProgressDlg progress;
  ProgressDlg = &progress;
  FragConfig.LaunchUser = "alice";
  TFrmMain window;
  window.UpdateCaption();
  ASSERT_TRUE(window.NewProject());
  std::vector<int> flags;
  ASSERT_TRUE(window.CurrentNavigator()->ImportSamples(shelltest::IdentifilerFiles(), flags));
  window.SetViewState(0);
  window.UpdateCaption();
  ASSERT_TRUE(isNonBlankPng(shot(window, "shell/main_open_data", 1024, 720)));
  for (QAction* entry : window.menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (!menu || !entry->isVisible()) continue;
    SCOPED_TRACE(menu->objectName().toStdString());
    const QRect item = window.menuBar()->actionGeometry(entry);
    menu->popup(window.menuBar()->mapToGlobal(item.bottomLeft()));
    // The window with the open menu laid over it where it drops down.
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(window.menuBar()->mapTo(&window, item.bottomLeft()), menu->grab());
    painter.end();
    menu->hide();
    EXPECT_TRUE(isNonBlankPng(ui::testing::shotImage(picture, "shell/menu_" + menu->objectName().mid(3).toLower().toStdString())));
  }
  window.CurrentNavigator()->Project.IsModified = false;
  ProgressDlg = nullptr;
}

}  // namespace

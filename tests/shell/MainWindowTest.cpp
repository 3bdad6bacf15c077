// MainWindowTest.cpp: the main window's close flow, save dialog, recent menu, view-state wiring
// and window position, with fake messages and choosers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainActions.h"
#include "shell/ShellTestSupport.h"

namespace {

using A = En_MainAction;

class MainWindowTest : public shelltest::ShellFixture {
 protected:
  MainWindowTest() { ProgressDlg = &progress; }
  ~MainWindowTest() override { ProgressDlg = nullptr; }

  // A new project with its modified flag set, as after an edit.
  void OpenModifiedProject(TFrmMain& window) {
    ASSERT_TRUE(window.NewProject());
    window.SetViewState(0);
    window.CurrentNavigator()->Project.IsModified = true;
  }

  TProgressDlg progress;
};

TEST_F(MainWindowTest, CloseFlowAsksToSaveAChangedProject) {
  const std::string saved = home.Home() + "/saved.KVF";
  struct Row {
    const char* name;
    bool modified;
    int answer;            // to "save changes?"
    const char* saveAs;    // the save dialog's answer; null: cancelled
    bool closes;
  } rows[] = {
      {"No closes without saving", true, MsgBox::kIdNo, nullptr, true},
      {"Cancel keeps the window and the project", true, MsgBox::kIdCancel, nullptr, false},
      {"Yes with the save dialog cancelled refuses", true, MsgBox::kIdYes, nullptr, false},
      {"Yes with a failing save refuses", true, MsgBox::kIdYes, "/nonexistent-folder/x.KVF", false},
      {"Yes saves, then closes", true, MsgBox::kIdYes, saved.c_str(), true},
      {"an unchanged project closes without a question", false, 0, nullptr, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    std::filesystem::remove(saved);
    TFrmMain window;
    window.show();
    ASSERT_TRUE(window.NewProject());
    window.CurrentNavigator()->Project.IsModified = row.modified;
    if (row.answer) fakes.messages.answer(row.answer);
    if (row.answer == MsgBox::kIdYes) {
      if (row.saveAs)
        fakes.files.answerSave(row.saveAs);
      else
        fakes.files.cancelSave();
    }
    EXPECT_EQ(window.close(), row.closes);
    EXPECT_EQ(window.CurrentNavigator() == nullptr, row.closes);
    if (row.modified) {
      ASSERT_GE(fakes.messages.calls.size(), 1u);
      EXPECT_EQ(fakes.messages.calls[0].text, "Current project has been changed, save changes?");
      EXPECT_EQ(fakes.messages.calls[0].caption, "Confirm");
      EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNoCancel | MsgBox::kIconWarning);
    } else {
      EXPECT_TRUE(fakes.messages.calls.empty());
    }
    EXPECT_EQ(std::filesystem::exists(saved), row.saveAs == saved.c_str());
    if (!row.closes) {
      window.CurrentNavigator()->Project.IsModified = false;
      window.close();
    }
  }
}

TEST_F(MainWindowTest, ReplacingAnExistingFileAsksAndNoShowsTheDialogAgain) {
  const std::string existing = home.Home() + "/existing.KVF";
  const std::string other = home.Home() + "/other.KVF";
  testsupport::WriteText(existing, "old bytes");
  TFrmMain window;
  OpenModifiedProject(window);
  fakes.files.answerSave(existing);
  fakes.messages.answer(MsgBox::kIdNo);
  fakes.files.answerSave(other);
  ASSERT_TRUE(window.SaveProject());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "File " + existing + " already exists, replace it?");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Wanrnning");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
  ASSERT_EQ(fakes.files.saveCalls.size(), 2u);
  const ui::FileDialogSpec& first = fakes.files.saveCalls[0];
  EXPECT_EQ(first.filter, "Allotrace Project(*.KVF)|*.KVF");
  EXPECT_EQ(first.filterIndex, 1);
  EXPECT_EQ(first.defaultExt, "KVF");
  EXPECT_FALSE(first.mustExist) << "a new name must be allowed";
  EXPECT_FALSE(first.overwritePrompt);
  EXPECT_EQ(fakes.files.saveCalls[1].fileName, "existing.KVF");
  EXPECT_EQ(testsupport::ReadText(existing), "old bytes");
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(window.CurrentNavigator()->Project.FilePath, other);
  EXPECT_NE(window.windowTitle().toStdString().find(" - other.KVF"), std::string::npos);

  // Saving again under its own name asks nothing; the dialog proposes the path it has.
  fakes.files.answerSave(other);
  ASSERT_TRUE(window.SaveProject());
  EXPECT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.files.saveCalls[2].initialDir, home.Home());
  EXPECT_EQ(fakes.files.saveCalls[2].fileName, "other.KVF");

  fakes.files.answerSave(existing);
  fakes.messages.answer(MsgBox::kIdYes);
  ASSERT_TRUE(window.SaveProject());
  EXPECT_NE(testsupport::ReadText(existing), "old bytes");
  window.CurrentNavigator()->Project.IsModified = false;
}

// Two windows with one project: the second save replaced the first without a word. Its user is
// asked; No shows the dialog again and leaves the other window's file as it saved it.
TEST_F(MainWindowTest, SavingOverAFileChangedSinceItWasOpenedAsks) {
  const std::string shared = home.Home() + "/shared.KVF";
  const std::string other = home.Home() + "/other.KVF";
  TFrmMain window;
  OpenModifiedProject(window);
  fakes.files.answerSave(shared);
  ASSERT_TRUE(window.SaveProject());
  ClProject elsewhere;
  ASSERT_TRUE(elsewhere.LoadFromFile(shared, nullptr));
  elsewhere.Comments = "saved by the other window";
  ASSERT_TRUE(elsewhere.SaveToFile(shared, nullptr));
  const std::vector<uint8_t> theirs = testsupport::ReadBytes(shared);
  const std::string asked = "File " + shared +
                            " has been changed since it was opened (saved by another window or program), replace it?";
  fakes.messages.calls.clear();
  fakes.files.answerSave(shared);
  fakes.messages.answer(MsgBox::kIdNo);
  fakes.files.answerSave(other);
  ASSERT_TRUE(window.SaveProject());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, asked);
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
  EXPECT_EQ(testsupport::ReadBytes(shared), theirs);
  EXPECT_EQ(window.CurrentNavigator()->Project.FilePath, other);
  // Its file is other now: shared is any file that exists, and Yes to that question replaces it.
  fakes.messages.calls.clear();
  fakes.files.answerSave(shared);
  fakes.messages.answer(MsgBox::kIdYes);
  ASSERT_TRUE(window.SaveProject());
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "File " + shared + " already exists, replace it?");
  EXPECT_NE(testsupport::ReadBytes(shared), theirs);
  window.CurrentNavigator()->Project.IsModified = false;
}

// A project saved with a bin of inf bp (an older build wrote it back) opens without it, and its
// user is told what was left out.
TEST_F(MainWindowTest, AProjectWhosePanelHeldAValueOutOfRangeOpensWithANotice) {
  const std::string path = home.Home() + "/inf.KVF";
  {
    ClProject project;
    ClPanel panel;
    panel.PanelName = "Kit";
    ClLocus* m = panel.Loci.AddNew();
    m->Reset("D8S1179", 0, 1);
    for (const char* label : {"12", "13"}) {
      St_Allele* b = m->AddNew();
      b->DefSize = b->Size = label[1] == '2' ? INFINITY : 148.0f;
      std::strcpy(b->Label, label);
    }
    project.SetPanel(&panel);
    ASSERT_TRUE(project.SaveToFile(path, nullptr));
  }
  TFrmMain window;
  ASSERT_TRUE(window.OpenProject(path));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "inf.KVF: the project's panel held values out of range, left out: marker "
                                          "'D8S1179': bin '12' left out: bin size 'inf' is out of range (0 to 10000 bp).");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Warning");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  const ClLocus* opened = window.CurrentNavigator()->Project.Panel.Loci.GetAt(0);
  ASSERT_EQ(opened->GetCount(), 1);
  EXPECT_STREQ(opened->GetAt(0)->Label, "13");
}

TEST_F(MainWindowTest, ClosedProjectsFillTheReopenMenuNewestFirst) {
  TFrmMain window;
  std::vector<std::string> paths;
  for (const char* name : {"a.KVF", "b.KVF", "c.KVF", "d.KVF", "e.KVF"}) {
    paths.push_back(home.Home() + "/" + name);
    OpenModifiedProject(window);
    fakes.files.answerSave(paths.back());
    ASSERT_TRUE(window.SaveProject());
    ASSERT_TRUE(window.CloseProject());
  }
  EXPECT_EQ(FragConfig.RecentProject, (std::vector<std::string>{paths[1], paths[2], paths[3], paths[4]}));
  EXPECT_EQ(window.RecentProjectItem(0)->text().toStdString(), "1 " + paths[4]);
  EXPECT_EQ(window.RecentProjectItem(3)->text().toStdString(), "4 " + paths[1]);
  EXPECT_TRUE(window.RecentProjectItem(3)->isVisible());

  // Reopening the oldest through its item moves it to the newest place.
  window.RecentProjectItem(3)->trigger();
  ASSERT_NE(window.CurrentNavigator(), nullptr);
  EXPECT_EQ(window.CurrentNavigator()->Project.FilePath, paths[1]);
  ASSERT_TRUE(window.CloseProject());
  EXPECT_EQ(window.RecentProjectItem(0)->text().toStdString(), "1 " + paths[1]);

  // An entry that became blank does nothing when chosen.
  FragConfig.RecentProject[0] = "  ";
  window.OpenRecentProject(0);
  EXPECT_EQ(window.CurrentNavigator(), nullptr);
}

TEST_F(MainWindowTest, ViewStateEnablesTheCommands) {
  TFrmMain window;
  struct Row {
    int state;
    bool save, run, print, about;
  } rows[] = {{-1, false, false, false, true}, {0, true, true, false, true}, {1, true, true, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    window.SetViewState(row.state);
    EXPECT_EQ(window.ViewState(), row.state);
    EXPECT_EQ(window.Action(A::SaveProject)->isEnabled(), row.save);
    EXPECT_EQ(window.Action(A::Run)->isEnabled(), row.run);
    EXPECT_EQ(window.Action(A::PrintReport)->isEnabled(), row.print);
    EXPECT_EQ(window.Action(A::About)->isEnabled(), row.about);
    EXPECT_EQ(window.pnlCover->isVisibleTo(&window), true) << "nothing covers an empty view";
  }
}

// The help menu is hidden, so no menu the user sees holds the about box; F1 still opens the
// manual through the window's own shortcut.
TEST_F(MainWindowTest, TheHelpMenuIsHiddenAndTheAboutBoxHasNoEntry) {
  TFrmMain window;
  std::vector<std::string> menus;
  std::vector<QAction*> reachable;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* item : menu->actions()) {
      if (!item->isVisible()) continue;
      reachable.push_back(item);
      if (item->menu()) walk(item->menu());
    }
  };
  for (QAction* top : window.menuBar()->actions()) {
    if (!top->isVisible()) continue;
    menus.push_back(top->text().remove('&').toStdString());
    if (top->menu()) walk(top->menu());
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"File", "View", "Project", "Applications", "Tools"}));
  EXPECT_EQ(std::count(reachable.begin(), reachable.end(), window.Action(A::About)), 0);
  EXPECT_EQ(std::count(reachable.begin(), reachable.end(), window.Action(A::Help)), 0);
  EXPECT_TRUE(window.actions().contains(window.Action(A::Help)));
  EXPECT_EQ(window.Action(A::Help)->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, CaptionFollowsUserAndProject) {
  TFrmMain window;
  EXPECT_EQ(window.windowTitle(), "Allotrace V1.2.6");
  FragConfig.LaunchUser = "alice";
  window.UpdateCaption();
  EXPECT_EQ(window.windowTitle(), "Allotrace V1.2.6 - alice");
  ASSERT_TRUE(window.NewProject());
  EXPECT_EQ(window.windowTitle(), "Allotrace V1.2.6 - alice - Untitled");
}

TEST_F(MainWindowTest, AWindowClosedMaximisedStartsMaximised) {
  {
    TFrmMain window;
    window.showMaximized();
    ASSERT_TRUE(window.close());
    EXPECT_LT(FragConfig.Left, 0);
  }
  {
    TFrmMain window;
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    window.showNormal();
    window.move(40, 30);
    ASSERT_TRUE(window.close());
    EXPECT_GE(FragConfig.Left, 0);
    EXPECT_GE(FragConfig.Top, 0);
  }
  TFrmMain window;
  EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowTest, StartUpSettingsSetTheViewCommands) {
  {
    TFrmMain window;
    EXPECT_TRUE(window.Action(A::ShowNavigator)->isChecked());
    EXPECT_TRUE(window.Action(A::ShowReport)->isChecked());
    EXPECT_FALSE(window.Action(A::ShowGelImage)->isChecked());
    window.Action(A::ShowNavigator)->trigger();
    EXPECT_FALSE(window.pnlNavigator->isVisibleTo(&window));
    EXPECT_EQ(window.Splitter1->handleWidth(), 1);
    FragConfig.IsShowNavigator = false;
    FragConfig.IsShowGelImage = true;
    ASSERT_TRUE(window.close());
  }
  TFrmMain window;
  EXPECT_FALSE(window.Action(A::ShowNavigator)->isChecked());
  EXPECT_FALSE(window.pnlNavigator->isVisibleTo(&window));
  window.SetViewState(0);
  EXPECT_TRUE(window.Action(A::ShowGelImage)->isChecked());
}

}  // namespace

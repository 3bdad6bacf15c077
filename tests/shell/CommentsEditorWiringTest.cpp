// CommentsEditorWiringTest.cpp: the navigator's "Edit Comments" and "Disable" in the running
// program on the processed Identifiler plate go through the comments editor, and a new sample
// comment becomes a template in "CommentsTemplate.ini".
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "alleles/TDlgCommentsEditor.h"
#include "alleles/headless/CommentsEditorForm.h"
#include "charts/TNavigatorFrame.h"
#include "model/ClSample.h"
#include "shell/AllotraceMain.h"
#include "shell/CommentsEditorWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

// Answers are scripted ahead of time: the runner calls the handler when an action opens a dialog,
// so Answer has to come before the trigger it is meant for. captions grows by one entry per
// dialog, while shown keeps the text of the latest one only.
class CommentsEditorWiringTest : public shelltest::ShellFixture {
 protected:
  // Types text into the comments editor and presses OK, noting the caption and the text shown.
  void Answer(const char* text) {
    runner.script([this, text](QDialog& d) {
      // The cast is not checked at run time, so Answer may only be scripted for an action that
      // opens the comments editor.
      auto& dialog = static_cast<TDlgCommentsEditor&>(d);
      captions.push_back(dialog.windowTitle().toStdString());
      shown = dialog.edtComments->text().toStdString();
      // Key clicks insert at the cursor, so without this the typed text would be added to whatever
      // the editor was preset with.
      dialog.edtComments->clear();
      QTest::keyClicks(dialog.edtComments, text);
      dialog.btnOk->click();
      return dialog.result();
    });
  }
  std::vector<std::string> captions;
  std::string shown;
};

TEST_F(CommentsEditorWiringTest, EditCommentsOnASampleAddsItsNewTextToTheTemplates) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  shelltest::Arguments args({"allotrace", kLaunch, plate});
  std::string status, disabledReason;
  bool modified = false, enabled = false, disabled = false;
  // The checks and clicks run in a callback on the open window. Results are copied into locals
  // there, because the sample belongs to the running program and is looked at no more once
  // AllotraceMain has returned.
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
    ASSERT_NE(w.CurrentNavigator(), nullptr);
    ASSERT_EQ(w.ViewState(), 1);
    // Starting from false makes a later true proof that the edit itself marked the project.
    w.CurrentNavigator()->Project.IsModified = false;
    QTreeWidgetItem* root = w.NavigatorFrame1->TreeView->topLevelItem(0);
    ASSERT_TRUE(root && root->childCount() > 0 && root->child(0)->childCount() > 3);
    w.NavigatorFrame1->TreeView->setCurrentItem(root->child(0)->child(3));
    ClSample* sample = w.NavigatorFrame1->GetSelectedData();
    ASSERT_NE(sample, nullptr);
    // The menu is never popped up here, so its signal is sent by hand to let handlers tied to its
    // opening run before the enabled state is read.
    emit w.NavigatorFrame1->PopupMenu1->aboutToShow();
    enabled = w.miEditComments->isEnabled();
    Answer("rerun with fresh polymer");
    w.miEditComments->trigger();
    status = sample->StatusMessage;
    modified = w.CurrentNavigator()->Project.IsModified;
    // "Disable" asks for the reason through the same editor.
    Answer("weak ladder");
    w.miDisable->trigger();
    disabled = sample->IsDisabled();
    disabledReason = sample->StatusMessage;
    // The edits above mark the project as modified; with the flag cleared, the window closes with
    // no unsaved changes to ask about.
    w.CurrentNavigator()->Project.IsModified = false;
    w.close();
  }));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(captions, (std::vector<std::string>{"Edit Sample Comments:", "Input Disable Reason"}));
  EXPECT_EQ(status, "rerun with fresh polymer");
  EXPECT_TRUE(modified);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(disabledReason, "weak ladder");
  // Each kind of comment has its own section, and numbering starts again at Value0 in each: the
  // disable reason is Value0 although it was entered second.
  EXPECT_EQ(testsupport::ReadText(CommentTemplateFile()),
            "[EditSampleComments]\r\nValue0=rerun with fresh polymer\r\n\r\n[DisableSampleComments]\r\nValue0=weak "
            "ladder\r\n");
  EXPECT_FALSE(MainCommandTargets().editSampleComments) << "taken back when the program ends";
}

// Connecting fills only the targets that are still empty, and disconnecting takes back only what
// connecting put in. Here editSampleComments is set by the test and survives both calls, while
// inputDisableReason is filled and then emptied again.
TEST_F(CommentsEditorWiringTest, ATestsOwnTargetsStay) {
  St_MainCommandTargets targets;
  targets.editSampleComments = [](std::string& c) { return c = "own", true; };
  // The targets must be in place before ConnectCommentsEditor runs, since that call decides by
  // what it finds there.
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  ConnectCommentsEditor(window);
  std::string comment;
  ASSERT_TRUE(MainCommandTargets().editSampleComments(comment));
  EXPECT_EQ(comment, "own");
  ASSERT_TRUE(MainCommandTargets().inputDisableReason);
  DisconnectCommentsEditor();
  EXPECT_TRUE(MainCommandTargets().editSampleComments);
  EXPECT_FALSE(MainCommandTargets().inputDisableReason);
}

}  // namespace

// CommentsEditorDialogTest.cpp: the comments editor offscreen with a private settings folder:
// the four entry points, the flag block kept apart, the template grid (a cell edit reaches the
// edit box on every keystroke), refused flag characters typed or pasted, and the template file
// written with OK only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <unistd.h>

#include "alleles/TDlgCommentsEditor.h"
#include "core/UserMessages.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Every test here follows one path: queue what the user does in the dialog, call one of the static
// entry points, then compare the returned text and the exact bytes of the template file. This
// struct supplies the surroundings for that, with a private home for the file, faked services and
// a dialog runner. The home is the first member, so it is in place before the services are set up
// and outlives them. An action must be queued before the entry point is called, as the dialog runs
// inside that call.
struct CommentsCase {
  testsupport::ScopedHome home;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  std::string File() const { return CommentTemplateFile(); }
  std::string Read() const { return testsupport::ReadText(File()); }
  void Write(const std::string& text) const { testsupport::WriteText(File(), text); }
  // Answers the next dialog: types text into the edit box (after clearing it) and presses OK.
  void Accept(const std::string& text, std::string* shown = nullptr, std::string* caption = nullptr) {
    // The closure runs after Accept has returned, so it copies text instead of referring to it.
    // The two output pointers are copied as pointers, and their strings must live until the entry
    // point has been called.
    runner.script([=](QDialog& d) {
      auto& dialog = static_cast<TDlgCommentsEditor&>(d);
      // The starting text has to be read before the clear below wipes it.
      if (shown) *shown = dialog.edtComments->text().toStdString();
      if (caption) *caption = dialog.windowTitle().toStdString();
      dialog.edtComments->clear();
      // Real key events are sent, so the edit box's own handling of refused characters takes part.
      QTest::keyClicks(dialog.edtComments, QString::fromStdString(text));
      dialog.btnOk->click();
      return dialog.result();
    });
  }
};

TEST(DlgCommentsEditor, EntryPointsSectionsAndCaptions) {
  struct Case {
    const char* name;
    // The four entry points share one signature, so a single loop can run them and only the
    // section and the caption differ.
    bool (*entry)(std::string&);
    const char *section, *caption;
  } cases[] = {
      {"allele comments", &TDlgCommentsEditor::EditAlleleComments, "AlleleComments", "Edit Allele Comments"},
      {"sample comments", &TDlgCommentsEditor::EditSampleComments, "EditSampleComments", "Edit Sample Comments:"},
      {"disable reason", &TDlgCommentsEditor::InputDisableReason, "DisableSampleComments", "Input Disable Reason"},
      {"marker comments", &TDlgCommentsEditor::EditMarkerComments, "EditMarkerComments", "Edit Marker Comments:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh case gives each entry point an empty folder, which is why the whole file can be
    // expected to hold one section with Value0.
    CommentsCase c;
    std::string caption;
    c.Accept("noted", nullptr, &caption);
    std::string text = "given";
    ASSERT_TRUE(k.entry(text));
    EXPECT_EQ(caption, k.caption);
    EXPECT_EQ(text, "noted");
    EXPECT_EQ(c.Read(), "[" + std::string(k.section) + "]\r\nValue0=noted\r\n");
    // Cancel: the text and the file stay.
    c.runner.reject();
    EXPECT_FALSE(k.entry(text));
    EXPECT_EQ(text, "noted");
    EXPECT_EQ(c.Read(), "[" + std::string(k.section) + "]\r\nValue0=noted\r\n");
  }
}

TEST(DlgCommentsEditor, AFlaggedAlleleCommentAndItsTemplates) {
  CommentsCase c;
  // Another section stands first in the file to show that it is kept unchanged. The new template
  // takes the next free number of its own section, Value2 after Value0 and Value1.
  c.Write("[EditSampleComments]\r\nValue0=s\r\n\r\n[AlleleComments]\r\nValue0=a\r\nValue1=b\r\n");
  std::string shown;
  c.Accept("second", &shown);
  // The leading flag block is cut off for the edit box, which shows "first", and put back in front
  // of the accepted text, giving "[<Edited>]second".
  std::string text = "[<Edited>]first";
  ASSERT_TRUE(TDlgCommentsEditor::EditAlleleComments(text));
  EXPECT_EQ(shown, "first");
  EXPECT_EQ(text, "[<Edited>]second");
  const std::string once = "[EditSampleComments]\r\nValue0=s\r\n\r\n[AlleleComments]\r\nValue0=a\r\nValue1=b\r\nValue2=second\r\n";
  EXPECT_EQ(c.Read(), once);
  // The same text again is stored once.
  c.Accept("second");
  text = "[<Edited>]first";
  ASSERT_TRUE(TDlgCommentsEditor::EditAlleleComments(text));
  EXPECT_EQ(c.Read(), once);
  // An empty allele comment starts from the last one accepted, but not from its flags: they
  // belong to the other peak.
  c.Accept("third", &shown);
  text.clear();
  ASSERT_TRUE(TDlgCommentsEditor::EditAlleleComments(text));
  EXPECT_EQ(shown, "second");
  EXPECT_EQ(text, "third");
}

TEST(DlgCommentsEditor, TheDisableReasonStartsFromTheLastOneOfTheRun) {
  CommentsCase c;
  // This first dialog sets the remembered reason. Its starting text is not checked; the second
  // dialog, opened with an empty string, must start from it.
  c.Accept("weak ladder");
  std::string reason;
  ASSERT_TRUE(TDlgCommentsEditor::InputDisableReason(reason));
  std::string shown;
  c.Accept("no signal", &shown);
  reason.clear();
  ASSERT_TRUE(TDlgCommentsEditor::InputDisableReason(reason));
  EXPECT_EQ(shown, "weak ladder");
  EXPECT_EQ(reason, "no signal");
  // The sample comment editor remembers nothing: it starts from the first template.
  c.Write("[EditSampleComments]\r\nValue0=s\r\n");
  c.Accept("x", &shown);
  std::string comment;
  ASSERT_TRUE(TDlgCommentsEditor::EditSampleComments(comment));
  EXPECT_EQ(shown, "s");
}

TEST(DlgCommentsEditor, TheGridShowsTenTemplatesAndEditsThem) {
  CommentsCase c;
  std::string lines = "[EditSampleComments]\r\n";
  // Keys count from 0 and texts from 1, so Value0 holds t1 and grid row n, below the header, shows
  // tn. Twelve are written to exceed the ten rows of the grid.
  for (int i = 1; i <= 12; ++i) lines += "Value" + std::to_string(i - 1) + "=t" + std::to_string(i) + "\r\n";
  c.Write(lines);
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgCommentsEditor&>(d);
    ui::GridModel& model = dialog.stgComments->model();
    EXPECT_EQ(model.rowCount(), 11);
    EXPECT_EQ(model.colCount(), 1);
    EXPECT_EQ(model.fixedCols(), 0);
    EXPECT_EQ(model.colWidth(0), 260);
    EXPECT_EQ(model.rowHeight(), 15);
    EXPECT_EQ(model.cell(0, 0), "Comment Templates");
    EXPECT_EQ(model.cell(0, 10), "t10");
    // The hidden list holds all twelve templates although the grid has room for ten below its
    // header.
    EXPECT_EQ(dialog.lbxComments->count(), 12);
    EXPECT_FALSE(dialog.lbxComments->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.edtComments->text(), "t1");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Choosing a row copies its template; typing in its cell reaches the edit box per key.
    model.setCurrent(0, 3);
    EXPECT_EQ(dialog.edtComments->text(), "t3");
    EXPECT_TRUE(dialog.cellEditor->placed());
    EXPECT_EQ(dialog.cellEditor->row(), 3);
    dialog.cellEditor->setFocus();
    // With the whole cell selected, the first key replaces "t3" instead of adding to it, so the
    // edit box shows just "n".
    dialog.cellEditor->selectAll();
    QTest::keyClick(dialog.cellEditor, Qt::Key_N);
    EXPECT_EQ(dialog.edtComments->text(), "n");
    // The brackets are dropped in the cell editor as well: "n" followed by "e[w]" leaves "new" in
    // the cell and in the edit box.
    QTest::keyClicks(dialog.cellEditor, "e[w]");
    EXPECT_EQ(dialog.edtComments->text(), "new");
    EXPECT_EQ(model.cell(0, 3), "new");
    // Clearing a cell removes its template.
    model.setCurrent(0, 5);
    dialog.cellEditor->selectAll();
    QTest::keyClick(dialog.cellEditor, Qt::Key_Delete);
    EXPECT_EQ(model.cell(0, 5), "");
    dialog.btnOk->click();
    return dialog.result();
  });
  std::string text;
  ASSERT_TRUE(TDlgCommentsEditor::EditSampleComments(text));
  // Moving to row 5 copied t5 into the edit box and deleting the cell emptied it again, so OK
  // returns an empty comment and adds no template for it.
  EXPECT_EQ(text, "");
  // Row 3 is saved as "new", the emptied row 5 is left out and the later ones move up, so t6
  // becomes Value4. The file is written from the ten grid rows, so it ends with t10 as Value8,
  // without t11 and t12.
  EXPECT_EQ(c.Read(),
            "[EditSampleComments]\r\nValue0=t1\r\nValue1=t2\r\nValue2=new\r\nValue3=t4\r\nValue4=t6\r\nValue5=t7\r\n"
            "Value6=t8\r\nValue7=t9\r\nValue8=t10\r\n");
}

TEST(DlgCommentsEditor, FlagCharactersAreRefusedTypedAndPasted) {
  CommentsCase c;
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgCommentsEditor&>(d);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edtComments->setFocus();
    dialog.edtComments->clear();
    QTest::keyClicks(dialog.edtComments, "a[b]");
    EXPECT_EQ(dialog.edtComments->text(), "ab");
    // Pasting bypasses the key events, so it is tested separately: the angle brackets go and the
    // rest is added after "ab".
    QApplication::clipboard()->setText("<Deleted>x");
    dialog.edtComments->paste();
    EXPECT_EQ(dialog.edtComments->text(), "abDeletedx");
    dialog.btnOk->click();
    return dialog.result();
  });
  // The flags come from the given text alone. Typed brackets never reach the result, so the user
  // cannot add a second block.
  std::string text = "[<Confirmed>]old";
  ASSERT_TRUE(TDlgCommentsEditor::EditAlleleComments(text));
  EXPECT_EQ(text, "[<Confirmed>]abDeletedx") << "one flag block, as given";
}

TEST(DlgCommentsEditor, AFailedWriteIsShownAndKeepsTheOldFile) {
  struct Row {
    const char* name;
    bool readOnlyFolder;
  } rows[] = {{"disk full", false}, {"read-only folder", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.readOnlyFolder && geteuid() == 0) continue;  // permissions do not bind root
    CommentsCase c;
    const std::string old = "[AlleleComments]\r\nValue0=old\r\n";
    c.Write(old);
    // The folder's permissions are changed, not the file's, so the old file stays readable while
    // nothing new can be created beside it.
    const std::string folder = std::filesystem::path(c.File()).parent_path();
    c.Accept("a new template that does not fit");
    std::string text = "given";
    bool ok = false;
    if (row.readOnlyFolder) {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
      ok = TDlgCommentsEditor::EditAlleleComments(text);
      // Write access returns before the checks and before the private home is removed.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    } else {
      // The limit is the length of the old file, 30 bytes, so a file that also holds the new
      // template cannot fit. It ends with this block and does not affect later writes.
      testsupport::ScopedFileSizeLimit limit(old.size());
      ok = TDlgCommentsEditor::EditAlleleComments(text);
    }
    EXPECT_TRUE(ok) << "the comment is still returned";
    EXPECT_EQ(text, "a new template that does not fit");
    // Fatal, since the first message is indexed right below; it also requires that the failure is
    // reported once only.
    ASSERT_EQ(c.fakes.messages.calls.size(), 1u);
    EXPECT_EQ(c.fakes.messages.calls[0].text, "Cannot write to file " + c.File() + "!");
    EXPECT_EQ(c.fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(c.fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    // A failed write must not have cut or replaced the file that was there.
    EXPECT_EQ(c.Read(), old);
  }
}

}  // namespace

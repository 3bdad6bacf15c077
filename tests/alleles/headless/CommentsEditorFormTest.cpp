// CommentsEditorFormTest.cpp: the comments editor's flag block, template rows, choosing and
// editing a template, what OK saves, and the template file itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "alleles/headless/CommentsEditorForm.h"
#include "testsupport/TestSupport.h"

namespace {

using CommentLines = std::vector<std::string>;

// Two more than the ten rows of the form, so that the cut-off shows.
CommentLines Twelve() {
  CommentLines out;
  for (int i = 1; i <= 12; ++i) out.push_back("t" + std::to_string(i));
  return out;
}

// The form takes a leading block such as [<Edited>] off the text and keeps it in flagBlock, so the
// edit box shows the bare comment; result() puts the block back in front. currentRow counts from 1
// and falls back to 1 if the text is no template among the ten shown, as with t11.
TEST(CommentsEditorForm, TheStartKeepsTheFlagBlockApart) {
  struct Case {
    const char* name;
    const char* text;
    CommentLines lines;
    const char *edit, *flags, *header;
    int row;
    CommentLines rows;  // the first rows; the rest are empty
  };
  const Case cases[] = {
      {"a flagged comment shows its text", "[<Edited>]first", {"a", "b"}, "first", "[<Edited>]", "Comment Templates", 1,
       {"a", "b"}},
      {"two flags", "[<Deleted><Edited>]x", {}, "x", "[<Deleted><Edited>]", "", 1, {}},
      {"a text that is a template selects its row", "b", {"a", "b"}, "b", "", "Comment Templates", 2, {"a", "b"}},
      {"no text: the first template", "", {"a", "b"}, "a", "", "Comment Templates", 1, {"a", "b"}},
      {"no text and no templates", "", {}, "", "", "", 1, {}},
      {"twelve lines show the first ten", "t11", Twelve(), "t11", "", "Comment Templates", 1,
       {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"}},
      // A template file edited by hand cannot smuggle flags in through a template.
      {"brackets in a template are dropped", "", {"a<Deleted>b"}, "aDeletedb", "", "Comment Templates", 1,
       {"aDeletedb"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const CommentsEditorForm f(k.text, "AlleleComments", k.lines);
    EXPECT_EQ(f.edit, k.edit);
    EXPECT_EQ(f.flagBlock, k.flags);
    EXPECT_EQ(f.header, k.header);
    EXPECT_EQ(f.currentRow, k.row);
    ASSERT_EQ(f.rows.size(), 10u);
    // The form has ten rows however few templates there are, so the expected list is filled up
    // with empty ones.
    CommentLines want = k.rows;
    want.resize(10);
    EXPECT_EQ(f.rows, want);
    // Holds for an empty text too: the first template, if there is one, moves into the edit box
    // and becomes the result.
    EXPECT_EQ(f.result(), std::string(k.flags) + k.edit);
  }
}

// Cells are numbered from 1 and rows from 0, so cell 5 is rows[4].
TEST(CommentsEditorForm, ChoosingAndEditingTemplates) {
  CommentsEditorForm f("[<Edited>]first", "AlleleComments", {"a", "b"});
  f.selectCell(2);
  EXPECT_EQ(f.edit, "b");
  EXPECT_EQ(f.result(), "[<Edited>]b");
  f.selectCell(5);
  EXPECT_EQ(f.edit, "b") << "an empty cell leaves the text";
  EXPECT_EQ(f.currentRow, 5);
  f.setCellText(5, "ne");
  f.setCellText(5, "new");
  EXPECT_EQ(f.edit, "new") << "every keystroke reaches the edit box";
  EXPECT_EQ(f.rows[4], "new");
  f.setCellText(1, "x<y>");
  EXPECT_EQ(f.rows[0], "xy");
  // Flags cannot be typed in: the brackets go and the word Confirmed stays as plain text, while
  // the block taken at the start is unchanged.
  f.setEdit("[<Confirmed>]z");
  EXPECT_EQ(f.result(), "[<Edited>]Confirmedz");
  f.selectCell(11);
  EXPECT_EQ(f.currentRow, 5) << "a row past the ten is ignored";
}

// templatesToSave() gives the cells that are not empty, in order, and then the edit text if it is
// new, not empty and there are fewer than ten.
TEST(CommentsEditorForm, WhatOkSaves) {
  const CommentLines ten = {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"};
  struct Case {
    const char* name;
    CommentLines lines;
    std::function<void(CommentsEditorForm&)> edit;
    CommentLines saved;
  };
  const Case cases[] = {
      {"a new text is added after the templates", {"a", "b"}, [](CommentsEditorForm& f) { f.setEdit("second"); },
       {"a", "b", "second"}},
      {"a known text is stored once", {"a", "second"}, [](CommentsEditorForm& f) { f.setEdit("second"); },
       {"a", "second"}},
      {"ten templates take nothing more", ten, [](CommentsEditorForm& f) { f.setEdit("new"); }, ten},
      {"twelve lines keep the first ten", Twelve(), [](CommentsEditorForm& f) { f.setEdit("t1"); }, ten},
      {"a cleared cell is removed and the rest close up", {"a", "b", "c"},
       [](CommentsEditorForm& f) {
         f.setCellText(2, "");
         // Makes the edit text a known template again, so nothing is added and the result shows
         // the removal alone.
         f.setEdit("a");
       },
       {"a", "c"}},
      {"an edited cell is saved as edited", {"a", "b"}, [](CommentsEditorForm& f) { f.setCellText(2, "bee"); },
       {"a", "bee"}},
      {"an empty text is not a template", {"a"}, [](CommentsEditorForm& f) { f.setEdit(""); }, {"a"}},
      {"no templates yet", {}, [](CommentsEditorForm& f) { f.setEdit("first"); }, {"first"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The form opens without a text, so the edit box starts with the first template, if there is
    // one. In the row that edits a cell, bee reaches the edit box as well and is still stored
    // once.
    CommentsEditorForm f("", "AlleleComments", k.lines);
    k.edit(f);
    EXPECT_EQ(f.templatesToSave(), k.saved);
  }
  // The flag block stays out of the templates.
  CommentsEditorForm flagged("[<Edited>]first", "AlleleComments", {"a"});
  flagged.setEdit("second");
  EXPECT_EQ(flagged.result(), "[<Edited>]second");
  EXPECT_EQ(flagged.templatesToSave(), (CommentLines{"a", "second"}));
}

// The four characters [ ] < > go one by one, wherever they stand, and what they enclosed stays:
// [<Deleted>] becomes Deleted. Round and curly brackets are left alone.
TEST(CommentsEditorForm, FlagCharactersAreDroppedWhereverTheyCome) {
  struct Case {
    const char *in, *out;
  } cases[] = {{"plain", "plain"}, {"[<Deleted>]", "Deleted"}, {"a]b[c<d>e", "abcde"}, {"", ""}, {"(x) {y}", "(x) {y}"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.in);
    EXPECT_EQ(CommentsEditorForm::DropFlagCharacters(k.in), k.out);
  }
}

TEST(CommentTemplateFile, ReadsInFileOrderAndWritesOneSection) {
  testsupport::TempDir dir;
  const std::string path = dir / "CommentsTemplate.ini";
  EXPECT_TRUE(ReadCommentTemplates(path, "AlleleComments").empty()) << "no file, no templates";
  EXPECT_TRUE(EnsureCommentTemplateFile(path));
  EXPECT_EQ(testsupport::ReadText(path), "");
  // Keys are not interpreted: every line of the section in file order.
  testsupport::WriteText(path,
                         "[EditSampleComments]\r\nValue0=s\r\n\r\n[AlleleComments]\r\nValue5=b=c\r\nx=a\r\nValue0=\r\n"
                         "\r\n[Other]\r\nk=v\r\n");
  // The value is what follows the first equals sign, so Value5=b=c gives b=c, and an empty value
  // still counts as a line.
  EXPECT_EQ(ReadCommentTemplates(path, "AlleleComments"), (CommentLines{"b=c", "a", ""}));
  std::string error;
  // The section is replaced where it stands: its three lines give way to two, numbered from
  // Value0, and the sections around it keep their bytes.
  ASSERT_TRUE(WriteCommentTemplates(path, "AlleleComments", {"first", "second"}, error)) << error;
  EXPECT_EQ(testsupport::ReadText(path),
            "[EditSampleComments]\r\nValue0=s\r\n\r\n[AlleleComments]\r\nValue0=first\r\nValue1=second\r\n\r\n"
            "[Other]\r\nk=v\r\n");
  // A section the file lacks goes to the end, after a blank line.
  ASSERT_TRUE(WriteCommentTemplates(path, "EditMarkerComments", {"m"}, error)) << error;
  EXPECT_EQ(testsupport::ReadText(path),
            "[EditSampleComments]\r\nValue0=s\r\n\r\n[AlleleComments]\r\nValue0=first\r\nValue1=second\r\n\r\n"
            "[Other]\r\nk=v\r\n\r\n[EditMarkerComments]\r\nValue0=m\r\n");
  // The missing file of a missing folder cannot be made.
  EXPECT_FALSE(EnsureCommentTemplateFile(dir / "no/such/folder/CommentsTemplate.ini"));
}

TEST(CommentTemplateFile, AFailedWriteLeavesTheOldFile) {
  testsupport::TempDir dir;
  const std::string path = dir / "CommentsTemplate.ini";
  const std::string old = "[AlleleComments]\r\nValue0=old\r\n";
  testsupport::WriteText(path, old);
  std::string error;
  {
    // The old file has 30 bytes and the new text needs 54, so the write breaks off under this
    // limit. Writing straight over the old file would lose its contents. The limit ends with the
    // block, before the file is read again.
    testsupport::ScopedFileSizeLimit limit(old.size());
    EXPECT_FALSE(WriteCommentTemplates(path, "AlleleComments", {"a much longer template text"}, error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testsupport::ReadText(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";
}

}  // namespace

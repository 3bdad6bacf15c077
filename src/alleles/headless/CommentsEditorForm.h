// CommentsEditorForm.h: the "Comments Editor" without its widgets: the comment's flag block kept
// aside, the ten template rows of one kind of comment, choosing and editing a template, and the
// templates the OK close writes back to "CommentsTemplate.ini".
#pragma once

#include <string>
#include <vector>

struct CommentsEditorForm {
  static constexpr int kTemplateRows = 10;
  static constexpr const char* kHeader = "Comment Templates";

  // text: the comment given; lines: the section's templates in file order (only the first ten
  // are used).
  CommentsEditorForm(const std::string& text, std::string section, const std::vector<std::string>& lines);

  std::string section;
  std::string flagBlock;  // "[" flags "]" of the given comment, or empty
  std::string edit;       // edtComments
  std::string header;     // the grid's header cell; set when the section has templates
  std::vector<std::string> rows = std::vector<std::string>(kTemplateRows);  // grid rows 1..10
  int currentRow = 1;     // 1..10

  // "[", "]", "<" and ">" would forge entries of the flag block: they are refused in the edit
  // box and in the template cells, typed or pasted.
  static bool IsFlagCharacter(char c);
  static std::string DropFlagCharacters(const std::string& text);

  // stgCommentsSelectCell: a cell holding text copies it into the edit box.
  void selectCell(int row);
  // stgCommentsSetEditText: the cell's new text, copied into the edit box as it is typed.
  void setCellText(int row, const std::string& text);
  void setEdit(const std::string& text) { edit = DropFlagCharacters(text); }

  // The flag block followed by the edit box's text.
  std::string result() const;
  // What the OK close writes as the section: the non-empty rows in order, then the accepted
  // text without its flag block when it is new, not empty and a row is free.
  std::vector<std::string> templatesToSave() const;
};

// "CommentsTemplate.ini" in the per-user settings folder.
std::string CommentTemplateFile();
// The section's templates in file order: the text after the first "=" of each line; none for a
// missing file or section.
std::vector<std::string> ReadCommentTemplates(const std::string& path, const std::string& section);
// Creates an empty file when there is none; false when it is missing and cannot be created.
bool EnsureCommentTemplateFile(const std::string& path);
// Replaces the section's lines by Value0, Value1, ... (the section keeps its place in the file;
// no values remove it) and writes the file through a temporary one, so a failure leaves the old
// file whole. Other sections stay as they were. False with a reason.
bool WriteCommentTemplates(const std::string& path, const std::string& section,
                           const std::vector<std::string>& values, std::string& error);

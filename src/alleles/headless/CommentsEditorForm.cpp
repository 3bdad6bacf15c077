// CommentsEditorForm.cpp: the comments editor's rules and its template file.
#include "alleles/headless/CommentsEditorForm.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "core/ClIniFile.h"
#include "core/CommentFlags.h"
#include "core/FileIO.h"
#include "core/SystemHelpers.h"

// Splits a given comment into a bracketed flag block and editable text, keeps up to ten template
// rows beside them, and joins the two parts again in result(). Rows lose their flag characters
// when loaded or edited, and choosing or editing one feeds the edit box. Row numbers are 1-based
// in currentRow and in the cell methods, while rows itself is indexed from 0. The free functions
// at the end find, read, create and write the template file; with an empty path, reading gives no
// templates and the other two return false.
CommentsEditorForm::CommentsEditorForm(const std::string& text, std::string sectionName,
                                       const std::vector<std::string>& lines)
    : section(std::move(sectionName)) {
  int noted = 0;
  if (!lines.empty()) {
    header = kHeader;
    for (int r = 0; r < kTemplateRows && r < int(lines.size()); ++r) {
      rows[size_t(r)] = DropFlagCharacters(lines[size_t(r)]);
      if (!noted && lines[size_t(r)] == text) noted = r + 1;
    }
  }
  if (!text.empty()) {
    const std::string flags = GetCommentFlags(text);
    if (!flags.empty()) flagBlock = "[" + flags + "]";
    edit = GetCommentText(text);
  } else if (!rows[0].empty()) {
    edit = rows[0];
    noted = 1;
  }
  currentRow = noted ? noted : 1;
}

bool CommentsEditorForm::IsFlagCharacter(char c) { return c == '[' || c == ']' || c == '<' || c == '>'; }

std::string CommentsEditorForm::DropFlagCharacters(const std::string& text) {
  std::string out = text;
  // remove_if only moves the kept characters forward; erase then cuts the leftover tail, so "a[b]"
  // becomes "ab".
  out.erase(std::remove_if(out.begin(), out.end(), IsFlagCharacter), out.end());
  return out;
}

void CommentsEditorForm::selectCell(int row) {
  if (row < 1 || row > kTemplateRows) return;
  currentRow = row;
  // An empty cell still becomes the current row but leaves the edit box alone, so clicking a free
  // row does not lose typed text.
  if (!rows[size_t(row - 1)].empty()) edit = rows[size_t(row - 1)];
}

void CommentsEditorForm::setCellText(int row, const std::string& text) {
  if (row < 1 || row > kTemplateRows) return;
  rows[size_t(row - 1)] = DropFlagCharacters(text);
  // Copies the stripped row rather than the raw text, and also when it is empty, so clearing a
  // cell clears the edit box.
  edit = rows[size_t(row - 1)];
}

std::string CommentsEditorForm::result() const { return flagBlock + edit; }

std::vector<std::string> CommentsEditorForm::templatesToSave() const {
  std::vector<std::string> out;
  for (const std::string& row : rows)
    if (!row.empty()) out.push_back(row);
  const std::string plain = GetCommentText(result());
  // The comparison is exact, against the rows as they stand now. With ten filled rows a new text
  // is not added, so no existing template is pushed out.
  const bool known = std::find(out.begin(), out.end(), plain) != out.end();
  if (!known && !plain.empty() && int(out.size()) < kTemplateRows) out.push_back(plain);
  return out;
}

std::string CommentTemplateFile() {
  const std::string folder = GetUserDataFolder();
  return folder.empty() ? std::string() : folder + "CommentsTemplate.ini";
}

std::vector<std::string> ReadCommentTemplates(const std::string& path, const std::string& section) {
  std::vector<std::string> values;
  if (path.empty()) return values;
  const ClIniFile ini(path);
  ReadIniValueList(&ini, section, values);
  return values;
}

bool EnsureCommentTemplateFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing; creation is then
  // tried and its result decides.
  if (std::filesystem::exists(path, ec)) return true;
  std::string error;
  return FileIO::WriteAtomically(path, std::string_view(), error);
}

bool WriteCommentTemplates(const std::string& path, const std::string& section,
                           const std::vector<std::string>& values, std::string& error) {
  if (path.empty()) {
    error = "no settings folder";
    return false;
  }
  ClIniFile ini(path);
  WriteIniValueList(&ini, section, values);
  return ini.UpdateFile(error);
}

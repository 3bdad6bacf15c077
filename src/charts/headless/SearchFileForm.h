// SearchFileForm.h: what the "File Search" dialog shows and returns, without the widgets: the
// match string, the rows of the last search and the positions chosen on OK.
#pragma once

#include <string>
#include <vector>

struct SearchFileForm {
  struct Row {
    int Number = 0;    // "No.": the running number of the match, from 1
    int Position = 0;  // into the caller's names
    std::string Name;
  };

  // The initial pattern, then the match string of the last search; becomes the run's last
  // pattern on OK when not empty.
  std::string Pattern;
  std::string MatchString;  // the edit
  bool CaseSensitive = false;
  std::vector<Row> Rows;
  std::vector<int> Matched;

  // The edit starts with the initial pattern, or with the last pattern when that is empty.
  static SearchFileForm load(const std::string& initialPattern, const std::string& lastPattern);
  // Replaces the rows with the names that match the edit's text, numbered again from 1.
  void search(const std::vector<std::string>& names);
  // The OK close: result gets the positions of the selected rows (indexes into Rows, taken in
  // row order whatever order they come in; unknown ones are skipped) and lastPattern the
  // pattern when it is not empty.
  static void store(const SearchFileForm& form, const std::vector<int>& selectedRows, std::vector<int>& result,
                    std::string& lastPattern);
};

// The last pattern of an OK close, kept for the whole run; empty at start.
std::string& LastSearchPattern();

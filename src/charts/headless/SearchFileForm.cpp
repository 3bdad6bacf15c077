// SearchFileForm.cpp: loading, searching and the OK close of the file search.
#include "charts/headless/SearchFileForm.h"

#include <algorithm>

#include "charts/headless/FileNameMatch.h"

SearchFileForm SearchFileForm::load(const std::string& initialPattern, const std::string& lastPattern) {
  SearchFileForm form;
  form.Pattern = initialPattern;
  form.MatchString = initialPattern.empty() ? lastPattern : initialPattern;
  return form;
}

void SearchFileForm::search(const std::vector<std::string>& names) {
  Matched.clear();
  Rows.clear();
  Pattern = MatchString;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!MatchFileName(Pattern, names[i], CaseSensitive)) continue;
    Matched.push_back(static_cast<int>(i));
    Rows.push_back({static_cast<int>(Rows.size()) + 1, static_cast<int>(i), names[i]});
  }
}

void SearchFileForm::store(const SearchFileForm& form, const std::vector<int>& selectedRows, std::vector<int>& result,
                           std::string& lastPattern) {
  result.clear();
  std::vector<int> rows = selectedRows;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(form.Rows.size())) result.push_back(form.Rows[row].Position);
  if (!form.Pattern.empty()) lastPattern = form.Pattern;
}

std::string& LastSearchPattern() {
  static std::string last;
  return last;
}

// RevPullUpForm.cpp: the pull-up dialog's rules and its matrix files.
#include "charts/headless/RevPullUpForm.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "charts/headless/SampleToolBarRules.h"
#include "panels/St_Peak.h"
#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "tracefiles/AbiColorMatrix.h"

namespace {

constexpr unsigned long long kMaxMatrixFileBytes = 1ull << 20;

bool isNumber(const std::string& text) {
  try {
    StringToFloat(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string extensionOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

// n lines of exactly n numbers; nullopt on a missing line, a wrong count or a text that is no
// number.
std::optional<std::vector<std::vector<std::string>>> readTextMatrix(const std::string& path, int n) {
  // Through the shared reader, so that a FIFO is refused instead of blocking; a matrix of five
  // rows is some hundred bytes.
  std::vector<uint8_t> bytes;
  std::string error;
  if (!FileIO::ReadAll(path, bytes, error, kMaxMatrixFileBytes)) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::vector<std::string>> table;
  size_t start = 0;
  for (int r = 0; r < n; ++r) {
    // As getline: up to the next LF (a CR before it stays), and no line once the text is used up.
    if (start >= text.size()) return std::nullopt;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, std::min<size_t>(end - start, 1000)));
    start = end + 1;
    std::vector<std::string> parts;
    if (SplitByDelimiters(line.c_str(), "\t ", parts, false) != n) return std::nullopt;
    for (const std::string& p : parts)
      if (!isNumber(p)) return std::nullopt;
    table.push_back(std::move(parts));
  }
  return table;
}

}  // namespace

RevPullUpForm RevPullUpForm::load(bool matrixMode, const ClMatrix<float>& matrix, int dye) {
  RevPullUpForm form;
  form.MatrixMode = matrixMode;
  form.Passed = matrix;
  if (form.Passed.RowCount() == 0 || form.Passed.ColCount() == 0) form.Passed = ClMatrix<float>(kSize, kSize, 0.0f);
  form.N = std::min(form.Passed.RowCount(), kSize);
  const int n = form.N;
  for (int r = 0; r < kSize; ++r) {
    form.Single[r] = "0.00";
    form.SingleEnabled[r] = true;
    for (int c = 0; c < kSize; ++c) {
      form.Coef[r][c] = r == c ? "1.00" : "0.00";
      form.CoefEnabled[r][c] = true;
    }
  }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n && c < form.Passed.ColCount(); ++c) form.Coef[r][c] = FormatFloatFixed(form.Passed.At(r, c), 4);
  for (int d = 0; d < n; ++d) form.DyeNames.push_back(DyeColorName(d));
  form.SelectedDye = dye;
  selectDye(form, dye);
  for (int k = n; k < kSize; ++k) {
    for (int i = 0; i < kSize; ++i) {
      form.Coef[k][i] = form.Coef[i][k] = " ";
      form.CoefEnabled[k][i] = form.CoefEnabled[i][k] = false;
    }
    form.Single[k] = " ";
    form.SingleEnabled[k] = false;
  }
  return form;
}

void RevPullUpForm::selectDye(RevPullUpForm& form, int dye) {
  if (form.SelectedDye >= 0 && form.SelectedDye < kSize && (form.N == 0 || form.SelectedDye < form.N))
    form.SingleEnabled[form.SelectedDye] = true;
  form.SelectedDye = dye;
  if (dye >= 0 && dye < kSize) form.SingleEnabled[dye] = false;
}

std::optional<St_PullUpEdit> RevPullUpForm::validate(const RevPullUpForm& form) {
  if (form.MatrixMode) {
    for (int r = 0; r < form.N; ++r)
      for (int c = 0; c < form.N; ++c)
        if (!isNumber(form.Coef[r][c])) return St_PullUpEdit{r, c};
    return std::nullopt;
  }
  for (int c = 0; c < form.N; ++c)
    if (c != form.SelectedDye && !isNumber(form.Single[c])) return St_PullUpEdit{-1, c};
  return std::nullopt;
}

void RevPullUpForm::result(const RevPullUpForm& form, int& dye, ClMatrix<float>& matrix, bool& matrixMode) {
  dye = form.SelectedDye;
  matrixMode = form.MatrixMode;
  const int n = form.N;
  if (form.MatrixMode) {
    matrix = ClMatrix<float>(n, n, 0.0f);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) matrix.At(r, c) = float(StringToFloat(form.Coef[r][c]));
    return;
  }
  matrix = form.Passed;
  if (matrix.RowCount() < 1 || matrix.ColCount() < n) matrix.Resize(std::max(1, matrix.RowCount()), n);
  for (int c = 0; c < n; ++c)
    matrix.At(0, c) = isNumber(form.Single[c]) ? float(StringToFloat(form.Single[c])) : 0.0f;
}

std::optional<std::string> RevPullUpForm::loadMatrixFile(RevPullUpForm& form, const std::string& path) {
  const int n = form.N;
  std::vector<std::vector<std::string>> table;
  if (upper(extensionOf(path)) == ".MTX") {
    ClMatrix<float> m;
    bool read = false;
    try {
      read = ReadAbiColorMatrix(path, m);
    } catch (const XMatrixComputeError&) {
      // A singular stored matrix gives no usable coefficients.
    }
    if (!read) return std::string(kMatrixReadFailedText);
    for (int r = 0; r < m.RowCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < m.ColCount(); ++c) row.push_back(FormatFloatFixed(m.At(r, c), 4));
      table.push_back(std::move(row));
    }
  } else {
    auto read = readTextMatrix(path, n);
    if (!read) return std::string(kMatrixReadFailedText);
    table = std::move(*read);
  }
  const bool fits = int(table.size()) == n &&
                    std::all_of(table.begin(), table.end(), [n](const auto& row) { return int(row.size()) == n; });
  if (!fits) return std::string(kMatrixSizeText);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) form.Coef[r][c] = table[size_t(r)][size_t(c)];
  return std::nullopt;
}

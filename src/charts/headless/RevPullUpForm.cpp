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

std::string fileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string countOf(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// n lines of exactly n numbers; the reason when a line is missing, holds another count or a
// text that is no number.
std::optional<std::vector<std::vector<std::string>>> readTextMatrix(const std::string& path, int n, std::string& why) {
  // Through the shared reader, so that a FIFO is refused instead of blocking; a matrix of six
  // rows is some hundred bytes.
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(path, bytes, why, kMaxMatrixFileBytes)) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find('\0') != std::string_view::npos) {
    why = "not a text matrix (it holds binary data)";
    return std::nullopt;
  }
  std::vector<std::vector<std::string>> table;
  size_t start = 0;
  for (int r = 0; r < n; ++r) {
    // As getline: up to the next LF (a CR before it stays), and no line once the text is used up.
    if (start >= text.size()) {
      why = countOf(size_t(r), "line", "lines") + " where " + std::to_string(n) + " rows are wanted";
      return std::nullopt;
    }
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, std::min<size_t>(end - start, 1000)));
    start = end + 1;
    std::vector<std::string> parts;
    const int count = SplitByDelimiters(line.c_str(), "\t ", parts, false);
    if (count != n) {
      why = "line " + std::to_string(r + 1) + " holds " + countOf(size_t(std::max(count, 0)), "value", "values") +
            " where " + std::to_string(n) + " are wanted";
      return std::nullopt;
    }
    for (const std::string& p : parts)
      if (!isNumber(p)) {
        why = "\"" + p + "\" on line " + std::to_string(r + 1) + " is not a number";
        return std::nullopt;
      }
    table.push_back(std::move(parts));
  }
  return table;
}

}  // namespace

RevPullUpForm RevPullUpForm::load(bool matrixMode, const ClMatrix<float>& matrix, int dye) {
  RevPullUpForm form;
  form.MatrixMode = matrixMode;
  form.Passed = matrix;
  if (form.Passed.RowCount() == 0 || form.Passed.ColCount() == 0) form.Passed = ClMatrix<float>(kEmptySize, kEmptySize, 0.0f);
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
      form.Coef[k][i] = form.Coef[i][k] = ' ';
      form.CoefEnabled[k][i] = form.CoefEnabled[i][k] = false;
    }
    form.Single[k] = ' ';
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

namespace {

// The dialog's own words, then the file and why.
std::string Refused(const char* words, const std::string& path, const std::string& why) {
  return std::string(words) + "\n" + fileNameOf(path) + ": " + why + ".";
}

// loadMatrixFile with its errors still thrown.
std::optional<std::string> LoadMatrixFileOrThrow(RevPullUpForm& form, const std::string& path) {
  const int n = form.N;
  const auto refused = [&path](const char* words, const std::string& why) { return Refused(words, path, why); };
  std::vector<std::vector<std::string>> table;
  if (upper(extensionOf(path)) == ".MTX") {
    ClMatrix<float> m;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileIO::ReadAll(path, bytes, why)) return refused(kMatrixReadFailedText, why);
    bool read = false;
    std::string notFound;
    try {
      read = ReadAbiColorMatrix(bytes, m, &notFound);
    } catch (const XMatrixComputeError&) {
      // A singular stored matrix gives no usable coefficients.
      return refused(kMatrixReadFailedText, "its stored colour matrix cannot be inverted");
    }
    if (!read) return refused(kMatrixReadFailedText, notFound);
    for (int r = 0; r < m.RowCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < m.ColCount(); ++c) row.push_back(FormatFloatFixed(m.At(r, c), 4));
      table.push_back(std::move(row));
    }
  } else {
    std::string why;
    auto read = readTextMatrix(path, n, why);
    if (!read) return refused(kMatrixReadFailedText, why);
    table = std::move(*read);
  }
  const bool fits = int(table.size()) == n &&
                    std::all_of(table.begin(), table.end(), [n](const auto& row) { return int(row.size()) == n; });
  if (!fits) {
    const size_t columns = table.empty() ? 0 : table.front().size();
    return refused(kMatrixSizeText, "a " + std::to_string(table.size()) + " x " + std::to_string(columns) +
                                        " matrix, where the samples have " + std::to_string(n) + " dyes");
  }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) form.Coef[r][c] = table[size_t(r)][size_t(c)];
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RevPullUpForm::loadMatrixFile(RevPullUpForm& form, const std::string& path) {
  // Whatever a file makes go wrong is its refusal: the dialog stays, its edits as they were.
  try {
    return LoadMatrixFileOrThrow(form, path);
  } catch (const std::bad_alloc&) {
    return Refused(kMatrixReadFailedText, path, "not enough memory to read it");
  } catch (const std::exception& e) {
    return Refused(kMatrixReadFailedText, path, e.what());
  }
}

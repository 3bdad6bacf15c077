// RevPullUpForm.h: the "Pull-up Correction " dialog's fields without widgets: the dye x dye
// coefficient edits, the single-dye edits, their enabling, the OK check, the result, and
// matrices loaded from ABI ".MTX" or plain text files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "core/DyeTable.h"

// An edit by place: the matrix edit [row][column], or single-dye edit column (row -1).
struct St_PullUpEdit {
  int row = -1;
  int column = 0;
  friend bool operator==(const St_PullUpEdit&, const St_PullUpEdit&) = default;
};

struct RevPullUpForm {
  static constexpr int kSize = kDyeCount;
  // The size a matrix without rows or columns stands for: the five dyes most runs hold.
  static constexpr int kEmptySize = 5;

  int N = 0;  // the matrix size used (dye count)
  std::string Coef[kSize][kSize];
  bool CoefEnabled[kSize][kSize] = {};
  std::string Single[kSize];
  bool SingleEnabled[kSize] = {};
  std::vector<std::string> DyeNames;  // the entries of "Adjust Dye:", one per dye below N
  int SelectedDye = -1;
  bool MatrixMode = true;
  // The matrix passed in; single-dye mode gives back its rows other than row 0 unchanged.
  ClMatrix<float> Passed;

  // Edits below n show the matrix with 4 decimals (a matrix without rows or columns counts as
  // kEmptySize x kEmptySize zeros); dyes from n on are disabled and blank (" ") in every edit
  // of theirs.
  static RevPullUpForm load(bool matrixMode, const ClMatrix<float>& matrix, int dye);
  // "Adjust Dye:" changed: the dye is not cut by itself, so its single-dye edit is disabled and
  // the one of the dye chosen before is enabled again.
  static void selectDye(RevPullUpForm& form, int dye);
  // The first edit the result would read that holds no number; "Invalid value!" then goes up.
  static std::optional<St_PullUpEdit> validate(const RevPullUpForm& form);
  // Only after validate. The selected dye's own single-dye entry is never applied; it reads 0
  // when it holds no number.
  static void result(const RevPullUpForm& form, int& dye, ClMatrix<float>& matrix, bool& matrixMode);
  // Fills the matrix edits from the file (".MTX": an ABI colour matrix, else n lines of n
  // numbers split at tabs and blanks). The message to show on failure, edits unchanged.
  static std::optional<std::string> loadMatrixFile(RevPullUpForm& form, const std::string& path);
};

inline constexpr const char* kPullUpMatrixFilter =
    "All Supported (*.txt; *.mtx)|*.TXT; *.MTX|TXT Files (*.txt)|*.TXT|ABI Matrix Files (*.mtx)|*.MTX";
inline constexpr const char* kInvalidValueText = "Invalid value!";
inline constexpr const char* kMatrixReadFailedText = "Failed to read matrix from file!";
inline constexpr const char* kMatrixSizeText = "Matrix size not matched!";

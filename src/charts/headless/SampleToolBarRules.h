// SampleToolBarRules.h: the plain rules of the sample tool bar: which dye Show Color shows next,
// the dye-menu image, the second-derivative trace, and the program-wide manual pull-up matrix
// with the samples it cannot be applied to.
#pragma once

#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "core/DyeTable.h"

class ClSample;

// The dye Show Color shows alone next: dye 0 when none or all dyeCount dyes are shown, the one
// after a single shown dye (wrapping), else the first shown dye.
int NextShowColorDye(const std::vector<int>& shown, int dyeCount);
// The button's image: the dye's entry image (dye + 1) when exactly one of the first count flags
// is set, else image 0.
int ShowColorImageIndex(const bool* flags, int count);

// Each point i with 4 <= i < length - 4 becomes max(0, 2 c[i] - c[i - 4] - c[i + 4]) of the
// row as it was; the first and last four points keep their values.
void SecondDerivativeRow(float* row, int length);

// The last matrix accepted in the pull-up dialog and the dye chosen for single-dye mode, kept
// for the whole program run and shared by every tool bar. All zero at start.
struct St_PullUpMemory {
  static constexpr int kSize = kDyeCount;
  float Matrix[kSize][kSize] = {};
  int Dye = 0;
  bool DyeSet = false;

  // The top-left n x n part (n is cut to 0..kSize).
  ClMatrix<float> MatrixFor(int n) const;
  // The matrix's top-left part (up to kSize x kSize) goes back.
  void Store(const ClMatrix<float>& matrix);
  // The dye the dialog opens with: the size-standard dye the first time in the run and
  // whenever the remembered dye is not below n.
  int StartDye(int n, int standardDye);
};
St_PullUpMemory& PullUpMemory();

// The samples whose trace matrix of the stage has data but not dyeCount dyes: a colour matrix
// of another size cannot be applied to them, so they are left out of a manual correction.
std::vector<ClSample*> SamplesWithOtherDyeCount(const std::vector<ClSample*>& samples, int stage, int dyeCount);
// The one message that names them.
std::string OtherDyeCountMessage(const std::vector<ClSample*>& skipped, int dyeCount);

// SampleToolBarRules.cpp: Show Color cycling, the second derivative and the pull-up memory.
#include "charts/headless/SampleToolBarRules.h"

#include <algorithm>

#include "model/ClSample.h"

int NextShowColorDye(const std::vector<int>& shown, int dyeCount) {
  if (dyeCount <= 0) return 0;
  if (shown.empty() || int(shown.size()) >= dyeCount) return 0;
  if (shown.size() == 1) return (shown.front() + 1) % dyeCount;
  return shown.front();
}

int ShowColorImageIndex(const bool* flags, int count) {
  int checked = 0, dye = -1;
  for (int d = 0; d < count; ++d)
    if (flags[d]) {
      ++checked;
      dye = d;
    }
  return checked == 1 ? dye + 1 : 0;
}

void SecondDerivativeRow(float* row, int length) {
  if (length <= 8) return;
  const std::vector<float> c(row, row + length);
  for (int i = 4; i < length - 4; ++i) {
    const float v = 2 * c[size_t(i)] - c[size_t(i - 4)] - c[size_t(i + 4)];
    row[i] = v < 0 ? 0.0f : v;
  }
}

ClMatrix<float> St_PullUpMemory::MatrixFor(int n) const {
  n = std::clamp(n, 0, kSize);
  ClMatrix<float> m(n, n, 0.0f);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) m.At(r, c) = Matrix[r][c];
  return m;
}

void St_PullUpMemory::Store(const ClMatrix<float>& matrix) {
  const int rows = std::min(matrix.RowCount(), kSize);
  const int columns = std::min(matrix.ColCount(), kSize);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) Matrix[r][c] = matrix.At(r, c);
}

int St_PullUpMemory::StartDye(int n, int standardDye) {
  if (!DyeSet) {
    Dye = standardDye;
    DyeSet = true;
  }
  if (Dye >= n) Dye = standardDye;
  return Dye;
}

St_PullUpMemory& PullUpMemory() {
  static St_PullUpMemory memory;
  return memory;
}

std::vector<ClSample*> SamplesWithOtherDyeCount(const std::vector<ClSample*>& samples, int stage, int dyeCount) {
  std::vector<ClSample*> other;
  for (ClSample* s : samples) {
    const DynMatrix& data = s->GetData(stage)->Data;
    if (data.GetRowCount() > 0 && data.GetColCount() > 0 && data.GetRowCount() != dyeCount) other.push_back(s);
  }
  return other;
}

std::string OtherDyeCountMessage(const std::vector<ClSample*>& skipped, int dyeCount) {
  std::string text = "These samples do not have " + std::to_string(dyeCount) +
                     " dyes and were not corrected:";
  for (const ClSample* s : skipped) text += '\n' + s->GetFileName();
  return text;
}

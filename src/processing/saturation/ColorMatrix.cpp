// ColorMatrix.cpp - the matrix product of the colour-matrix correction.
#include "processing/saturation/ColorMatrix.h"

// The column loop is innermost so that both matrices are walked along their rows; each row of b is
// scaled and added to a product row that starts at zero.
ClMatrix<float> MultiplyMatrices(const ClMatrix<float>& a, const ClMatrix<float>& b) {
  if (a.ColCount() != b.RowCount()) throw XMatrixComputeError();
  ClMatrix<float> product(a.RowCount(), b.ColCount(), 0.0f);
  for (int r = 0; r < a.RowCount(); ++r)
    for (int k = 0; k < a.ColCount(); ++k) {
      const float factor = a.At(r, k);
      const float* source = b[k];
      float* target = product[r];
      for (int c = 0; c < b.ColCount(); ++c) target[c] += factor * source[c];
    }
  return product;
}

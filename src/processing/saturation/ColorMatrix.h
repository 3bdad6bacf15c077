// ColorMatrix.h - the matrix product of the colour-matrix correction.
#pragma once

#include "core/ClMatrix.h"
// XMatrixComputeError lives with the colour-matrix reader; the class is header-only, so using it
// here adds no link dependency.
#include "tracefiles/AbiColorMatrix.h"

// a x b, accumulated in float. Throws XMatrixComputeError when a's column count differs from
// b's row count.
ClMatrix<float> MultiplyMatrices(const ClMatrix<float>& a, const ClMatrix<float>& b);

// AbiColorMatrix.h: the spectral calibration stored in an ABIF file, and square-matrix inversion.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "core/ClMatrix.h"

// A matrix that cannot be inverted: not square, or singular.
class XMatrixComputeError : public std::exception {
 public:
  const char* what() const noexcept override { return "matrix cannot be inverted"; }
};

// Gauss-Jordan inverse with partial pivoting. Throws XMatrixComputeError when the matrix is not
// square or is singular (no usable pivot left in a column).
ClMatrix<float> InvertMatrix(const ClMatrix<float>& matrix);

// Reads the colour matrix: a raw matrix ("MRAW") as stored, otherwise the inverse of the last
// multicomponent matrix ("MTRX") with every row scaled to a largest magnitude of 1. The ABIF
// header may stand at any multiple of 16 (files with a prefix). True when a matrix was found and
// out has at least one row and column; out is untouched when nothing was found. An
// XMatrixComputeError from a singular multicomponent matrix reaches the caller. A record whose
// values are not all in it and in the file, or whose side is more dyes than a trace file may
// hold (kMaxAbiDyeCount), is skipped before anything is allocated for it. When no matrix is
// found, why (if given) says what the last skipped record claimed, or that there was none.
bool ReadAbiColorMatrix(const std::string& path, ClMatrix<float>& out);
bool ReadAbiColorMatrix(std::span<const uint8_t> bytes, ClMatrix<float>& out, std::string* why = nullptr);

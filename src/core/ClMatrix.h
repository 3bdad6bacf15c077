// ClMatrix.h: rows x columns matrices of floats or 16-bit values with one block per row.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/TraceArena.h"

// Each row is a contiguous block reached through a table of row pointers, so one dye's trace
// can be handed to the numeric routines as pointer and count. New elements are uninitialised
// except through the fill constructor. Element access is not range checked.
template <class T>
class ClMatrix {
 public:
  // Largest element count accepted; far above any trace (5 dyes x a few 100,000 scans) yet
  // small enough that rows x columns x sizeof(T) never overflows.
  static constexpr int64_t kMaxElements = int64_t{1} << 40;

  // True for counts a matrix can take: neither negative, product within kMaxElements. Readers
  // test counts from a file with this (and against the bytes left) before resizing.
  static bool IsValidSize(int64_t rows, int64_t columns) {
    if (rows < 0 || columns < 0 || rows > INT32_MAX || columns > INT32_MAX) return false;
    return rows == 0 || columns <= kMaxElements / rows;
  }

  ClMatrix() { Allocate(0, 0); }
  // With source rows (an array of row pointers), element [r][c] is copied from them.
  ClMatrix(int rows, int columns, const T* const* source = nullptr) {
    Allocate(rows, columns);
    if (source) {
      for (int r = 0; r < rows_; ++r) std::copy(source[r], source[r] + columns_, rows_table_[r]);
    }
  }
  // Every element set to fill. A template so that a literal 0 picks this one, not the source.
  template <class U>
    requires(std::convertible_to<U, T> && !std::is_pointer_v<U> && !std::is_null_pointer_v<U>)
  ClMatrix(int rows, int columns, U fill) {
    Allocate(rows, columns);
    for (int r = 0; r < rows_; ++r) std::fill_n(rows_table_[r], columns_, static_cast<T>(fill));
  }
  ClMatrix(const ClMatrix& source) { CopyFrom(source); }
  ClMatrix(ClMatrix&& source) noexcept { Swap(source); }
  // Copies into new storage first, so a failed allocation leaves this matrix as it was.
  ClMatrix& operator=(const ClMatrix& source) {
    if (this != &source) {
      ClMatrix copy(source);
      Swap(copy);
    }
    return *this;
  }
  ClMatrix& operator=(ClMatrix&& source) noexcept {
    if (this != &source) {
      Free();
      Swap(source);
    }
    return *this;
  }
  ~ClMatrix() { Free(); }

  // Releases any earlier storage, then allocates rows x columns uninitialised elements.
  // Throws std::length_error for a size IsValidSize refuses and std::bad_alloc when memory
  // runs out; either way the matrix is left 0 x 0.
  void Allocate(int rows, int columns) {
    Free();
    if (!IsValidSize(rows, columns)) throw std::length_error("matrix size out of range");
    T** table = new T*[static_cast<size_t>(rows)]();
    try {
      for (int r = 0; r < rows; ++r) table[r] = NewRow(columns);
    } catch (...) {
      for (int r = 0; r < rows; ++r) DeleteRow(table[r], columns);
      delete[] table;
      throw;
    }
    rows_table_ = table;
    rows_ = rows;
    columns_ = columns;
  }

  // Releases rows and row table. The counts become 0 so a released matrix never claims rows it
  // no longer has.
  void Free() {
    if (rows_table_) {
      for (int r = 0; r < rows_; ++r) DeleteRow(rows_table_[r], columns_);
      delete[] rows_table_;
    }
    rows_table_ = nullptr;
    rows_ = 0;
    columns_ = 0;
  }

  // The old contents are lost; new elements are uninitialised.
  void Resize(int rows, int columns) { Allocate(rows, columns); }

  void CopyFrom(const ClMatrix& source) {
    if (this == &source) return;
    Allocate(source.rows_, source.columns_);
    for (int r = 0; r < rows_; ++r)
      std::copy(source.rows_table_[r], source.rows_table_[r] + columns_, rows_table_[r]);
  }

  T& At(int row, int column) { return rows_table_[row][column]; }
  const T& At(int row, int column) const { return rows_table_[row][column]; }
  T* operator[](int row) { return rows_table_[row]; }
  const T* operator[](int row) const { return rows_table_[row]; }
  T** GetRows() { return rows_table_; }
  const T* const* GetRows() const { return rows_table_; }
  int RowCount() const { return rows_; }
  int ColCount() const { return columns_; }

  void Swap(ClMatrix& other) noexcept {
    std::swap(rows_table_, other.rows_table_);
    std::swap(rows_, other.rows_);
    std::swap(columns_, other.columns_);
  }

 private:
  // Long rows of plain values come from the trace arena (fewer fresh pages per sample).
  static constexpr bool kArenaRows = std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>;
  static T* NewRow(int columns) {
    if constexpr (kArenaRows)
      return static_cast<T*>(TraceArenaAllocate(static_cast<size_t>(columns) * sizeof(T)));
    else
      return new T[static_cast<size_t>(columns)];
  }
  static void DeleteRow(T* row, int columns) noexcept {
    if constexpr (kArenaRows)
      TraceArenaFree(row, static_cast<size_t>(columns) * sizeof(T));
    else
      delete[] row;
  }

  T** rows_table_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
};

using Matrix = ClMatrix<float>;

// A sample's trace data: rows are dyes, columns scan points. Users reach the numbers through
// GetMatrix (resize it there before filling).
class DynMatrix {
 public:
  DynMatrix() = default;
  DynMatrix(const DynMatrix&) = default;
  DynMatrix& operator=(const DynMatrix&) = default;
  virtual ~DynMatrix() = default;

  ClMatrix<float>* GetMatrix() { return &matrix_; }
  const ClMatrix<float>* GetMatrix() const { return &matrix_; }
  int GetRowCount() const { return matrix_.RowCount(); }
  int GetColCount() const { return matrix_.ColCount(); }
  float& At(int row, int column) { return matrix_.At(row, column); }
  float At(int row, int column) const { return matrix_.At(row, column); }
  float* GetRow(int row) { return matrix_[row]; }
  const float* GetRow(int row) const { return matrix_[row]; }
  float** GetRows() { return matrix_.GetRows(); }
  void Reset() { matrix_.Resize(0, 0); }

 private:
  ClMatrix<float> matrix_;
};

// SortHelpers.h - in-place Shell sorts with optional index arrays, percentiles and a linear search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every sort is the same Shell sort (gaps n/2, n/4, ... 1) that swaps while the earlier element
// is greater; a descending sort is the ascending one reversed, index array included. Floats that
// do not compare (NaN) are never swapped; strings compare byte by byte as unsigned values. The
// indexed forms fill index with 0 .. n-1 first and permute it with the values; a null index
// sorts the values alone. Nothing is allocated.
void ShellSortFloat(float* values, int n, bool ascending);
void ShellSortInt(std::int32_t* values, int n, bool ascending);
void ShellSortStrings(std::string* values, int n, bool ascending);
void ShellSortIndexedFloat(float* values, std::int32_t* index, int n, bool ascending);
void ShellSortIndexedInt(std::int32_t* values, std::int32_t* index, int n, bool ascending);

void SwapInt(std::int32_t& a, std::int32_t& b);
void SwapStrings(std::string& a, std::string& b);

// Sorts the values ascending in place and returns element trunc(p x 0.01 x n), the product taken
// in extended precision. p = 100 (or more) would address element n: it gives the largest
// element instead. 0 for n < 1.
float Percentile(float* values, int n, double p);
std::int32_t PercentileInt(std::int32_t* values, int n, double p);

// Index of the first element equal to value, -1 when there is none.
template <typename T>
int IndexOf(const std::vector<T>& values, const T& value)
{
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == value)
      return static_cast<int>(i);
  return -1;
}

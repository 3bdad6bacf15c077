// SortHelpers.cpp - the Shell sort family and the percentile look-ups.
#include "panels/SortHelpers.h"

#include <cmath>
#include <utility>

namespace {

// An insertion sort run over chains of elements gap apart: each element is swapped down its chain
// until the one before it is not greater. The last pass has gap 1, a plain insertion sort, so the
// earlier passes only shorten its work. Equal values may change their relative order.
template <typename T>
void ShellSort(T* values, std::int32_t* index, int n, bool ascending)
{
  if (values == nullptr || n < 1)
    return;
  if (index != nullptr)
    for (int i = 0; i < n; ++i)
      index[i] = i;
  // For n = 5 the gaps are 2 and 1; for n = 1 the gap starts at 0 and no pass runs. j >= 0 must be
  // tested before values[j] is read.
  for (int gap = n / 2; gap >= 1; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && values[j + gap] < values[j]; j -= gap) {
        std::swap(values[j], values[j + gap]);
        if (index != nullptr)
          std::swap(index[j], index[j + gap]);
      }
  if (!ascending)
    for (int i = 0; i < n / 2; ++i) {
      std::swap(values[i], values[n - 1 - i]);
      if (index != nullptr)
        std::swap(index[i], index[n - 1 - i]);
    }
}

// Needs n >= 1, which PercentileOf has checked. For n = 5 and p = 50 the product is 2.5, giving
// index 2, the middle of the sorted values.
int PercentileIndex(int n, double p)
{
  // The program has always formed p x 0.01 x n in extended precision.
  const long double product = static_cast<long double>(p) * static_cast<long double>(0.01) * n;
  // Written as a negation so that a NaN p ends here too, along with negative ones.
  if (!(product >= 0.0L))
    return 0;
  // Tested before the cast, as converting a product too large for int is undefined.
  if (product >= static_cast<long double>(n))
    return n - 1;
  return static_cast<int>(product);
}

template <typename T>
T PercentileOf(T* values, int n, double p, void (*sort)(T*, int, bool))
{
  if (values == nullptr || n < 1)
    return T{};
  sort(values, n, true);
  return values[PercentileIndex(n, p)];
}

} // namespace

void ShellSortFloat(float* values, int n, bool ascending)
{
  ShellSort(values, nullptr, n, ascending);
}

void ShellSortInt(std::int32_t* values, int n, bool ascending)
{
  ShellSort(values, nullptr, n, ascending);
}

void ShellSortStrings(std::string* values, int n, bool ascending)
{
  ShellSort(values, nullptr, n, ascending);
}

void ShellSortIndexedFloat(float* values, std::int32_t* index, int n, bool ascending)
{
  ShellSort(values, index, n, ascending);
}

void ShellSortIndexedInt(std::int32_t* values, std::int32_t* index, int n, bool ascending)
{
  ShellSort(values, index, n, ascending);
}

void SwapInt(std::int32_t& a, std::int32_t& b)
{
  std::swap(a, b);
}

void SwapStrings(std::string& a, std::string& b)
{
  a.swap(b);
}

float Percentile(float* values, int n, double p)
{
  return PercentileOf(values, n, p, ShellSortFloat);
}

std::int32_t PercentileInt(std::int32_t* values, int n, double p)
{
  return PercentileOf(values, n, p, ShellSortInt);
}

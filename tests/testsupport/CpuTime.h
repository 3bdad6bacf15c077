// CpuTime.h: the CPU time a call takes, for tests that bound how work grows with the input
// (four times the input, at most kFourTimesTheInputBound times the time).
#pragma once

#include <time.h>

#include <algorithm>
#include <utility>

namespace testsupport {

// Work that grows with the input took 3.5 to 4.4 times the time for four times the input
// (the clustering input's readers, measured in turn, six test programs side by side); work that
// grows with its square takes 16 times (its Group Edit took 15.5 and 29.5 times).
inline constexpr double kFourTimesTheInputBound = 5;

// The sanitised build checks every access and runs some ten times slower, unevenly so: its
// times say little of how work grows, and measuring them took its clustering tests ten seconds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCpuGrowthMeasured = false;
#else
inline constexpr bool kCpuGrowthMeasured = true;
#endif

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The CPU seconds of f(), never below floor: a call of a few milliseconds is mostly noise, and
// a ratio of two of them says nothing about growth.
template <class F>
double CpuSecondsOf(F&& f, double floor = 0.02) {
  const double start = ProcessCpuSeconds();
  f();
  return std::max(ProcessCpuSeconds() - start, floor);
}

// The least CPU seconds of each of two calls, made in turn runs times: a machine busy with
// other work only ever adds to a call's time, and made in turn the two meet the same spells of
// it (the least of nine calls of 1 to 10 ms each, made all of one then all of the other, came
// to 5.5 times for four times the input where in turn they came to 4.4 at most).
template <class F, class G>
std::pair<double, double> LeastCpuSecondsInTurn(int runs, F&& f, G&& g, double floor = 0.0005) {
  std::pair<double, double> least{CpuSecondsOf(f, floor), CpuSecondsOf(g, floor)};
  for (int r = 1; r < runs; ++r) {
    least.first = std::min(least.first, CpuSecondsOf(f, floor));
    least.second = std::min(least.second, CpuSecondsOf(g, floor));
  }
  return least;
}

}  // namespace testsupport

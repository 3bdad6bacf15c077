// SignalLibTest.cpp - smoothing, baseline, spike removal and colour-overlap refinement on synthetic traces.
#include "processing/signal/SignalLib.h"
#include "processing/signal/SyntheticTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using synthetic::Peak;

// Both smoothers take two traces per call and change them in place; this common form lets one test
// body run either.
struct SmoothVariant {
  const char* name;
  std::function<void(int, float*, float*)> run;
};

const SmoothVariant SmoothVariants[] = {
  {"FFTSmooth 80 %", [](int n, float* a, float* b) { FFTSmooth(n, a, b, 0.8f, 2); }},
  {"Smooth_FastFFT 75 %", [](int n, float* a, float* b) { Smooth_FastFFT(n, a, b, 0.75f, 1.0f, 2); }},
};

TEST(Smoothing, HalvesWhiteNoiseAndKeepsPeaks)
{
  const int n = 6000;
  // One centre lies between scans, at 1510.4, and one peak sits ten scans before the end of the
  // trace.
  const std::vector<Peak> peaks = {{500, 3.5, 1000}, {1510.4, 3.5, 400}, {3000, 4.0, 2500}, {5990, 3.5, 800}};
  for (const SmoothVariant& v : SmoothVariants) {
    SCOPED_TRACE(v.name);
    // The noisy trace and the clean peaks go through the same call, so noise leaking from one into
    // the other would also upset the peak checks.
    std::vector<float> noise(n, 100.0f), clean(n, 0.0f);
    synthetic::AddNoise(noise, 10.0, 7);
    synthetic::AddPeaks(clean, peaks);
    // The constant level of 100 does not count in the standard deviation.
    const double before = synthetic::StdDev(noise, 0, n);
    v.run(n, noise.data(), clean.data());
    EXPECT_LE(synthetic::StdDev(noise, 0, n), 0.5 * before);
    for (const Peak& p : peaks) {
      SCOPED_TRACE(p.centre);
      const int apex = synthetic::ApexNear(clean, static_cast<int>(p.centre), 8);
      // An apex is a whole scan, so even an ideal result is 0.4 away from 1510.4.
      EXPECT_LE(std::fabs(apex - p.centre), 1.0);
      // The tolerance follows the height: the 400 peak may change by 20, the 2500 peak by 125.
      EXPECT_NEAR(p.height, clean[apex], 0.05 * p.height);
    }
  }
}

TEST(Smoothing, KeepsConstantTraceUpToBothEnds)
{
  for (const SmoothVariant& v : SmoothVariants) {
    SCOPED_TRACE(v.name);
    // A very short trace, a prime length, and a longer one that is not a power of two.
    for (int n : {8, 37, 1000}) {
      SCOPED_TRACE(n);
      // Two different levels of opposite sign, so mixing up the pair would show.
      std::vector<float> a(n, 250.0f), b(n, -4.0f);
      v.run(n, a.data(), b.data());
      for (int i = 0; i < n; ++i) {
        ASSERT_NEAR(250.0f, a[i], 0.01f) << i;
        ASSERT_NEAR(-4.0f, b[i], 0.01f) << i;
      }
    }
  }
}

using BaselineFn = int (*)(float*, int, int, int, int);
// The plain and the enhanced baseline share one signature and must meet the same limits.
struct BaselineVariant {
  const char* name;
  BaselineFn run;
};
const BaselineVariant BaselineVariants[] = {{"plain", DUDaze_BaseLine}, {"enhanced", DUDaze_BaseLineE}};

TEST(Baseline, RemovesOffsetAndDriftAndSettlesAfterOnePass)
{
  const int n = 8000, start = 200;
  const double height = 1000.0;
  std::vector<Peak> peaks;
  for (int c = 800; c < n - 300; c += 450)
    peaks.push_back({double(c), 3.0, height});
  std::vector<float> input(n, 0.0f);
  // The drift adds about 240 over the trace, and the sine takes some 5650 scans per period, so the
  // background is nearly flat across a window while the peaks are narrow.
  for (int i = 0; i < n; ++i)
    input[i] = static_cast<float>(300.0 + 0.03 * i + 80.0 * std::sin(i / 900.0));
  synthetic::AddPeaks(input, peaks);
  synthetic::AddNoise(input, 5.0, 11);
  // 20 scans is more than six sigmas, so a point outside this range holds background and noise but
  // practically no peak.
  auto nearPeak = [&](int i) {
    return std::any_of(peaks.begin(), peaks.end(), [&](const Peak& p) { return std::fabs(i - p.centre) < 20; });
  };

  for (const BaselineVariant& v : BaselineVariants) {
    SCOPED_TRACE(v.name);
    std::vector<float> t = input;
    ASSERT_EQ(1, v.run(t.data(), n, start, 30, 1000));
    // Samples before the start scan must be bit for bit the input.
    for (int i = 0; i < start; ++i)
      ASSERT_EQ(input[i], t[i]) << "before the start scan " << i;
    double worst = 0.0;
    for (int i = start; i < n; ++i)
      if (!nearPeak(i))
        worst = std::max(worst, std::fabs(double(t[i])));
    EXPECT_LT(worst, 0.05 * height) << "background left";
    for (const Peak& p : peaks)
      EXPECT_NEAR(height, t[synthetic::ApexNear(t, int(p.centre), 3)], 0.05 * height) << p.centre;

    // Processing runs the baseline up to three times.
    for (int pass = 2; pass <= 3; ++pass) {
      // Each pass works on a copy and is compared with the pass before it, so the limit of 10
      // applies to each step and not to the sum.
      std::vector<float> again = t;
      v.run(again.data(), n, start, 30, 1000);
      double change = 0.0;
      for (int i = 0; i < n; ++i)
        change = std::max(change, std::fabs(double(again[i]) - t[i]));
      EXPECT_LT(change, 0.01 * height) << "pass " << pass;
      t = again;
    }
  }
}

// The plain baseline point by point: the opening over the clipped window, then its mean over
// the same clipped window, summed from the segment start in scan order.
std::vector<float> PlainBaselineDirect(std::vector<float> t, int start, int w)
{
  const int n = static_cast<int>(t.size()), m = n - start;
  // A window may not be wider than the segment: 7 points reduce w from 30 to 3. The segment needs
  // at least 3 points, or the upper bound of the clamp would fall below the lower one.
  w = std::clamp(w, 1, (m - 1) / 2);
  auto extreme = [&](const std::vector<float>& in, bool maximum) {
    std::vector<float> out(in.size());
    for (int i = 0; i < m; ++i) {
      const auto lo = in.begin() + std::max(0, i - w), hi = in.begin() + std::min(m - 1, i + w) + 1;
      out[i] = maximum ? *std::max_element(lo, hi) : *std::min_element(lo, hi);
    }
    return out;
  };
  // The minimum has to come first. It removes whatever is narrower than the window, and the
  // maximum then brings the remaining level back to its place; the other order would raise the
  // baseline to the peaks.
  const std::vector<float> open = extreme(extreme(std::vector<float>(t.begin() + start, t.end()), false), true);
  // prefix[i] is the sum of the first i values, so any window sum is one subtraction. With w = 30,
  // point 0 takes prefix[31] - prefix[0] and divides by 31.
  std::vector<double> prefix(static_cast<std::size_t>(m) + 1, 0.0);
  for (int i = 0; i < m; ++i)
    prefix[i + 1] = prefix[i] + open[i];
  for (int i = 0; i < m; ++i) {
    const int lo = std::max(0, i - w), hi = std::min(m - 1, i + w);
    // The sums stay in double and are rounded to float once, here. The tests compare for exact
    // equality, so the order and precision of these steps matter.
    t[start + i] -= static_cast<float>((prefix[hi + 1] - prefix[lo]) / (hi - lo + 1));
  }
  return t;
}

TEST(Baseline, PlainMatchesTheDirectOpeningAndMeanAtEveryLength)
{
  // Segments shorter than, equal to and just past two windows, where the clipped ends meet or
  // the unclipped middle is one point long, and a long one.
  struct Row {
    int n, start, window;
  };
  // With w = 30 a segment of 61 points has exactly one point, number 30, whose window is not
  // clipped; 62 points have two.
  const Row rows[] = {{3, 0, 30}, {8, 1, 30}, {61, 0, 30}, {62, 0, 30}, {63, 0, 30}, {64, 2, 30},
                      {125, 0, 30}, {2000, 100, 30}, {500, 0, 1}, {500, 7, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "n " << r.n << ", start " << r.start << ", window " << r.window);
    std::vector<float> t(static_cast<std::size_t>(r.n));
    // A slope, a wave and a jagged whole number from 0 to 30 give the minimum and maximum
    // something to choose from in every window.
    for (int i = 0; i < r.n; ++i)
      t[i] = static_cast<float>(200.0 + 0.05 * i + 40.0 * std::sin(i / 17.0) + (i * 7919 % 31));
    const std::vector<float> expected = PlainBaselineDirect(t, r.start, r.window);
    ASSERT_EQ(1, DUDaze_BaseLine(t.data(), r.n, r.start, r.window, 1000));
    EXPECT_EQ(expected, t);
  }
}

// Rows taken two at a time come out as each alone: odd row counts, a missing row, segments too
// short for the middle and long enough for the interleaved opening.
TEST(Baseline, PlainRowsMatchTheDirectOpeningAndMeanOfEachRow)
{
  struct Row {
    int n, start, window, rows;
    bool gap;
  };
  const Row rows[] = {{3, 0, 30, 2, false}, {64, 2, 30, 3, false}, {2000, 100, 30, 5, true},
                      {11437, 40, 30, 5, false}, {11437, 0, 30, 4, true}, {6000, 0, 2, 1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "n " << r.n << ", start " << r.start << ", rows " << r.rows
                                    << (r.gap ? ", one missing" : ""));
    std::vector<std::vector<float>> traces, expected;
    std::vector<float*> pointers;
    for (int d = 0; d < r.rows; ++d) {
      std::vector<float> t(static_cast<std::size_t>(r.n));
      // Wave length and jagged part depend on the row, so exchanging two rows would be noticed.
      for (int i = 0; i < r.n; ++i)
        t[i] = static_cast<float>(200.0 + 0.05 * i + 40.0 * std::sin(i / (17.0 + d)) + ((i + 13 * d) * 7919 % 31));
      expected.push_back(PlainBaselineDirect(t, r.start, r.window));
      traces.push_back(std::move(t));
    }
    for (auto& t : traces)
      pointers.push_back(t.data());
    // -1 matches no row, so without a gap every row is compared.
    const int missing = r.gap ? 1 : -1;
    if (r.gap)
      pointers[1] = nullptr;
    // The result counts the rows processed: five rows with one null pointer give 4.
    EXPECT_EQ(r.rows - (r.gap ? 1 : 0), DUDaze_BaseLineRows(pointers.data(), r.rows, r.n, r.start, r.window, 1000));
    for (int d = 0; d < r.rows; ++d) {
      if (d == missing)
        continue;
      EXPECT_EQ(expected[d], traces[d]) << "row " << d;
    }
  }
}

TEST(Spikes, RemovesShortSpikesAndKeepsPeaks)
{
  struct Row {
    const char* name;
    std::vector<float> spike; // values added at scan 1000 onwards
    bool removed;
  };
  const Row rows[] = {
    {"one point", {900}, true},
    {"two points", {700, 900}, true},
    {"three points", {300, 900, 400}, true},
    {"one point on a raised level", {900}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> t(3000, 120.0f);
    synthetic::AddNoise(t, 4.0, 3);
    synthetic::AddPeaks(t, {{400, 2.0, 900}, {2000, 3.0, 600}, {2500, 2.0, 9000}});
    // Copied before the spike is added, so it holds the values the removal should come close to.
    std::vector<float> expected = t;
    for (std::size_t k = 0; k < r.spike.size(); ++k)
      t[1000 + k] += r.spike[k];
    KVRemoveSpike(t.data(), static_cast<int>(t.size()));
    for (int i = 1000; i < 1000 + static_cast<int>(r.spike.size()); ++i)
      EXPECT_NEAR(expected[i], t[i], 20.0) << i;
    // The peaks (sigma 2 and 3) and the noise elsewhere are untouched.
    for (int i = 0; i < 3000; ++i) {
      // The spikes cover at most scans 1000 to 1002. Points 999 to 1004 are left out of the exact
      // comparison; everywhere else, the 9000 high peak with sigma 2 included, nothing may change.
      if (i < 999 || i > 1004) {
        ASSERT_EQ(expected[i], t[i]) << i;
      }
    }
  }
}

TEST(RefineMatrix, TakesOutKnownOverlap)
{
  struct Row {
    const char* name;
    float overlap;
    bool precorrected;
    float residualAtMost; // share of the source height left in the other dye
  };
  const Row rows[] = {
    {"raw data, 5 %", 0.05f, false, 0.01f},
    {"matrix-corrected data, 5 %", 0.05f, true, 0.01f},
    {"matrix-corrected data, 20 % is capped at 10 %", 0.20f, true, 0.11f},
  };
  const int n = 10000, dyes = 3;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::vector<float>> t(dyes, std::vector<float>(n, 0.0f));
    std::vector<Peak> source, own;
    for (int i = 0; i < 16; ++i)
      source.push_back({1000.0 + 500 * i, 3.0, 2000.0 + 100 * i});
    // These peaks lie halfway between two source peaks, 250 scans from either, so true signal and
    // overlap never share a scan.
    for (int i = 0; i < 8; ++i)
      own.push_back({1250.0 + 1000 * i, 3.0, 800.0});
    synthetic::AddPeaks(t[0], source);
    synthetic::AddPeaks(t[1], own);
    // Added after both sets of peaks, so dye 1 holds its own signal plus the share of dye 0.
    for (int i = 0; i < n; ++i)
      t[1][i] += r.overlap * t[0][i];
    synthetic::AddNoise(t[2], 3.0, 5);
    float* rowPtr[dyes] = {t[0].data(), t[1].data(), t[2].data()};
    DUDaze_RefineMatrix(rowPtr, dyes, n, 0, 10, 10, r.precorrected);
    for (const Peak& p : source) {
      const int c = int(p.centre);
      // For a 2000 peak at 5 %, 100 leaks in and less than 20 may stay. At 20 %, 400 leaks in, the
      // cap takes out 200, and the other 200 is within the limit of 220.
      EXPECT_LT(std::fabs(t[1][c]), r.residualAtMost * p.height) << c;
      EXPECT_NEAR(p.height, t[0][c], 0.01 * p.height) << c;
      // Dye 2 has only noise, so a correction wrongly applied to it would show under the source
      // peaks.
      EXPECT_LT(std::fabs(t[2][c]), 20.0f) << c;
    }
    // The refinement may not eat into real signal: 800 may change by 16.
    for (const Peak& p : own)
      EXPECT_NEAR(p.height, t[1][int(p.centre)], 0.02 * p.height) << p.centre;
  }
}

TEST(SignalLib, IgnoresUnusableArguments)
{
  std::vector<float> a = {1, 9, 1, 9}, b = a;
  // The second row is null for the refinement cases.
  float* rows[2] = {a.data(), nullptr};
  const std::vector<float> before = a;
  struct Row {
    const char* name;
    std::function<int()> call;
  };
  const Row rows2[] = {
    {"smooth, n 0", [&] { return FFTSmooth(0, a.data(), b.data(), 0.8f, 2); }},
    {"smooth, null trace", [&] { return FFTSmooth(4, nullptr, b.data(), 0.8f, 2); }},
    {"fast smooth, negative n", [&] { return Smooth_FastFFT(-5, a.data(), b.data(), 0.75f, 1.0f, 2); }},
    {"spikes, null", [&] { return KVRemoveSpike(nullptr, 100); }},
    {"spikes, four points", [&] { return KVRemoveSpike(a.data(), 4); }},
    {"baseline, start past the end", [&] { return DUDaze_BaseLine(a.data(), 4, 9, 30, 1000); }},
    {"enhanced baseline, n 0", [&] { return DUDaze_BaseLineE(a.data(), 0, -1, 30, 1000); }},
    {"refine, a null row", [&] { return DUDaze_RefineMatrix(rows, 2, 4, 0, 10, 10, true); }},
    {"refine, one dye", [&] { return DUDaze_RefineMatrix(rows, 1, 4, 0, 10, 10, true); }},
  };
  for (const Row& r : rows2) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(0, r.call());
    // The trace is never reset between calls, so a change made by any of them shows up here.
    EXPECT_EQ(before, a);
  }
}

} // namespace

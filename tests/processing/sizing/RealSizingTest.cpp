// RealSizingTest.cpp: size-standard matching and sizing on real instrument files with the
// shipped size standards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panels/ClSizeStandard.h"
#include "processing/data/ClSizeData.h"
#include "processing/signal/SignalLib.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

std::string StandardPath(const std::string& file) {
  return (std::filesystem::path(ALLOTRACE_TEST_SOURCE) / "../../resources/SizeStd" / file).string();
}

ClSizeStandard LoadStandard(const std::string& file) {
  ClSizeStandard s;
  EXPECT_EQ(s.LoadFromFile(StandardPath(file)), 1) << file;
  return s;
}

// Reads the raw traces into a sized stage and corrects them as a default run does (range from
// the standard dye, baseline, smoothing, baseline) before the match.
bool LoadCorrected(const std::string& relative, int standardDye, const ClSizeStandard& standard,
                   ClSizeData& stage) {
  abif::St_ABIInfo info;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = stage.Data.GetMatrix();
  St_ABIReadOptions options;
  std::string error;
  if (!ReadAbiDirectory(testsupport::DataPath(relative), targets, options, &error)) {
    ADD_FAILURE() << relative << ": " << error;
    return false;
  }
  stage.DetectValidDataRange(standardDye, &standard);
  const int n = stage.Data.GetColCount(), rows = stage.Data.GetRowCount();
  auto baseline = [&] {
    for (int r = 0; r < rows; ++r) DUDaze_BaseLine(stage.Data.GetRow(r), n, stage.StartScan, 30, 1000);
  };
  baseline();
  std::vector<float> zeros(static_cast<size_t>(n), 0.0f);
  for (int r = 0; r < rows; r += 2)
    Smooth_FastFFT(n, stage.Data.GetRow(r), r + 1 < rows ? stage.Data.GetRow(r + 1) : zeros.data(),
                   0.75f, 1.0f, 2);
  baseline();
  return true;
}

struct SampleCase {
  const char* file;
  const char* standard;
  int dye;
  std::vector<float> mayMiss = {};  // enabled sizes this run cannot show
  int frontEnd = -1;                // no point lies at or before this scan (the primer front)
};

// Each run with the standard it was set up for: the 3100 runs start after the 50 bp fragment
// (75-500 lists), the 3500 runs were run as 60-600 bp.
const SampleCase kGoodSamples[] = {
    {"osiris/identifiler-3100/A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/Identifiler_LADDER.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/MIX05case2_victim.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/Negative_Control.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/Positive_Control.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/artifact_Amel_imbalance_F04_C2_01-0801.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/artifact_mixture_G01_ESM7.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/artifact_peaks_in_negative_E12_BLANK.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa", "GS500_LIZ_75-500.xml", 4},
    {"osiris/identifiler-3100/artifact_spike_D2_FGA_B12_ID_LADDER2.fsa", "GS500_LIZ_75-500.xml", 4},
    {"seqinr-abif/1_0000206138_C01_005.fsa", "GS500_LIZ.xml", 4},
    {"seqinr-abif/1_FAC321_0000205983_B02_004.fsa", "GS500_LIZ.xml", 4},
    {"osiris/cofiler-3100/COfiler_LADDER.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/cofiler-3100/MIX05case2_victim.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/cofiler-3100/negative_control.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/cofiler-3100/positive_control.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/profilerplus-3100/MIX05case2_victim.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/profilerplus-3100/negative_control.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/profilerplus-3100/positive_control.fsa", "GS500_ROX_75-500.xml", 3},
    {"osiris/profilerplus-3100/ProfilerPlus_LADDER.fsa", "GS500_ROX_75-500.xml", 3},
    {"fraggler/Multi_K1__230907PRT1-4test_A04_Dx.fsa", "GS600_LIZ_60-600.xml", 4},
    {"fraggler/Multi_K2__230907PRT1-4test_B04_Dx.fsa", "GS600_LIZ_60-600.xml", 4},
    {"fraggler/Multi_K4__230907PRT1-4test_D04_Dx.fsa", "GS600_LIZ_60-600.xml", 4},
    {"fraggler/Multi_K5__230907PRT1-4test_E04_Dx.fsa", "GS600_LIZ_60-600.xml", 4},
    {"fraggler/Multi_K7__230907PRT1-4test_G04_Dx.fsa", "GS600_LIZ_60-600.xml", 4},
    {"fraggler/multiplex.fsa", "GS600_LIZ_60-600.xml", 4},
    {"osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid", "GS600_LIZ_60-600.xml", 4},
    {"osiris/globalfiler-3500-hid/GF_2_FTA_B01_02.hid", "GS600_LIZ_60-600.xml", 4},
    {"osiris/globalfiler-3500-hid/GF_ladder1_A11_01.hid", "GS600_LIZ_60-600.xml", 4},
};

// The whole 36-fragment list on the 3500 runs. 20 and 40 bp run in the primer front. 20 bp is
// the lone peak 113 to 116 scans before 40 bp (1173 to 1191 on the Multi_K runs, 1149 in
// multiplex.fsa), where the shrinking steps of 80-60-40 bp put it. The search once took a peak of
// the primer front (scans 1068 to 1119, among front peaks 10 to 30 scans apart) for it on every
// Multi_K run, on Multi_K2 then missing 40 bp, and scored those wrong matches 97 to 100. The match
// never starts in the front now: 20 bp stays unmatched there (the steps below 60 bp shrink too
// fast for the search to reach its lone peak), and no point lies in the front. multiplex.fsa
// leaves 20 bp out; in GF_1 and GF_2 it lies under primer peaks of 10000 to 28000 RFU (scans 2765
// to 3231).
const SampleCase kWholeGs600[] = {
    {"fraggler/Multi_K1__230907PRT1-4test_A04_Dx.fsa", "GS600_LIZ.xml", 4, {20}, 1130},
    {"fraggler/Multi_K2__230907PRT1-4test_B04_Dx.fsa", "GS600_LIZ.xml", 4, {20}, 1130},
    {"fraggler/Multi_K4__230907PRT1-4test_D04_Dx.fsa", "GS600_LIZ.xml", 4, {20}, 1130},
    {"fraggler/Multi_K5__230907PRT1-4test_E04_Dx.fsa", "GS600_LIZ.xml", 4, {20}, 1130},
    {"fraggler/Multi_K7__230907PRT1-4test_G04_Dx.fsa", "GS600_LIZ.xml", 4, {20}, 1130},
    {"fraggler/multiplex.fsa", "GS600_LIZ.xml", 4, {20}},
    {"osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid", "GS600_LIZ.xml", 4, {20}},
    {"osiris/globalfiler-3500-hid/GF_2_FTA_B01_02.hid", "GS600_LIZ.xml", 4, {20}},
    {"osiris/globalfiler-3500-hid/GF_ladder1_A11_01.hid", "GS600_LIZ.xml", 4},
};

std::vector<float> EnabledSizes(const ClSizeStandard& s) {
  std::vector<float> out;
  for (size_t i = 0; i < s.sizes.size(); ++i)
    if (s.flags[i]) out.push_back(s.sizes[i]);
  return out;
}

// Corrects and matches one run; a passing score (92 or more) with every enabled size matched
// but the ones the run cannot show, both coordinates strictly increasing.
std::vector<St_Point> MatchRun(const SampleCase& c) {
  if (!std::filesystem::exists(testsupport::DataPath(c.file))) {
    ADD_FAILURE() << "missing " << c.file;
    return {};
  }
  const ClSizeStandard standard = LoadStandard(c.standard);
  ClSizeData stage;
  if (!LoadCorrected(c.file, c.dye, standard, stage)) return {};
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  EXPECT_TRUE(stage.MatchSizeStandard(standard, c.dye, 0, points, score, raw, false));
  std::printf("%-75s %-21s score %3d points %2zu of %2zu\n", c.file, c.standard, score, points.size(),
              EnabledSizes(standard).size());
  for (float size : EnabledSizes(standard)) {
    bool found = false;
    for (const St_Point& p : points) found = found || p.y == SizeToTenths(size);
    const bool allowed = std::find(c.mayMiss.begin(), c.mayMiss.end(), size) != c.mayMiss.end();
    EXPECT_TRUE(found || allowed) << size << " bp not matched";
  }
  EXPECT_GE(score, 92);
  if (!points.empty()) {
    EXPECT_GT(points.front().x, c.frontEnd) << "a point in the primer front";
  }
  for (size_t i = 1; i < points.size(); ++i) {
    EXPECT_GT(points[i].x, points[i - 1].x);
    EXPECT_GT(points[i].y, points[i - 1].y);
  }
  return points;
}

// Error in bp of sizing the peak of points[i] from the other points (or also without `without`
// tenths), or -1 when the curve cannot be made.
double LeftOutError(const std::vector<St_Point>& points, size_t i, uint8_t method, int without = -1) {
  std::vector<St_Point> others;
  for (size_t k = 0; k < points.size(); ++k)
    if (k != i && points[k].y != without) others.push_back(points[k]);
  std::vector<double> tenths;
  const double x = points[i].x;
  if (!InterpolateSizes(others, method, {x, x + 1, x + 2}, tenths)) return -1;
  return std::fabs(tenths[0] - points[i].y) / 10.0;
}

}  // namespace

TEST(RealSizing, EveryGoodSampleMatchesItsWholeStandard) {
  for (const SampleCase& c : kGoodSamples) {
    SCOPED_TRACE(c.file);
    MatchRun(c);
  }
}

TEST(RealSizing, TheWholeGs600ListWhereThePrimerFrontShowsIt) {
  for (const SampleCase& c : kWholeGs600) {
    SCOPED_TRACE(c.file);
    MatchRun(c);
  }
}

TEST(RealSizing, LeaveOneOutAcrossTheLadder) {
  // Each inner fragment in turn is sized from the other points. Where its neighbours lie at most
  // 40 bp apart, above the steep start of the run (every inner fragment of the 60-600 bp ladder,
  // 150 bp of GS500), the curve must reproduce it; the rest is recorded. The GS500 ladder leaves
  // gaps of up to 140 bp (200 to 340 with 250 disabled) and its 340 bp fragment runs off the
  // curve of the others, so 300 bp is also sized without 340 bp to tell the two apart.
  struct Worst {
    double error = 0;
    std::string where;
    void Take(double e, const std::string& w) {
      if (e > error) *this = {e, w};
    }
  };
  Worst all[2], close[2], gs500At300[2], gs500At300Without340[2], gs500At340[2];
  for (const SampleCase& c : kGoodSamples) {
    SCOPED_TRACE(c.file);
    const std::vector<St_Point> points = MatchRun(c);
    for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
      for (size_t i = 1; i + 1 < points.size(); ++i) {
        const double error = LeftOutError(points, i, method);
        ASSERT_GE(error, 0) << "no curve without " << points[i].y / 10.0;
        const std::string where = std::string(c.file) + " " + std::to_string(points[i].y / 10) + " bp";
        all[method].Take(error, where);
        if (points[i].y >= 600 && points[i + 1].y - points[i - 1].y <= 400) {
          close[method].Take(error, where);
          EXPECT_LT(error, 0.5) << int(method) << " at " << points[i].y / 10.0;
        }
        if (points[i].y == 3400 && points[i + 1].y == 3500) gs500At340[method].Take(error, where);
        if (points[i].y == 3000 && points[i + 1].y == 3400) {
          gs500At300[method].Take(error, where);
          const double without = LeftOutError(points, i, method, 3400);
          gs500At300Without340[method].Take(without, where);
          // Without the 340 bp fragment the same 200-350 bp gap sizes 300 bp well.
          if (method == kSizeMethodLocalSouthern) {
            EXPECT_LT(without, 1.0);
          }
        }
      }
    }
  }
  for (int m = 0; m < 2; ++m) {
    std::printf("leave-one-out worst, %s: every inner fragment %.3f bp (%s)\n",
                m ? "Cubic Spline" : "Local Southern", all[m].error, all[m].where.c_str());
    std::printf("  neighbours within 40 bp %.3f bp (%s)\n", close[m].error, close[m].where.c_str());
    std::printf("  GS500 300 bp %.3f bp, without 340 bp %.3f bp; 340 bp itself %.3f bp (%s)\n",
                gs500At300[m].error, gs500At300Without340[m].error, gs500At340[m].error,
                gs500At340[m].where.c_str());
  }
}

TEST(RealSizing, TooLowLaneStandardGivesNoWrongCalibration) {
  // A lane standard far too low (peaks of 150 to 320 RFU) must not pass with a wrong
  // calibration. Its peaks are still clear of the noise, so where it matches, its points must
  // be the ones a good run of the same instrument shows: the gap between each two fragments,
  // divided by the good run's gap, changes slowly along the run (this one runs about a fifth
  // slower); a fragment matched one peak off would make that ratio jump.
  const SampleCase good = {"osiris/identifiler-3100/Negative_Control.fsa", "GS500_LIZ_75-500.xml", 4};
  const SampleCase low = {"osiris/identifiler-3100/artifact_ILS_too_low_A06_OT05897.fsa", "GS500_LIZ_75-500.xml", 4};
  const std::vector<St_Point> reference = MatchRun(good);
  const ClSizeStandard standard = LoadStandard(low.standard);
  ClSizeData stage;
  ASSERT_TRUE(LoadCorrected(low.file, low.dye, standard, stage));
  std::vector<St_Point> points;
  int16_t score = 0;
  uint16_t raw = 0;
  const bool matched = stage.MatchSizeStandard(standard, low.dye, 0, points, score, raw, false);
  std::printf("%-75s %s score %3d points %2zu\n", low.file, matched ? "matched" : "failed", score,
              points.size());
  if (!matched) {
    // An acceptable outcome: the sample gets no calibration, and its score says it failed.
    EXPECT_LT(score, 1);
    return;
  }
  // A match is used whatever its score (below 92 the sample is only shown for checking), so it
  // must be the right calibration.
  ASSERT_EQ(points.size(), reference.size());
  double previous = 0, worstChange = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    ASSERT_EQ(points[i].y, reference[i].y);
    const double ratio = double(points[i].x - points[i - 1].x) / double(reference[i].x - reference[i - 1].x);
    if (i > 1) worstChange = std::max(worstChange, std::fabs(ratio - previous));
    previous = ratio;
  }
  std::printf("  gap ratio to %s changes by at most %.3f between neighbours\n", good.file, worstChange);
  EXPECT_LT(worstChange, 0.1);
}

namespace {

// Splits one line of the reference CSV: fields in double quotes, separated by commas.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') quoted = !quoted;
    else if (ch == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (ch != '\r') {
      field += ch;
    }
  }
  fields.push_back(field);
  return fields;
}

struct ReferencePeak {
  double scan, size, height;
};

// Sample peaks (not the starred standard peaks, not the orange standard dye) of one file.
std::vector<ReferencePeak> ReadReferencePeaks(const std::string& fileName) {
  std::ifstream in(testsupport::DataPath("fraggler/reference/peakscanner_cnv.csv"));
  std::vector<ReferencePeak> peaks;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitCsv(line);
    if (f.size() < 8 || f[0] != fileName || f[1] == "ORANGE" || f[3].empty() || f[3][0] == '*')
      continue;
    peaks.push_back({std::stod(f[7]), std::stod(f[3]), std::stod(f[4])});
  }
  return peaks;
}

// Size in bp that a trace re-sampled onto the size grid gives a peak at the (fractional) scan:
// ramp is the re-sampled image of a trace holding 100 times each scan number.
double GridSize(const std::vector<int>& ramp, double scan) {
  for (size_t t = 1; t < ramp.size(); ++t)
    if (ramp[t] >= scan * 100 && ramp[t] > ramp[t - 1])
      return (double(t - 1) + (scan * 100 - ramp[t - 1]) / double(ramp[t] - ramp[t - 1])) / 10.0;
  return -1;
}

}  // namespace

TEST(RealSizing, AgreesWithAnIndependentSizingOfTheSamePeaks) {
  // Both tools size with the 60-600 bp ladder (the reference starred these 34 fragments; the
  // runs were set up for it). Pairing: each reference peak is sized where our re-sampled size
  // grid puts its own "Data Point" (a 0-based scan, as our scans are), so the two tools are
  // compared on the same peak whatever their peak pickers do. Peaks above 500 RFU count.
  // Below 60 bp (the primer front) both tools extrapolate, each by its own rule: the reference
  // continues the line through the first two ladder peaks, our grid the line through the first
  // and last sizing point. Those peaks are recorded apart, and the reference's rule is checked
  // on our ladder peaks, which shows that its 60 and 80 bp peaks are ours.
  const ClSizeStandard standard = LoadStandard("GS600_LIZ_60-600.xml");
  for (uint8_t method : {kSizeMethodLocalSouthern, kSizeMethodCubicSpline}) {
    std::vector<double> inside, below;
    for (const char* file : {"Multi_K1__230907PRT1-4test_A04_Dx.fsa", "Multi_K2__230907PRT1-4test_B04_Dx.fsa"}) {
      SCOPED_TRACE(file);
      ClSizeData stage;
      if (!LoadCorrected(std::string("fraggler/") + file, 4, standard, stage)) continue;
      std::vector<St_Point> points;
      int16_t score = 0;
      uint16_t raw = 0;
      ASSERT_TRUE(stage.MatchSizeStandard(standard, 4, method, points, score, raw, false));
      ASSERT_GE(points.size(), 2u);
      std::vector<int> ramp(static_cast<size_t>(stage.Data.GetColCount()));
      for (size_t s = 0; s < ramp.size(); ++s) ramp[s] = static_cast<int>(s * 100);
      ASSERT_TRUE(ResampleTraceToSizes(points, ramp, method));
      const std::vector<ReferencePeak> reference = ReadReferencePeaks(file);
      ASSERT_FALSE(reference.empty());
      const double slope = double(points[1].y - points[0].y) / double(points[1].x - points[0].x);
      for (const ReferencePeak& peak : reference) {
        if (peak.height <= 500) continue;
        const double difference = std::fabs(GridSize(ramp, peak.scan) - peak.size);
        if (peak.size >= 60) {
          inside.push_back(difference);
          continue;
        }
        below.push_back(difference);
        EXPECT_NEAR((points[0].y + slope * (peak.scan - points[0].x)) / 10.0, peak.size, 0.01) << peak.scan;
      }
    }
    ASSERT_FALSE(inside.empty());
    std::sort(inside.begin(), inside.end());
    std::sort(below.begin(), below.end());
    const size_t within = static_cast<size_t>(
        std::lower_bound(inside.begin(), inside.end(), 0.5) - inside.begin());
    std::printf("%s: %zu peaks from 60 bp, median difference %.3f bp, worst %.3f bp, %zu within 0.5 bp\n",
                method ? "Cubic Spline" : "Local Southern", inside.size(), inside[inside.size() / 2],
                inside.back(), within);
    if (!below.empty())
      std::printf("  %zu extrapolated peaks below 60 bp: median difference %.3f bp, worst %.3f bp\n",
                  below.size(), below[below.size() / 2], below.back());
    EXPECT_GE(double(within), 0.95 * double(inside.size()));
  }
}


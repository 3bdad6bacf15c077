// SizingPerturbationTest.cpp: the shared kit plates under every shipped standard with their runs
// changed in known ways before the run, through the program's road. Each row changes one run
// at a time and sizes it as a sample added to the processed plate, the rest of the plate as it
// was: standard-dye peaks of standard height added where no standard has a fragment, fragments
// taken out, tall peaks in the sample dyes. A sizing that gives the run's fragments their own
// sizes keeps 90 or more (or names the fragments taken out), one that gives other sizes keeps 80
// or less. Then every run of a plate changed alike, and the plate without the other labellings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/SizingPlates.h"
#include "testsupport/TestSupport.h"
#include "testsupport/TracePerturbation.h"

namespace {

using testsupport::En_SizingCase;

// The sanitised build runs the table under each plate's own standard only: the code is the same
// under every standard, and there the whole table takes a quarter of an hour.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnStandardOnly = true;
#else
constexpr bool kOwnStandardOnly = false;
#endif

// Every fragment (bp) of every shipped standard, enabled or not.
std::vector<float> LibraryFragments() {
  std::set<float> all;
  for (const char* file : testsupport::kShippedStandards) {
    ClSizeStandard standard;
    if (standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file) == 1)
      all.insert(standard.sizes.begin(), standard.sizes.end());
  }
  return {all.begin(), all.end()};
}

// count sizes (bp) from lo to hi, each at least 3 bp from every library fragment and from each
// other, drawn by seed. The raw 32-bit draws are scaled here so that every library gives the
// same sizes.
std::vector<double> ExtraSizes(int count, double lo, double hi, std::uint32_t seed, const std::vector<float>& fragments) {
  std::mt19937 draw(seed);
  std::vector<double> sizes;
  for (int tries = 0; static_cast<int>(sizes.size()) < count && tries < 100000; ++tries) {
    const double bp = lo + (hi - lo) * (double(draw()) / 4294967296.0);
    auto near = [&](double other) { return std::fabs(other - bp) < 3.0; };
    if (std::any_of(fragments.begin(), fragments.end(), near) || std::any_of(sizes.begin(), sizes.end(), near))
      continue;
    sizes.push_back(bp);
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// One run of the plate as its own standard sizes it: its points and the shape of its standard
// peaks, the range extra peaks are drawn in.
struct St_OwnRun {
  std::string path, file;
  std::vector<St_Point> points;
  testsupport::St_StandardPeaks shape;
  double first = 0, last = 0;  // bp
};

// A change made to a run's raw traces, and how the result is held.
enum class En_Check { Fair, NamesMissing, SameScore };
struct St_Change {
  const char* name;
  En_Check check;
  int count;  // peaks added or fragments taken out
  std::function<void(ClSample&, const St_OwnRun&, int run)> apply;
};

// What one run gives under the project's standard: its score, points, line and quality.
struct St_Outcome {
  int score = 0;
  std::vector<St_Point> points;
  std::string line;
  St_SizingQuality quality;
  bool failed = false;
};
St_Outcome OutcomeOf(const ClSample& s, const std::vector<std::string>& lines) {
  St_Outcome out{s.SizingState.Quality, s.SizingPoints, "", s.SizingAssessment, false};
  for (const std::string& l : lines)
    if (l.rfind(s.GetFileName() + "...", 0) == 0) out.line = l;
  out.failed = out.line.find("...Failed") != std::string::npos;
  return out;
}

// The run at index sized again with change made to it, as a sample added to the processed plate
// in its place; the plate is as it was afterwards.
St_Outcome SizeChanged(ClProject& project, int index, const St_OwnRun& run, const St_Change& change) {
  ClSample* changed = project.Samples.LoadSample(run.path);
  EXPECT_NE(changed, nullptr);
  if (!changed) return {};
  std::vector<ClSample*>& samples = project.Samples.GetVector();
  samples.pop_back();
  ClSample* original = samples[size_t(index)];
  samples[size_t(index)] = changed;
  std::vector<ClSample*> added{changed};
  project.AttachSamples(&added);
  change.apply(*changed, run, index);
  testsupport::FakeProgress progress;
  project.Samples.ProcessNewSamples(project.Options, project.AnalysisType, added, &progress);
  const St_Outcome out = OutcomeOf(*changed, progress.lines);
  samples[size_t(index)] = original;
  project.SetLadderIndex(project.LadderSampleIndex);
  delete changed;
  return out;
}

// The line names the standard-dye peaks the match leaves.
bool NamesPeaks(const std::string& line) {
  return line.find(" standard-dye peak") != std::string::npos || line.find(" in the standard dye") != std::string::npos;
}

struct St_Tally {
  int right = 0, wrong = 0, failed = 0;
  St_Outcome lowestRight, highestWrong;
  std::string lowestName, highestName;
  void Add(En_SizingCase kind, const St_Outcome& out, const std::string& name) {
    if (kind == En_SizingCase::Right) {
      if (right++ == 0 || out.score < lowestRight.score) {
        lowestRight = out;
        lowestName = name;
      }
    } else if (kind == En_SizingCase::Wrong) {
      if (wrong++ == 0 || out.score > highestWrong.score) {
        highestWrong = out;
        highestName = name;
      }
    } else {
      ++failed;
    }
  }
};

class SizingPerturbation : public ::testing::TestWithParam<testsupport::St_SizingPlate> {};

TEST_P(SizingPerturbation, RightSizingsStayNinetyOrMoreAndWrongOnesEightyOrLess) {
  const testsupport::St_SizingPlate& plate = GetParam();
  const std::vector<std::string> files = testsupport::SizingPlateRuns(plate);
  std::map<std::string, std::vector<St_Point>> own = testsupport::OwnSizing(plate);
  const std::vector<float> fragments = LibraryFragments();
  // One fixed seed per plate, from its folder and prefix.
  std::uint32_t seed = 2166136261u;
  for (const char c : std::string(plate.folder) + plate.prefix) seed = (seed ^ std::uint8_t(c)) * 16777619u;

  // Each run's own standard peaks, from the plate sized under its own standard.
  std::vector<St_OwnRun> runs;
  {
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + plate.own), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
    project.SetSizeStandard(&standard);
    for (ClSample* s : project.Samples.GetVector()) {
      St_OwnRun run;
      run.path = testsupport::DataPath(std::string(plate.folder) + "/" + s->GetFileName());
      run.file = s->GetFileName();
      run.points = own[run.file];
      ASSERT_GE(run.points.size(), 3u) << run.file;
      run.shape = testsupport::MeasureStandardPeaks(*s, run.points, project.Options);
      run.first = std::max(60.0, run.points.front().y / 10.0);
      run.last = run.points.back().y / 10.0;
      runs.push_back(run);
    }
    SetCurrentProject(nullptr);
  }

  auto addExtras = [&](int count) {
    return [=, &fragments](ClSample& s, const St_OwnRun& run, int index) {
      for (double bp : ExtraSizes(count, run.first, run.last, seed + 7919u * std::uint32_t(index) + std::uint32_t(count),
                                  fragments))
        testsupport::AddRawPeak(s, s.SizingState.StandardDye, testsupport::ScanOfSize(run.points, bp), run.shape.height,
                                run.shape.sigma);
    };
  };
  // The fragments taken out: drawn among the run's own fragments past the primer front.
  auto removed = [&](const St_OwnRun& run, int index, int count) {
    std::vector<St_Point> inRange;
    for (const St_Point& p : run.points)
      if (p.y >= 600) inRange.push_back(p);
    std::mt19937 draw(seed + 104729u * std::uint32_t(index) + std::uint32_t(count));
    std::vector<St_Point> out;
    while (static_cast<int>(out.size()) < count && !inRange.empty()) {
      const size_t k = size_t(draw() % inRange.size());
      out.push_back(inRange[k]);
      inRange.erase(inRange.begin() + long(k));
    }
    return out;
  };
  auto removeFragments = [&](int count) {
    return [=](ClSample& s, const St_OwnRun& run, int index) {
      for (const St_Point& p : removed(run, index, count))
        testsupport::RemoveRawPeak(s, s.SizingState.StandardDye, p.x, static_cast<int>(std::ceil(4 * run.shape.sigma)));
    };
  };
  // Peaks four times the standard's height in every other dye, where no standard has a fragment.
  auto tallSamplePeaks = [&](ClSample& s, const St_OwnRun& run, int index) {
    const std::vector<double> sizes = ExtraSizes(3, run.first, run.last, seed + 31u * std::uint32_t(index), fragments);
    for (int dye = 0; dye < s.RawData.Data.GetRowCount(); ++dye) {
      if (dye == s.SizingState.StandardDye) continue;
      for (double bp : sizes)
        testsupport::AddRawPeak(s, dye, testsupport::ScanOfSize(run.points, bp), 4 * run.shape.height,
                                run.shape.sigma);
    }
  };
  const St_Change changes[] = {
      {"1 extra peak", En_Check::Fair, 1, addExtras(1)},
      {"4 extra peaks", En_Check::Fair, 4, addExtras(4)},
      {"12 extra peaks", En_Check::Fair, 12, addExtras(12)},
      {"1 fragment taken out", En_Check::NamesMissing, 1, removeFragments(1)},
      {"2 fragments taken out", En_Check::NamesMissing, 2, removeFragments(2)},
      {"tall sample-dye peaks", En_Check::SameScore, 3, tallSamplePeaks},
  };

  std::map<std::string, St_Tally> tallies;
  std::string report;
  for (const char* file : testsupport::kShippedStandards) {
    if (kOwnStandardOnly && std::string(file) != plate.own) continue;
    SCOPED_TRACE(file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    auto openPlate = [&](ClProject& project, const std::function<void(ClSample&, const St_OwnRun&, int)>& change,
                         bool rivals) {
      std::vector<int> status;
      testsupport::FakeProgress progress;
      EXPECT_TRUE(project.ImportSampleFiles(files, status, &progress));
      project.SetSizeStandard(&standard);
      NameLadderFromSamples(project);
      for (int i = 0; i < project.Samples.GetCount(); ++i) {
        ClSample* s = project.Samples.GetAt(i);
        s->SizeData.HoldToRivals = rivals;
        if (change) change(*s, runs[size_t(i)], i);
      }
      EXPECT_TRUE(project.RunStep(0, 1, &progress));
      return progress.lines;
    };

    // The plate as it is, and each run changed in its place.
    ClProject project;
    SetCurrentProject(&project);
    const std::vector<std::string> lines = openPlate(project, nullptr, true);
    std::vector<St_Outcome> baseline;
    for (int i = 0; i < project.Samples.GetCount(); ++i) baseline.push_back(OutcomeOf(*project.Samples.GetAt(i), lines));
    for (int i = 0; i < project.Samples.GetCount(); ++i) {
      const St_OwnRun& run = runs[size_t(i)];
      const St_Outcome& before = baseline[size_t(i)];
      // The plate can vouch for this run when another of its runs scores 90 or more by itself.
      bool vouching = false;
      for (size_t j = 0; j < baseline.size(); ++j)
        vouching = vouching || (j != size_t(i) && !baseline[j].quality.vouched &&
                                baseline[j].score >= testsupport::kLowestRightScore);
      for (const St_Change& change : changes) {
        SCOPED_TRACE(run.file + ", " + change.name);
        const St_Outcome after = SizeChanged(project, i, run, change);
        // With fragments taken out, the run's sizes are held at the fragments it still shows:
        // what the curve makes of the gap is not the run's to vouch for, the line names it.
        std::vector<St_Point> kept = run.points;
        if (change.check == En_Check::NamesMissing)
          for (const St_Point& p : removed(run, i, change.count))
            kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const St_Point& k) { return k.y == p.y; }),
                       kept.end());
        double worst = 0;
        const En_SizingCase kind = testsupport::ClassifySizing(kept, after.points, after.failed, worst);
        const std::string name = run.file + " under " + file + ", " + change.name + ": " + after.line;
        tallies[change.name].Add(kind, after, name);
        if (kind == En_SizingCase::Wrong) {
          EXPECT_LE(after.score, testsupport::kHighestWrongScore) << name << " (" << worst << " bp off)";
        } else if (kind == En_SizingCase::Right && change.check == En_Check::Fair && vouching) {
          EXPECT_GE(after.score, testsupport::kLowestRightScore) << name;
        } else if (kind == En_SizingCase::Right && change.check == En_Check::Fair) {
          // Nothing on its plate vouches for it: it keeps the share of the peaks it explains, and
          // the line names the peaks it leaves.
          EXPECT_FALSE(after.quality.vouched) << name;
          if (after.quality.rival.empty()) {
            EXPECT_EQ(after.score, std::max(1, int(after.quality.unrivalled))) << name;
          }
          if (after.score < testsupport::kLowestRightScore && after.quality.clear > after.quality.explained) {
            EXPECT_TRUE(NamesPeaks(after.line)) << name;
          }
        } else if (kind == En_SizingCase::Right && change.check == En_Check::NamesMissing &&
                   after.score < testsupport::kLowestRightScore) {
          // Below 90 only for the fragments taken out, and the line names every one of them.
          for (const St_Point& p : removed(run, i, change.count)) {
            const std::string size = std::to_string(p.y / 10);
            const bool named = std::find(after.quality.missing.begin(), after.quality.missing.end(), p.y / 10.0f) !=
                               after.quality.missing.end();
            EXPECT_TRUE(named) << name << ": " << size << " bp";
          }
          if (after.quality.missing.size() <= 4) {
            EXPECT_NE(after.line.find(" bp not matched"), std::string::npos) << name;
          }
        }
        // A wrong match may take other peaks when the sample dyes change; it stays wrong.
        if (change.check == En_Check::SameScore && kind == En_SizingCase::Right && !before.failed) {
          EXPECT_EQ(after.score, before.score) << name << " (was: " << before.line << ")";
        }
      }
    }
    SetCurrentProject(nullptr);

    // Every run with the same four extra peaks. A run vouches for its plate only when it scores
    // 90 or more by itself, peaks and all (an extra peak under a tall allele is colour overlap, not
    // a clear peak); without one, each right run keeps what its own peaks give, the peaks it
    // leaves named.
    {
      ClProject alike;
      SetCurrentProject(&alike);
      double lo = 0, hi = 1e9;
      for (const St_OwnRun& run : runs) {
        lo = std::max(lo, run.first);
        hi = std::min(hi, run.last);
      }
      const std::vector<double> sizes = ExtraSizes(4, lo, hi, seed + 4u, fragments);
      const std::vector<std::string> alikeLines = openPlate(
          alike,
          [&](ClSample& s, const St_OwnRun& run, int) {
            for (double bp : sizes)
              testsupport::AddRawPeak(s, s.SizingState.StandardDye, testsupport::ScanOfSize(run.points, bp),
                                      run.shape.height, run.shape.sigma);
          },
          true);
      std::vector<St_Outcome> outs;
      bool clean = false;  // some run at 90 or more by itself
      for (int i = 0; i < alike.Samples.GetCount(); ++i) {
        outs.push_back(OutcomeOf(*alike.Samples.GetAt(i), alikeLines));
        clean = clean || (!outs.back().quality.vouched && outs.back().score >= testsupport::kLowestRightScore);
      }
      for (int i = 0; i < alike.Samples.GetCount(); ++i) {
        const St_OwnRun& run = runs[size_t(i)];
        const St_Outcome& out = outs[size_t(i)];
        double worst = 0;
        const En_SizingCase kind = testsupport::ClassifySizing(run.points, out.points, out.failed, worst);
        const std::string name = run.file + " under " + file + ", every run with 4 extra peaks: " + out.line;
        tallies["every run with 4 extra peaks"].Add(kind, out, name);
        if (kind == En_SizingCase::Wrong) {
          EXPECT_LE(out.score, testsupport::kHighestWrongScore) << name;
        }
        if (kind != En_SizingCase::Right) continue;
        if (out.quality.vouched) {
          EXPECT_TRUE(clean) << name;
          EXPECT_GE(out.score, testsupport::kLowestRightScore) << name;
        } else if (out.quality.rival.empty()) {
          EXPECT_EQ(out.score, std::max(1, int(out.quality.unrivalled))) << name;
        }
        if (out.score < testsupport::kLowestRightScore && out.quality.clear > out.quality.explained) {
          EXPECT_TRUE(NamesPeaks(out.line)) << name;
        }
      }
      SetCurrentProject(nullptr);
    }

    // Without the other labellings: right runs stay as they were; the wrong runs that rise above
    // 80 rest on the other labellings alone, and are listed.
    {
      ClProject alone;
      SetCurrentProject(&alone);
      const std::vector<std::string> aloneLines = openPlate(alone, nullptr, false);
      for (int i = 0; i < alone.Samples.GetCount(); ++i) {
        const St_OwnRun& run = runs[size_t(i)];
        const St_Outcome out = OutcomeOf(*alone.Samples.GetAt(i), aloneLines);
        double worst = 0;
        const En_SizingCase kind = testsupport::ClassifySizing(run.points, out.points, out.failed, worst);
        const std::string name = run.file + " under " + file + ", without the other labellings: " + out.line;
        tallies["without the other labellings"].Add(kind, out, name);
        if (kind == En_SizingCase::Right) {
          EXPECT_GE(out.score, testsupport::kLowestRightScore) << name;
        }
        if (kind == En_SizingCase::Wrong && out.score > testsupport::kHighestWrongScore)
          report += "  rests on the other labellings: " + name + "\n";
      }
      SetCurrentProject(nullptr);
    }
  }
  for (const auto& [change, tally] : tallies)
    std::printf("%s %s: right %d wrong %d failed %d; lowest right %d (%s); highest wrong %d (%s)\n", plate.folder,
                change.c_str(), tally.right, tally.wrong, tally.failed, tally.lowestRight.score,
                tally.lowestName.c_str(), tally.highestWrong.score, tally.highestName.c_str());
  std::printf("%s", report.c_str());
}

// A GlobalFiler run whose GS1200 LIZ match labels every peak 100 bp high: GS1200 repeats
// GS600's pattern (the 14 bp marks every 100 bp), so its 100, 114, 120 and 140 bp can stand on
// peaks where the run's own curve puts 0, 14, 20 and 40 bp. The run's primer stretch (scans 2040
// to 3530) is flattened and four peaks of the standard's height and width are put there; eight
// quarter-height peaks at sizes no standard has let the GS1200 match be made at all, and the
// run's 300 bp peak is taken out, so that the match by its share alone scores 85 (36 of 42
// fragments, 33 of 34 clear peaks). Its 60 and 80 bp would lie in the flattened stretch, where
// the run shows no peak: with its rival or without, the match scores 80 or less.
TEST(SizingPerturbation, ARunRelabelledAWholeRepeatHighIsWarnedWithOrWithoutItsRival) {
  const testsupport::St_SizingPlate* plate = nullptr;
  for (const testsupport::St_SizingPlate& p : testsupport::kSizingPlates)
    if (std::string(p.folder) == "osiris/globalfiler-3500-hid") plate = &p;
  ASSERT_NE(plate, nullptr);
  const std::string file = "GF_1_FTA_A01_01.hid";
  const std::vector<St_Point> own = testsupport::OwnSizing(*plate)[file];
  ASSERT_GE(own.size(), 3u);
  const std::string path = testsupport::DataPath(std::string(plate->folder) + "/" + file);
  testsupport::ScopedHome home;
  const testsupport::ScopedShippedSizeStandards library(home);
  ClSizeStandard gs1200;
  ASSERT_EQ(gs1200.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS1200_LIZ.xml"), 1);
  for (const bool rivals : {true, false}) {
    SCOPED_TRACE(rivals ? "with the other labellings" : "without them");
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles({path}, status, &progress));
    project.SetSizeStandard(&gs1200);
    ClSample& s = *project.Samples.GetAt(0);
    const testsupport::St_StandardPeaks shape = testsupport::MeasureStandardPeaks(s, own, project.Options);
    const int dye = s.SizingState.StandardDye;
    float* row = s.RawData.Data.GetRow(dye);
    for (int c = 2041; c < 3530; ++c) row[c] = row[2040] + (row[3530] - row[2040]) * float(c - 2040) / 1490.0f;
    testsupport::RemoveRawPeak(s, dye, static_cast<int>(testsupport::ScanOfSize(own, 300)),
                               static_cast<int>(std::ceil(4 * shape.sigma)));
    for (double bp : {0.0, 14.0, 20.0, 40.0})
      testsupport::AddRawPeak(s, dye, testsupport::ScanOfSize(own, bp), shape.height, shape.sigma);
    for (double bp : {71.3, 107.7, 133.1, 187.4, 273.9, 391.2, 443.7, 527.3})
      testsupport::AddRawPeak(s, dye, testsupport::ScanOfSize(own, bp), 0.25 * shape.height, shape.sigma);
    s.SizeData.HoldToRivals = rivals;
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    const St_Outcome out = OutcomeOf(s, progress.lines);
    ASSERT_FALSE(out.failed) << out.line;
    // Every label 100 bp above the run's own size at its scan.
    std::vector<St_Point> lowered;
    for (const St_Point& p : out.points) lowered.push_back({p.x, p.y - 1000});
    double worst = 0;
    EXPECT_EQ(testsupport::ClassifySizing(own, lowered, false, worst), En_SizingCase::Right) << worst;
    EXPECT_EQ(out.quality.unrivalled, 85) << out.line;
    EXPECT_LE(out.score, testsupport::kHighestWrongScore) << out.line;
    EXPECT_NE(out.line.find("labels may start too high (no peak at 60, 80 bp)"), std::string::npos) << out.line;
    if (rivals) {
      EXPECT_NE(out.line.find("GS600 LIZ"), std::string::npos) << out.line;
    }
    SetCurrentProject(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(SharedPlates, SizingPerturbation, ::testing::ValuesIn(testsupport::kSizingPlates),
                         [](const ::testing::TestParamInfo<testsupport::St_SizingPlate>& info) {
                           std::string name = std::filesystem::path(info.param.folder).filename().string() +
                                              std::string(info.param.prefix);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace

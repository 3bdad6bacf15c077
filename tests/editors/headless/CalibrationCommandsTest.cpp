// CalibrationCommandsTest.cpp: the calibration dialog's peak commands on a synthetic ladder:
// the trace chart's menu, delete, add, reset, fixing sizes, re-matching, copying, manual
// assignments and the score list's failure and confirmation marks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/UserMessages.h"
#include "editors/headless/CalibrationCommands.h"
#include "editors/headless/ClCalibrationTraceView.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Eight standard sizes from 50 to 400 bp at scan 1000 + 10 x size, each a Gaussian top of 1000
// over a flat 20 on the standard dye (row 0); a second dye stays flat. The sizing points sit on
// the tops.
struct Ladder {
  // The sample points at standard, the view points at sample and the hooks capture this, so a
  // Ladder must not be copied or moved once it is built.
  ClSizeStandard standard;
  ClSample sample;
  ClCalibrationTraceView view;
  ui::testing::FakeServices fakes;
  // Needs fakes to exist first and to be destroyed last, so it has to stay declared after it.
  ui::ScopedServices scope{fakes.services()};
  // The samples passed to the record hook, in call order. The commands are checked by how often
  // they call it.
  std::vector<ClSample*> recorded;
  int resized = 0;
  St_CalibrationHooks hooks;

  // Static, so that the case tables can use it before any Ladder exists. 200 bp gives 1000 + 2000
  // = 3000.
  static int ScanOf(float size) { return 1000 + static_cast<int>(size * 10); }

  Ladder() {
    standard.name = "Synthetic";
    standard.sizes = {50, 100, 150, 200, 250, 300, 350, 400};
    standard.flags.assign(standard.sizes.size(), 1);
    sample.FilePath = "C:\\runs\\B02.fsa";
    sample.SizeStandard = &standard;
    ClMatrix<float>& m = *sample.RawData.Data.GetMatrix();
    // 6000 scans leave room behind the last top, which stands at 5000.
    m.Resize(2, 6000);
    for (int i = 0; i < 6000; ++i) {
      float v = 20;
      // Each top is 4 scans wide in standard deviation and the nearest neighbour is 500 scans
      // away, so the tops do not add up: scan 1500 comes out at 20 + 1000 = 1020.
      for (float s : standard.sizes) v += 1000.0f * std::exp(-0.5f * std::pow((i - ScanOf(s)) / 4.0f, 2.0f));
      m[0][i] = v;
      m[1][i] = 20;
    }
    // The range encloses all tops, from 1500 to 5000, so none is lost to the bounds.
    sample.RawData.StartScan = 1200;
    sample.RawData.EndScan = 5400;
    // A sizing point pairs a scan with a size in tenths: 50 bp becomes {1500, 500}.
    for (float s : standard.sizes) sample.SizingPoints.push_back({ScanOf(s), static_cast<int>(s * 10)});
    sample.SizingState.Quality = 100;
    view.Current = &sample;
    view.TraceData = m;
    view.CalibrationPeaks.clear();
    // Peaks and sizing points start with the same scans in the same order, so one index serves
    // both until a peak is added or removed.
    for (const St_Point& p : sample.SizingPoints) view.CalibrationPeaks.push_back(p.x);
    view.FixedSizes.assign(view.CalibrationPeaks.size(), -1.0f);
    // Brings the chart's marks in line with the peaks just set. The tests later compare the number
    // of marks with the peak list.
    view.ShowPeakMarks();
    hooks.record = [this](ClSample* s) { recorded.push_back(s); };
    hooks.resized = [this](ClSample*) { ++resized; };
  }
  // Index and scan describe the same selection and have to be set together. The index must be
  // within the peak list.
  void Select(int index) {
    view.SelectedPeakIndex = index;
    view.SelectedPeakScan = view.CalibrationPeaks[size_t(index)];
  }
  std::vector<int> PointScans() const {
    std::vector<int> scans;
    for (const St_Point& p : sample.SizingPoints) scans.push_back(p.x);
    return scans;
  }
};

TEST(CalibrationCommands, PeakMenuFollowsTheSelection) {
  struct Case {
    const char* name;
    std::function<void(Ladder&)> setup;
    bool del, add, fix;
    const char* caption;
    float edited;
  };
  // Add needs a clicked scan and Delete a selected peak. Fixing also needs a sizing point at that
  // peak, since otherwise there is no size to offer.
  const std::vector<Case> cases = {
      {"nothing clicked", [](Ladder& l) { l.view.ClickedScan = -1; }, false, false, false, "Fix on Size", -1},
      {"a scan clicked beside the peaks", [](Ladder& l) { l.view.ClickedScan = 1234; }, false, true, false,
       "Fix on Size", -1},
      {"a sized peak selected", [](Ladder& l) { l.Select(3); }, true, false, true, "Fix Size", 200},
      {"a fixed peak selected",
       [](Ladder& l) {
         l.Select(3);
         l.view.FixedSizes[3] = 200;
       },
       true, false, true, "Unfix Size", -1},
      {"a peak without sizing point selected",
       [](Ladder& l) {
         // Scan 1234 lies before the first top at 1500, so the added peak becomes index 0, and it
         // is the only one without a sizing point.
         l.view.ClickedScan = 1234;
         AddPeak(l.view);
         l.Select(0);
       },
       true, false, false, "Fix on Size", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ladder l;
    c.setup(l);
    const St_PeakMenuState menu = PeakMenuPopup(l.view);
    EXPECT_EQ(menu.deleteEnabled, c.del);
    EXPECT_EQ(menu.addEnabled, c.add);
    EXPECT_EQ(menu.fixEnabled, c.fix);
    EXPECT_EQ(menu.fixCaption, c.caption);
    // The popup itself fills EditedSize: the fourth peak holds 2000 tenths, hence 200. It is -1
    // when there is no size left to offer for fixing.
    EXPECT_FLOAT_EQ(l.view.EditedSize, c.edited);
  }
}

TEST(CalibrationCommands, EditsOfThePeakList) {
  struct Case {
    const char* name;
    std::function<void(Ladder&)> run;
    std::vector<int> peaks;       // CalibrationPeaks afterwards
    std::vector<int> pointScans;  // scans of the sizing points afterwards
    int records;
    std::vector<std::string> messages;
  };
  const int s200 = Ladder::ScanOf(200);
  const std::vector<int> all = {1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
  std::vector<int> without200 = all;
  // Index 3 is the peak at 3000, the 200 bp one.
  without200.erase(without200.begin() + 3);
  std::vector<int> plusNoise = all;
  // 3200 belongs between 3000 at index 3 and 3500 at index 4. The commands have to keep the list
  // in ascending order, and this is the expected result.
  plusNoise.insert(plusNoise.begin() + 4, 3200);
  // The peaks and the scans of the sizing points are listed apart because they can differ: adding
  // a peak enlarges the first list and leaves the second as it was.
  const std::vector<Case> cases = {
      {"Delete removes the peak and its sizing point", [](Ladder& l) {
         l.Select(3);
         DeletePeak(l.view, l.hooks);
       }, without200, without200, 1, {}},
      {"Delete then Update re-matches without it", [](Ladder& l) {
         l.Select(3);
         DeletePeak(l.view, l.hooks);
         // The second record comes from this call. The trace still has its top at 3000, yet
         // matching works on the peak list and so does not bring the deleted peak back.
         UpdateCalibration(l.view, l.hooks);
       }, without200, without200, 2, {}},
      {"Add on a new scan inserts it in order", [](Ladder& l) {
         l.view.ClickedScan = 3200;
         AddPeak(l.view);
       }, plusNoise, all, 0, {}},
      {"Add on a listed scan changes nothing", [s200](Ladder& l) {
         l.view.ClickedScan = s200;
         AddPeak(l.view);
       }, all, all, 0, {}},
      {"Reset keeps the scans of sizing points", [](Ladder& l) {
         // One scan before the tops, one between them and one behind them. None has a sizing
         // point, so the reset has to drop all three.
         for (int scan : {1200, 3200, 5300}) {
           l.view.ClickedScan = scan;
           AddPeak(l.view);
         }
         ResetPeaks(l.view);
       }, all, all, 0, {}},
      {"250 bp left of a 200 bp fix is refused", [](Ladder& l) {
         l.Select(4);  // 250 bp
         // Written directly and not through FixPeakSize, so it adds no call to the record hook.
         // The one expected record comes from the refused attempt below.
         l.view.FixedSizes[4] = 200;
         l.Select(2);  // 150 bp peak, left of it
         // 250 is a size of the standard, but sizes have to grow with the scan, and a peak further
         // right is already fixed at 200. Both fixed sizes stay as they were.
         FixPeakSize(l.view, l.hooks, 250, true);
         EXPECT_FLOAT_EQ(l.view.FixedSizes[2], -1.0f);
         EXPECT_FLOAT_EQ(l.view.FixedSizes[4], 200.0f);
       }, all, all, 1, {"Invalid value!|Error"}},
      {"a size outside the standard is refused", [](Ladder& l) {
         l.Select(2);
         // 123.4 is not among the sizes of the standard, so the request ends with a message,
         // whatever the neighbours hold.
         FixPeakSize(l.view, l.hooks, 123.4f, true);
       }, all, all, 1, {"Invalid value!|Error"}},
      {"an unfixed size is only cleared", [](Ladder& l) {
         l.Select(2);
         l.view.FixedSizes[2] = 150;
         // The last argument says whether to fix or to release. Releasing sets the entry back to
         // -1 and shows no message.
         FixPeakSize(l.view, l.hooks, 150, false);
         EXPECT_FLOAT_EQ(l.view.FixedSizes[2], -1.0f);
       }, all, all, 1, {}},
      {"a standard size is fixed and the ladder matched around it", [](Ladder& l) {
         l.Select(3);
         FixPeakSize(l.view, l.hooks, 200, true);
         EXPECT_FLOAT_EQ(l.view.FixedSizes[3], 200.0f);
         EXPECT_EQ(l.resized, 1);
       }, all, all, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ladder l;
    c.run(l);
    EXPECT_EQ(l.view.CalibrationPeaks, c.peaks);
    // The two lists are parallel, so every command that changes the length of one has to change
    // the other.
    EXPECT_EQ(l.view.FixedSizes.size(), l.view.CalibrationPeaks.size());
    EXPECT_EQ(l.PointScans(), c.pointScans);
    EXPECT_EQ(int(l.recorded.size()), c.records);
    // Text and caption are joined by a bar, so a single string comparison covers both.
    std::vector<std::string> shown;
    for (const auto& call : l.fakes.messages.calls) shown.push_back(call.text + "|" + call.caption);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(l.view.srsPeaks->count(), int(l.view.CalibrationPeaks.size()));
  }
}

TEST(CalibrationCommands, ResizingScoresAndMarksFailure) {
  struct Case {
    const char* name;
    std::vector<St_Point> points;
    bool failedBefore;
    bool failedAfter;
  };
  std::vector<St_Point> good;
  for (float s : {50.f, 100.f, 150.f, 200.f, 250.f, 300.f, 350.f, 400.f})
    good.push_back({Ladder::ScanOf(s), static_cast<int>(s * 10)});
  const std::vector<Case> cases = {
      {"no sizing points fail", {}, false, true},
      {"a full ladder clears an earlier failure", good, true, false},
      {"a full ladder keeps a good sample", good, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ladder l;
    // Only the sizing points are replaced. The peak list keeps its eight entries, so the case
    // without points fails for want of points and not of peaks.
    l.sample.SizingPoints = c.points;
    // Puts the sample into the failed state first, to show that a successful sizing takes it back.
    if (c.failedBefore) MarkSampleFailed(l.sample);
    ApplyCalibration(l.view, l.hooks);
    EXPECT_EQ(l.sample.IsDisabled(), c.failedAfter);
    EXPECT_EQ(l.sample.StatusMessage, c.failedAfter ? "Size Call Failed" : "");
    EXPECT_EQ(l.sample.SizingState.Quality < 1, c.failedAfter);
    // ApplyCalibration reports through the resized hook alone, on failure as well as on success.
    EXPECT_TRUE(l.recorded.empty());
    EXPECT_EQ(l.resized, 1);
    if (!c.failedAfter) {
      // A successful sizing leaves a sized trace in AlleleData.
      EXPECT_GT(l.sample.AlleleData.Data.GetColCount(), 0);
    }
  }
}

TEST(CalibrationCommands, CopyGivesScanAndTenthsLines) {
  Ladder l;
  l.sample.SizingPoints = {{1500, 500}, {2001, 1002}};
  CopyCalibrationData(l.view);
  // Sizes stay whole tenths: 1002 is written as it is and not as 100.2. Each line, the last one
  // too, ends with a line feed.
  EXPECT_EQ(l.fakes.clipboard.text(), "1500\t500\n2001\t1002\n");
}

TEST(CalibrationCommands, ScoreListMarks) {
  Ladder l;
  // Score and confirmation start nonzero, as does the quality of 100 from the fixture, so that
  // each zero below is the work of MarkSampleFailed.
  l.sample.SizingState.RawMatchScore = 77;
  l.sample.SizingState.Confirmed = 1;
  MarkSampleFailed(l.sample);
  EXPECT_EQ(l.sample.SizingState.Quality, 0);
  EXPECT_EQ(l.sample.SizingState.RawMatchScore, 0);
  EXPECT_EQ(l.sample.SizingState.Confirmed, 0);
  EXPECT_TRUE(l.sample.IsDisabled());
  EXPECT_EQ(l.sample.StatusMessage, "Size Call Failed");
  // Confirming works on a sample marked as failed, too.
  SetSizeCallConfirmed(l.sample, true);
  EXPECT_EQ(l.sample.SizingState.Confirmed, 1);
  SetSizeCallConfirmed(l.sample, false);
  EXPECT_EQ(l.sample.SizingState.Confirmed, 0);
}

TEST(CalibrationCommands, ManualAssignmentRoundTrip) {
  Ladder l;
  std::vector<float> standard, sizes;
  std::vector<int> scans;
  // Adds a ninth peak without a sizing point, to see how an unassigned peak is handed out.
  l.view.ClickedScan = 3200;
  AddPeak(l.view);
  ManualCalibrationInput(l.view, standard, scans, sizes);
  EXPECT_EQ(standard, l.standard.sizes);
  ASSERT_EQ(scans.size(), 9u);
  // The extra peak goes in after 3000, at index 4. Scans and sizes are parallel, and -1 marks the
  // peak without a size.
  EXPECT_EQ(scans[4], 3200);
  EXPECT_FLOAT_EQ(sizes[4], -1.0f);
  EXPECT_FLOAT_EQ(sizes[3], 200.0f);

  // Only 100 and 300 kept, on two peaks: two sizing points; the peak list follows.
  EXPECT_FALSE(ApplyManualAssignment(l.view, l.hooks, {}, {}));
  // One scan against two sizes cannot be paired, so the call is refused, like the empty lists
  // before it. A refused call reaches no hook.
  EXPECT_FALSE(ApplyManualAssignment(l.view, l.hooks, {2000}, {100, 300}));
  EXPECT_TRUE(l.recorded.empty());
  // The -1 in the middle keeps the peak at 3200 in the list without giving it a sizing point.
  EXPECT_TRUE(ApplyManualAssignment(l.view, l.hooks, {2000, 3200, 4000}, {100, -1, 300}));
  EXPECT_EQ(l.PointScans(), (std::vector<int>{2000, 4000}));
  // The assigned 300 bp is stored in tenths, as 3000.
  EXPECT_EQ(l.sample.SizingPoints[1].y, 3000);
  EXPECT_EQ(l.view.CalibrationPeaks, (std::vector<int>{2000, 3200, 4000}));
  // Fixed sizes are cleared and cut to the new number of peaks, so no old entry can end up beside
  // a different peak.
  EXPECT_EQ(l.view.FixedSizes, std::vector<float>(3, -1.0f));
  EXPECT_EQ(l.view.srsPeaks->count(), 3);
  EXPECT_EQ(l.recorded.size(), 1u);
  EXPECT_EQ(l.resized, 1);

  SelectManualPeak(l.view, 3200);
  EXPECT_EQ(l.view.SelectedPeakScan, 3200);
  // Mark 1 belongs to 3200, the second peak of the new list. A TColor holds blue, green and red
  // from the top byte down, so 0xFFFF is yellow.
  EXPECT_EQ(l.view.srsPeaks->colorAt(1), ui::Color::fromTColor(0xFFFF));
}

}  // namespace

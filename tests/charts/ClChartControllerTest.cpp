// ClChartControllerTest.cpp: the chart controller's registration, shared X range, activation,
// groups and dye flags; charts kept in step without loops; the table controller; the holder.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

#include "TraceFrameFixture.h"
#include "charts/ClChartContainer.h"
#include "charts/ClChartController.h"
#include "charts/ClControlHolder.h"
#include "charts/ClTableChart.h"
#include "charts/ClTableChartController.h"
#include "charts/headless/ChartViewRequests.h"
#include "core/ClFragConfig.h"

namespace {

using chartstest::RecordingFrame;
using chartstest::TraceFrame;

// Puts back the shared chart state a test changes.
struct ChartStateGuard {
  // The member initialisers read the shared state when the guard is built, so declare it before
  // the first change to that state.
  int chartsPerGroup = FragConfig.ChartsPerGroup;
  bool lastGroup = IsViewRequested(En_ViewRequest::LastGroup);
  bool autoY = FragConfig.IsAutoScaleY;
  // A failed ASSERT returns from the test early, and the destructor still restores the values
  // then, so later tests do not inherit them.
  ~ChartStateGuard() {
    FragConfig.ChartsPerGroup = chartsPerGroup;
    SetViewRequest(En_ViewRequest::LastGroup, lastGroup);
    FragConfig.IsAutoScaleY = autoY;
  }
};

// Stands in for the page and notes each requested group as a first index and an end index that is
// one past the last chart.
struct RecordingContainer : ClChartContainer {
  std::vector<std::pair<int, int>> groups;
  void ShowGroup(int first, int end) override { groups.emplace_back(first, end); }
};

// The callback is a plain function with a context pointer, so the log passes its own address and
// must outlive every call made through it.
struct XRangeLog {
  std::vector<std::pair<float, float>> calls;
  static void Record(void* context, float min, float max) {
    static_cast<XRangeLog*>(context)->calls.emplace_back(min, max);
  }
};

// n frames, each over its own trace matrix, registered in order.
struct Stack {
  ClChartController& controller;
  // The controller is given the address of each frame. Holding the frames by pointer keeps those
  // addresses valid while the vector grows.
  std::vector<std::unique_ptr<TraceFrame>> frames;
  Stack(ClChartController& c, int n) : controller(c) {
    for (int i = 0; i < n; ++i) {
      frames.push_back(std::make_unique<TraceFrame>(100));
      controller.AddChart(&frames.back()->frame);
    }
  }
  // Unregisters the frames before the members free them. A frame the test has already removed does
  // no harm here, since removing an unregistered chart only gives -1. The controller must outlive
  // the stack.
  ~Stack() {
    for (auto& f : frames) controller.RemoveChart(&f->frame);
  }
  RecordingFrame& operator[](int i) { return frames[size_t(i)]->frame; }
};

// Each row runs on a new controller under its own state guard, so the rows do not depend on their
// order.
TEST(ClChartController, EdgeCases) {
  struct Row {
    const char* name;
    std::function<void(ClChartController&)> check;
  };
  const Row rows[] = {
      {"a fresh controller has no active chart",
       [](ClChartController& c) {
         // Offset 0 means the active chart itself, and the second argument limits the walk to
         // visible charts.
         EXPECT_EQ(c.GetRelativeChart(0, false), nullptr);
         EXPECT_EQ(c.GetRelativeChart(0, true), nullptr);
         EXPECT_FALSE(c.ActivateNextVisibleChart());
         EXPECT_FALSE(c.ActivatePreviousVisibleChart());
         float min = 0, max = 0;
         c.GetXRange(min, max);
         // With no chart registered both ends come back as -1. The zeros set beforehand show that
         // the call really writes them.
         EXPECT_EQ(min, -1.0f);
         EXPECT_EQ(max, -1.0f);
       }},
      {"the first chart gives its X range and fires the callback; the second takes it",
       [](ClChartController& c) {
         XRangeLog log;
         c.SetXRangeCallback(&XRangeLog::Record, &log);
         TraceFrame a(100), b(100);
         a.x().setRange(10, 60);
         // A range unlike that of a, so the later 10 and 60 can only have come from the
         // controller.
         b.x().setRange(0, 5);
         c.AddChart(&a.frame);
         ASSERT_EQ(log.calls.size(), 1u);
         EXPECT_EQ(log.calls[0], std::make_pair(10.0f, 60.0f));
         c.AddChart(&b.frame);
         EXPECT_EQ(b.x().min(), 10);
         EXPECT_EQ(b.x().max(), 60);
         EXPECT_EQ(c.GetRelativeChart(0, false), &b.frame);  // each new chart becomes active
         EXPECT_TRUE(b.frame.IsLoadOnShow());                  // the second one loads on show
         EXPECT_FALSE(a.frame.IsLoadOnShow());
         c.RemoveChart(&b.frame);
         c.RemoveChart(&a.frame);
       }},
      {"removing the active last chart makes the new last chart active",
       [](ClChartController& c) {
         Stack s(c, 3);
         // Adding activates the newest chart, so index 2 is active without a call to
         // SetActiveChart.
         ASSERT_EQ(c.GetRelativeChart(0, false), &s[2]);
         // The result is the index the chart had before it was removed.
         EXPECT_EQ(c.RemoveChart(&s[2]), 2);
         EXPECT_EQ(c.GetRelativeChart(0, false), &s[1]);
         EXPECT_EQ(s[1].activations.back(), true);
       }},
      {"removing a chart before the active one keeps the same chart active",
       [](ClChartController& c) {
         Stack s(c, 3);
         c.SetActiveChart(&s[1]);
         // The active chart slides from index 1 to index 0 here. Activity has to follow the chart
         // and not the number, or s[2] would become active.
         EXPECT_EQ(c.RemoveChart(&s[0]), 0);
         EXPECT_EQ(c.GetRelativeChart(0, false), &s[1]);
         EXPECT_EQ(c.GetRelativeChart(1, false), &s[2]);
       }},
      {"removing a chart that is not registered gives -1",
       [](ClChartController& c) {
         TraceFrame stranger(10);
         EXPECT_EQ(c.RemoveChart(&stranger.frame), -1);
         EXPECT_FALSE(c.SetActiveChart(&stranger.frame));
       }},
      {"SetDyeVisibility with 5 flags changes only the first five of 11",
       [](ClChartController& c) {
         const bool none[5] = {};
         c.SetDyeVisibility(none, 5, false);
         bool out[11];
         c.GetDyeVisibility(out, 11);
         for (int d = 0; d < 11; ++d) EXPECT_EQ(out[d], d >= 5) << d;
         // Only dyes 0 to 6 are looked at. The first five were switched off, which leaves 5 and 6,
         // while 7 to 10 are on but beyond the count.
         EXPECT_EQ(c.GetVisibleDyes(7), (std::vector<int>{5, 6}));
       }},
      {"ShowChartGroup (1) with 45 charts and 20 a group asks for charts 0 up to 20",
       [](ClChartController& c) {
         // Declared before the stack, so the container still exists while the stack's destructor
         // removes its charts.
         RecordingContainer container;
         c.SetContainer(&container);
         FragConfig.ChartsPerGroup = 20;
         SetViewRequest(En_ViewRequest::LastGroup, false);
         Stack s(c, 45);
         c.ShowChartGroup(1);
         // A single entry also shows that registering 45 charts asks for no group by itself.
         ASSERT_EQ(container.groups.size(), 1u);
         EXPECT_EQ(container.groups[0], std::make_pair(0, 20));
       }},
      {"with the last-group request ShowChartGroup (3) asks for 40 up to 45",
       [](ClChartController& c) {
         RecordingContainer container;
         c.SetContainer(&container);
         FragConfig.ChartsPerGroup = 20;
         SetViewRequest(En_ViewRequest::LastGroup, true);
         Stack s(c, 45);
         c.ShowChartGroup(3);
         ASSERT_EQ(container.groups.size(), 1u);
         // Group numbers start at 1, so group 3 begins at 2 * 20 = 40. A full group would end at
         // 60, and the end is cut to the 45 charts there are.
         EXPECT_EQ(container.groups[0], std::make_pair(40, 45));
         EXPECT_EQ(c.GetShownGroupFirst(), 40);
         EXPECT_EQ(c.GetShownGroupLast(), 45);
       }},
      {"hidden charts are skipped by the visible walks",
       [](ClChartController& c) {
         Stack s(c, 4);
         s[1].hide();
         s[2].hide();
         c.SetActiveChart(&s[0]);
         EXPECT_EQ(c.GetRelativeChart(1, true), &s[3]);
         EXPECT_EQ(c.GetRelativeChart(1, false), &s[1]);
         // A step before the first chart gives null and does not wrap round to the last.
         EXPECT_EQ(c.GetRelativeChart(-1, false), nullptr);
         EXPECT_TRUE(c.ActivateNextVisibleChart());
         EXPECT_EQ(c.GetRelativeChart(0, false), &s[3]);
         // s[3] is the last chart, so the walk stops there, and false means that nothing further
         // was activated.
         EXPECT_FALSE(c.ActivateNextVisibleChart());
       }},
      {"ActivateChartOf finds the chart of a data item",
       [](ClChartController& c) {
         Stack s(c, 3);
         EXPECT_TRUE(c.ActivateChartOf(s[0].GetDataItem()));
         EXPECT_EQ(c.GetRelativeChart(0, false), &s[0]);
         EXPECT_FALSE(c.ActivateChartOf(nullptr));
         // A failed search does not keep the earlier choice: s[0] was active and now no chart is.
         EXPECT_EQ(c.GetRelativeChart(0, false), nullptr);
       }},
      {"GetChartYRange and the range getters refuse a bad index",
       [](ClChartController& c) {
         Stack s(c, 1);
         // The 7 is a marker. It must survive the refused calls, which shows that they leave the
         // caller's values alone.
         float min = 7, max = 7;
         EXPECT_FALSE(c.GetChartYRange(1, min, max));
         EXPECT_FALSE(c.GetChartDataXRange(-1, min, max));
         EXPECT_FALSE(c.GetChartFixedXRange(0, min, max));  // no fixed X range
         EXPECT_EQ(min, 7);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChartStateGuard guard;
    ClChartController controller;
    row.check(controller);
  }
}

TEST(ClChartController, AZoomGestureOnOneChartMovesTheOtherOnceWithoutALoop) {
  ChartStateGuard guard;
  ClChartController controller;
  XRangeLog log;
  TraceFrame a(1000), b(1000);
  a.x().setRange(0, 999);
  controller.AddChart(&a.frame);
  controller.AddChart(&b.frame);
  // Set only after both charts have joined, so the log holds nothing but what the gesture causes.
  controller.SetXRangeCallback(&XRangeLog::Record, &log);
  // Joining can set a chart's range too, so the counters start again from zero here.
  a.frame.axisRangeCalls = b.frame.axisRangeCalls = 0;

  // A box from pixel 107 to 387 across: X 99.9 .. 599.4 on a's 560-pixel plot.
  a.frame.Chart.mousePress(ui::MouseButton::Left, 0, 107, 30);
  a.frame.Chart.mouseRelease(ui::MouseButton::Left, 0, 387, 150);
  // One call means that the change made to b is not reported back as a new gesture, which would
  // set the charts again.
  EXPECT_EQ(b.frame.axisRangeCalls, 1);
  EXPECT_EQ(a.frame.axisRangeCalls, 1);  // the source is set through SetXRange too, as a float pair
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_FLOAT_EQ(b.x().min(), float(a.x().min()));
  EXPECT_FLOAT_EQ(b.x().max(), float(a.x().max()));
  // The plot starts at pixel 51: (107 - 51) / 560 * 999 = 99.9 and (387 - 51) / 560 * 999 = 599.4.
  EXPECT_NEAR(b.x().min(), 99.9, 0.01);
  EXPECT_NEAR(b.x().max(), 599.4, 0.01);
  float min = 0, max = 0;
  controller.GetXRange(min, max);
  EXPECT_EQ(min, float(b.x().min()));

  // Undo zoom on b spreads b's data range; a right drag on a scrolls b along.
  b.frame.axisRangeCalls = 0;
  // The drag covers 56 pixels, a tenth of the plot width, in a single move. The release at the
  // same point adds no second range change, so b is set once.
  a.frame.Chart.mousePress(ui::MouseButton::Right, 0, 300, 100);
  a.frame.Chart.mouseMove(0, 356, 100);
  a.frame.Chart.mouseRelease(ui::MouseButton::Right, 0, 356, 100);
  EXPECT_EQ(b.frame.axisRangeCalls, 1);
  EXPECT_FLOAT_EQ(b.x().min(), float(a.x().min()));
  // The frames are declared after the controller and are destroyed before it, so they must be
  // unregistered first.
  controller.RemoveChart(&b.frame);
  controller.RemoveChart(&a.frame);
}

TEST(ClChartController, UndoZoomAllAndAxisCommandsReachEveryChart) {
  ChartStateGuard guard;
  ClChartController controller;
  Stack s(controller, 3);
  for (int i = 0; i < 3; ++i) s[i].SetFixedXRange(true);
  controller.SetFixedXLimits(20, 80);
  // A zoom inside the fixed limits of 20 to 80, so a minimum of 20 afterwards can only come from
  // the undo.
  controller.SetXRange(30, 40, nullptr);
  controller.UndoZoomAll(&s[1]);
  EXPECT_EQ(s.frames[0]->x().min(), 20);
  EXPECT_EQ(s.frames[2]->x().min(), 20);
  EXPECT_EQ(s.frames[1]->x().min(), 20);  // moved along to the span of every chart's range
  float min = 0, max = 0;
  EXPECT_TRUE(controller.GetChartFixedXRange(2, min, max));
  EXPECT_EQ(max, 80);

  // The second pair goes to the Y axis, which is fixed by this call: each chart ends with a Y
  // maximum of 5000.
  controller.SetAxisRanges(10, 90, 0, 5000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(s[i].HasFixedYRange()) << i;
    EXPECT_EQ(s.frames[size_t(i)]->y().max(), 5000) << i;
  }
  controller.SetAutoY(false);
  EXPECT_FALSE(controller.IsAutoY());
  EXPECT_FALSE(s[2].IsAutoY());

  // The point is passed by reference and its y comes back as -1. The other charts get a vertical
  // line at x 300 over the whole plot height, from 4 to 204, and the source chart gets none.
  ui::IPoint at{300, 120};
  controller.ShowCursorInOtherCharts(&s[0], at);
  EXPECT_EQ(at.y, -1);
  EXPECT_TRUE(s[0].Chart.overlay().empty());
  EXPECT_EQ(ui::describe(s[1].Chart.overlay()), "pen #808080 w1 dot\nline (300,4)-(300,204)\n");
}

// A frame whose data run from scan 0 to end.
class RunFrame : public RecordingFrame {
 public:
  explicit RunFrame(float end) : end_(end) {}
  // Gives the controller a run length without a real trace behind it.
  void GetDataXRange(float& min, float& max) override {
    min = 0;
    max = end_;
  }

 private:
  float end_;
};

// Runs of different lengths on one page: the unzoomed view widens to the longest as charts
// join, a zoomed one stays, and undo zoom, of one chart or of all, returns to the longest.
TEST(ClChartController, TheUnzoomedSpanHoldsTheLongestRun) {
  ChartStateGuard guard;
  ClChartController controller;
  RunFrame kv1(6750), hid(9638), longer(12000);
  auto expectSpan = [&](std::initializer_list<RunFrame*> frames, double min, double max, const char* when) {
    SCOPED_TRACE(when);
    for (RunFrame* f : frames) {
      EXPECT_FLOAT_EQ(f->Chart.bottomAxis().min(), min);
      EXPECT_FLOAT_EQ(f->Chart.bottomAxis().max(), max);
    }
  };
  for (RunFrame* f : {&kv1, &hid, &longer}) {
    f->Chart.setSize(623, 225);
    f->Chart.bottomAxis().setRange(0, 0);
  }
  kv1.Chart.bottomAxis().setRange(0, 6750);
  controller.AddChart(&kv1);
  // The first chart shows its whole run, 0 to 6750, which counts as unzoomed. That is why the view
  // may widen to 9638 when this one joins.
  hid.Chart.bottomAxis().setRange(0, 9638);
  controller.AddChart(&hid);
  expectSpan({&kv1, &hid}, 0, 9638, "the longer run joined");

  // Narrower than the span of 0 to 9638, so the page now counts as zoomed and a joining chart must
  // not widen it.
  controller.SetXRange(1000, 2000, nullptr);
  longer.Chart.bottomAxis().setRange(0, 12000);
  controller.AddChart(&longer);
  expectSpan({&kv1, &hid, &longer}, 1000, 2000, "zoomed: the new chart takes the zoom");

  // This run ends at 6750, yet the view must reach 12000: undo uses the span of all registered
  // charts, not that of the chart it was called on.
  kv1.ChartUndoZoom(&kv1.Chart);
  expectSpan({&kv1, &hid, &longer}, 0, 12000, "undo zoom on the shortest run");
  controller.SetXRange(1000, 2000, nullptr);
  // No source chart is given, and the result must be the same as for an undo that starts on one
  // chart.
  controller.UndoZoomAll(nullptr);
  expectSpan({&kv1, &hid, &longer}, 0, 12000, "undo zoom of all");
  for (RunFrame* f : {&longer, &hid, &kv1}) controller.RemoveChart(f);
}

// An allele chart as the table controller sees one.
class FakeTableChart : public RecordingFrame, public ClTableChart {
 public:
  // Keeps every mode in order, so a test can tell a mode set on joining from the later switches.
  void SetViewMode(int mode) override { modes.push_back(mode); }
  void SetAutoYByAlleleFlag(bool on) override { autoYByAllele = on; }
  void ApplyPeakTableColumns() override { ++columnApplies; }
  int GetPlotHeight() const override { return plotHeight; }
  void SetPlotHeight(int h) override { plotHeight = h; }
  std::vector<int> modes;
  bool autoYByAllele = false;
  int columnApplies = 0;
  int plotHeight = 100;
};

TEST(ClTableChartController, DrivesTheTableChartsAndSkipsTheOthers) {
  ChartStateGuard guard;
  ClTableChartController controller;
  FakeTableChart a, b;
  RecordingFrame plain;
  controller.AddChart(&a);
  controller.NextDisplayMode();
  controller.NextDisplayMode();
  controller.AddChart(&b);
  controller.AddChart(&plain);
  // a received mode 0 on joining and then 1 and 2 from the two switches. b joined afterwards and
  // was given only the current mode, 2.
  EXPECT_EQ(a.modes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b.modes, (std::vector<int>{2}));
  controller.NextDisplayMode();
  EXPECT_EQ(controller.GetDisplayMode(), 0);  // from mode 2 back to 0
  EXPECT_EQ(b.modes.back(), 0);

  a.plotHeight = 240;
  controller.MatchChartHeights(&a);
  EXPECT_EQ(b.plotHeight, 240);
  // The chart passed in is the one left out, so only a applies the columns.
  controller.ApplyPeakTableColumnsToOthers(&b);
  EXPECT_EQ(a.columnApplies, 1);
  EXPECT_EQ(b.columnApplies, 0);

  controller.SetAutoYByAllele(true);
  EXPECT_TRUE(a.autoYByAllele);
  EXPECT_TRUE(b.autoYByAllele);
  // Scaling by allele switches off the plain automatic Y scaling of the table charts only.
  EXPECT_FALSE(a.IsAutoY());
  EXPECT_TRUE(plain.IsAutoY());       // not a table chart
  EXPECT_TRUE(controller.IsAutoY());  // the controller's own flag stays
  // The three pointers have different types, so the list needs its element type spelled out.
  for (TParentChartFrame* f : std::initializer_list<TParentChartFrame*>{&plain, &b, &a}) controller.RemoveChart(f);
}

TEST(ClControlHolder, LendsAControlToTheHostAndGivesItBackInItsPlace) {
  QWidget host, lender;
  // The layout belongs to the lender, so adding the labels makes them its children and it deletes
  // them. A label still lent to the host would be deleted by the host instead.
  auto* row = new QHBoxLayout(&lender);
  auto* first = new QLabel("first");
  auto* bar = new QLabel("tool bar");
  auto* last = new QLabel("last");
  row->addWidget(first);
  row->addWidget(bar);
  row->addWidget(last);
  auto* other = new QLabel("other", &lender);

  ClControlHolder holder;
  // Without a host this call takes nothing, so it has to be repeated once the host is set.
  holder.Hold(&lender, bar);
  EXPECT_EQ(holder.GetControl(), nullptr);  // no host yet
  holder.SetHost(&host);
  holder.Hold(&lender, bar);
  EXPECT_EQ(bar->parentWidget(), &host);
  EXPECT_EQ(row->indexOf(bar), -1);
  // The test gives the host no layout, so the one found here was made by the holder.
  EXPECT_EQ(host.layout()->indexOf(bar), 0);

  // Holding another control first gives the tool bar back where it was.
  holder.Hold(&lender, other);
  EXPECT_EQ(bar->parentWidget(), &lender);
  // Index 1 is the old place between the first and last labels. Appending the bar would have put
  // it at 2.
  EXPECT_EQ(row->indexOf(bar), 1);
  EXPECT_EQ(holder.GetControl(), other);
  holder.Release();
  EXPECT_EQ(other->parentWidget(), &lender);
  EXPECT_EQ(row->indexOf(other), -1);  // it sat in no layout and comes back to none
  EXPECT_EQ(holder.GetControl(), nullptr);
  // The host keeps its layout after the release, but with no item left in it.
  EXPECT_EQ(host.layout()->count(), 0);
}

}  // namespace

// TChartContainFrameTest.cpp: the chart container's wiring: opening and its limits, the
// notifier, matching a list, placement in groups, the shared X scroll bar, and the window of
// built charts that alone holds points and views, down to 96 real runs scrolled through tick().
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <initializer_list>
#include <memory>
#include <vector>

#include "SampleStackFixture.h"
#include "charts/ClChartController.h"
#include "charts/TChartContainFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/headless/ChartViewRequests.h"
#include "core/ClMatrix.h"
#include "ui/qt/chart_host.h"

namespace {

using chartstest::Items;
using chartstest::SampleStack;
using chartstest::StackSettings;
using chartstest::SyntheticSamples;

struct Event {
  void* item;
  int event;
  friend bool operator==(const Event&, const Event&) = default;
};

struct Recorder {
  std::vector<Event> events;
  static void notify(void* context, TChartContainFrame*, void* item, int event) {
    static_cast<Recorder*>(context)->events.push_back({item, event});
  }
};

bool holdsPoints(const TParentChartFrame* chart) {
  for (int d = 0; d < chart->GetSeriesCount(); ++d)
    if (chart->GetSeries(d)->count() > 0) return true;
  return false;
}

size_t pointStorage(const TParentChartFrame* chart) {
  size_t points = 0;
  for (int d = 0; d < chart->GetSeriesCount(); ++d) points += chart->GetSeries(d)->points().capacity();
  return points;
}

bool hasView(const TParentChartFrame* chart) { return chart->ChartControl()->view() != nullptr; }

// Indexes of the charts with points (or with a view).
std::vector<int> chartsWith(const TChartContainFrame& stack, bool (*what)(const TParentChartFrame*)) {
  std::vector<int> found;
  for (int i = 0; i < stack.GetChartCount(); ++i)
    if (what(stack.GetChartAt(i))) found.push_back(i);
  return found;
}

// Shown offscreen with a client area of 602 pixels (the X scroll bar is hidden).
void showStack(TChartContainFrame& stack, int width = 900, int height = 602) {
  stack.resize(width, height);
  stack.show();
  QCoreApplication::sendPostedEvents();
}

// A shown stack of the given samples, opened with ShowItems after the requests were set as the
// navigator sets them.
template <class Stack = SampleStack>
struct ShownStack {
  StackSettings settings;
  std::vector<std::unique_ptr<ClSample>> samples;
  Stack stack;

  ShownStack(std::vector<std::unique_ptr<ClSample>> opened, std::initializer_list<En_ViewRequest> requests)
      : samples(std::move(opened)) {
    for (En_ViewRequest r : requests) SetViewRequest(r);
    stack.SetChartNotifier(nullptr, nullptr);
    showStack(stack);
    std::vector<void*> items = Items(samples);
    stack.ShowItems(items);
  }
};

TEST(TChartContainFrame, OpeningRefusesAtTheLimitsAndReturnsAnOpenChart) {
  struct Row {
    const char* name;
    bool limited, grouping;
    int maxOpen;
    int opened;  // of 12 samples
  };
  const Row rows[] = {
      {"the eleventh is refused with 10 at most", true, false, 10, 10},
      {"sample grouping lifts the preference", true, true, 10, 12},
      {"no preference limit", false, false, 10, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StackSettings settings;
    FragConfig.IsMaxOpenChartLimited = row.limited;
    FragConfig.DoSampleGrouping = row.grouping;
    FragConfig.MaxOpenChart = row.maxOpen;
    auto samples = SyntheticSamples(12);
    SampleStack stack;
    stack.SetChartNotifier(nullptr, nullptr);
    int opened = 0;
    for (auto& s : samples) opened += stack.OpenChart(s.get(), false) != nullptr;
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(stack.GetChartCount(), row.opened);
  }

  StackSettings settings;
  auto samples = SyntheticSamples(2);
  SampleStack stack;
  EXPECT_EQ(stack.OpenChart(samples[0].get(), false), nullptr) << "no controller before SetChartNotifier";
  Recorder recorder;
  stack.SetChartNotifier(&Recorder::notify, &recorder);
  EXPECT_EQ(stack.OpenChart(nullptr, false), nullptr);
  TParentChartFrame* first = stack.OpenChart(samples[0].get(), false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(stack.OpenChart(samples[0].get(), false), first) << "reopening returns the open chart";
  EXPECT_EQ(stack.GetChartCount(), 1);
  EXPECT_EQ(recorder.events, (std::vector<Event>{{samples[0].get(), TChartContainFrame::kChartOpened}}));
  EXPECT_EQ(stack.GetController()->GetChartCount(), 1);
  EXPECT_TRUE(first->objectName().isEmpty());
}

TEST(TChartContainFrame, At768ChartsNoMoreOpen) {
  StackSettings settings;
  std::vector<DynMatrix> traces(ClChartStack::kMaxCharts + 1);
  for (DynMatrix& t : traces) t.GetMatrix()->Resize(1, 4);
  TChartContainFrame stack;
  stack.SetChartNotifier(nullptr, nullptr);
  for (int i = 0; i < ClChartStack::kMaxCharts; ++i) ASSERT_NE(stack.OpenChart(&traces[size_t(i)], false), nullptr) << i;
  EXPECT_FALSE(stack.CanOpenChart(&traces.back()));
  EXPECT_EQ(stack.OpenChart(&traces.back(), false), nullptr);
  EXPECT_EQ(stack.GetChartCount(), ClChartStack::kMaxCharts);
}

TEST(TChartContainFrame, NotifierEventsOfOpenCloseMatchAndReload) {
  StackSettings settings;
  auto s = SyntheticSamples(4);
  void *a = s[0].get(), *b = s[1].get(), *c = s[2].get(), *d = s[3].get();
  SampleStack stack;
  Recorder recorder;
  stack.SetChartNotifier(&Recorder::notify, &recorder);
  std::vector<void*> abc{a, b, c};
  EXPECT_EQ(stack.ShowItems(abc), 3);
  EXPECT_EQ(recorder.events, (std::vector<Event>{{a, 1}, {b, 1}, {c, 1}}));

  // c closes; a's chart is reused for b (a is gone: closed), b's for d (b stays: no close).
  recorder.events.clear();
  std::vector<void*> bd{b, d};
  EXPECT_EQ(stack.ShowItems(bd), 2);
  EXPECT_EQ(recorder.events, (std::vector<Event>{{c, 0}, {a, 0}, {b, 1}, {d, 1}}));
  EXPECT_EQ(stack.GetChartAt(0)->GetDataItem(), b);
  EXPECT_EQ(stack.GetChartAt(1)->GetDataItem(), d);
  EXPECT_EQ(stack.GetController()->GetChartCount(), 2);

  // A null entry keeps its chart.
  recorder.events.clear();
  std::vector<void*> keep{nullptr, d};
  EXPECT_EQ(stack.ShowItems(keep), 2);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(stack.GetChartAt(0)->GetDataItem(), b);

  recorder.events.clear();
  stack.ReloadCharts(false);
  EXPECT_EQ(recorder.events, (std::vector<Event>{{nullptr, 2}}));
  EXPECT_EQ(stack.GetChartCount(), 2);

  recorder.events.clear();
  stack.CloseChartOf(d, false);
  stack.CloseChartOf(c, false);  // not open: nothing
  stack.CloseChartAt(5, false);  // outside the list: nothing
  EXPECT_EQ(recorder.events, (std::vector<Event>{{d, 0}}));
  stack.CloseAllCharts();
  EXPECT_EQ(stack.GetChartCount(), 0);
  EXPECT_EQ(stack.GetController()->GetChartCount(), 0);
}

TEST(TChartContainFrame, ReloadWithUndoZoomSpreadsTheDataRange) {
  StackSettings settings;
  auto samples = SyntheticSamples(3);
  SampleStack stack;
  stack.SetChartNotifier(nullptr, nullptr);
  auto items = Items(samples);
  stack.ShowItems(items);
  stack.GetController()->SetXRange(300, 400, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stack.GetChartAt(i)->Chart.axis(ui::AxisId::Top).min(), 300);
  stack.ReloadCharts(true);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ui::ChartAxis& x = stack.GetChartAt(i)->Chart.axis(ui::AxisId::Top);
    EXPECT_DOUBLE_EQ(x.min(), 0);  // 80 percent of scan 0
    EXPECT_DOUBLE_EQ(x.max(), 999);
  }
}

TEST(TChartContainFrame, PlacesTheShownGroupAndLabelsTheGroups) {
  ShownStack<> shown(SyntheticSamples(210, 50), {En_ViewRequest::FirstPage});
  SampleStack& stack = shown.stack;
  ASSERT_EQ(stack.ScrollBox->viewport()->height(), 602);

  EXPECT_EQ(ChartGroupLabels, (std::vector<std::string>{"1-100", "101-200", "201-210"}));
  EXPECT_EQ(FragConfig.ChartsPerGroup, 100);
  const int width = stack.ScrollBox->viewport()->width() - 2;
  for (int i : {0, 1, 99}) {
    SCOPED_TRACE(i);
    const TParentChartFrame* chart = stack.GetChartAt(i);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->geometry(), QRect(1, 1 + i * 150, width, 150));
  }
  EXPECT_FALSE(stack.GetChartAt(100)->isVisible());
  EXPECT_EQ(stack.StackArea()->height(), 100 * 150 + 2);

  // The group list's second entry.
  stack.GetController()->ShowChartGroup(2);
  EXPECT_FALSE(stack.GetChartAt(99)->isVisible());
  EXPECT_TRUE(stack.GetChartAt(100)->isVisible());
  EXPECT_EQ(stack.GetChartAt(100)->geometry().top(), 1);

  // Its last entry with the last-group request: ten charts, a page of four, 150 pixels each.
  SetViewRequest(En_ViewRequest::LastGroup);
  stack.GetController()->ShowChartGroup(3);
  EXPECT_TRUE(stack.GetChartAt(209)->isVisible());
  EXPECT_EQ(stack.GetChartAt(209)->geometry().top(), 1 + 9 * 150);
}

TEST(TChartContainFrame, AShortLastGroupFillsThePage) {
  ShownStack<> shown(SyntheticSamples(102, 50), {En_ViewRequest::FirstPage});
  SampleStack& stack = shown.stack;
  SetViewRequest(En_ViewRequest::LastGroup);
  stack.GetController()->ShowChartGroup(2);
  EXPECT_EQ(stack.GetChartAt(100)->geometry().height(), 300);
  EXPECT_EQ(stack.GetChartAt(101)->geometry().top(), 301);
}

// Shows the shared range on the bar over 0 .. 1000, as the sample viewer does.
class ScrolledStack : public SampleStack {
 public:
  ScrolledStack() { SetXScrollBarFlag(true); }
  bool GetFullXRange(float& min, float& max) override {
    min = 0;
    max = 1000;
    return true;
  }
};

TEST(TChartContainFrame, SharedXScrollBarFollowsAndMovesTheRange) {
  ShownStack<ScrolledStack> shown(SyntheticSamples(3), {});
  ScrolledStack& stack = shown.stack;
  ClChartController& controller = *stack.GetController();

  controller.SetXRange(0, 100, nullptr);
  EXPECT_TRUE(stack.XScrollBar->isVisible());
  EXPECT_EQ(stack.XScrollBar->value(), 10);
  EXPECT_EQ(stack.XScrollBar->pageStep(), 10);
  EXPECT_EQ(stack.XScrollBar->maximum(), ClChartStack::kXScrollMax - 10 + 1);

  // The user drags the bar: every chart moves, keeping the span; the bar is set back without
  // calling the controller again.
  stack.XScrollBar->setValue(60);
  float min = 0, max = 0;
  controller.GetXRange(min, max);
  EXPECT_FLOAT_EQ(min, 500);
  EXPECT_FLOAT_EQ(max, 600);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(float(stack.GetChartAt(i)->Chart.axis(ui::AxisId::Top).min()), 500);
  EXPECT_EQ(stack.XScrollBar->value(), 60);

  controller.SetXRange(0, 1000, nullptr);
  EXPECT_EQ(stack.XScrollBar->pageStep(), 99);

  // Without the flag the bar stays hidden.
  SampleStack plain;
  plain.SetChartNotifier(nullptr, nullptr);
  showStack(plain);
  plain.OpenChart(shown.samples[0].get(), false);
  plain.GetController()->SetXRange(0, 100, nullptr);
  EXPECT_FALSE(plain.XScrollBar->isVisible());
}

TEST(TChartContainFrame, OnlyTheBuiltWindowHoldsPointsAndViews) {
  ShownStack<> shown(SyntheticSamples(20), {En_ViewRequest::FirstPage, En_ViewRequest::FollowSelection});
  SampleStack& stack = shown.stack;
  const std::vector<int> top{0, 1, 2, 3, 4, 5};
  EXPECT_EQ(chartsWith(stack, holdsPoints), top);
  EXPECT_EQ(chartsWith(stack, hasView), top);

  stack.ScrollToChart(12);
  const std::vector<int> middle{11, 12, 13, 14, 15, 16, 17};
  EXPECT_EQ(chartsWith(stack, holdsPoints), middle);
  EXPECT_EQ(chartsWith(stack, hasView), middle);

  // Closing inside the window: the charts after it leave the window and lose their points.
  stack.CloseChartOf(shown.samples[13].get(), false);
  const St_ChartWindow w = stack.Stack().Built();
  for (int i : chartsWith(stack, holdsPoints)) EXPECT_TRUE(i >= w.first && i <= w.last) << i;
  for (int i : chartsWith(stack, hasView)) EXPECT_TRUE(i >= w.first && i <= w.last) << i;
}

TEST(TChartContainFrame, WheelScrollsFivePixelsANotch) {
  ShownStack<> shown(SyntheticSamples(20, 50), {});
  SampleStack& stack = shown.stack;
  stack.ScrollBox->verticalScrollBar()->setValue(100);
  QWidget* viewport = stack.ScrollBox->viewport();
  auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
  };
  wheel(-120);
  EXPECT_EQ(stack.VerticalScrollPosition(), 105);
  wheel(-240);
  EXPECT_EQ(stack.VerticalScrollPosition(), 115);
  wheel(120);
  EXPECT_EQ(stack.VerticalScrollPosition(), 110);
}

// 96 runs (the eleven Identifiler files repeated), four to a page: scrolling from top to bottom,
// each position settled by the timer's ticks, never leaves more than a page and one chart on
// each side (7) holding points or a view, and the charts on screen always have both.
TEST(TChartContainFrame, ScrollingNinetySixRunsKeepsSevenChartsBuilt) {
  ShownStack<> shown(chartstest::IdentifilerPlate(96), {En_ViewRequest::FirstPage, En_ViewRequest::FollowSelection});
  SampleStack& stack = shown.stack;
  ASSERT_EQ(stack.GetChartCount(), 96);
  ASSERT_EQ(stack.Stack().ChartHeight(), 150);

  QScrollBar* bar = stack.ScrollBox->verticalScrollBar();
  ASSERT_EQ(bar->maximum(), 96 * 150 + 2 - 602);
  int positions = 0;
  for (int p = 0;; p = std::min(p + 225, bar->maximum())) {
    SCOPED_TRACE(p);
    bar->setValue(p);
    stack.tick();
    stack.tick();
    ++positions;
    const std::vector<int> points = chartsWith(stack, holdsPoints), views = chartsWith(stack, hasView);
    EXPECT_LE(points.size(), 7u);
    EXPECT_LE(views.size(), 7u);
    // Charts out of the window keep no point storage either.
    for (int i = 0; i < 96; ++i) {
      if (!holdsPoints(stack.GetChartAt(i))) {
        EXPECT_EQ(pointStorage(stack.GetChartAt(i)), 0u) << i;
      }
    }
    const int topChart = p / 150, bottomChart = std::min(95, (p + 601) / 150);
    for (int i = topChart; i <= bottomChart; ++i) {
      EXPECT_TRUE(holdsPoints(stack.GetChartAt(i))) << "chart " << i << " on screen";
      EXPECT_TRUE(hasView(stack.GetChartAt(i))) << "chart " << i << " on screen";
    }
    if (p == bar->maximum()) break;
  }
  EXPECT_GT(positions, 60);
  EXPECT_TRUE(holdsPoints(stack.GetChartAt(95)));
}

}  // namespace

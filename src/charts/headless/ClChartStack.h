// ClChartStack.h: the arithmetic of the stacked-chart container: chart groups within 15000
// pixels, the window of charts that hold trace points, scroll settling and the shared X scroll
// bar. The container frame binds it to its scroll box, timer and chart frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Charts first to last, both inclusive.
struct St_ChartWindow {
  int first = 0;
  int last = 0;
  friend bool operator==(const St_ChartWindow&, const St_ChartWindow&) = default;
};

// One step of a window move, in the order the container runs them. Clear empties the chart's
// dye series (the controller's ClearChart); Load prepares the chart and loads its shown dyes
// (PrepareChart, then the controller's ReloadChart).
struct St_WindowStep {
  enum En_Kind { Clear, Load };
  En_Kind kind = Clear;
  int chart = 0;
  friend bool operator==(const St_WindowStep&, const St_WindowStep&) = default;
};
using WindowSteps = std::vector<St_WindowStep>;

// The shared X scroll bar runs 0 .. 120; the shown range maps to its position and page size.
struct St_XScroll {
  int position = 0;
  int page = 0;
  friend bool operator==(const St_XScroll&, const St_XScroll&) = default;
};

struct St_XRange {
  float min = 0;
  float max = 0;
};

// Only the charts of the shown group are placed, top to bottom, one pixel in from the client's
// edges. Only the charts of the built window (about one page, plus one chart before and one
// after) hold trace points; moving the window clears the charts that leave it.
class ClChartStack {
 public:
  static constexpr int kMaxCharts = 768;
  static constexpr int kGroupPixels = 15000;
  static constexpr int kWheelStep = 5;
  static constexpr int kXScrollMax = 120;
  static constexpr int kSettleTicks = 20;

  // ---- Groups and placement
  // Chart height (a page holds maxInPage charts, or all charts when fewer), charts per group,
  // group count and the groups' "first-last" labels (1-based). With firstPage set, the first
  // group becomes the shown group and the flag clears. False, and nothing changed, for a
  // client height of 0 or no charts. A page setting below 1 counts as 1 and a client too low
  // for one pixel a chart gives charts 1 pixel high, so nothing divides by zero.
  bool ComputeGroups(int chartCount, int clientHeight, int maxInPage, bool& firstPageRequest);
  // The number of charts in the shown group; with lastGroup, a group of at least one but fewer
  // than maxInPage charts shares the page between them.
  void SizeShownGroup(int clientHeight, int maxInPage, bool lastGroup);
  // Top of the k-th chart of the shown group.
  int ChartTop(int k) const { return 1 + k * m_ChartHeight; }
  // Height of the placed stack: the vertical scroll range.
  int StackHeight() const { return m_ChartsInGroup * m_ChartHeight + 2; }
  // first inclusive, end exclusive.
  void SetShownGroup(int first, int end);

  // ---- Requests, after the charts are placed
  // Follow-selection builds from the top of the shown group when the last sampled scroll
  // position was 0 (taking scrollRange as the remembered range); fit-all builds from the top
  // when the charts fit on about one page; full-range counts every chart as built. Each
  // request is cleared.
  WindowSteps ApplyRequests(int chartCount, int maxInPage, int scrollRange, bool& followSelection, bool& fitAll,
                            bool& fullRange);

  // ---- Window of built charts
  // The chart at the scroll position (over the remembered range), then ScrollToChart.
  WindowSteps BuildChartsAt(int scrollPosition, int chartCount, int maxInPage);
  // Requests index - 1 .. index + maxInPage + 1 and moves the built window there: a forward
  // overlap, a backward overlap or a disjoint move, tested in this order.
  WindowSteps ScrollToChart(int index, int chartCount, int maxInPage);
  // Keeps the built window consistent while the chart at index leaves the list (called before
  // it is erased; the steps name charts by their index before the erasure).
  WindowSteps CloseChartAt(int index);
  // Closing by item first takes the last chart of the list out of a window that ends there.
  WindowSteps CloseChartOf(int index, int chartCount);
  // After CloseChartOf: the requested window follows the built one.
  void RequestBuiltWindow() { m_Requested = m_Built; }

  // ---- Scroll settling (the 50 ms timer)
  // The build to run when the vertical position stood still for one tick, or after 20 ticks
  // of moving; empty otherwise.
  WindowSteps Tick(int position, int range, int chartCount, int maxInPage);

  // ---- Vertical scrolling and resizing
  // Kept when the scroll box is about to change height (range not 0).
  void RememberScrollRatio(int position, int range);
  int RestoredScrollPosition(int range) const;

  // ---- Shared X scroll bar (position 0 .. 99 with 10 for the full minimum, page 5 .. 99)
  // Nullopt when the full range spans less than 0.001.
  static std::optional<St_XScroll> XScrollFor(float min, float max, float fullMin, float fullMax);
  // The range a scroll position shows, keeping the current span; nullopt as above.
  static std::optional<St_XRange> XRangeAt(int position, float fullMin, float fullMax, float min, float max);
  // A thumb dragged past the end stops with its page inside the bar.
  static int ClampXScrollPosition(int position, int page);

  // ---- State
  int ChartHeight() const { return m_ChartHeight; }
  int ChartsPerGroup() const { return m_ChartsPerGroup; }
  int GroupCount() const { return m_GroupCount; }
  const std::vector<std::string>& Labels() const { return m_Labels; }
  void ClearLabels() { m_Labels.clear(); }
  int ShownFirst() const { return m_ShownFirst; }
  int ShownEnd() const { return m_ShownEnd; }
  int ChartsInGroup() const { return m_ChartsInGroup; }
  St_ChartWindow Requested() const { return m_Requested; }
  St_ChartWindow Built() const { return m_Built; }
  void SetBuilt(St_ChartWindow w) { m_Built = w; }
  int RememberedRange() const { return m_RememberedRange; }
  int PreviousSample() const { return m_Previous; }
  int SettledPosition() const { return m_Settled; }
  bool IsScrolling() const { return m_Scrolling; }

 private:
  float m_ScrollRatio = 0;
  int m_Settled = 0;
  int m_Previous = 0;
  int m_Current = 0;
  int m_RememberedRange = 0;
  St_ChartWindow m_Requested;
  St_ChartWindow m_Built;
  int m_Ticks = 0;
  bool m_Scrolling = false;
  int m_ShownFirst = 0;
  int m_ShownEnd = 0;
  int m_ChartHeight = 0;
  int m_GroupCount = 0;
  int m_ChartsInGroup = 0;
  int m_ChartsPerGroup = 0;
  std::vector<std::string> m_Labels;
};

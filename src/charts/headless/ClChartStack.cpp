// ClChartStack.cpp: chart groups, the built window's moves, scroll settling and X scroll mapping.
#include "charts/headless/ClChartStack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Works out which stacked charts are placed and which hold trace points, and returns moves as step
// lists that the caller must run in order. ComputeGroups sets the common chart height and the
// groups, then SizeShownGroup may enlarge that height for a short last group. Scroll positions
// pass through Tick or ApplyRequests to BuildChartsAt, which needs the remembered range and the
// shown group to find a chart index. ScrollToChart then moves the built window there.
bool ClChartStack::ComputeGroups(int chartCount, int clientHeight, int maxInPage, bool& firstPageRequest) {
  if (clientHeight == 0 || chartCount <= 0) return false;
  m_Labels.clear();
  const int page = std::max(1, maxInPage);
  const int divisor = chartCount < page ? chartCount : page;
  // With 250 charts, 4 a page and a client height of 602, each chart gets 600 / 4 = 150 pixels. A
  // group then holds 15000 / 150 = 100 charts, giving 3 groups labelled 1-100, 101-200 and
  // 201-250.
  m_ChartHeight = std::max(1, (clientHeight - 2) / divisor);
  m_ChartsPerGroup = kGroupPixels / m_ChartHeight;
  m_GroupCount = chartCount / m_ChartsPerGroup + (chartCount % m_ChartsPerGroup != 0 ? 1 : 0);
  int last = 0;
  int firstGroupLast = 0;
  for (int g = 0; g < m_GroupCount; ++g) {
    const int first = last + 1;
    last = g == m_GroupCount - 1 ? chartCount : first + m_ChartsPerGroup - 1;
    if (g == 0) firstGroupLast = last;
    m_Labels.push_back(std::to_string(first) + "-" + std::to_string(last));
  }
  if (firstPageRequest) {
    m_ShownFirst = 0;
    m_ShownEnd = firstGroupLast;
    firstPageRequest = false;
  }
  return true;
}

void ClChartStack::SizeShownGroup(int clientHeight, int maxInPage, bool lastGroup) {
  m_ChartsInGroup = std::max(0, m_ShownEnd - m_ShownFirst);
  // Replaces the height from ComputeGroups, so it must run after it: 2 charts at client height 602
  // grow from 150 to 300 pixels.
  if (lastGroup && m_ChartsInGroup >= 1 && m_ChartsInGroup < maxInPage)
    m_ChartHeight = std::max(1, (clientHeight - 2) / m_ChartsInGroup);
}

void ClChartStack::SetShownGroup(int first, int end) {
  m_ShownFirst = first;
  m_ShownEnd = end;
}

WindowSteps ClChartStack::ApplyRequests(int chartCount, int maxInPage, int scrollRange, bool& followSelection,
                                        bool& fitAll, bool& fullRange) {
  WindowSteps steps;
  if (followSelection) {
    if (m_Previous == 0) {
      m_RememberedRange = scrollRange;
      steps = BuildChartsAt(0, chartCount, maxInPage);
    }
    followSelection = false;
  }
  if (fitAll) {
    if (chartCount <= maxInPage + 1) {
      WindowSteps more = BuildChartsAt(0, chartCount, maxInPage);
      // Appended, because the second build starts from the window the first one left.
      steps.insert(steps.end(), more.begin(), more.end());
    }
    fitAll = false;
  }
  if (fullRange) {
    // Only the bookkeeping changes; no Load steps are issued for these charts.
    m_Requested = m_Built = {0, chartCount - 1};
    fullRange = false;
  }
  return steps;
}

WindowSteps ClChartStack::BuildChartsAt(int scrollPosition, int chartCount, int maxInPage) {
  int index = 0;
  // Position 300 of range 1200 in a group of 10 charts starting at 100 gives 102.5, so chart 102.
  // Without a remembered range the index stays 0.
  if (m_RememberedRange != 0)
    index = int(std::trunc(double(scrollPosition) / m_RememberedRange * m_ChartsInGroup + m_ShownFirst));
  return ScrollToChart(index, chartCount, maxInPage);
}

WindowSteps ClChartStack::ScrollToChart(int index, int chartCount, int maxInPage) {
  WindowSteps steps;
  auto clear = [&](int i) { steps.push_back({St_WindowStep::Clear, i}); };
  auto load = [&](int i) { steps.push_back({St_WindowStep::Load, i}); };

  const int a = std::max(0, index - 1);
  const int b = std::min(index + maxInPage + 1, chartCount - 1);
  m_Requested = {a, b};
  if (b == -1) m_Built.last = -1;

  // Each move sees the window the one before left.
  int c = m_Built.first, d = m_Built.last;
  // Built 0..5 moving to 2..8 clears 0 and 1, then loads 8, 7, 6. The window then equals the
  // request, so the backward test adds no steps.
  if (a < d && c <= a) {
    for (int i = c; i < a; ++i) clear(i);
    for (int i = b; i > d; --i) load(i);
    c = a;
    d = b;
  }
  if (b <= d && c < b) {
    for (int i = d; i > b; --i) clear(i);
    for (int i = a; i < c; ++i) load(i);
    c = a;
    d = b;
  }
  // Also takes windows that meet in a single chart, so the initial 0..0 moving to 0..5 clears 0
  // and loads all six.
  if (b <= c || d <= a) {
    for (int i = c; i <= d; ++i) clear(i);
    for (int i = a; i <= b; ++i) load(i);
    c = a;
    d = b;
  }
  m_Built = {c, d};
  // Near the top, with b from 1 to maxInPage + 1, the bottom chart is loaded again even when the
  // window has not moved.
  if (b - 1 >= 0 && b - 1 <= maxInPage) load(b);
  return steps;
}

WindowSteps ClChartStack::CloseChartAt(int index) {
  WindowSteps steps;
  St_ChartWindow& w = m_Built;
  if (w.last < w.first) {
    w = {0, 0};
    return steps;
  }
  // Every built chart would shift down by one index, so the whole window is cleared. The test
  // below then sees 0..0, and closing chart 0 leaves the empty window 0..-1.
  if (index < w.first) {
    for (int i = w.first; i <= w.last; ++i) steps.push_back({St_WindowStep::Clear, i});
    w = {0, 0};
  }
  if (index >= w.first && index <= w.last) {
    if (index == w.last) {
      --w.last;
    } else {
      // Charts behind the closed one change index: closing 5 in 3..8 clears 6, 7 and 8 and keeps
      // 3..4.
      for (int i = index + 1; i <= w.last; ++i) steps.push_back({St_WindowStep::Clear, i});
      w.last = index - 1;
    }
  }
  return steps;
}

WindowSteps ClChartStack::CloseChartOf(int index, int chartCount) {
  WindowSteps steps;
  if (m_Built.last == chartCount - 1 && m_Built.last >= 1) {
    // The last chart drops out of the window: it must not keep its points outside it.
    if (index != m_Built.last) steps.push_back({St_WindowStep::Clear, m_Built.last});
    --m_Built.last;
  }
  return steps;
}

WindowSteps ClChartStack::Tick(int position, int range, int chartCount, int maxInPage) {
  if (position != m_Settled) {
    m_Scrolling = true;
    ++m_Ticks;
    m_Current = position;
  }
  if (!m_Scrolling) return {};
  // A jump from 0 to 40 is only noted on the first tick; the second finds 40 again and builds.
  // Constant movement builds on the 20th tick.
  if (m_Ticks < kSettleTicks && m_Current != m_Previous) {
    m_Previous = m_Current;
    return {};
  }
  m_Settled = position;
  m_Scrolling = false;
  m_Ticks = 0;
  // Must be set before the build, which divides by it.
  m_RememberedRange = range;
  return BuildChartsAt(position, chartCount, maxInPage);
}

void ClChartStack::RememberScrollRatio(int position, int range) {
  if (range != 0) m_ScrollRatio = float(position) / float(range);
}

int ClChartStack::RestoredScrollPosition(int range) const { return int(std::trunc(range * m_ScrollRatio + 0.5)); }

std::optional<St_XScroll> ClChartStack::XScrollFor(float min, float max, float fullMin, float fullMax) {
  const double span = double(fullMax) - fullMin;
  if (std::fabs(span) < 0.001) return std::nullopt;
  St_XScroll s;
  // A view of 250..750 in 0..1000 gives position 25 + 10 = 35 and page 50; adding 0.5 before
  // truncating rounds.
  s.position = std::clamp(int(std::trunc((double(min) - fullMin) * 100 / span + 10 + 0.5)), 0, 99);
  s.page = std::clamp(int(std::trunc((double(max) - min) * 100 / span + 0.5)), 5, 99);
  return s;
}

std::optional<St_XRange> ClChartStack::XRangeAt(int position, float fullMin, float fullMax, float min, float max) {
  const double span = double(fullMax) - fullMin;
  if (std::fabs(span) < 0.001) return std::nullopt;
  St_XRange r;
  // Reverses XScrollFor: position 35 in 0..1000 gives 250 again, while positions below 10 start
  // before the full minimum.
  r.min = float((position - 10) * span * 0.01 + fullMin);
  r.max = r.min + (max - min);
  return r;
}

int ClChartStack::ClampXScrollPosition(int position, int page) {
  // Position 100 with page 30 becomes 91, so the page covers 91..120 inclusive.
  return position + page > kXScrollMax ? kXScrollMax - page + 1 : position;
}

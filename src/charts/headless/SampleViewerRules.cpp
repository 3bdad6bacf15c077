// SampleViewerRules.cpp: layout shares, report width and start-point clamping of the viewer.
#include "charts/headless/SampleViewerRules.h"

#include <algorithm>

int QcPlotShareHeight(int openCharts, int maxChartInPage, int available) {
  // Without charts the plot takes the share it has beside one: all of the height made the page
  // as tall as itself plus its tool bar, and the share, taken from that height next time, kept
  // the lowest chart below the window's edge.
  const int k = std::max(1, std::min(openCharts, maxChartInPage)) + 1;
  return available / k;
}

int ReportWidthFor(int hostWidth, int percent) { return hostWidth * percent / 100; }

int ReportPercentAtHide(int reportWidth, int hostWidth, int oldPercent) {
  return hostWidth > 0 ? reportWidth * 100 / hostWidth : oldPercent;
}

int ClampStartPoint(int start, int validDataEnd) { return std::max(std::min(start, validDataEnd - 10), 0); }

double ViewerXScale(int dataKind) { return dataKind == 0 ? 1.0 : 0.1; }

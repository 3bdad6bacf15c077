// SampleViewerRules.h: the sample viewer's plain arithmetic: the QC plot's share of the height,
// the docked report's width, the manual start point and the X extent of the shared scroll bar.
#pragma once

// The QC plot's height: available / (min(open charts, charts per page) + 1), so the plot and
// the charts of a full page get equal heights; without charts it is counted as one.
int QcPlotShareHeight(int openCharts, int maxChartInPage, int available);

// The report's width: host width x percent / 100.
int ReportWidthFor(int hostWidth, int percent);
// The percentage to keep when the report is hidden; a host of no width (not laid out yet, or
// itself hidden) keeps the old one rather than dividing by zero.
int ReportPercentAtHide(int reportWidth, int hostWidth, int oldPercent);

// A manual start point at most ValidDataEnd - 10 and never negative.
int ClampStartPoint(int start, int validDataEnd);

// X value of one trace point: scans for raw data (kind 0), tenths of a base pair otherwise.
double ViewerXScale(int dataKind);

// ClCalibrationPaging.h: which samples the calibration dialog's small charts show, which pooled
// frame shows each, where the frames go and what the page scroll bar holds.
#pragma once

#include <vector>

#include "ui/core/geometry.h"

// Rows of the score list refer to their samples; the pool holds, per frame created so far, the
// sample it shows (null for none). The dialog creates, reuses and places the frames as told.
class ClCalibrationPaging {
 public:
  // Paging never keeps more frames than this, whatever the number of samples.
  static constexpr int kMaxPooledFrames = 25;

  // One chart of the page, in grid order.
  struct St_PageSlot {
    int listPosition = 0;
    int frame = 0;         // index in the pool; a frame index equal to the old pool size is new
    bool rebuild = false;  // the frame gets this sample's title and curve
  };

  // The scroll bar of the page: minimum 1, small and large change 1.
  struct St_ScrollBar {
    int minimum = 1;
    int maximum = 1;
    int position = 1;
    int pageSize = 1;
    int smallChange = 1;
    int largeChange = 1;
  };

  // First list position of the page that holds position p among n rows: the row start of p,
  // moved back so that a page near the end is full (never below 0).
  static int PageStart(int p, int n, int columns, int rows);

  // The page from start: at most columns x rows list positions. A pooled frame that already
  // shows a row's sample keeps it untouched; other rows get a new frame while the pool is short
  // of kMaxPooledFrames, else the first pooled frame that is not on the page and shows none of
  // the page's samples (failing that, the first one not on the page). pool is updated to what
  // the frames show afterwards.
  static std::vector<St_PageSlot> PlanPage(int start, int columns, int rows, const std::vector<const void*>& rowSamples,
                                           std::vector<const void*>& pool);

  // Frame rectangles of a page of count charts over n samples in a client area: height =
  // client height / min(rows, rows needed), width = client width / columns, or / n when there
  // are fewer samples than columns.
  static std::vector<ui::IRect> LayoutCharts(int count, int n, int columns, int rows, int clientWidth,
                                             int clientHeight);

  // The scroll bar at list position p: maximum max(1, total rows - rows + 1), position the
  // 1-based row of p (at most the maximum), page size columns x rows x maximum / n (1 when that
  // is 0 or there are no samples).
  static St_ScrollBar ScrollBar(int p, int n, int columns, int rows);
};

// ClChartContainer.h: what a chart controller needs of the stacked-chart container that owns it.
#pragma once

class ClChartContainer {
 public:
  // Shows the charts first (inclusive) to end (exclusive) as the visible group.
  virtual void ShowGroup(int first, int end) = 0;

 protected:
  ~ClChartContainer() = default;
};

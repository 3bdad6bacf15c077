// chart_axis.h: one axis of a chart: its range, look and label rules. Axes are never automatic:
// only code and the chart's gestures change a range.
#pragma once

#include <string>

#include "ui/core/font.h"

namespace ui {

class Chart;

class ChartAxis {
 public:
  double min() const { return min_; }
  double max() const { return max_; }
  // Both ends at once. Raises no user event; a range with min above max is kept as given (the
  // conversions then run backwards).
  void setRange(double min, double max);

  bool visible() const { return visible_; }
  void setVisible(bool on);
  // An inverted vertical axis grows downwards, an inverted horizontal one to the left.
  bool inverted() const { return inverted_; }
  void setInverted(bool on);
  // Outside the plot, in pixels.
  int tickLength() const { return tickLength_; }
  void setTickLength(int px);
  int minorTickLength() const { return minorTickLength_; }
  void setMinorTickLength(int px);
  bool grid() const { return grid_; }
  void setGrid(bool on);
  // An axis with a title gets a text line of room beside its labels.
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const FontSpec& titleFont() const { return titleFont_; }
  void setTitleFont(const FontSpec& font);
  // False hides the tick labels and their room.
  bool labelsVisible() const { return labelsVisible_; }
  void setLabelsVisible(bool on);
  // Room for the tick labels in pixels; 0 measures them (widest label of a vertical axis, the
  // text height of a horizontal one).
  int labelsSize() const { return labelsSize_; }
  void setLabelsSize(int px);
  // Least gap between labels in percent of a label's size; sets how many ticks fit.
  int labelSeparation() const { return labelSeparation_; }
  void setLabelSeparation(int percent);
  // A fixed tick step; 0 picks 1, 2 or 5 x 10^n by the label separation.
  double increment() const { return increment_; }
  void setIncrement(double step);
  const FontSpec& labelFont() const { return labelFont_; }
  void setLabelFont(const FontSpec& font);

 private:
  friend class Chart;
  ChartAxis(Chart* owner, bool visible);
  void changed();

  Chart* owner_;
  double min_ = 0;
  double max_ = 1;
  bool visible_;
  bool inverted_ = false;
  int tickLength_ = 4;
  int minorTickLength_ = 2;
  bool grid_ = true;
  std::string title_;
  FontSpec titleFont_ = FontSpec::points("Arial", 8);
  bool labelsVisible_ = true;
  int labelsSize_ = 0;
  int labelSeparation_ = 10;
  double increment_ = 0;
  FontSpec labelFont_ = FontSpec::points("Arial", 8);
};

}  // namespace ui

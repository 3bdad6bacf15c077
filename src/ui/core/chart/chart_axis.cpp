// chart_axis.cpp: axis settings; every change tells the owning chart to lay out again.
#include "ui/core/chart/chart_axis.h"

#include "ui/core/chart/chart.h"

namespace ui {

ChartAxis::ChartAxis(Chart* owner, bool visible) : owner_(owner), visible_(visible) {}

void ChartAxis::changed() { owner_->layoutChanged(); }

namespace {
template <class T>
bool assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void ChartAxis::setRange(double min, double max) {
  if (min_ == min && max_ == max) return;
  min_ = min;
  max_ = max;
  changed();
}

void ChartAxis::setVisible(bool on) {
  if (assign(visible_, on)) changed();
}
void ChartAxis::setInverted(bool on) {
  if (assign(inverted_, on)) changed();
}
void ChartAxis::setTickLength(int px) {
  if (assign(tickLength_, px)) changed();
}
void ChartAxis::setMinorTickLength(int px) {
  if (assign(minorTickLength_, px)) changed();
}
void ChartAxis::setGrid(bool on) {
  if (assign(grid_, on)) changed();
}
void ChartAxis::setTitle(const std::string& title) {
  if (assign(title_, title)) changed();
}
void ChartAxis::setTitleFont(const FontSpec& font) {
  if (assign(titleFont_, font)) changed();
}
void ChartAxis::setLabelsVisible(bool on) {
  if (assign(labelsVisible_, on)) changed();
}
void ChartAxis::setLabelsSize(int px) {
  if (assign(labelsSize_, px)) changed();
}
void ChartAxis::setLabelSeparation(int percent) {
  if (assign(labelSeparation_, percent)) changed();
}
void ChartAxis::setIncrement(double step) {
  if (assign(increment_, step)) changed();
}
void ChartAxis::setLabelFont(const FontSpec& font) {
  if (assign(labelFont_, font)) changed();
}

}  // namespace ui

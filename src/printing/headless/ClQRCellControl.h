// ClQRCellControl.h: a report cell (a framed row of labels) printed through the band-report
// engine.
#pragma once

#include "model/St_QRCell.h"
#include "ui/core/report/control.h"
#include "ui/core/report/label.h"

// The font of a cell's labels: the reports' Arial at the cell's size, bold when asked.
ui::FontSpec QRCellFont(const St_QRLabel& label);

// Measures the labels' captions (millimetres), then lays the cell out at the rectangle.
void LayoutQRCell(St_QRCell& cell, float left, float top, float width, float height, const ui::TextMetrics& metrics);

// Prints the cell as it stands when its band prints: the frame as a rectangle shape, each label
// as a transparent label at its laid-out place, so captions changed per record print as they are.
// The cell stays owned by its list; the control only points at it.
class ClQRCellControl : public ui::report::Control {
 public:
  explicit ClQRCellControl(const St_QRCell* cell) : cell_(cell) {}
  void print(ui::report::PrintContext& ctx) const override;

 private:
  const St_QRCell* cell_;
};

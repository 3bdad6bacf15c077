// ClQRCellControl.cpp: a report cell turned into engine shapes and labels.
#include "printing/headless/ClQRCellControl.h"

#include "ui/core/report/shape.h"

// Turns a report cell into shapes and labels for the report engine. LayoutQRCell has to run first,
// since print draws each label at the position stored in it. Measuring and printing take their
// font from one function, so the measured widths match the drawn text.
ui::FontSpec QRCellFont(const St_QRLabel& label) {
  ui::FontSpec font = ui::FontSpec::points("Arial", label.FontSize);
  font.bold = label.Bold;
  return font;
}

void LayoutQRCell(St_QRCell& cell, float left, float top, float width, float height, const ui::TextMetrics& metrics) {
  for (St_QRLabel* label : cell.Labels.GetVector()) label->Width = float(metrics.width(QRCellFont(*label), label->Caption));
  cell.Layout(left, top, width, height);
}

void ClQRCellControl::print(ui::report::PrintContext& ctx) const {
  if (!cell_) return;
  if (cell_->Frame.Enabled) {
    ui::report::Shape frame;
    // A frame that is not a rectangle comes out as one horizontal line.
    frame.shape = cell_->Frame.IsRectangle ? ui::report::ShapeKind::Rectangle : ui::report::ShapeKind::HorizontalLine;
    frame.left = cell_->Frame.Left;
    frame.top = cell_->Frame.Top;
    frame.width = cell_->Frame.Width;
    frame.height = cell_->Frame.Height;
    frame.print(ctx);
  }
  for (const St_QRLabel* l : cell_->Labels.GetVector()) {
    // LayoutQRCell measures disabled labels too; they are left out only here.
    if (!l->Enabled) continue;
    ui::report::Label label;
    label.text = l->Caption;
    label.font = QRCellFont(*l);
    label.left = l->Left;
    label.top = l->Top;
    label.height = l->Height;
    label.transparent = l->Transparent;
    label.print(ctx);
  }
}

// St_QRCell.cpp: creation and placement of a report cell's frame and labels.
#include "model/St_QRCell.h"

St_QRCell::St_QRCell(void* /*owner*/, void* parent) {
  Frame.IsRectangle = true;
  Frame.Parent = parent;
}

St_QRLabel* St_QRCell::AddLabel(const std::string& caption, bool bold) {
  St_QRLabel* label = Labels.Add(new St_QRLabel());
  label->Caption = caption;
  label->Transparent = true;
  label->Parent = Frame.Parent;
  label->Bold = bold;
  label->FontSize = kLabelFontSize;
  label->Height = kLabelHeight;
  return label;
}

void St_QRCell::SetEnabled(bool enabled) {
  Frame.Enabled = enabled;
  for (St_QRLabel* label : Labels.GetVector()) label->Enabled = enabled;
}

void St_QRCell::Layout(float left, float top, float width, float height) {
  Frame.Left = left;
  Frame.Top = top;
  Frame.Width = width;
  Frame.Height = height;
  float x = left + 1.2f;
  for (St_QRLabel* label : Labels.GetVector()) {
    // Extended precision first, then stored as float: the printed positions depend on it.
    float offset = static_cast<float>((static_cast<long double>(height) - label->Height) * 1.6L * 0.5L);
    if (offset < 0.0f) offset = 0.0f;
    label->Left = x;
    label->Top = top + offset;
    x = label->Width + 2.0f + x;
  }
}

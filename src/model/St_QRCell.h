// St_QRCell.h: one cell of a printed report's header table, a framed row of text labels.
#pragma once

#include <string>

#include "core/ClPointerArray.h"

// Geometry and looks of the cell's objects as plain data, in millimetres; the printing code
// draws them. Parent is the band or container the printing code places them in; the model
// never looks behind it.
struct St_QRShape {
  float Left = 0.0f;
  float Top = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
  bool Enabled = true;
  bool IsRectangle = false;
  void* Parent = nullptr;
};

struct St_QRLabel {
  virtual ~St_QRLabel() = default;
  std::string Caption;
  float Left = 0.0f;
  float Top = 0.0f;
  // Set by the printing code from the text's measured extent before Layout.
  float Width = 0.0f;
  float Height = 0.0f;
  int FontSize = 0;
  bool Bold = false;
  bool Transparent = false;
  bool Enabled = true;
  void* Parent = nullptr;
};

// A frame with its labels in left-to-right order; destroying the cell destroys both.
struct St_QRCell {
  static constexpr float kLabelHeight = 3.8f;
  static constexpr int kLabelFontSize = 8;

  // owner is accepted for the report forms' calling shape and not used.
  St_QRCell(void* owner, void* parent);
  virtual ~St_QRCell() = default;
  St_QRCell(const St_QRCell&) = delete;
  St_QRCell& operator=(const St_QRCell&) = delete;

  // The label stays owned by the cell; callers keep the pointer to change the caption later.
  St_QRLabel* AddLabel(const std::string& caption, bool bold);
  virtual void SetEnabled(bool enabled);
  // Frame at the given rectangle; labels from 1.2 mm inside its left edge, 2 mm apart, each at
  // 0.8 of the free height below the top (so below the middle), never above the top.
  virtual void Layout(float left, float top, float width, float height);

  St_QRShape Frame;
  ClPointerArray<St_QRLabel> Labels;
};

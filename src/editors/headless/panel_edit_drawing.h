// panel_edit_drawing.h: what the panel edit frame paints over its traces: the region, the bins,
// the marker bars (the allele chart's routines) and the bin labels under the plot, with the
// bottom margin of the label band; records the boxes the mouse hit tests read.
#pragma once

#include <cstdint>

#include "ui/core/chart/chart.h"

class ClPanelEditor;

struct St_PanelEditScene {
  ClPanelEditor* Editor = nullptr;
  const ui::Chart* Chart = nullptr;  // for the axes' label settings of the marker bars
  int LabelFontSize = 8;
  std::uint32_t LabelFontColor = 0x0;
};

// The region as diagonal lines 4 pixels apart over rect, in colour.
void DrawRegionHatch(ui::DisplayList& list, const ui::IRect& rect, std::uint32_t color);
// The box of a bin in pixels: the default 0.5 bp outside gel mode, the bin's extent in gel mode
// and for the new bin (at least 4 and at most the plot wide).
ui::IRect PanelBinBox(const ui::PlotGeometry& g, float size, float left, float right, bool extent);
// Everything in order; fills the editor's marker and bin boxes anew.
void DrawPanelEdit(ui::ChartDrawContext& ctx, const St_PanelEditScene& scene);

// PanelEditorFixture.h: a small customised panel in one dye with a laid-out chart, for the
// panel edit frame's headless tests.
#pragma once

#include <cstring>
#include <vector>

#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/panel_edit_drawing.h"
#include "panels/ClPanel.h"
#include "ui/core/chart/chart.h"
#include "ui/core/text_metrics.h"

namespace paneltest {

inline St_Allele* Bin(ClLocus& m, float size, const char* label, float left = 0.5f, float right = 0.5f) {
  auto* bin = new St_Allele;
  bin->Size = bin->DefSize = size;
  bin->Left_Binning = left;
  bin->Right_Binning = right;
  std::snprintf(bin->Label, sizeof bin->Label, "%s", label);
  m.Add(bin);
  return bin;
}

// D1 (dye 0): bins 110, 114, 118 in 108..120; D2 (dye 0): 130, 134 in 128..136; D3 (dye 1).
inline void FillPanel(ClPanel& panel) {
  panel.PanelName = "Test";
  auto* d1 = new ClLocus("D1", 0, 1);
  Bin(*d1, 110, "10");
  Bin(*d1, 114, "11");
  Bin(*d1, 118, "12");
  d1->LowerBoundary = 108;
  d1->UpperBoundary = 120;
  auto* d2 = new ClLocus("D2", 0, 1);
  Bin(*d2, 130, "");
  Bin(*d2, 134, "B");
  d2->LowerBoundary = 128;
  d2->UpperBoundary = 136;
  auto* d3 = new ClLocus("D3", 1, 1);
  Bin(*d3, 200, "7");
  d3->LowerBoundary = 198;
  d3->UpperBoundary = 202;
  panel.Loci.Add(d1);
  panel.Loci.Add(d2);
  panel.Loci.Add(d3);
}

// An 800 x 400 chart over 90..150 bp with a top margin for the marker bars.
struct Frame {
  ui::FixedMetrics metrics;
  ui::Chart chart;
  ClPanel panel;
  ClPanelEditor editor;
  St_PanelEditScene scene;
  explicit Frame(std::uint8_t kind = PanelKindCustomized) {
    FillPanel(panel);
    editor.DyeCount = 4;
    editor.SetPanel(&panel);
    editor.PanelKind = kind;
    chart.setMetrics(&metrics);
    chart.setSize(800, 400);
    chart.setMargin(ui::Side::Top, 40, ui::MarginUnit::Pixels);
    chart.bottomAxis().setRange(90, 150);
    chart.leftAxis().setRange(0, 1000);
    scene.Editor = &editor;
    scene.Chart = &chart;
    chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) { DrawPanelEdit(ctx, scene); };
  }
  const ui::DisplayList& Paint() {
    chart.prepare();
    return chart.beforeSeriesList();
  }
  // The mouse's own geometry: plot 50..650 x 40..340 over 90..150 bp, 10 pixels per bp.
  static ui::PlotGeometry MouseGeometry() {
    ui::PlotGeometry g;
    g.size = {700, 400};
    g.plot = {50, 40, 650, 340};
    g.horizontal = ui::AxisId::Bottom;
    g.axes[size_t(ui::AxisId::Bottom)].min = 90;
    g.axes[size_t(ui::AxisId::Bottom)].max = 150;
    g.axes[size_t(ui::AxisId::Left)].min = 0;
    g.axes[size_t(ui::AxisId::Left)].max = 1000;
    return g;
  }
  // Paints on MouseGeometry, so that the boxes lie where the mouse expects them.
  ui::DisplayList PaintOnMouseGeometry() {
    ui::DisplayList list;
    const ui::PlotGeometry g = MouseGeometry();
    ui::ChartDrawContext ctx(list, metrics, g, chart);
    DrawPanelEdit(ctx, scene);
    return list;
  }
  static int MX(double size) { return 50 + int((size - 90) * 10); }
  ClLocus* Marker(int i) { return panel.Loci.GetAt(i); }
  const ui::PlotGeometry& G() { return chart.geometry(); }
  int X(double size) { return int(chart.toPixel(ui::AxisId::Bottom, size)); }
};

}  // namespace paneltest

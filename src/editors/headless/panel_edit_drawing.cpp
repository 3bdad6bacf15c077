// panel_edit_drawing.cpp: region, bins, marker bars and bin labels of the panel edit frame.
#include "editors/headless/panel_edit_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alleles/headless/allele_chart_drawing.h"
#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "editors/headless/ClPanelEditor.h"
#include "ui/core/chart/label_rows.h"
#include "ui/core/text_metrics.h"

namespace {

// Paints the panel editor's region, bins, marker bars and bin labels in that order, and stores the
// painted rectangles in the editor. Those lists are rebuilt while painting, so they match the
// geometry of the last paint. Bins and bars are drawn directly from the panel, while labels are
// first collected, sorted by size and placed in rows, then drawn as leader lines followed by
// boxes. The rows used finally set the bottom margin. Colours are TColor values with blue in the
// highest of the three bytes, so 0xFFFF00 is cyan.
constexpr std::uint32_t kCyan = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBinGrey = 0xCCCCCC;
constexpr std::uint32_t kLabelGrey = 0xC0C0C0;
constexpr std::uint32_t kTickGreen = 0x00FF00;
constexpr std::uint32_t kLabelGreen = 0x8000;
// The label band: 20 pixels for one row of 16-pixel boxes, 18 more for each further row; labels
// in a row keep 2 pixels apart.
constexpr int kBinLabelBand = 20;
constexpr int kBinLabelStep = 18;
constexpr double kBinLabelGap = 2;
// How far a label may stand beside its bin (about two labels), and the drop under the plot that
// shows where a slanted line runs.
constexpr double kBinLabelShift = 40;
constexpr int kBinLeaderDrop = 5;

ui::Color C(std::uint32_t tcolor) { return ui::Color::fromTColor(tcolor); }

// PanelBinBox divides by this, which is why DrawPanelEdit draws bins only from a span of 0.001 up.
double Span(const ui::PlotGeometry& g) { return g.axis(g.horizontal).max - g.axis(g.horizontal).min; }

}  // namespace

void DrawRegionHatch(ui::DisplayList& list, const ui::IRect& r, std::uint32_t color) {
  if (r.isEmpty()) return;
  list.setPen(C(color));
  list.pushClip(ui::DRect::from(r));
  const int h = r.height();
  // The lines rise to the right at 45 degrees. Starting one height left of the rectangle fills its
  // upper left corner: with left 100 and height 30 the first runs from x 70 at the bottom to 100
  // at the top. The clip cuts what sticks out.
  for (int x = r.left - h; x < r.right; x += 4) list.line(x, r.bottom, x + h, r.top);
  list.popClip();
}

ui::IRect PanelBinBox(const ui::PlotGeometry& g, float size, float left, float right, bool extent) {
  const ui::IRect& plot = g.plot;
  // Pixels per base pair; the caller must make sure the axis span is not zero.
  const double ppb = plot.width() / Span(g);
  const int centre = SizeToPixel(g, g.horizontal, size);
  int width = 0, leftPart = 0;
  if (!extent) {
    // At 10 pixels per bp the box is 5 wide with 2 left of the centre. The inner max keeps the
    // upper bound from falling below 2, which std::clamp requires.
    width = std::clamp(int(0.5 * ppb), 2, std::max(2, plot.width()));
    leftPart = width / 2;
  } else {
    double w = (double(left) + right) * ppb;
    double l = left * ppb;
    // A narrow bin grows to 4 pixels but keeps its proportions: 1.5 of 2 pixels on the left become
    // 3 of 4. Below 1 pixel the split is fixed at 2, which also avoids dividing by a zero width.
    if (w < 4) {
      if (w < 1) {
        l = 2;
      } else {
        l *= 4 / w;
      }
      w = 4;
    }
    // Wider than the plot, both parts shrink alike: 1200 pixels with 300 on the left in a plot of
    // 800 become 800 with 200.
    if (w > plot.width()) {
      l *= plot.width() / w;
      w = plot.width();
    }
    width = int(w);
    leftPart = int(l);
  }
  const int x0 = centre - leftPart;
  return {x0, plot.top + 1, x0 + width, plot.bottom};
}

void DrawPanelEdit(ui::ChartDrawContext& ctx, const St_PanelEditScene& scene) {
  ClPanelEditor& e = *scene.Editor;
  ui::DisplayList& list = ctx.list;
  const ui::PlotGeometry& g = ctx.geometry;
  // Cleared before the early return, so that without a panel no marker or bin box remains to be
  // hit.
  e.MarkerBoxes.clear();
  e.BinBoxes.clear();
  if (e.HasRegion()) DrawRegionHatch(list, e.RegionRect, kCyan);
  if (!e.Panel) return;
  const double xmin = g.axis(g.horizontal).min, xmax = g.axis(g.horizontal).max;
  const bool gel = e.IsGelMode();
  std::vector<ClLocus*> markers;
  e.Panel->GetLociOfDye(e.ShownDye, markers);

  // Bins.
  if (Span(g) >= 0.001 && g.plot.width() > 0) {
    auto drawBin = [&](St_Allele* bin, bool isNew) {
      const bool extent = gel || isNew;
      const ui::IRect box = PanelBinBox(g, bin->Size, bin->Left_Binning, bin->Right_Binning, extent);
      const bool selected = bin == e.SelectedBin;
      const bool hot = e.Dragging && (isNew || bin == e.HotBin);
      std::uint32_t pen = selected && gel ? kCyan : kWhite;
      const std::uint32_t brush = selected ? kCyan : kBinGrey;
      // Being dragged takes precedence over being selected, so red replaces the cyan or white
      // outline.
      if (hot) pen = kRed;
      if (gel || isNew) {
        list.setPen(C(pen));
        // Only the outline is drawn here, so what lies behind the bin stays visible.
        list.setBrush(C(brush), ui::BrushStyle::Clear);
        list.rectangle(ui::DRect::from(box));
        const int x = SizeToPixel(g, g.horizontal, bin->Size);
        list.setPen(C(kTickGreen));
        list.line(x, box.bottom - 5, x, box.bottom);
      } else if (hot) {
        list.setPen(C(pen));
        list.setBrush(C(brush));
        list.rectangle(ui::DRect::from(box));
      } else {
        list.setBrush(C(brush));
        list.fillRect(ui::DRect::from(box));
      }
      // The new bin is painted but not recorded. The last value says whether the bin belongs to
      // the current marker, and is true for all when there is none.
      if (!isNew) e.BinBoxes.push_back({bin, box, !e.CurrentMarker || bin->owner == e.CurrentMarker});
    };
    // Drawn first, so existing bins that overlap the new one are painted over it.
    if (e.NewBin) drawBin(e.NewBin.get(), true);
    for (ClLocus* marker : e.Panel->Loci.GetVector()) {
      if (marker->DyeIndex != e.ShownDye) continue;
      for (St_Allele* bin : marker->GetVector())
        if (bin->Size >= xmin && bin->Size <= xmax) drawBin(bin, false);
    }
  }

  // Marker bars.
  for (ClLocus* marker : e.Panel->Loci.GetVector()) {
    if (marker->DyeIndex != e.ShownDye) continue;
    const bool active = !e.CurrentMarker || marker == e.CurrentMarker;
    ui::IRect rect;
    // The box and the ticks follow only when the bar was drawn, so a bar that was not painted
    // leaves no box.
    if (DrawMarkerBar(ctx, scene.Chart, g.horizontal, marker, &rect, e.Dragging && marker == e.HotMarker, active, true)) {
      e.MarkerBoxes.push_back({marker, rect, active});
      DrawBinTicks(ctx, scene.Chart, g.horizontal, marker);
    }
  }

  // Bin labels under the plot, none over another: a label that would touch its neighbour
  // stands beside its bin with a slanted line, or goes to the next row down; rows go down to
  // half the chart. A bin without room keeps a mark at the foot of the plot, and the chart's
  // top-left corner counts them.
  std::vector<St_Allele*> shown;
  for (ClLocus* marker : markers)
    for (St_Allele* bin : marker->GetVector())
      if (bin->Size >= xmin && bin->Size <= xmax) shown.push_back(bin);
  // Sorting lets neighbours on the axis be neighbours in the list; equal sizes keep their marker
  // order. From here texts, xs, spans and placed share the index of shown.
  std::stable_sort(shown.begin(), shown.end(), [](const St_Allele* a, const St_Allele* b) { return a->Size < b->Size; });
  ui::FontSpec font = ui::FontSpec::points(kAlleleCanvasFont, scene.LabelFontSize);
  font.color = C(scene.LabelFontColor);
  std::vector<std::string> texts;
  std::vector<ui::LabelSpan> spans;
  std::vector<int> xs;
  for (St_Allele* bin : shown) {
    texts.push_back(bin->Label[0] ? std::string(bin->Label) : FormatFloatFixed(bin->DefSize, FragConfig.DecimalPrecision));
    xs.push_back(SizeToPixel(g, g.horizontal, bin->Size));
    // The 4 extra pixels leave 2 on each side, matching the text offset of 2 inside the box.
    const int w = int(ctx.metrics.width(font, texts.back())) + 4;
    // The integer half puts the left edge on a whole pixel: x 300 and width 21 give 290 + 10.5 =
    // 300.5.
    spans.push_back({xs.back() - w / 2 + w / 2.0, double(w)});
  }
  // A chart 400 high allows 1 + (200 - 20 - 5) / 18 = 10 rows; a very low one still gets one.
  const int maxRows = std::max(1, 1 + (g.size.h / 2 - kBinLabelBand - kBinLeaderDrop) / kBinLabelStep);
  const ui::LabelBand band{double(g.plot.left), double(g.size.w - 1), kBinLabelGap, maxRows, kBinLabelShift};
  const std::vector<ui::PlacedLabel> placed = ui::placeLabels(spans, band);
  bool slanted = false;
  for (size_t i = 0; i < placed.size(); ++i) {
    const int left = int(std::lround(placed[i].left));
    // One label that does not stand under its bin is enough to move all rows down by the drop, so
    // every row keeps the same height for all labels.
    if (placed[i].row >= 0 && (xs[i] < left + 1 || xs[i] > left + int(spans[i].width) - 2)) slanted = true;
  }
  const int band0 = g.plot.bottom + 2 + (slanted ? kBinLeaderDrop : 0);
  list.setPen(C(kLabelGreen));
  // All lines are drawn before any box, so a line to a lower row disappears behind the boxes it
  // crosses.
  for (size_t i = 0; i < shown.size(); ++i) {
    if (placed[i].row < 0) continue;
    const int w = int(spans[i].width);
    const int left = int(std::lround(placed[i].left));
    const int top = band0 + placed[i].row * kBinLabelStep;
    if (xs[i] >= left + 1 && xs[i] <= left + w - 2) {
      list.line(xs[i], g.plot.bottom, xs[i], top);
    } else {
      // The slanted line aims at the nearest point inside the box: for x 285 and a box from 290
      // with width 21, that is 292.
      const int tx = std::clamp(xs[i], left + 2, left + w - 3);
      list.line(xs[i], g.plot.bottom, xs[i], g.plot.bottom + 2);
      list.line(xs[i], g.plot.bottom + 2, tx, band0);
      list.line(tx, band0, tx, top);
    }
  }
  e.LabelBoxes.clear();
  e.UnlabelledBins.clear();
  for (size_t i = 0; i < shown.size(); ++i) {
    if (placed[i].row < 0) {
      e.UnlabelledBins.push_back(shown[i]);
      continue;
    }
    const int w = int(spans[i].width);
    const int left = int(std::lround(placed[i].left));
    const int top = band0 + placed[i].row * kBinLabelStep;
    // Boxes 16 high on a step of 18 leave 2 pixels between rows.
    const ui::IRect box{left, top, left + w, top + 16};
    list.setPen(C(kLabelGreen));
    list.setBrush(C(kLabelGrey));
    list.rectangle(ui::DRect::from(box));
    list.setFont(font);
    list.textOut(box.left + 2, box.top + 1, texts[i]);
    e.LabelBoxes.push_back({shown[i], box, !e.CurrentMarker || shown[i]->owner == e.CurrentMarker});
  }
  std::vector<int> markXs;
  for (size_t i = 0; i < shown.size(); ++i)
    if (placed[i].row < 0) markXs.push_back(xs[i]);
  DrawUnlabelledMarks(ctx, g.plot, markXs);
  if (g.size.h > 0) {
    // Three rows with slanted lines need 5 + 20 + 36 = 61 pixels, or 15.25 percent of a height of
    // 400. The cap of 50 keeps half the chart for the rest.
    const int band = (slanted ? kBinLeaderDrop : 0) + kBinLabelBand + (std::max(1, ui::rowsFilled(placed)) - 1) * kBinLabelStep;
    ctx.setMargin(ui::Side::Bottom, std::min(50.0, band * 100.0 / g.size.h));
  }
}

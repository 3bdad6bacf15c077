// allele_chart_drawing.cpp: the allele chart's own drawing, in the chart's pixels.
#include "alleles/headless/allele_chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "panels/St_PeakSite.h"
#include "processing/records/PeakSort.h"
#include "ui/core/chart/label_rows.h"
#include "ui/core/fit_width.h"
#include "ui/core/text_metrics.h"

namespace {

// The smallest label font, in points: where the set size leaves calls without room the band
// tries sizes down to it. At 7 points (9 pixels on a 96-dpi screen) allele names such as "9.3"
// and "13.2" keep their digits apart; below it the dot of a microvariant is lost.
constexpr int kLabelFloorPoints = 7;
constexpr uint32_t kLightGrey = 0xE7E3E7;
constexpr uint32_t kGrey = 0xCCCCCC;
constexpr uint32_t kDarkGrey = 0x808080;
constexpr uint32_t kGreen = 0x8000;
constexpr uint32_t kRed = 0xFF;
constexpr uint32_t kYellow = 0xFFFF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kAqua = 0xFFFF00;
constexpr uint32_t kBlack = 0;
// Peak columns are half a base pair wide.
constexpr double kPeakColumnWidth = 0.5;
// The most the rows of marker bars take, in percent of the chart's height; beyond it the bars
// of all dyes share one row.
constexpr int kMarkerRowsShare = 20;

ui::Color C(uint32_t tcolor) { return ui::Color::fromTColor(tcolor); }

// Dyes outside the table (a foreign file may name any) are drawn black.
uint32_t DyeColor(int dye) { return dye >= 0 && dye < kDyeColorSlots ? DyeDrawColors[dye] : kBlack; }

ui::FontSpec CanvasFont(const char* family, int size, uint32_t colour = kBlack) {
  ui::FontSpec f = ui::FontSpec::points(family, size);
  f.color = C(colour);
  return f;
}

struct XRange {
  double min = 0, max = 0, scale = 0;
  int left = 0;
  int Pixel(double s) const { return int(std::trunc((s - min) * scale)) + left; }
};

// False when there is no plot or the X range is below 0.001.
bool XRangeOf(const ui::PlotGeometry& g, ui::AxisId axis, XRange& x) {
  const ui::AxisGeometry& a = g.axis(axis);
  x.min = a.min;
  x.max = a.max;
  x.left = g.plot.left;
  if (g.plot.width() < 1 || x.max - x.min < 0.001) return false;
  x.scale = g.plot.width() / (x.max - x.min);
  return true;
}

int Trunc(double v) { return int(std::trunc(v)); }
int TextW(const ui::DrawContext& ctx, const ui::FontSpec& f, const std::string& t) { return Trunc(ctx.metrics.width(f, t)); }
int TextH(const ui::DrawContext& ctx, const ui::FontSpec& f, const std::string& t) { return Trunc(ctx.metrics.height(f, t)); }

bool LabelsDyeIncluded(const St_AlleleChartScene& s, int dye) {
  if (dye < 0 || dye >= s.SeriesCount || dye >= St_AlleleChartScene::kDyeSlots || !s.DyeShown[dye]) return false;
  return dye != s.StandardDye || s.ShowStandardDye || s.SpectruMedix;
}

// The drop from the plot to the first label row when a leader has to slant: enough to see
// which way it runs.
constexpr int kLeaderDrop = 5;

// The label font and the band's row measures.
struct LabelMetrics {
  ui::FontSpec font;
  int th = 0;       // text height of "A"
  int L = 0;        // line height
  int boxH = 0;     // box height
  int S = 0;        // row step within a group of rows
  int rowStep = 0;  // step between the dye rows, 20 unless boxes of several lines need more
};

// The label font's size as set: the shared size, 2 points more with the larger-label setting.
int LabelPoints(const St_AlleleChartScene& s) { return s.LabelFontSize + (FragConfig.IsAlleleLabelLarger ? 2 : 0); }

LabelMetrics LabelMetricsOf(const ui::DrawContext& ctx, const St_AlleleChartScene& s, int points) {
  LabelMetrics m;
  m.font = CanvasFont(kAlleleCanvasFont, points, s.LabelFontColor);
  int e = 0;
  if (FragConfig.PeakLabelPosition == 2)
    e = int(FragConfig.IsShowPeakLabelSize) + int(FragConfig.IsShowPeakLabelHeight) + int(FragConfig.IsShowPeakLabelArea) +
        int(FragConfig.IsShowPeakLabelScore);
  m.th = int(std::trunc(ctx.metrics.height(m.font, "A")));
  m.L = m.th - 1;
  m.boxH = (e + 1) * m.L + 3;
  m.S = (e + 1) * m.L + (s.ShowLabelBoxes ? 4 : 2);
  m.rowStep = std::max(20, m.boxH + 4);
  return m;
}

// The room the trace's share leaves under the plot for the label band, when the plot's top
// lies at plotTop.
int BandRoom(const ui::PlotGeometry& g, int plotTop) {
  const int share = g.printMode ? kPrintTraceSharePercent : kTraceSharePercent;
  return g.size.h * (100 - share) / 100 - plotTop - g.axis(ui::AxisId::Bottom).room;
}

int MarkerIndex(const ClPanel* panel, const ClLocus* marker) {
  if (!panel) return -1;
  const auto& v = panel->Loci.GetVector();
  auto it = std::find(v.begin(), v.end(), marker);
  return it == v.end() ? -1 : int(it - v.begin());
}

}  // namespace

bool St_AlleleChartScene::IsSelected(const St_AllelePeak* peak) const {
  return Selected && std::find(Selected->begin(), Selected->end(), peak) != Selected->end();
}

std::vector<St_AllelePeak*> St_AlleleChartScene::PeaksOfDye(int dye) const {
  std::vector<St_AllelePeak*> out;
  if (Peaks) SelectPeaksByDye(dye, *Peaks, out, false);
  return out;
}

int SizeToPixel(const ui::PlotGeometry& g, ui::AxisId axis, double size) {
  XRange x;
  if (!XRangeOf(g, axis, x)) return g.plot.left;
  return x.Pixel(size);
}

void DrawPeakColumns(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s) {
  const ui::PlotGeometry& g = ctx.geometry;
  XRange x;
  if (!s.Sample || !XRangeOf(g, s.XAxis, x)) return;
  const ui::AxisGeometry& left = g.axis(ui::AxisId::Left);
  if (left.max - left.min < 0.000001) return;
  const ui::IRect plot = g.plot;
  ui::DisplayList& list = ctx.list;

  int w = Trunc(x.scale * kPeakColumnWidth);
  w = w < 2 ? 2 : std::min(w, plot.width());
  const bool columns = s.ShowPeakMarks && s.ShowPeakColumns;
  for (int d = 0; d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d) {
    if (!s.DyeShown[d]) continue;
    for (St_AllelePeak* p : s.PeaksOfDye(d)) {
      if (!s.PeakShown(p) || !(p->Size > x.min && p->Size < x.max)) continue;
      const bool selected = s.IsSelected(p);
      bool fill = columns && (!p->Deleted || selected);
      if (d == s.StandardDye && !s.ShowStandardDye && !s.SpectruMedix) fill = false;
      if (!fill) continue;
      const int l = x.Pixel(p->Size) - w / 2;
      list.setBrush(C(selected ? kAqua : kLightGrey));
      list.fillRect({double(l), double(plot.top), double(l + w), double(plot.bottom)});
    }
  }

  if (!(columns && s.ShowSelectionMarks)) return;
  std::vector<double> marks;
  if (s.Selected)
    for (const St_AllelePeak* p : *s.Selected) {
      const bool dyeShown = p->Dye >= 0 && p->Dye < s.SeriesCount && p->Dye < St_AlleleChartScene::kDyeSlots && s.DyeShown[p->Dye];
      if (dyeShown && p->Size >= x.min && p->Size <= x.max) marks.push_back(p->Size);
    }
  if (s.CurrentSite) marks.push_back(s.CurrentSite->GetSize());
  list.setPen(C(kRed));
  list.setBrush(C(kRed));
  for (double size : marks) {
    const double px = x.Pixel(size);
    list.polygon({{px, double(plot.bottom - 16)}, {px - 4, double(plot.bottom - 9)}, {px + 4, double(plot.bottom - 9)}});
  }
  if (!s.CurrentSite) return;
  const St_PeakSite& site = *s.CurrentSite;
  const std::string text = site.Bin ? std::string(site.Bin->Label) : FormatFloatFixed(site.GetSize(), 1);
  const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, 8);
  list.setFont(font);
  const int bw = TextW(ctx, font, text) + 4;
  const int bh = TextH(ctx, font, text) + 2;
  const int l = x.Pixel(site.GetSize()) - bw / 2;
  const int t = plot.bottom + 3;
  list.fillRect({double(l), double(t), double(l + bw), double(t + bh)});
  list.textOut(l + 2, t + 1, text);
}

int GetMarkerDyes(const St_AlleleChartScene& s, std::set<int>* dyes) {
  if (!s.ShowMarkers || !s.Panel) return s.SeriesCount;
  std::set<int> found;
  for (const ClLocus* m : s.Panel->Loci.GetVector()) {
    const int d = m->DyeIndex;
    if (d >= 0 && d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots && s.DyeShown[d]) found.insert(d);
  }
  if (dyes) *dyes = found;
  return int(found.size());
}

namespace {

struct BarFrame {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Bar position shared by both bar styles; false when the cut bar cannot hold the name.
bool PlaceBar(const ui::ChartDrawContext& ctx, const XRange& x, ClLocus* marker, const ui::FontSpec& font, BarFrame& bar) {
  float lower = 0, upper = 0;
  marker->GetBoundaries(lower, upper);
  const int nameW = TextW(ctx, font, marker->MarkerTitle);
  bar.left = x.Pixel(lower);
  bar.right = x.Pixel(upper);
  const ui::IRect plot = ctx.geometry.plot;
  if (bar.left < plot.left) {
    bar.left = plot.left;
    if (nameW > bar.right - bar.left) return false;
  }
  if (bar.right > plot.right) {
    bar.right = plot.right;
    if (nameW > bar.right - bar.left) return false;
  }
  return true;
}

// The name and its left edge: centred on the part of its bar that no later bar covers (the bar
// without a room), cut at its end, or left out when not even the dots fit. A name stays inside
// its own bar: one that spilled into the room beside it was cut by the next bar on narrow charts.
std::pair<std::string, int> PlaceName(const ui::ChartDrawContext& ctx, const ui::FontSpec& font, const std::string& name,
                                      int barLeft, int barRight, int centredLeft, const St_NameRoom* room) {
  const int left = room ? std::max(room->left, barLeft + 1) : barLeft + 1;
  const int right = room ? std::min(room->right, barRight - 1) : barRight - 1;
  std::string shown = ui::ElideEnd(name, right - left, [&](const std::string& t) { return TextW(ctx, font, t); });
  const int width = TextW(ctx, font, shown);
  if (width > right - left) return {std::string(), left};
  const int centred = room ? (left + right - width) / 2 : centredLeft + (TextW(ctx, font, name) - width) / 2;
  return {shown, std::clamp(centred, left, right - width)};
}

int BarGap(const ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, const ui::FontSpec& font) {
  return chart->axis(axis).labelsVisible() ? TextH(ctx, font, "Text") + 4 : 2;
}

bool BarPreconditions(const ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker, XRange& x) {
  if (!chart || !marker || marker->GetCount() == 0) return false;
  return XRangeOf(ctx.geometry, axis, x);
}

}  // namespace

bool DrawMarkerBar(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker, ui::IRect* out,
                   bool highlighted, bool active, bool filled, int fontSize, const St_NameRoom* room) {
  XRange x;
  if (!BarPreconditions(ctx, chart, axis, marker, x)) return false;
  ui::DisplayList& list = ctx.list;
  ui::FontSpec font = CanvasFont(filled ? kAlleleCanvasFont : "Times New Roman", fontSize, active ? kBlack : kDarkGrey);
  uint32_t pen = active ? kGreen : kDarkGrey;
  if (highlighted) pen = kRed;

  const int th = TextH(ctx, font, "Text");
  BarFrame bar;
  bar.bottom = ctx.geometry.plot.top - BarGap(ctx, chart, axis, font);
  bar.top = bar.bottom - th - 2;
  if (!PlaceBar(ctx, x, marker, font, bar)) return false;

  list.setFont(font);
  list.setPen(C(pen));
  if (filled)
    list.setBrush(C(active ? kLightGrey : kGrey));
  else
    list.setBrush(C(0xFFFFFF), ui::BrushStyle::Clear);
  const ui::IRect r{bar.left, bar.top, bar.right, bar.bottom};
  list.rectangle(ui::DRect::from(r));
  list.setBrush(C(kLightGrey), ui::BrushStyle::Clear);
  const int nameW = TextW(ctx, font, marker->MarkerTitle);
  const auto [name, at] = PlaceName(ctx, font, marker->MarkerTitle, bar.left, bar.right,
                                    bar.left + (r.width() - nameW) / 2 - 1, room);
  if (!name.empty()) list.textOut(at, bar.top + 1, name);
  if (out) *out = r;
  return true;
}

bool DrawMarkerBarInRows(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker,
                         ui::IRect* out, bool highlighted, bool, bool filled, const std::set<int>& markerDyes,
                         const St_NameRoom* room) {
  XRange x;
  if (!BarPreconditions(ctx, chart, axis, marker, x)) return false;
  ui::DisplayList& list = ctx.list;
  const ui::FontSpec font = CanvasFont(filled ? kAlleleCanvasFont : "Times New Roman", 8);
  const int th = TextH(ctx, font, "Text");
  const int r = th + 4;
  int row = 0;
  for (int d : markerDyes) {
    if (d == marker->DyeIndex) break;
    ++row;
  }
  if (row == int(markerDyes.size())) row = 0;
  BarFrame bar;
  bar.bottom = ctx.geometry.plot.top - BarGap(ctx, chart, axis, font) - 4 - (r + 2) * row;
  bar.top = bar.bottom - r;
  if (!PlaceBar(ctx, x, marker, font, bar)) return false;

  list.setFont(font);
  list.setPen(C(highlighted ? kRed : DyeColor(marker->DyeIndex)));
  list.setBrush(C(kLightGrey), filled ? ui::BrushStyle::Solid : ui::BrushStyle::Clear);
  const ui::IRect rect{bar.left, bar.top, bar.right, bar.bottom};
  list.rectangle(ui::DRect::from(rect));
  list.setBrush(C(kLightGrey), ui::BrushStyle::Clear);
  const int nameW = TextW(ctx, font, marker->MarkerTitle);
  const auto [name, at] =
      PlaceName(ctx, font, marker->MarkerTitle, bar.left, bar.right, bar.left + (rect.width() - nameW) / 2, room);
  if (!name.empty()) list.textOut(at, bar.top + (r - th) / 2, name);
  if (out) *out = rect;
  return true;
}

void DrawBinTicks(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker) {
  XRange x;
  if (!chart || !marker || marker->GetCount() == 0 || !XRangeOf(ctx.geometry, axis, x)) return;
  const ui::IRect plot = ctx.geometry.plot;
  ui::DisplayList& list = ctx.list;
  for (int i = 0; i < marker->GetCount(); ++i) {
    const St_Allele* bin = marker->GetAt(i);
    const double left = bin->Size - bin->Left_Binning;
    const double right = bin->Size + bin->Right_Binning;
    if (right < x.min || left > x.max) continue;
    const double x1 = x.Pixel(std::max(left, x.min));
    const double x2 = x.Pixel(std::min(right, x.max));
    list.setPen(C(kBlack));
    for (double px : {x1, x2}) {
      list.line(px, plot.top + 1, px, plot.top + 5);
      list.line(px, plot.bottom - 1, px, plot.bottom - 5);
    }
    list.setBrush(C(DyeColor(marker->DyeIndex)));
    list.fillRect({x1 + 1, double(plot.top + 1), x2, double(plot.top + 4)});
    list.fillRect({x1 + 1, double(plot.bottom - 3), x2, double(plot.bottom)});
  }
}

bool MarkersOfDyesOverlap(const St_AlleleChartScene& s) {
  if (!s.ShowMarkers || !s.Panel) return false;
  struct Span {
    int dye;
    float lower, upper;
  };
  std::vector<Span> spans;
  for (ClLocus* m : s.Panel->Loci.GetVector()) {
    const int d = m->DyeIndex;
    if (d < 0 || d >= s.SeriesCount || d >= St_AlleleChartScene::kDyeSlots || !s.DyeShown[d] || m->GetCount() == 0)
      continue;
    Span sp{d, 0, 0};
    m->GetBoundaries(sp.lower, sp.upper);
    for (const Span& o : spans)
      if (o.dye != d && sp.lower < o.upper && o.lower < sp.upper) return true;
    spans.push_back(sp);
  }
  return false;
}

bool UseMarkerRows(const St_AlleleChartScene& s) {
  return s.ShowMarkers && s.Panel && (FragConfig.IsShowLociboxWithMultiline || MarkersOfDyesOverlap(s));
}

St_MarkerBarsLayout MarkerBarsLayout(const ui::ChartDrawContext& ctx, const St_AlleleChartScene& s) {
  St_MarkerBarsLayout out;
  const ui::PlotGeometry& g = ctx.geometry;
  const int above = g.axis(ui::AxisId::Top).room + g.titleBand.height();
  out.plotTop = above;
  if (!s.ShowMarkers || !s.Panel) return out;
  const ui::FontSpec rowFont = CanvasFont(kAlleleCanvasFont, 8);
  const int rowH = TextH(ctx, rowFont, "Text") + 4;
  out.inRows = UseMarkerRows(s) && GetMarkerDyes(s) * (rowH + 2) * 100 <= kMarkerRowsShare * g.size.h;
  const int rowsGap = s.Chart ? BarGap(ctx, s.Chart, s.XAxis, rowFont) : TextH(ctx, rowFont, "Text") + 4;
  const int rowsNeed = GetMarkerDyes(s) > 0 ? rowsGap + 2 + GetMarkerDyes(s) * (rowH + 2) + 1 : 0;
  if (!out.inRows) {
    // Just the room the one row needs above the axis labels: a percent of the chart took a pixel
    // from a small chart's trace that the bar never used.
    const ui::FontSpec font = CanvasFont(s.FilledMarkerBars ? kAlleleCanvasFont : "Times New Roman", s.MarkerFontSize);
    const int gap = s.Chart ? BarGap(ctx, s.Chart, s.XAxis, font) : TextH(ctx, font, "Text") + 4;
    out.topMargin = std::max(0, gap + TextH(ctx, font, "Text") + 2 - above);
  } else {
    // Room for every row above the axis labels, in pixels: the percent of the row heights alone
    // left the top row cut off by the chart's upper edge.
    out.topMargin = std::max(0, rowsNeed - above);
  }
  out.plotTop = above + out.topMargin;
  return out;
}

void DrawMarkerBars(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s, std::vector<St_MarkerBarRect>* bars) {
  if (bars) bars->clear();
  if (!s.ShowMarkers || !s.Panel) return;
  const ui::PlotGeometry& g = ctx.geometry;
  std::set<int> dyes;
  const St_MarkerBarsLayout layout = MarkerBarsLayout(ctx, s);
  const bool inRows = layout.inRows;
  if (inRows) GetMarkerDyes(s, &dyes);
  ctx.setMargin(ui::Side::Top, layout.topMargin, ui::MarginUnit::Pixels);
  const ui::IRect plot = g.plot;
  const auto& loci = s.Panel->Loci.GetVector();
  auto shown = [&](const ClLocus* m) {
    const int d = m->DyeIndex;
    return d >= 0 && d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots && s.DyeShown[d];
  };
  // Each name's room: the widest part of its bar that no bar drawn after it in its row covers.
  // No later bar paints over the name then, and a later bar's name never lands on it.
  std::vector<St_NameRoom> rooms(loci.size());
  XRange x;
  const bool roomsKnown = XRangeOf(g, s.XAxis, x);
  if (roomsKnown) {
    auto rowOf = [&](const ClLocus* m) {
      const auto at = dyes.find(m->DyeIndex);
      return inRows && at != dyes.end() ? int(std::distance(dyes.begin(), at)) : 0;
    };
    std::vector<std::pair<int, int>> spans(loci.size());
    for (size_t i = 0; i < loci.size(); ++i) {
      float lower = 0, upper = 0;
      loci[i]->GetBoundaries(lower, upper);
      spans[i] = {std::max(plot.left, x.Pixel(lower)), std::min(plot.right, x.Pixel(upper))};
    }
    for (size_t i = 0; i < loci.size(); ++i) {
      if (!shown(loci[i]) || loci[i]->GetCount() == 0) continue;
      std::vector<std::pair<int, int>> over;
      for (size_t j = i + 1; j < loci.size(); ++j) {
        if (!shown(loci[j]) || loci[j]->GetCount() == 0 || rowOf(loci[j]) != rowOf(loci[i])) continue;
        if (spans[j].second <= spans[j].first) continue;  // out of view
        if (spans[j].first < spans[i].second && spans[j].second > spans[i].first) over.push_back(spans[j]);
      }
      std::sort(over.begin(), over.end());
      St_NameRoom best{spans[i].first, spans[i].first};
      int from = spans[i].first;
      for (const auto& [l, r] : over) {
        if (l - from > best.right - best.left) best = {from, l};
        from = std::max(from, r);
      }
      if (spans[i].second - from > best.right - best.left) best = {from, spans[i].second};
      rooms[i] = {best.left + 1, best.right - 1};
    }
  }
  for (size_t i = 0; i < loci.size(); ++i) {
    ClLocus* m = loci[i];
    if (!shown(m)) continue;
    ui::IRect rect;
    // A bar wholly under later ones gets an empty room and so no name.
    const St_NameRoom* room = roomsKnown ? &rooms[i] : nullptr;
    const bool drawn = inRows ? DrawMarkerBarInRows(ctx, s.Chart, s.XAxis, m, &rect, false, true, s.FilledMarkerBars, dyes, room)
                              : DrawMarkerBar(ctx, s.Chart, s.XAxis, m, &rect, false, true, s.FilledMarkerBars,
                                              s.MarkerFontSize, room);
    if (drawn && bars) bars->push_back({m, rect});
    if (drawn && s.MarkerScales && i < s.MarkerScales->size() && (*s.MarkerScales)[i] > 1) {
      const std::string mark = 'X' + std::to_string((*s.MarkerScales)[i]);
      const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, s.MarkerFontSize, kBlue);
      ctx.list.setFont(font);
      ctx.list.setBrush(C(kLightGrey), ui::BrushStyle::Clear);
      ctx.list.textOut(rect.left + (rect.width() - TextW(ctx, font, mark)) / 2, plot.top + 5, mark);
    }
    if (s.ShowBins) DrawBinTicks(ctx, s.Chart, s.XAxis, m);
  }
}

namespace {

// Space between two label boxes of a row.
constexpr double kLabelGap = 3;
// How far a label's centre may stand beside its peak: on screen two labels of two digits, so
// that its leader stays short enough to follow to the peak among its neighbours' (zooming in
// labels the rest); in print, which has no zoom, four.
constexpr double kMaxLabelShift = 40;
constexpr double kPrintMaxLabelShift = 80;
// The mark of a call left without a label (maroon), at the foot of the plot and in the count.
constexpr uint32_t kUnlabelledMark = 0x000080;

struct Label {
  St_AllelePeak* peak = nullptr;
  bool call = false;  // an allele call; a peak's size label makes way for calls
  std::vector<std::string> lines;
  int width = 0;  // the widest line
  int px = 0;     // the peak's X pixel
  int row = -1;   // within its group; -1: no room, not drawn
  int left = 0;   // the box's left edge
};

// One group of rows of the band (a dye's, or every dye's): its labels in size order.
struct DyeLabels {
  int dye = 0;
  std::vector<Label> labels;
  int rows = 1;
};

// A band laid out at one font size.
struct BandLayout {
  LabelMetrics m;
  std::vector<DyeLabels> groups;
  std::vector<int> offsets;  // each group's first row below the band's first, in pixels
  int drop = 0;              // from the plot to the first row, beyond the 2 pixels of a straight line
  int pixels = 0;            // the band's height
  int marked = 0;            // calls without room
};

// A small triangle pointing down at x with its tip at y.
void MarkDown(ui::DisplayList& list, double x, double y) { list.polygon({{x - 3, y - 6}, {x + 4, y - 6}, {x, y}}); }

// The labels of the shown dyes in view, a group per dye in dye order, each in size order. A dye
// without peaks is passed over: ending the loop there left every later dye without labels.
std::vector<DyeLabels> CollectLabels(const ui::DrawContext& ctx, const St_AlleleChartScene& s, const XRange& x,
                                     const ui::FontSpec& font, bool callsOnly) {
  const bool band = FragConfig.PeakLabelPosition == 2;
  std::vector<DyeLabels> dyes;
  for (int d = 0; d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d) {
    if (!LabelsDyeIncluded(s, d)) continue;
    const std::vector<St_AllelePeak*> peaks = s.PeaksOfDye(d);
    if (peaks.empty()) continue;
    DyeLabels dl;
    dl.dye = d;
    for (St_AllelePeak* p : peaks) {
      if (p->Deleted || p->Size < x.min || !s.PeakShown(p)) continue;
      if (p->Size > x.max) break;
      if (callsOnly && !p->IsCalled()) continue;
      Label lb;
      lb.peak = p;
      lb.call = p->IsCalled();
      lb.px = x.Pixel(p->Size);
      lb.lines.push_back(p->GetLabel());
      if (band) {
        if (FragConfig.IsShowPeakLabelSize) lb.lines.push_back(p->GetSizeText());
        if (FragConfig.IsShowPeakLabelHeight) lb.lines.push_back(std::to_string(p->Height));
        if (FragConfig.IsShowPeakLabelArea) lb.lines.push_back(std::to_string(p->Area));
        if (FragConfig.IsShowPeakLabelScore) lb.lines.push_back(FormatFloatFixed(p->Score, 1));
      }
      for (const std::string& t : lb.lines) lb.width = std::max(lb.width, TextW(ctx, font, t));
      dl.labels.push_back(std::move(lb));
    }
    dyes.push_back(std::move(dl));
  }
  return dyes;
}

// Places every group's labels in at most limit rows, groups D pixels apart, between lo and hi,
// each within shift of its peak; true when the band keeps within room.
bool LayOutGroups(BandLayout& b, int D, int limit, double lo, double hi, double shift, int room) {
  bool slanted = false;
  b.marked = 0;
  for (DyeLabels& dl : b.groups) {
    std::vector<ui::LabelSpan> spans;
    for (const Label& lb : dl.labels) {
      const int bw = lb.width + 4;
      spans.push_back({lb.px - bw / 2 + bw / 2.0, double(bw)});
    }
    const std::vector<ui::PlacedLabel> placed = ui::placeLabels(spans, {lo, hi, kLabelGap, limit, shift});
    dl.rows = std::max(1, ui::rowsFilled(placed));
    for (size_t i = 0; i < placed.size(); ++i) {
      Label& lb = dl.labels[i];
      lb.row = placed[i].row;
      lb.left = int(std::lround(placed[i].left));
      if (lb.row < 0 && lb.call) ++b.marked;
      if (lb.row >= 0 && (lb.px < lb.left + 1 || lb.px > lb.left + lb.width + 2)) slanted = true;
    }
  }
  b.drop = slanted ? kLeaderDrop : 0;
  b.offsets.clear();
  int off = 0;
  for (const DyeLabels& dl : b.groups) {
    b.offsets.push_back(off);
    off += D + (dl.rows - 1) * b.m.S;
  }
  const int lastRows = b.groups.empty() ? 1 : b.groups.back().rows;
  // Down to the last row's text boxes, which reach a pixel below its boxes.
  b.pixels = b.drop + (b.offsets.empty() ? 0 : b.offsets.back()) + lastRows * (b.m.S + 1) + 1;
  return b.pixels <= room;
}

}  // namespace

void DrawUnlabelledMarks(ui::DrawContext& ctx, const ui::IRect& plot, const std::vector<int>& xs) {
  if (xs.empty()) return;
  ui::DisplayList& list = ctx.list;
  list.setPen(C(kUnlabelledMark));
  list.setBrush(C(kUnlabelledMark));
  for (int px : xs) MarkDown(list, px, plot.bottom - 6);
  const std::string count = std::to_string(xs.size());
  const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, 8, kUnlabelledMark);
  MarkDown(list, 5, TextH(ctx, font, count) - 1);
  list.setFont(font);
  list.setBrush(C(kLightGrey), ui::BrushStyle::Clear);
  list.textOut(11, 1, count);
}

void DrawAlleleLabels(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s, std::vector<St_AllelePeakRect>& rects,
                      std::vector<St_AllelePeak*>* unlabelled) {
  rects.clear();
  if (unlabelled) unlabelled->clear();
  const ui::PlotGeometry& g = ctx.geometry;
  XRange x;
  if (!s.Sample || !s.ShowPeakMarks || g.size.h < 10 || !XRangeOf(g, s.XAxis, x)) return;
  const ui::IRect plot = g.plot;
  ui::DisplayList& list = ctx.list;

  // Every shown dye gets its labels, each dye in its own rows with the all-labels setting or the
  // bars in dye rows; otherwise, or when the dye rows would not fit, all dyes share one band.
  // Labelling the first dye alone left every other dye's calls unlabelled.
  const bool dyeRowsWanted = FragConfig.IsShowAllAlleleLabels || UseMarkerRows(s);
  int N = 0;
  for (int d = 0; d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d)
    if (s.DyeShown[d] && d != s.StandardDye) ++N;
  // The band's room: what the trace's share leaves under the marker bars and the axes.
  const int room = BandRoom(g, MarkerBarsLayout(ctx, s).plotTop);
  const double lo = plot.left, hi = g.size.w - 1;
  const double shift = g.printMode ? kPrintMaxLabelShift : kMaxLabelShift;

  // One layout at a font size, in dye rows or in one band for every dye (its labels in size
  // order). Dye rows stand 20 pixels apart, or packed tight where that labels more. The rows a band
  // may open: one without the layer setting; with it, up to the set number on screen and any
  // number in print; never more than the room holds. Dye rows are taken when they are wanted
  // and leave no more calls without a label than the shared band, or when they leave fewer.
  // Not even one row: every call is marked.
  auto layOut = [&](int points, bool callsOnly) {
    BandLayout b;
    b.m = LabelMetricsOf(ctx, s, points);
    b.groups = CollectLabels(ctx, s, x, b.m.font, callsOnly);
    const int roomRows = std::max(1, room / b.m.S + 1);
    const int settingRows =
        !FragConfig.IsUseMaxLabelLayer ? 1 : g.printMode ? roomRows : std::max(1, FragConfig.MaxAlleleLabelLayer);
    const int firstLimit = std::min(settingRows, roomRows);
    // Of the layouts that fit the room, the one that leaves fewest calls without a label, tried in
    // this order: the groups D pixels apart for each D given, the most rows first, labels set
    // aside or kept over their peaks (which needs no drop for slanting leaders).
    auto within = [&](BandLayout& l, std::initializer_list<int> Ds) {
      bool fits = false;
      BandLayout best;
      for (const int D : Ds)
        for (int limit = firstLimit; limit >= 1; --limit)
          for (const double aside : {shift, 0.0}) {
            BandLayout tried = l;
            if (!LayOutGroups(tried, D, limit, lo, hi, aside, room) || (fits && tried.marked >= best.marked)) continue;
            best = std::move(tried);
            fits = true;
          }
      if (fits) l = std::move(best);
      return fits;
    };
    BandLayout rows = b;
    const bool dyeRows = b.groups.size() > 1 && N > 1 && within(rows, {b.m.rowStep, b.m.S});
    if (dyeRows && dyeRowsWanted && rows.marked == 0) return rows;
    DyeLabels merged;
    merged.dye = b.groups.size() == 1 ? b.groups[0].dye : -1;
    for (DyeLabels& dl : b.groups)
      for (Label& lb : dl.labels) merged.labels.push_back(std::move(lb));
    std::stable_sort(merged.labels.begin(), merged.labels.end(),
                     [](const Label& a, const Label& c) { return a.peak->Size < c.peak->Size; });
    b.groups.clear();
    b.groups.push_back(std::move(merged));
    if (!within(b, {0})) {
      b.marked = 0;
      for (Label& lb : b.groups[0].labels) {
        lb.row = -1;
        b.marked += lb.call ? 1 : 0;
      }
      b.drop = 0;
      b.pixels = 0;
    }
    if (dyeRows && (rows.marked < b.marked || (dyeRowsWanted && rows.marked == b.marked))) return rows;
    return b;
  };
  // The set size first; smaller ones down to the floor while calls remain without room, the
  // size that leaves the fewest calls without a label. Where calls lack room, the size labels of
  // peaks that are no calls give way to them.
  const int points = LabelPoints(s);
  BandLayout b = layOut(points, false);
  for (int size = points; b.marked > 0 && size >= kLabelFloorPoints; --size)
    for (const bool callsOnly : {false, true}) {
      if (size == points && !callsOnly) continue;
      BandLayout tried = layOut(size, callsOnly);
      if (tried.marked < b.marked) b = std::move(tried);
    }
  const int multiDye = int(b.groups.size() > 1 || (!b.groups.empty() && b.groups[0].dye < 0));
  const bool severalDyes = multiDye && N > 1;
  const LabelMetrics& m = b.m;
  const ui::FontSpec& font = m.font;
  list.setBrush(C(kLightGrey));
  list.setFont(font);
  list.setPen(C(kGreen));
  // The boxes of several dyes take their dye's colour, so a shared band still tells them apart.
  const bool dyePens = severalDyes && s.ShowLabelBoxes;
  const int band0 = plot.bottom + 2 + b.drop;

  // Every row's lines first: a line down to a lower row never crosses a box above it. A label
  // over its peak hangs from a straight line; one set beside it from a line that slants in the
  // drop under the plot to the nearest point of its box.
  for (size_t r = 0; r < b.groups.size(); ++r) {
    // The pen each dye's lines had after the dye before it drew its boxes.
    if (r > 0 && dyePens) list.setPen(C(DyeColor(b.groups[r - 1].dye)));
    for (const Label& lb : b.groups[r].labels) {
      if (lb.row < 0) continue;
      const int top = band0 + b.offsets[r] + lb.row * m.S;
      const int bw = lb.width + 4;
      if (lb.px >= lb.left + 1 && lb.px <= lb.left + bw - 2) {
        list.line(lb.px, plot.bottom, lb.px, top);
      } else {
        const int tx = std::clamp(lb.px, lb.left + 2, lb.left + bw - 3);
        list.line(lb.px, plot.bottom, lb.px, plot.bottom + 2);
        list.line(lb.px, plot.bottom + 2, tx, band0);
        list.line(tx, band0, tx, top);
      }
    }
  }
  std::vector<int> markXs;
  for (size_t r = 0; r < b.groups.size(); ++r) {
    for (const Label& lb : b.groups[r].labels) {
      if (lb.row < 0 && !lb.call) continue;
      if (lb.row < 0) {
        // Calls without room keep a mark at the foot of the plot, and the chart's corner counts
        // them: zooming in or showing fewer charts gives them their labels.
        markXs.push_back(lb.px);
        if (unlabelled) unlabelled->push_back(lb.peak);
        continue;
      }
      St_AllelePeak* p = lb.peak;
      const int d = p->Dye;
      const int bw = lb.width + 4;
      const int left = lb.left;
      const int top = band0 + b.offsets[r] + lb.row * m.S;
      if (!s.ShowLabelBoxes) {
        list.setBrush(C(kLightGrey), ui::BrushStyle::Clear);
      } else {
        const int cls = s.QualityClass ? s.QualityClass(p) : -1;
        uint32_t fill = kLightGrey;
        if (cls == 1 && d != s.StandardDye)
          fill = kRed;
        else if (cls == 0)
          fill = kYellow;
        list.setBrush(C(fill));
        if (dyePens) list.setPen(C(DyeColor(d)));
        if (p->GetQuality() != PeakNonRealPeak)
          list.rectangle({double(left), double(top), double(left + bw), double(top + m.boxH)});
      }
      St_AllelePeakRect hit;
      hit.Peak = p;
      for (size_t k = 0; k < lb.lines.size(); ++k) {
        const int tx = left + 2;
        const int ty = top + 1 + int(k) * m.L;
        list.textOut(tx, ty, lb.lines[k]);
        hit.Rects.push_back({tx, ty, tx + TextW(ctx, font, lb.lines[k]) + 2, ty + m.th + 2});
      }
      rects.push_back(std::move(hit));
    }
  }
  DrawUnlabelledMarks(ctx, plot, markXs);

  // In pixels: a percent of the chart left the trace a pixel short or the last row cut. The
  // band never passes its room, so only the least margin needs a bound.
  ctx.setMargin(ui::Side::Bottom, std::max(b.pixels, int(std::ceil(g.size.h * 0.03))), ui::MarginUnit::Pixels);
}

namespace {

struct TraceLabel {
  int x = 0, y = 0, width = 0;
  int anchorX = 0, anchorY = 0;
  std::vector<std::string> lines;
};

}  // namespace

void DrawPeakLabelsOnTrace(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s) {
  const int mode = FragConfig.PeakLabelPosition;
  if (mode == 2 || !s.Sample || s.Sample->IsAllelicLadder()) return;
  const int c = int(FragConfig.IsShowPeakLabelSize) + int(FragConfig.IsShowPeakLabelHeight) +
                int(FragConfig.IsShowPeakLabelArea) + int(FragConfig.IsShowPeakLabelScore);
  XRange x;
  if (c == 0 || !XRangeOf(ctx.geometry, s.XAxis, x) || !s.Peaks) return;
  const ui::PlotGeometry& g = ctx.geometry;
  const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, s.LabelFontSize);
  const DynMatrix& trace = s.Sample->AlleleData.Data;

  std::vector<TraceLabel> labels;
  for (St_AllelePeak* p : *s.Peaks) {
    const int d = p->Dye;
    if (d < 0 || d >= s.SeriesCount || d >= St_AlleleChartScene::kDyeSlots || !s.DyeShown[d]) continue;
    if (p->Deleted || !s.PeakShown(p) || p->Size < x.min || p->Size > x.max) continue;
    TraceLabel lb;
    lb.anchorX = x.Pixel(p->Size);
    const int pos = Trunc(p->Size * 10 + 0.5);
    double v = d < trace.GetRowCount() && pos >= 0 && pos < trace.GetColCount() ? Trunc(trace.At(d, pos)) : 0;
    if (s.Panel && p->MarkerName[0] && s.MarkerScales && !s.MarkerScales->empty()) {
      const int idx = MarkerIndex(s.Panel, s.Panel->FindLocus(p->MarkerName, -1));
      if (idx >= 0 && size_t(idx) < s.MarkerScales->size()) v *= (*s.MarkerScales)[size_t(idx)];
    }
    lb.anchorY = Trunc(g.toPixel(ui::AxisId::Left, v));
    if (FragConfig.IsShowPeakLabelSize) lb.lines.push_back(p->GetSizeText());
    if (FragConfig.IsShowPeakLabelHeight) lb.lines.push_back(std::to_string(p->Height));
    if (FragConfig.IsShowPeakLabelArea) lb.lines.push_back(std::to_string(p->Area));
    if (FragConfig.IsShowPeakLabelScore) lb.lines.push_back(FormatFloatFixed(p->Score, 1));
    int w = 0;
    for (const std::string& t : lb.lines) w = std::max(w, TextW(ctx, font, t));
    lb.width = w + 6;
    lb.x = lb.anchorX + (mode == 1 ? 3 : 0);
    lb.y = lb.anchorY - (mode == 1 ? 0 : 5);
    labels.push_back(std::move(lb));
  }
  std::stable_sort(labels.begin(), labels.end(), [](const TraceLabel& a, const TraceLabel& b) { return a.x < b.x; });

  const int lh = TextH(ctx, font, "TEST");
  const int B = lh * c + 2;
  const ui::AxisGeometry& left = g.axis(ui::AxisId::Left);
  int topLimit = Trunc(g.toPixel(ui::AxisId::Left, left.max)) + B;
  int bottomLimit = Trunc(g.toPixel(ui::AxisId::Left, left.min)) - 5;
  if (mode == 1) {
    topLimit += B;
    bottomLimit += B;
  }
  std::vector<const TraceLabel*> placed;
  for (TraceLabel& lb : labels) {
    lb.y = std::clamp(lb.y, topLimit, std::max(topLimit, bottomLimit));
    placed.erase(std::remove_if(placed.begin(), placed.end(), [&](const TraceLabel* o) { return o->x + o->width < lb.x; }),
                 placed.end());
    bool taken = false;
    int bestY = lb.y, bestReach = 0;
    bool haveBest = false;
    for (int cy = lb.y; cy >= topLimit; cy -= 5) {
      bool collides = false;
      int reach = 0;
      for (const TraceLabel* o : placed)
        if (std::abs(o->y - cy) <= lh * c + 3) {
          collides = true;
          reach = std::max(reach, o->x + o->width);
        }
      if (!collides || reach < lb.x) {
        lb.y = cy;
        taken = true;
        break;
      }
      if (!haveBest || reach < bestReach) {
        haveBest = true;
        bestReach = reach;
        bestY = cy;
      }
    }
    if (!taken && haveBest && bestReach < lb.x + lb.width) lb.y = bestY;
    placed.push_back(&lb);
  }

  ui::DisplayList& list = ctx.list;
  list.setFont(font);
  list.setBrush(C(0xFFFFFF), ui::BrushStyle::Clear);
  list.setPen(C(kDarkGrey));
  const int off = mode == 1 ? B : 0;
  for (const TraceLabel& lb : labels) {
    list.rectangle({double(lb.x), double(lb.y - B + off), double(lb.x + lb.width), double(lb.y + off)});
    list.moveTo(lb.x, lb.y);
    list.lineTo(lb.anchorX, lb.y);
    list.lineTo(lb.anchorX, lb.anchorY - 1);
    for (size_t k = 0; k < lb.lines.size(); ++k)
      list.textOut(lb.x + 3, lb.y - (c - int(k)) * lh + off - 1, lb.lines[k]);
  }
}

void DrawBaseLetters(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s) {
  static const char kLetters[] = "GACT";
  XRange x;
  if (!s.Sample || !XRangeOf(ctx.geometry, s.XAxis, x)) return;
  const ui::IRect plot = ctx.geometry.plot;
  ui::DisplayList& list = ctx.list;
  list.setBrush(C(0xFFFFFF), ui::BrushStyle::Clear);
  for (int d = 0; d < 4 && d < s.SeriesCount; ++d) {
    if (!s.DyeShown[d] || d == s.StandardDye) continue;
    const std::string letter(1, kLetters[d]);
    const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, 8, DyeColor(d));
    list.setFont(font);
    const int tw = TextW(ctx, font, letter);
    for (St_AllelePeak* p : s.PeaksOfDye(d)) {
      if (p->Deleted && !s.IsSelected(p)) continue;
      const int px = x.Pixel(p->Size);
      const int l = px - tw / 2;
      if (l < plot.left || px > plot.right) continue;
      list.textOut(l, plot.top + 4, letter);
    }
  }
}

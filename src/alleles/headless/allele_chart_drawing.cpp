// allele_chart_drawing.cpp: the allele chart's own drawing, in the chart's pixels.
#include "alleles/headless/allele_chart_drawing.h"

#include <algorithm>
#include <cmath>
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
// The most of the chart's height the label band takes, in percent: beyond it labels stack on
// their last layer rather than push the trace out of the chart.
constexpr int kScreenBandShare = 25;
constexpr int kPrintBandShare = 25;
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
int TextW(const ui::ChartDrawContext& ctx, const ui::FontSpec& f, const std::string& t) { return Trunc(ctx.metrics.width(f, t)); }
int TextH(const ui::ChartDrawContext& ctx, const ui::FontSpec& f, const std::string& t) { return Trunc(ctx.metrics.height(f, t)); }

bool LabelsDyeIncluded(const St_AlleleChartScene& s, int dye) {
  if (dye < 0 || dye >= s.SeriesCount || dye >= St_AlleleChartScene::kDyeSlots || !s.DyeShown[dye]) return false;
  return dye != s.StandardDye || s.ShowStandardDye || s.SpectruMedix;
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

void DrawMarkerBars(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s, std::vector<St_MarkerBarRect>* bars) {
  if (bars) bars->clear();
  if (!s.ShowMarkers || !s.Panel) return;
  const ui::PlotGeometry& g = ctx.geometry;
  std::set<int> dyes;
  bool inRows = UseMarkerRows(s);
  if (inRows) {
    const int rowH = TextH(ctx, CanvasFont(kAlleleCanvasFont, 8), "Text") + 4;
    inRows = GetMarkerDyes(s) * (rowH + 2) * 100 <= kMarkerRowsShare * g.size.h;
  }
  if (!inRows) {
    // Just the room the one row needs above the axis labels: a percent of the chart took a pixel
    // from a small chart's trace that the bar never used.
    const ui::FontSpec font = CanvasFont(s.FilledMarkerBars ? kAlleleCanvasFont : "Times New Roman", s.MarkerFontSize);
    const int gap = s.Chart ? BarGap(ctx, s.Chart, s.XAxis, font) : TextH(ctx, font, "Text") + 4;
    const int above = g.axis(ui::AxisId::Top).room + g.titleBand.height();
    ctx.setMargin(ui::Side::Top, std::max(0, gap + TextH(ctx, font, "Text") + 2 - above), ui::MarginUnit::Pixels);
  } else {
    // Room for every row above the axis labels, in pixels: the percent of the row heights alone
    // left the top row cut off by the chart's upper edge.
    const int rows = GetMarkerDyes(s, &dyes);
    const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, 8);
    const int rowH = TextH(ctx, font, "Text") + 4;
    const int gap = s.Chart ? BarGap(ctx, s.Chart, s.XAxis, font) : TextH(ctx, font, "Text") + 4;
    const int above = g.axis(ui::AxisId::Top).room + g.titleBand.height();
    const int need = rows > 0 ? gap + 2 + rows * (rowH + 2) + 1 : 0;
    ctx.setMargin(ui::Side::Top, std::max(0, need - above), ui::MarginUnit::Pixels);
  }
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

// The band's percent of the chart height, rounded up so that its last row is never cut.
int BandPercent(int pixels, int chartHeight) { return int(std::ceil(pixels * 100.0 / chartHeight)); }

struct Label {
  St_AllelePeak* peak = nullptr;
  std::vector<std::string> lines;
  int width = 0;
  int layer = 0;
};

// One labelled dye of the band: its labels in list order and the layers they use.
struct DyeLabels {
  int dye = 0;
  std::vector<Label> labels;
  int layers = 1;
};

}  // namespace

void DrawAlleleLabels(ui::ChartDrawContext& ctx, const St_AlleleChartScene& s, std::vector<St_AllelePeakRect>& rects) {
  rects.clear();
  const ui::PlotGeometry& g = ctx.geometry;
  XRange x;
  if (!s.Sample || !s.ShowPeakMarks || g.size.h < 10 || !XRangeOf(g, s.XAxis, x)) return;
  const ui::IRect plot = g.plot;
  ui::DisplayList& list = ctx.list;
  const ui::FontSpec font = CanvasFont(kAlleleCanvasFont, s.LabelFontSize + (FragConfig.IsAlleleLabelLarger ? 2 : 0), s.LabelFontColor);
  list.setBrush(C(kLightGrey));
  list.setFont(font);
  list.setPen(C(kGreen));

  const bool band = FragConfig.PeakLabelPosition == 2;
  int e = 0;
  if (band)
    e = int(FragConfig.IsShowPeakLabelSize) + int(FragConfig.IsShowPeakLabelHeight) + int(FragConfig.IsShowPeakLabelArea) +
        int(FragConfig.IsShowPeakLabelScore);
  const int th = TextH(ctx, font, "A");
  const int L = th - 1;
  const int boxH = (e + 1) * L + 3;
  const int S = (e + 1) * L + (s.ShowLabelBoxes ? 4 : 2);
  // Every shown dye gets its labels, each dye in its own row with the all-labels setting or the
  // bars in dye rows; otherwise, or when the dye rows would take more than the band's share of
  // the chart, all dyes share one band. Labelling the first dye alone left every other dye's
  // calls unlabelled.
  const bool dyeRowsWanted = FragConfig.IsShowAllAlleleLabels || UseMarkerRows(s);
  // Dye rows stay 20 pixels apart unless boxes of several lines need more.
  const int rowStep = std::max(20, boxH + 4);
  int N = 0;
  for (int d = 0; d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d)
    if (s.DyeShown[d] && d != s.StandardDye) ++N;

  std::vector<DyeLabels> dyes;
  for (int d = 0; d < s.SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d) {
    if (!LabelsDyeIncluded(s, d)) continue;
    const std::vector<St_AllelePeak*> peaks = s.PeaksOfDye(d);
    // A dye without peaks is passed over: ending the loop here would leave every later dye
    // without labels.
    if (peaks.empty()) continue;
    DyeLabels dl;
    dl.dye = d;
    for (St_AllelePeak* p : peaks) {
      if (p->Deleted || p->Size < x.min || !s.PeakShown(p)) continue;
      if (p->Size > x.max) break;
      Label lb;
      lb.peak = p;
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
  const bool severalDyes = dyes.size() > 1 && N > 1;

  // Layers: each label takes the lowest layer whose last label leaves (both widths) / 2 + 8
  // pixels between their centres. Without the layer setting there is one row; with it, up to
  // the set number on screen and as many as needed in print, fewer when the band would take
  // more than its share of the chart. A label that finds no free layer is still drawn, on the
  // last layer over its neighbour: a call must never go unlabelled.
  const int firstLimit = !FragConfig.IsUseMaxLabelLayer ? 1 : g.printMode ? 1 << 20 : std::max(1, FragConfig.MaxAlleleLabelLayer);
  const int bandLimit = g.printMode ? kPrintBandShare : kScreenBandShare;
  std::vector<int> offsets;  // each row's distance from the first, in pixels
  int pixels = 0;
  // Lays out the rows of groups D pixels apart; true when the band keeps within its share.
  auto layOut = [&](std::vector<DyeLabels>& groups, int D) {
    int limit = firstLimit;
    for (;;) {
      int most = 1;
      for (DyeLabels& dl : groups) {
        std::vector<ui::LabelSpan> spans;
        for (const Label& lb : dl.labels) spans.push_back({(lb.peak->Size - x.min) * x.scale, double(lb.width)});
        const std::vector<int> layers = ui::stackLabels(spans, 8, limit);
        dl.layers = 1;
        for (size_t i = 0; i < layers.size(); ++i) {
          dl.labels[i].layer = layers[i] < 0 ? limit - 1 : layers[i];
          dl.layers = std::max(dl.layers, dl.labels[i].layer + 1);
        }
        most = std::max(most, dl.layers);
      }
      offsets.clear();
      int off = 0;
      for (const DyeLabels& dl : groups) {
        offsets.push_back(off);
        off += D + (dl.layers - 1) * S;
      }
      const int lastLayers = groups.empty() ? 1 : groups.back().layers;
      pixels = (offsets.empty() ? 0 : offsets.back()) + lastLayers * (S + 1);
      const bool fits = BandPercent(pixels, g.size.h) <= bandLimit;
      if (most <= 1 || fits) return fits;
      limit = most - 1;
    }
  };
  bool dyeRows = dyeRowsWanted && severalDyes;
  if (!dyeRows || !layOut(dyes, rowStep)) {
    // One band for every dye, its labels in size order.
    DyeLabels merged;
    merged.dye = dyes.size() == 1 ? dyes[0].dye : -1;
    for (DyeLabels& dl : dyes)
      for (Label& lb : dl.labels) merged.labels.push_back(std::move(lb));
    std::stable_sort(merged.labels.begin(), merged.labels.end(),
                     [](const Label& a, const Label& b) { return a.peak->Size < b.peak->Size; });
    dyes.clear();
    dyes.push_back(std::move(merged));
    dyeRows = false;
    layOut(dyes, 0);
  }
  // The boxes of several dyes take their dye's colour, so a shared band still tells them apart.
  const bool dyePens = severalDyes && s.ShowLabelBoxes;

  // Every row's lines first: a line down to a lower row never crosses a box above it.
  for (size_t r = 0; r < dyes.size(); ++r) {
    const DyeLabels& dl = dyes[r];
    const int band0 = plot.bottom + 2 + offsets[r];
    // The pen each dye's lines had after the dye before it drew its boxes.
    if (r > 0 && dyePens) list.setPen(C(DyeColor(dyes[r - 1].dye)));
    for (const Label& lb : dl.labels) {
      const double px = x.Pixel(lb.peak->Size);
      list.line(px, plot.bottom, px, band0 + lb.layer * S);
    }
  }
  for (size_t r = 0; r < dyes.size(); ++r) {
    const DyeLabels& dl = dyes[r];
    const int band0 = plot.bottom + 2 + offsets[r];
    for (const Label& lb : dl.labels) {
      St_AllelePeak* p = lb.peak;
      const int d = p->Dye;
      const int px = x.Pixel(p->Size);
      const int bw = lb.width + 4;
      const int left = px - bw / 2;
      const int top = band0 + lb.layer * S;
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
        if (p->GetQuality() != PeakNonRealPeak) list.rectangle({double(left), double(top), double(left + bw), double(top + boxH)});
      }
      St_AllelePeakRect hit;
      hit.Peak = p;
      for (size_t k = 0; k < lb.lines.size(); ++k) {
        const int tx = left + 2;
        const int ty = top + 1 + int(k) * L;
        list.textOut(tx, ty, lb.lines[k]);
        hit.Rects.push_back({tx, ty, tx + TextW(ctx, font, lb.lines[k]) + 2, ty + th + 2});
      }
      rects.push_back(std::move(hit));
    }
  }

  ctx.setMargin(ui::Side::Bottom, std::clamp(BandPercent(pixels, g.size.h), 3, 85));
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

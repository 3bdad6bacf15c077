// AlleleChartMouse.cpp: the allele chart's selection, hit tests and mouse rules.
#include "alleles/headless/AlleleChartMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/core/app_message.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "panels/St_PeakSite.h"

namespace {

// Turns pointer input over the allele chart into a peak selection and a record of what the caller
// has to do, without touching a widget. Press, Move and Release read an St_AlleleMouseView, go
// through the hit tests and selection methods, and merge the partial results into one
// St_AlleleMouseEffects with +=. A Ctrl press starts a drag, Move rebuilds the rectangle and its
// hatch from the press point, and Release toggles the peaks inside it. The selection holds plain
// pointers that are not owned here, so it must be cleared before its peaks go away.
constexpr double kPeakColumnWidth = 0.5;  // bp, the width of a peak column
constexpr int kMinTolerance = 4;
constexpr int kHatchStep = 4;
constexpr uint32_t kDragRed = 0xFF;

int Trunc(double v) { return int(std::trunc(v)); }

}  // namespace

// ---- View

double St_AlleleMouseView::Scale() const {
  // An empty plot or a collapsed axis gives 0 instead of a division by zero; PixelToSize tests for
  // that 0 before it divides.
  if (Plot.width() < 1 || XMax - XMin < 0.001) return 0;
  return Plot.width() / (XMax - XMin);
}

int St_AlleleMouseView::SizeToPixel(double size) const { return Trunc((size - XMin) * Scale()) + Plot.left; }

double St_AlleleMouseView::PixelToSize(int x) const {
  const double scale = Scale();
  return scale > 0 ? XMin + (x - Plot.left) / scale : XMin;
}

// ---- Effects

St_AlleleMouseEffects& St_AlleleMouseEffects::operator+=(const St_AlleleMouseEffects& o) {
  // Values are copied only together with their flag. Otherwise the default range, cancel flag or
  // pop-up of an effect that does not set them would overwrite an earlier request.
  if (o.ScrollX) {
    ScrollX = true;
    NewXMin = o.NewXMin;
    NewXMax = o.NewXMax;
  }
  NotifySelection |= o.NotifySelection;
  SyncList |= o.SyncList;
  ClearListFocus |= o.ClearListFocus;
  SelectSiteCell |= o.SelectSiteCell;
  Repaint |= o.Repaint;
  OverlayChanged |= o.OverlayChanged;
  if (o.SetCancelMouse) {
    SetCancelMouse = true;
    CancelMouse = o.CancelMouse;
  }
  if (o.SetPopup) {
    SetPopup = true;
    Popup = o.Popup;
  }
  DropEditAutoPopup |= o.DropEditAutoPopup;
  InsertAllele |= o.InsertAllele;
  EditAllele |= o.EditAllele;
  return *this;
}

// ---- Selection

bool AlleleChartMouse::IsPeakSelected(const St_AllelePeak* peak) const {
  return std::find(selected_.begin(), selected_.end(), peak) != selected_.end();
}

St_AlleleMouseEffects AlleleChartMouse::SelectPeak(St_AllelePeak* peak) {
  selected_.clear();
  // Choosing a peak drops the marked site, just as SelectSite drops the peaks; SetPeakSelected
  // leaves the site alone.
  site_ = nullptr;
  if (peak) selected_.push_back(peak);
  St_AlleleMouseEffects fx;
  fx.SyncList = fx.NotifySelection = fx.Repaint = true;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::SetPeakSelected(St_AllelePeak* peak, bool select, bool updateList) {
  St_AlleleMouseEffects fx;
  if (!peak) return fx;
  auto it = std::find(selected_.begin(), selected_.end(), peak);
  // Adding a peak twice keeps one entry. The push_back may invalidate the iterator, but the next
  // test reads it only when select is false. New peaks go to the back, where SelectNextPeak picks
  // up its start.
  if (select && it == selected_.end()) selected_.push_back(peak);
  if (!select && it != selected_.end()) selected_.erase(it);
  fx.SyncList = updateList;
  fx.NotifySelection = true;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::SelectSite(St_PeakSite* site, const St_AlleleMouseView& view) {
  St_AlleleMouseEffects fx;
  selected_.clear();
  fx.ClearListFocus = true;
  site_ = site;
  if (site) {
    // A scroll takes the place of the repaint request, so Repaint is raised only when the size is
    // already in view.
    if (!ScrollToSize(site->GetSize(), view, fx)) fx.Repaint = true;
  } else {
    fx.Repaint = true;
  }
  fx.SelectSiteCell = true;
  return fx;
}

// ---- Navigation

bool AlleleChartMouse::SelectNextPeak(St_AllelePeak* from, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx) {
  if (!view.Peaks || view.Peaks->empty()) return false;
  const std::vector<St_AllelePeak*>& list = *view.Peaks;
  if (!from && !selected_.empty()) from = selected_.back();
  // With -1 the loop's ++i begins at the first peak, which is also where a start peak missing from
  // the list leads.
  int i = -1;
  if (from) {
    auto it = std::find(list.begin(), list.end(), from);
    if (it != list.end()) i = int(it - list.begin());
  }
  for (++i; i < int(list.size()); ++i) {
    St_AllelePeak* p = list[size_t(i)];
    if (p && !p->Deleted && view.IsDyeShown(p->Dye)) {
      fx += SelectPeak(p);
      return true;
    }
  }
  return false;
}

bool AlleleChartMouse::SelectPreviousPeak(St_AllelePeak* from, const St_AlleleMouseView& view,
                                          St_AlleleMouseEffects& fx) {
  if (!view.Peaks || view.Peaks->empty()) return false;
  const std::vector<St_AllelePeak*>& list = *view.Peaks;
  if (!from && !selected_.empty()) from = selected_.front();
  // Mirrors SelectNextPeak: one past the end, so the loop's --i begins at the last peak.
  int i = int(list.size());
  if (from) {
    auto it = std::find(list.begin(), list.end(), from);
    if (it != list.end()) i = int(it - list.begin());
  }
  for (--i; i >= 0; --i) {
    St_AllelePeak* p = list[size_t(i)];
    if (p && !p->Deleted && view.IsDyeShown(p->Dye)) {
      fx += SelectPeak(p);
      return true;
    }
  }
  return false;
}

bool AlleleChartMouse::ScrollToSize(double size, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx) {
  // The width is kept: in a view of 100 to 200, size 250 gives 160 to 260 and size 50 gives 40 to
  // 140. A size exactly on an edge counts as visible.
  const double range = view.XMax - view.XMin;
  double min = 0, max = 0;
  if (size < view.XMin) {
    min = size - 0.1 * range;
    max = min + range;
  } else if (size > view.XMax) {
    max = size + 0.1 * range;
    min = max - range;
  } else {
    return false;
  }
  fx.ScrollX = true;
  fx.NewXMin = min;
  fx.NewXMax = max;
  return true;
}

bool AlleleChartMouse::EnsureSizeRangeVisible(double from, double to, const St_AlleleMouseView& view,
                                              St_AlleleMouseEffects& fx) {
  // Each end moves on its own, so the view grows instead of sliding: 100 to 200 with an extent of
  // 50 to 230 becomes 40 to 240. Both margins come from the old width.
  const double range = view.XMax - view.XMin;
  double min = view.XMin, max = view.XMax;
  bool changed = false;
  if (from < view.XMin) {
    min = from - 0.1 * range;
    changed = true;
  }
  if (to > view.XMax) {
    max = to + 0.1 * range;
    changed = true;
  }
  if (!changed) return false;
  fx.ScrollX = true;
  fx.NewXMin = min;
  fx.NewXMax = max;
  return true;
}

bool AlleleChartMouse::GetSelectionExtent(double& min, double& max) const {
  // These start values are what an empty selection returns, so the outputs mean something only
  // when the result is true.
  min = 99999.0;
  max = 0;
  for (const St_AllelePeak* p : selected_) {
    min = std::min(min, double(p->Size));
    max = std::max(max, double(p->Size));
  }
  return !selected_.empty();
}

bool AlleleChartMouse::ScrollToSelection(const St_AlleleMouseView& view, St_AlleleMouseEffects& fx) const {
  double min = 0, max = 0;
  if (!GetSelectionExtent(min, max)) return false;
  return EnsureSizeRangeVisible(min, max, view, fx);
}

// ---- Hit tests

int AlleleChartMouse::PeakTolerance(double scale) {
  // Scale 20 gives 6.5, cut to 6; scale 10 gives 3.5, cut to 3 and raised to 4.
  return std::max(kMinTolerance, Trunc(0.6 * scale * kPeakColumnWidth + 0.5));
}

St_AllelePeak* AlleleChartMouse::FindPeakAt(int x, int y, const St_AlleleMouseView& view) {
  const ui::IRect& plot = view.Plot;
  if (x < plot.left || x > plot.right || y < plot.top || view.XMax - view.XMin < 0.001) return nullptr;
  const double scale = view.Scale();
  const int t = PeakTolerance(scale);
  // Below the plot only the drawn label rectangles count; the tolerance and the peak positions
  // play no part.
  if (y > plot.bottom) {
    if (!view.LabelRects) return nullptr;
    for (const St_AllelePeakRect& r : *view.LabelRects)
      for (const ui::IRect& line : r.Rects)
        if (x > line.left && x < line.right && y > line.top && y < line.bottom) return r.Peak;
    return nullptr;
  }
  if (!view.Peaks) return nullptr;
  St_AllelePeak* best = nullptr;
  // Starting at the tolerance makes it an exclusive limit: with 4, a peak 3 pixels away is found
  // and one 4 away is not. On equal distance the first one found stays, so the lower dye index
  // wins, then list order. Inside the plot y has no influence.
  int bestD = t;
  for (int dye = 0; dye < St_AlleleMouseView::kDyeSlots; ++dye) {
    if (!view.DyeShown[dye]) continue;
    for (St_AllelePeak* p : *view.Peaks) {
      if (!p || p->Dye != dye) continue;
      const int d = std::abs(Trunc((p->Size - view.XMin) * scale + plot.left) - x);
      if (d < bestD) {
        bestD = d;
        best = p;
      }
    }
  }
  return best;
}

ui::IRect AlleleChartMouse::MarkerBarRect(ClLocus* marker, const St_AlleleMouseView& view) {
  // With Plot.top 100, TextHeight 13 and axis labels the gap is 17, so the bar runs from 68 to 83.
  // The sides are not cut to the plot.
  const int h = view.AxisLabels ? view.TextHeight + 4 : 2;
  float lower = 0, upper = 0;
  marker->GetBoundaries(lower, upper);
  ui::IRect r;
  r.bottom = view.Plot.top - h;
  r.top = r.bottom - view.TextHeight - 2;
  r.left = view.SizeToPixel(lower);
  r.right = view.SizeToPixel(upper);
  return r;
}

bool AlleleChartMouse::FindMarkerBarAt(int x, int y, const St_AlleleMouseView& view) {
  if (!view.Panel || view.Plot.width() < 1 || view.XMax - view.XMin < 0.001) return false;
  // The bars where they were last drawn; before the first drawing, where one row puts them.
  if (view.MarkerBars && !view.MarkerBars->empty()) {
    for (const St_MarkerBarRect& bar : *view.MarkerBars) {
      const ui::IRect& r = bar.Rect;
      if (bar.Marker && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
        // Set only on a hit. A miss leaves the marker of an earlier hit in place, so read it only
        // after a true result.
        commentMarker_ = bar.Marker;
        return true;
      }
    }
    // Once drawn bars are known a miss is final; going on to the one-row layout could hit a bar
    // where none was drawn.
    return false;
  }
  for (ClLocus* m : view.Panel->Loci.GetVector()) {
    if (!m || !view.IsDyeShown(m->DyeIndex)) continue;
    const ui::IRect r = MarkerBarRect(m, view);
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
      commentMarker_ = m;
      return true;
    }
  }
  return false;
}

// ---- Drag rectangle

ui::DisplayList AlleleChartMouse::DragHatch(const ui::IRect& rect) {
  ui::DisplayList list;
  const int w = rect.width(), h = rect.height();
  if (w <= 0 || h <= 0) return list;
  list.setPen(ui::Color::fromTColor(kDragRed));
  // The line x + y = left + top + d, from where it enters at the top or right edge to where it
  // leaves at the left or bottom edge.
  for (int d = kHatchStep; d < w + h; d += kHatchStep) {
    int x1 = rect.left + d, y1 = rect.top;
    if (x1 > rect.right) {
      y1 += x1 - rect.right;
      x1 = rect.right;
    }
    int x2 = rect.left, y2 = rect.top + d;
    if (y2 > rect.bottom) {
      x2 += y2 - rect.bottom;
      y2 = rect.bottom;
    }
    list.line(x1, y1, x2, y2);
  }
  return list;
}

St_AlleleMouseEffects AlleleChartMouse::ClearDragRectangle(bool keep) {
  St_AlleleMouseEffects fx;
  if (!keep) {
    // Tested before the overlay is emptied, so clearing when nothing is drawn asks for no overlay
    // update.
    if (!overlay_.empty()) fx.OverlayChanged = true;
    overlay_ = ui::DisplayList();
    dragRectShown_ = false;
    dragRect_ = ui::IRect{};
  }
  fx.SetCancelMouse = true;
  fx.CancelMouse = keep;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::BeginDragSelect() {
  dragRectShown_ = false;
  dragging_ = true;
  St_AlleleMouseEffects fx = ClearDragRectangle(false);
  // Must follow ClearDragRectangle(false), which has just asked for a cancel flag of false.
  fx.SetCancelMouse = true;
  fx.CancelMouse = true;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::EndDragSelect(const St_AlleleMouseView& view) {
  St_AlleleMouseEffects fx;
  dragging_ = false;
  // Without a move since the press the rectangle is still the empty one, so a plain click or a
  // Ctrl click toggles nothing here.
  if (dragRect_.width() <= 0) return fx;
  // The pixel edges become sizes through the view given at release, and are kept for DragSizeFrom
  // and DragSizeTo.
  dragSizeFrom_ = float(view.PixelToSize(dragRect_.left));
  dragSizeTo_ = float(view.PixelToSize(dragRect_.right));
  if (view.Peaks) {
    for (int dye = 0; dye < St_AlleleMouseView::kDyeSlots; ++dye) {
      if (!view.DyeShown[dye]) continue;
      if (dye == view.StandardDye && !view.ShowStandardDye) continue;
      for (St_AllelePeak* p : *view.Peaks)
        if (p && p->Dye == dye && p->Size > dragSizeFrom_ && p->Size < dragSizeTo_)
          fx += SetPeakSelected(p, !IsPeakSelected(p), false);
      // Asked for here because the toggles above pass false for updateList. It is raised for a
      // shown dye even when the box held none of its peaks.
      fx.SyncList = true;
    }
  }
  // Has to come after the edges are read, since it resets dragRect_.
  fx += ClearDragRectangle(false);
  fx.Repaint = true;
  return fx;
}

// ---- Mouse

St_AlleleMouseEffects AlleleChartMouse::Press(const ui::PointerInput& in, const St_AlleleMouseView& view) {
  St_AlleleMouseEffects fx;
  held_ = true;
  pressAt_ = {in.x, in.y};
  // The press starts out with no pop-up; the right button or a marker bar replaces that further
  // down.
  fx.SetPopup = true;
  fx.Popup = En_AllelePopup::None;
  const ui::IRect& plot = view.Plot;
  if (plot.width() < 1) return fx;
  if (in.x >= plot.left && in.x <= plot.right && in.y >= plot.top) {
    St_AllelePeak* peak = FindPeakAt(in.x, in.y, view);
    clickedInPlot_ = in.y <= plot.bottom;
    peakHit_ = peak != nullptr;
    if (in.button == ui::MouseButton::Left) {
      // Merged first, so that its cancel flag of false gives way to the true set by the branches
      // below.
      fx += ClearDragRectangle(false);
      if (in.modifiers & ui::Mod::Ctrl) {
        if (peak) {
          fx += SetPeakSelected(peak, !IsPeakSelected(peak), true);
          fx.Repaint = true;
        }
        fx += BeginDragSelect();
      } else if (in.modifiers & ui::Mod::Shift) {
        if (!peak) {
          fx.SetCancelMouse = true;
          fx.CancelMouse = true;
          fx.InsertAllele = true;
        }
      } else if (peak) {
        fx += SelectPeak(peak);
        if (in.doubleClick) {
          fx.SetCancelMouse = true;
          fx.CancelMouse = true;
          fx.EditAllele = true;
        }
      } else if (in.doubleClick) {
        fx += SelectPeak(nullptr);
      }
    } else if (in.button == ui::MouseButton::Right) {
      if (dragRect_.isEmpty() && !dragRectShown_ && peak) fx += SelectPeak(peak);
      if (!view.MergeMode) fx.Popup = En_AllelePopup::EditMenu;
    }
    return fx;
  }
  // Presses outside the plot and label band leave clickedInPlot_ and peakHit_ as they were.
  if (view.Panel && in.y < plot.top && FindMarkerBarAt(in.x, in.y, view)) fx.Popup = En_AllelePopup::MarkerComments;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::Move(const ui::PointerInput& in, const St_AlleleMouseView& view) {
  St_AlleleMouseEffects fx;
  // After a press at x 100, x 102 is still near and 103 is not. Without a held button nothing is
  // near.
  const bool near = held_ && std::abs(pressAt_.x - in.x) <= 2 && std::abs(pressAt_.y - in.y) <= 2;
  fx.DropEditAutoPopup = !near;
  if (!dragging_) return fx;
  const ui::IRect& plot = view.Plot;
  // The min and max pair allows dragging either way: a press at 120 moved to 80 with the plot
  // starting at 90 gives 90 to 120.
  const int left = std::max(std::min(pressAt_.x, in.x), plot.left);
  const int right = std::min(std::max(pressAt_.x, in.x), plot.right);
  dragRectShown_ = true;
  dragRect_ = ui::IRect{left, plot.top + 1, right, plot.bottom - 1};
  lastDragRect_ = dragRect_;
  overlay_ = DragHatch(dragRect_);
  fx.OverlayChanged = true;
  return fx;
}

St_AlleleMouseEffects AlleleChartMouse::Release(const ui::PointerInput&, const St_AlleleMouseView& view) {
  // The button is not looked at, so the release of any button ends the drag.
  held_ = false;
  return EndDragSelect(view);
}

// PanelEditMouse.cpp: modes, hit test, drags and region of the panel edit frame.
#include "editors/headless/PanelEditMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/PanelDialogForms.h"
#include "editors/headless/panel_edit_drawing.h"

namespace {
// Turns key and pointer events into edits of the panel plus a record of effects for the caller to
// apply. Shift sets EditMode to 1 for dragging and Control sets it to 2 for selecting a region; 0
// is the plain mode. A press runs the hit test, which picks the hot marker or bin and the
// DragKind, and may begin a drag or region; moves advance it and the release rounds and ends it.
// This state is shared through e_, while MarkedX and MarkedY hold the press position that later
// moves measure from.
constexpr std::uint32_t kTitleRed = 0xFF;
constexpr std::uint32_t kTitleBlue = 0xFF0000;
constexpr std::uint32_t kBandRed = 0xFF;
// Red sits in the low byte and blue in the third, so 0xFFFF00 is green plus blue.
constexpr std::uint32_t kBandCyan = 0xFFFF00;

bool StrictlyInside(const ui::IRect& r, int x, int y) { return r.left < x && x < r.right && r.top < y && y < r.bottom; }
}  // namespace

// The tests on the current EditMode ignore repeated key-down messages and let the latest key win.
// With Shift held and then Control pressed, the mode goes from 1 to 2; letting go of Shift does
// nothing, and releasing Control returns to 0.
St_PanelMouseEffects PanelEditMouse::message(const ui::AppMessage& msg, bool windowActive) {
  St_PanelMouseEffects fx;
  if (!windowActive) return fx;
  const bool down = msg.kind == ui::MsgKind::KeyDown, up = msg.kind == ui::MsgKind::KeyUp;
  if (down && msg.vk == ui::Vk::Shift && e_.Panel && e_.EditMode != 1) {
    // An open region is finished before the mode changes. EndRegion() sets cancelMouse to false,
    // so the assignment of true below has to come after it.
    if (e_.EditMode == 2 && e_.RegionSelecting) EndRegion(fx);
    e_.EditMode = 1;
    fx.titleColor = kTitleRed;
    fx.cancelMouse = true;
  } else if (down && msg.vk == ui::Vk::Control && e_.Panel && e_.EditMode != 2) {
    // As above, EndEditDrag() clears cancelMouse and the line further down must set it again.
    if (e_.Dragging) EndEditDrag(fx);
    e_.DragKind = 0;
    e_.EditMode = 2;
    fx.titleColor = kTitleRed;
    fx.cancelMouse = true;
  } else if (up && msg.vk == ui::Vk::Shift && e_.EditMode == 1) {
    e_.EditMode = 0;
    e_.DragKind = 0;
    // Releasing Shift in the middle of a drag completes it, including the insertion of a new bin.
    if (e_.Dragging) EndEditDrag(fx);
    fx.titleColor = kTitleBlue;
    fx.cursor = En_PanelCursor::Default;
    fx.cancelMouse = false;
    fx.repaint = true;
  } else if (up && msg.vk == ui::Vk::Control && e_.EditMode == 2) {
    e_.EditMode = 0;
    if (e_.RegionSelecting) EndRegion(fx);
    fx.titleColor = kTitleBlue;
    fx.cursor = En_PanelCursor::Default;
    fx.cancelMouse = false;
  }
  return fx;
}

En_PanelPopupOwner PanelEditMouse::PopupOwner() const {
  return e_.PanelKind == PanelKindCustomized ? En_PanelPopupOwner::ChartAndTable
         : e_.PanelKind == PanelKindProject  ? En_PanelPopupOwner::Chart
                                             : En_PanelPopupOwner::None;
}

// Zones are 0 for nothing, 1 for the body of a box, 2 for a border, 3 for free gel area and 4 for
// a border under the right button. Marker boxes are searched before bin boxes, so HotMarker and
// HotBin are not both set by one test.
void PanelEditMouse::HitTest(int x, int y, bool rightButton, St_PanelMouseEffects& fx) {
  if (e_.EditMode == 2) {
    fx.cursor = StrictlyInside(Geometry.plot, x, y) ? En_PanelCursor::Cross : En_PanelCursor::Default;
    return;
  }
  // During a drag the hot pointers must keep naming the dragged object, even when the pointer runs
  // over another box.
  if (e_.Dragging) return;
  e_.ClickedMarker = nullptr;
  e_.HotMarker = nullptr;
  e_.HotBin = nullptr;
  int zone = 0;
  bool active = true;
  fx.popupOwner = PopupOwner();
  const int border = rightButton ? 4 : 2;
  auto borderZone = [&](const ui::IRect& r) {
    // A border reaches one pixel to either side. The left one is tested first and wins where a
    // narrow box makes both match.
    if (std::abs(x - r.left) < 2) {
      e_.BorderSide = 1;
      return border;
    }
    if (std::abs(x - r.right) < 2) {
      e_.BorderSide = 0;
      return border;
    }
    return 0;
  };
  for (const St_LocusBox& box : e_.MarkerBoxes) {
    const ui::IRect& r = box.rect;
    if (!(r.top < y && y < r.bottom)) continue;
    zone = borderZone(r);
    // In a box with a width() of 6 or less, the inner pixels count as body even next to a border;
    // otherwise there would be hardly any room to grab it for moving. In wider boxes the border
    // keeps priority.
    if (r.left < x && x < r.right && !(zone != 0 && r.width() > 6)) zone = 1;
    if (zone == 0) continue;
    // An inactive marker is recorded as clicked but not as hot, and its zone is dropped to 0 at
    // the end. It still stops the search, so no bin beneath it is hit.
    if (!box.active) active = false;
    e_.ClickedMarker = box.locus;
    if (active) e_.HotMarker = box.locus;
    break;
  }
  if (zone == 0) {
    for (const St_AlleleBox& box : e_.BinBoxes) {
      const ui::IRect& r = box.rect;
      if (!(r.top < y && y < r.bottom)) continue;
      if (e_.IsGelMode()) {
        zone = borderZone(r);
        if (zone == 0 && r.left < x && x < r.right) zone = 1;
      } else if (r.left - 2 < x && x < r.right + 2) {
        zone = 1;
      }
      if (zone == 0) continue;
      if (!box.active) active = false;
      if (active) e_.HotBin = box.bin;
      break;
    }
  }
  if (zone == 0 && StrictlyInside(Geometry.plot, x, y) && active && e_.IsGelMode()) zone = 3;
  if (!active) zone = 0;
  zone_ = zone;
  // Without Shift mode the zone is found but no drag can start from it.
  e_.DragKind = static_cast<std::uint8_t>(e_.EditMode == 1 ? zone : 0);
  fx.cursor = e_.DragKind == 2 || e_.DragKind == 4 ? En_PanelCursor::HSplit : En_PanelCursor::Default;
}

St_PanelMouseEffects PanelEditMouse::press(const ui::PointerInput& in) {
  St_PanelMouseEffects fx;
  const bool right = in.button == ui::MouseButton::Right;
  HitTest(in.x, in.y, right, fx);
  MarkedX = in.x;
  MarkedY = in.y;
  e_.LastMouseX = in.x;
  // A left press discards the finished region; a right press leaves it for the popup menu.
  if (e_.HasRegion() && !right) {
    e_.RegionRect = {};
    e_.RegionBins.clear();
    fx.repaint = true;
  }
  const ui::IRect& plot = Geometry.plot;
  // A position above the plot is let through, because a marker box may be hit there.
  if (!e_.Panel || in.x < plot.left || in.x > plot.right || in.y > plot.bottom) return fx;
  // A press during a running drag, such as a second button, ends the drag and does nothing else.
  if (e_.Dragging) {
    EndEditDrag(fx);
    return fx;
  }
  if (in.y > plot.top || e_.HotMarker) {
    AutoPopup = true;
    fx.autoPopup = true;
  }
  if (e_.HotBin && e_.HotBin != e_.SelectedBin) {
    St_Allele* bin = e_.HotBin;
    const auto selected = e_.SelectMarker(bin->owner ? bin->owner->MarkerTitle : "");
    e_.SelectedBin = bin;
    fx.selectionChanged = true;
    fx.dyeChanged = selected.dyeChanged;
    fx.range = selected.range;
    fx.showInfo = true;
    fx.refillTable = true;
    fx.repaint = true;
  }
  // Arms the rounding to 0.1 that release() performs. Bins need a customized panel, markers any
  // editable one.
  if (in.modifiers & ui::Mod::Shift) {
    if (e_.HotBin && e_.PanelKind == PanelKindCustomized) e_.BinDragArmed = true;
    if (e_.HotMarker && e_.IsEditable()) e_.MarkerDragArmed = true;
  }
  // Must follow the popup setting above, because starting a drag or region switches the popup off
  // again.
  if (e_.EditMode == 1 && e_.DragKind > 0)
    BeginEditDrag(fx);
  else if (e_.EditMode == 2)
    BeginRegion(fx);
  else
    ClearRegion(true, fx);
  if (in.doubleClick) {
    fx.cancelMouse = true;
    if (e_.PanelKind == PanelKindTemplate) {
      // Templates accept a double click in any mode; other panels need the plain mode and edit
      // rights. There the bin comes before the marker, and an inactive marker is selected, not
      // edited.
      if (e_.HotMarker) fx.command = En_PanelCommand::EditMarker;
    } else if (e_.EditMode == 0 && e_.IsEditable()) {
      if (e_.HotBin && e_.PanelKind == PanelKindCustomized)
        fx.command = En_PanelCommand::EditAllele;
      else if (e_.HotMarker)
        fx.command = En_PanelCommand::EditMarker;
      else if (e_.ClickedMarker)
        fx.command = En_PanelCommand::MarkerSelected;
    }
    fx.repaint = true;
  }
  return fx;
}

void PanelEditMouse::BeginEditDrag(St_PanelMouseEffects& fx) {
  e_.Dragging = true;
  if (e_.DragKind == 3 && e_.IsGelMode()) {
    // The new bin starts with no extent at the press position. DragStep() widens it, and
    // EndEditDrag() uses a remaining zero width as the sign that nothing was drawn.
    e_.NewBin = std::make_unique<St_Allele>();
    e_.NewBin->Size = e_.NewBin->DefSize = float(ValueAt(MarkedX));
    e_.NewBin->Left_Binning = 0.0f;
    e_.NewBin->Right_Binning = 0.0f;
  }
  AutoPopup = false;
  fx.autoPopup = false;
  fx.cancelMouse = true;
  fx.repaint = true;
}

void PanelEditMouse::EndEditDrag(St_PanelMouseEffects& fx) {
  e_.Dragging = false;
  fx.cursor = En_PanelCursor::Default;
  if (e_.NewBin) {
    // Copied and released before the callback runs, so NewBin is already gone while the panel is
    // being changed.
    const St_Allele bin = *e_.NewBin;
    e_.NewBin.reset();
    // A drag that never found free room leaves the bin without extent: nothing to insert.
    if (bin.Left_Binning + bin.Right_Binning > 0 && InsertBin && InsertBin(e_.Panel, bin.Size, bin.Left_Binning, bin.Right_Binning, e_.ShownDye)) {
      // A drawn bin counts as a modification only once it is inserted; move() leaves DragKind 3
      // out for this reason.
      e_.Modified = true;
      fx.refillTable = true;
    }
  }
  AutoPopup = true;
  fx.autoPopup = true;
  fx.cancelMouse = false;
  fx.repaint = true;
}

void PanelEditMouse::BeginRegion(St_PanelMouseEffects& fx) {
  e_.RegionBins.clear();
  e_.RegionRect = {};
  AutoPopup = false;
  fx.autoPopup = false;
  fx.cancelMouse = true;
  e_.RegionSelecting = true;
}

void PanelEditMouse::EndRegion(St_PanelMouseEffects& fx) {
  e_.RegionSelecting = false;
  // Pixel edges become sizes before BinsInRange() is asked. Without a region, RegionStart and
  // RegionEnd keep their former values.
  if (e_.HasRegion()) {
    e_.RegionStart = float(ValueAt(e_.RegionRect.left));
    e_.RegionEnd = float(ValueAt(e_.RegionRect.right));
    e_.RegionBins = e_.BinsInRange(e_.RegionStart, e_.RegionEnd);
  }
  fx.clearOverlay = true;  // the paint draws the region in its final form
  fx.repaint = true;
  AutoPopup = true;
  fx.autoPopup = true;
  fx.cancelMouse = false;
}

// With keepExisting set, a present region survives and mouse handling stays cancelled. A left
// press has already emptied it in press(), so this matters for the right button.
void PanelEditMouse::ClearRegion(bool keepExisting, St_PanelMouseEffects& fx) {
  if (keepExisting && e_.HasRegion()) {
    fx.cancelMouse = true;
    return;
  }
  e_.RegionRect = {};
  fx.cancelMouse = false;
}

St_PanelMouseEffects PanelEditMouse::move(const ui::PointerInput& in) {
  St_PanelMouseEffects fx;
  // Up to two pixels of movement in each direction still count as a click; the third withdraws the
  // popup.
  if (AutoPopup && MarkedX >= 0 && (std::abs(in.x - MarkedX) > 2 || std::abs(in.y - MarkedY) > 2)) {
    AutoPopup = false;
    fx.autoPopup = false;
  }
  const int dx = in.x - e_.LastMouseX;
  // Each step is measured from the previous event, and the position advances even when DragStep()
  // refuses the step.
  e_.LastMouseX = in.x;
  if (!e_.Dragging) {
    if (e_.EditMode == 2 && e_.RegionSelecting && e_.Panel) {
      const ui::IRect& plot = Geometry.plot;
      // The band may be drawn in either direction and is cut to the plot. In a plot from 40 to
      // 640, pressing at 600 and moving to 700 gives 600 to 640.
      const int lo = std::max(std::min(MarkedX, in.x), plot.left);
      const int hi = std::min(std::max(MarkedX, in.x), plot.right);
      e_.RegionRect = {lo, plot.top + 1, hi, plot.bottom - 1};
      fx.setOverlay = true;
      DrawRegionHatch(fx.overlay, e_.RegionRect, e_.IsGelMode() ? kBandCyan : kBandRed);
    } else {
      HitTest(in.x, in.y, false, fx);
    }
    return fx;
  }
  const double span = Geometry.axis(Geometry.horizontal).max - Geometry.axis(Geometry.horizontal).min;
  // Guards the division below and skips an axis too short to convert pixels into sizes.
  if (span < 0.001 || Geometry.plot.width() <= 0) return fx;
  // Pixels are scaled to axis units: 5 pixels on a 500-pixel plot spanning 100 make a step of 1.0.
  if (DragStep(dx * span / Geometry.plot.width(), in.x) && e_.DragKind != 3) e_.Modified = true;
  fx.repaint = true;
  fx.showInfo = true;
  return fx;
}

// Returns whether the step was accepted; a refused one leaves the object as it was. Neighbour
// limits start at -1, and most tests take a limit of 0 or less as no neighbour.
bool PanelEditMouse::DragStep(double dd, int x) {
  if (!e_.Panel || e_.PanelKind == PanelKindTemplate || e_.PanelKind == PanelKindNone) return false;
  const float d = float(dd);
  const bool customised = e_.PanelKind == PanelKindCustomized;
  const bool leftBorder = e_.BorderSide == 1;
  ClPanel& panel = *e_.Panel;
  switch (e_.DragKind) {
    case 1:
      if (e_.HotBin && customised && !e_.HotMarker) {
        St_Allele* bin = e_.HotBin;
        float left = -1, right = -1;
        panel.GetAlleleNeighborLimits(bin, left, right);
        // Even touching is refused: at size 120 with 0.5 to the left and a limit of 119, a step of
        // -0.5 puts the edge on 119 and fails.
        if ((left > 0 && bin->Size + d - bin->Left_Binning <= left) ||
            (right > 0 && bin->Size + d + bin->Right_Binning >= right))
          return false;
        bin->Size += d;
        bin->DefSize += d;
        if (ClLocus* m = bin->owner) {
          // The first and last bins pull the marker's boundary along. With a single bin both
          // conditions hold and the whole marker range moves.
          if (m->GetAt(0) == bin) m->LowerBoundary += d;
          if (m->GetAt(m->GetCount() - 1) == bin) m->UpperBoundary += d;
        }
        return true;
      }
      if (e_.HotMarker && e_.IsEditable()) {
        ClLocus* m = e_.HotMarker;
        float prevUpper = -1, nextLower = -1;
        panel.GetNeighborLimits(m, prevUpper, nextLower);
        if ((prevUpper > 0 && m->LowerBoundary + d < prevUpper) || (nextLower > 0 && m->UpperBoundary + d > nextLower))
          return false;
        // Taken before Shift(), so the change is recorded against the range from before this step.
        const std::pair<float, float> old{m->LowerBoundary, m->UpperBoundary};
        m->Shift(d);
        e_.RecordChangedMarker(m, old);
        return true;
      }
      return true;  // nothing to move: still a step
    case 2:
      if (e_.HotBin && customised) {
        if (!e_.IsGelMode()) return true;
        St_Allele* bin = e_.HotBin;
        float left = -1, right = -1;
        panel.GetAlleleNeighborLimits(bin, left, right);
        if (leftBorder) {
          // Moving left is a negative step, so subtracting it widens the bin: 0.5 with a step of
          // -0.2 becomes 0.7. Size stays put, and a side may not shrink to 0.1 or less.
          const float width = bin->Left_Binning - d;
          if (bin->Size - width <= left || width <= 0.1f) return false;
          bin->Left_Binning = width;
        } else {
          const float width = bin->Right_Binning + d;
          if ((right > 0 && bin->Size + width >= right) || width <= 0.1f) return false;
          bin->Right_Binning = width;
        }
        return true;
      }
      if (e_.HotMarker && e_.IsEditable()) {
        ClLocus* m = e_.HotMarker;
        float prevUpper = -1, nextLower = -1, lowest = 0, highest = 0;
        panel.GetNeighborLimits(m, prevUpper, nextLower);
        // Only the boundary moves here, not the bins, so it may not cut into the range they
        // occupy. Without an extent the step is refused.
        if (!m->GetAlleleExtent(lowest, highest)) return false;
        if (leftBorder) {
          const float lower = m->LowerBoundary + d;
          if (lower > lowest || lower < prevUpper) return false;
          m->LowerBoundary = lower;
        } else {
          const float upper = m->UpperBoundary + d;
          if (upper < highest || (nextLower > 0 && upper >= nextLower)) return false;
          m->UpperBoundary = upper;
        }
        e_.RecordChangedMarker(m);
        return true;
      }
      return true;
    case 3: {
      if (!e_.NewBin || !e_.IsGelMode() || !e_.IsEditable()) return false;
      const int lo = std::min(MarkedX, x), hi = std::max(MarkedX, x);
      for (const St_AlleleBox& box : e_.BinBoxes)
        if (lo <= box.rect.right && hi >= box.rect.left) return false;
      const double a = ValueAt(lo), b = ValueAt(hi);
      // The bin is centred between the two ends: from 100 to 104 gives size 102 with 2 on each
      // side.
      e_.NewBin->Size = e_.NewBin->DefSize = float((a + b) / 2);
      e_.NewBin->Left_Binning = e_.NewBin->Right_Binning = float((b - a) / 2);
      return true;
    }
    case 4: {
      if (!e_.HotMarker || !e_.IsEditable()) return false;
      ClLocus* m = e_.HotMarker;
      float prevUpper = -1, nextLower = -1;
      panel.GetNeighborLimits(m, prevUpper, nextLower);
      const float lower = leftBorder ? m->LowerBoundary + d : m->LowerBoundary;
      const float upper = leftBorder ? m->UpperBoundary : m->UpperBoundary + d;
      // The scaled marker must stay wider than one unit per bin, so ten bins need a range above
      // 10.
      if (lower < prevUpper || (nextLower > 0 && upper >= nextLower) || !(float(m->GetCount()) * 1.0f + lower < upper))
        return false;
      // Needs the old boundaries, so it comes before they are overwritten. Dragging the right
      // border of 100 to 120 by 5 gives 25 / 20 = 1.25.
      const float factor = (upper - lower) / (m->UpperBoundary - m->LowerBoundary);
      const std::pair<float, float> old{m->LowerBoundary, m->UpperBoundary};
      m->Scale(factor, !leftBorder);
      // Assigned after Scale() so the range ends exactly on the dragged values, whatever rounding
      // the scaling brings.
      m->LowerBoundary = lower;
      m->UpperBoundary = upper;
      e_.RecordChangedMarker(m, old);
      return true;
    }
    default:
      return false;
  }
}

St_PanelMouseEffects PanelEditMouse::release(const ui::PointerInput&) {
  St_PanelMouseEffects fx;
  // Rounding comes before the drag is ended, because the block below clears HotMarker and would
  // leave the marker unrounded.
  if (e_.BinDragArmed) {
    if (St_Allele* bin = e_.HotBin) {
      bin->Size = RoundHalfEven(bin->Size, 0.1f);
      bin->DefSize = RoundHalfEven(bin->DefSize, 0.1f);
    }
    e_.BinDragArmed = false;
  }
  if (e_.MarkerDragArmed) {
    if (ClLocus* m = e_.HotMarker) {
      // Bins and boundaries are all rounded to 0.1, so 150.26 becomes 150.3; the binning widths
      // are left alone.
      for (St_Allele* bin : m->GetVector()) {
        bin->Size = RoundHalfEven(bin->Size, 0.1f);
        bin->DefSize = RoundHalfEven(bin->DefSize, 0.1f);
      }
      m->LowerBoundary = RoundHalfEven(m->LowerBoundary, 0.1f);
      m->UpperBoundary = RoundHalfEven(m->UpperBoundary, 0.1f);
      e_.RecordChangedMarker(m, std::make_pair(m->LowerBoundary, m->UpperBoundary));
    }
    e_.MarkerDragArmed = false;
  }
  if (e_.Dragging) {
    e_.HotMarker = nullptr;
    EndEditDrag(fx);
    fx.refillTable = true;
  }
  if (e_.RegionSelecting) EndRegion(fx);
  return fx;
}

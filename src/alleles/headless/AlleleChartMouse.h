// AlleleChartMouse.h: the allele chart's peak selection, mouse and navigation without widgets.
// The frame fills an St_AlleleMouseView from its chart before each call, forwards every press,
// move and release here, and applies the St_AlleleMouseEffects it gets back (tell the owner,
// sync the peak list, repaint, move the X axis, set the cancel-mouse flag, the pop-up menu, the
// overlay with the drag rectangle, run Insert or Edit Allele).
//
// Press (left <= x <= right of the plot and y >= plot top: in the plot or the label band):
//   peak = FindPeakAt; ClickedInPlot = y <= plot bottom; PeakHit = a peak was found.
//   | button | keys       | peak  | double | effect                                                 |
//   | left   | Ctrl       | yes   | any    | drag box erased, peak toggled, repaint, drag begins     |
//   | left   | Ctrl       | no    | any    | drag box erased, drag begins                            |
//   | left   | Shift      | no    | any    | drag box erased, cancel mouse, Insert Allele            |
//   | left   | Shift      | yes   | any    | drag box erased, nothing else                           |
//   | left   | none       | yes   | no     | SelectPeak(peak)                                        |
//   | left   | none       | yes   | yes    | SelectPeak(peak), cancel mouse, Edit Allele             |
//   | left   | none       | no    | yes    | SelectPeak(none)                                        |
//   | left   | none       | no    | no     | selection kept                                          |
//   | right  | any        | yes   | any    | SelectPeak(peak) unless a drag box exists; edit pop-up  |
//   | right  | any        | no    | any    | edit pop-up                                             |
//   The edit pop-up (automatic) is asked for only outside the "MergeProject" work mode.
// Press elsewhere (beside or above the plot), with a panel: above the plot on a marker's title
//   bar the marker-comments pop-up (and CommentMarker = that marker); otherwise no pop-up.
// Move: the edit pop-up stays automatic only within 2 pixels of the press while held; while
//   dragging, the box spans press x .. x cut to the plot, plot top + 1 .. plot bottom - 1, and
//   is shown as red 45-degree lines 4 pixels apart in the overlay.
// Release: dragging ends; a box with width toggles every peak of the shown dyes (the standard
//   dye only with ShowStandardDye) whose size lies strictly between its edges; the box is erased.
#pragma once

#include <cstdint>
#include <vector>

#include "alleles/headless/allele_chart_drawing.h"
#include "ui/core/chart/chart_types.h"
#include "ui/core/display_list.h"
#include "ui/core/geometry.h"

class ClLocus;
class ClPanel;
struct St_AllelePeak;
struct St_PeakSite;

// What the controller reads of the chart, as of the call.
struct St_AlleleMouseView {
  static constexpr int kDyeSlots = 11;

  ui::IRect Plot;                                    // the plot rectangle
  double XMin = 0, XMax = 0;                         // the size axis range, bp
  const std::vector<St_AllelePeak*>* Peaks = nullptr;  // the frame's GetPeakList, size order
  bool DyeShown[kDyeSlots] = {};                     // the dye's series exists and is active
  int StandardDye = -1;
  bool ShowStandardDye = false;
  const std::vector<St_AllelePeakRect>* LabelRects = nullptr;  // the labels drawn last
  // The marker bars drawn last; without them the bars are taken as standing in one row.
  const std::vector<St_MarkerBarRect>* MarkerBars = nullptr;
  ClPanel* Panel = nullptr;                          // the sample's panel, null without
  int TextHeight = 13;                               // text height of "Text" in the chart font
  bool AxisLabels = true;                            // the size axis shows labels
  bool MergeMode = false;                            // work mode "MergeProject": no edit pop-up

  // Pixels per bp; 0 without a plot width or with an X range below 0.001.
  double Scale() const;
  // trunc((size - XMin) x scale) + plot left.
  int SizeToPixel(double size) const;
  // The size at a pixel column.
  double PixelToSize(int x) const;
  bool IsDyeShown(int dye) const { return dye >= 0 && dye < kDyeSlots && DyeShown[dye]; }
};

enum class En_AllelePopup {
  None,            // no automatic pop-up for this press
  EditMenu,        // pmnEditAllele, automatic
  MarkerComments,  // pmMarkerCommentsEdit, automatic
};

// What the frame does after a call, in this order: axis range (SetAxisRanges then ChartScroll),
// selection told (callback), peak list synced, list focus cleared, report cell of the site,
// repaint, overlay, cancel-mouse flag, pop-up, then Insert or Edit Allele.
struct St_AlleleMouseEffects {
  bool ScrollX = false;  // SetAxisRanges(NewXMin, NewXMax, 0, 0) and ChartScroll
  double NewXMin = 0, NewXMax = 0;
  bool NotifySelection = false;
  bool SyncList = false;
  bool ClearListFocus = false;
  bool SelectSiteCell = false;  // the active allele report selects the site's cell
  bool Repaint = false;
  bool OverlayChanged = false;  // the drag overlay is now DragOverlay() (empty: none)
  bool SetCancelMouse = false;  // the chart's cancel-mouse flag becomes CancelMouse
  bool CancelMouse = false;
  bool SetPopup = false;  // the chart's pop-up becomes Popup
  En_AllelePopup Popup = En_AllelePopup::None;
  bool DropEditAutoPopup = false;  // the edit pop-up loses its automatic pop-up
  bool InsertAllele = false;
  bool EditAllele = false;

  // Every flag of other added to these; the later axis range, cancel flag and pop-up win.
  St_AlleleMouseEffects& operator+=(const St_AlleleMouseEffects& other);
};

class AlleleChartMouse {
 public:
  // ---- Selection (ordered, no duplicates)
  const std::vector<St_AllelePeak*>& Selected() const { return selected_; }
  bool IsPeakSelected(const St_AllelePeak* peak) const;
  // Empties the selection and the site, adds the peak when given; told, synced, repainted.
  St_AlleleMouseEffects SelectPeak(St_AllelePeak* peak);
  // Adds at the end or removes; nothing without a peak; told (also when nothing changed).
  St_AlleleMouseEffects SetPeakSelected(St_AllelePeak* peak, bool select, bool updateList);
  // Empties the selection without telling anyone (a new sample, a rebuilt table).
  void ClearSelection() { selected_.clear(); }
  // Replaces the selection as the peak list chose it (list order of choosing kept by caller).
  std::vector<St_AllelePeak*>& MutableSelection() { return selected_; }

  // ---- The marked size site
  St_PeakSite* CurrentSite() const { return site_; }
  void SetCurrentSite(St_PeakSite* site) { site_ = site; }
  // Empties the selection, clears the list focus, marks the site and scrolls to its size;
  // repaints when it did not scroll; the active allele report selects the site's cell.
  St_AlleleMouseEffects SelectSite(St_PeakSite* site, const St_AlleleMouseView& view);

  // ---- Navigation
  // The next peak after from (none: the last selected) that is not deleted and of a shown dye;
  // false past the end, with the selection kept.
  bool SelectNextPeak(St_AllelePeak* from, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx);
  // Mirrors it backward from the first selected; none selected starts after the last.
  bool SelectPreviousPeak(St_AllelePeak* from, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx);
  // A size outside the X range moves the view (same width) so that it lies 10 % inside.
  static bool ScrollToSize(double size, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx);
  // Widens either end by 10 % of the width beyond from or to when they lie outside.
  static bool EnsureSizeRangeVisible(double from, double to, const St_AlleleMouseView& view, St_AlleleMouseEffects& fx);
  // Minimum (from 99999) and maximum (from 0) size of the selection; false when empty.
  bool GetSelectionExtent(double& min, double& max) const;
  bool ScrollToSelection(const St_AlleleMouseView& view, St_AlleleMouseEffects& fx) const;

  // ---- Hit tests
  // The peak under the point: in the label band the label line holding it strictly inside;
  // in the plot the nearest peak of a shown dye closer than the tolerance.
  static St_AllelePeak* FindPeakAt(int x, int y, const St_AlleleMouseView& view);
  // trunc(0.6 x scale x 0.5 + 0.5), at least 4.
  static int PeakTolerance(double scale);
  // The marker whose title bar holds the point (edges included) becomes CommentMarker.
  bool FindMarkerBarAt(int x, int y, const St_AlleleMouseView& view);
  // The title bar rectangle of a marker (bottom = plot top - gap), inclusive edges.
  static ui::IRect MarkerBarRect(ClLocus* marker, const St_AlleleMouseView& view);

  // ---- Mouse
  St_AlleleMouseEffects Press(const ui::PointerInput& in, const St_AlleleMouseView& view);
  St_AlleleMouseEffects Move(const ui::PointerInput& in, const St_AlleleMouseView& view);
  St_AlleleMouseEffects Release(const ui::PointerInput& in, const St_AlleleMouseView& view);

  // ---- State the frame and the tests read
  bool ClickedInPlot() const { return clickedInPlot_; }
  bool PeakHit() const { return peakHit_; }
  // The peak list's choice: not in the plot, a peak hit when exactly one is selected.
  void NoteListSelection() {
    clickedInPlot_ = false;
    peakHit_ = selected_.size() == 1;
  }
  bool Dragging() const { return dragging_; }
  // Where the last press was.
  ui::IPoint PressPoint() const { return pressAt_; }
  // Erases the drag rectangle (the edit commands run this).
  St_AlleleMouseEffects EraseDragRectangle() { return ClearDragRectangle(false); }
  const ui::IRect& DragRect() const { return dragRect_; }
  float DragSizeFrom() const { return dragSizeFrom_; }
  float DragSizeTo() const { return dragSizeTo_; }
  ClLocus* CommentMarker() const { return commentMarker_; }
  // The red hatch of the drag rectangle; empty while no rectangle is shown.
  const ui::DisplayList& DragOverlay() const { return overlay_; }
  // The hatch of a rectangle: 45-degree lines 4 pixels apart, each cut to the rectangle.
  static ui::DisplayList DragHatch(const ui::IRect& rect);

 private:
  St_AlleleMouseEffects BeginDragSelect();
  St_AlleleMouseEffects ClearDragRectangle(bool keep);
  St_AlleleMouseEffects EndDragSelect(const St_AlleleMouseView& view);

  std::vector<St_AllelePeak*> selected_;
  St_PeakSite* site_ = nullptr;
  bool clickedInPlot_ = false;
  bool peakHit_ = false;
  bool dragging_ = false;
  bool dragRectShown_ = false;
  ui::IRect dragRect_;
  ui::IRect lastDragRect_;
  float dragSizeFrom_ = 0;
  float dragSizeTo_ = 0;
  ClLocus* commentMarker_ = nullptr;
  bool held_ = false;
  ui::IPoint pressAt_;
  ui::DisplayList overlay_;
};

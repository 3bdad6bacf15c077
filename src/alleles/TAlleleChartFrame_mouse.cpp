// TAlleleChartFrame_mouse.cpp: the allele chart's selection, navigation and mouse, applied from
// the effects the controller (AlleleChartMouse) returns.
#include <QTreeWidget>

#include "alleles/ClAlleleCellSelector.h"
#include "alleles/TAlleleChartFrame.h"
#include "alleles/TReportFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "ui/core/text_metrics.h"

namespace {
// Passes selection, navigation and mouse input to m_Mouse and carries out what it answers.
// MouseView gathers the frame's present state, the controller returns St_AlleleMouseEffects, and
// ApplyMouseEffects is the one place that turns them into scrolling, list updates, menus and
// repaints. The view is built anew for each call, since an earlier effect may have moved the axis.
// Effects can nest: SyncList runs SyncListSelection, which may select a peak and come back to
// ApplyMouseEffects.
constexpr const char* kMergeMode = "MergeProject";
}  // namespace

// The view points into the frame's own label rectangles, marker bars and peak list, so use it for
// one call and do not keep it.
St_AlleleMouseView TAlleleChartFrame::MouseView() {
  St_AlleleMouseView v;
  const ui::PlotGeometry& g = Chart.geometry();
  v.Plot = g.plot;
  const ui::ChartAxis& x = HorizAxis();
  v.XMin = x.min();
  v.XMax = x.max();
  v.Peaks = GetPeakList();
  // Bounded twice, by the series the frame has and by the size of the view's array.
  for (int d = 0; d < m_SeriesCount && d < St_AlleleMouseView::kDyeSlots; ++d)
    v.DyeShown[d] = m_DyeSeries[d] && m_DyeSeries[d]->active();
  // Without a sample this is -1, which equals no dye index.
  v.StandardDye = m_Sample ? m_Sample->SizingState.StandardDye : -1;
  v.ShowStandardDye = m_ShowStandardDye;
  v.LabelRects = &m_LabelRects;
  v.MarkerBars = &m_MarkerBars;
  v.Panel = m_Sample ? m_Sample->Panel : nullptr;
  v.TextHeight = int(Chart.metrics().height(ui::FontSpec::points(kAlleleCanvasFont, 8), "Text"));
  v.AxisLabels = x.labelsVisible();
  v.MergeMode = AppWorkMode == kMergeMode;
  return v;
}

// The order counts: the axis moves first, the selection and list follow, and the repaint comes
// after them so that it draws the final state.
void TAlleleChartFrame::ApplyMouseEffects(const St_AlleleMouseEffects& fx) {
  if (fx.ScrollX) {
    SetAxisRanges(fx.NewXMin, fx.NewXMax, 0, 0);
    ChartScroll();
  }
  if (fx.NotifySelection) NotifySelectionChanged();
  if (fx.SyncList) SyncListSelection();
  // Comes after the list sync, which may itself have set a current item. Selected rows stay
  // selected.
  if (fx.ClearListFocus) lstReport->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
  // Does nothing when the active report frame is missing or cannot select cells, as the cast then
  // gives null.
  if (fx.SelectSiteCell)
    if (auto* selector = dynamic_cast<ClAlleleCellSelector*>(TReportFrame::Active()))
      selector->SelectBinSiteCell(m_Sample, m_Mouse.CurrentSite());
  if (fx.Repaint) RepaintChart();
  if (fx.OverlayChanged) ShowDragOverlay();
  // The Set flags tell "leave as it is" from "set to false", here and for the popup.
  if (fx.SetCancelMouse) Chart.cancelMouse = fx.CancelMouse;
  if (fx.SetPopup) {
    // A read-only frame treats every request as None, which keeps the menu attached but stops it
    // from opening by itself.
    switch (m_ReadOnly ? En_AllelePopup::None : fx.Popup) {
      case En_AllelePopup::EditMenu:
        Chart.setPopupMenu(pmnEditAllele, true);
        break;
      case En_AllelePopup::MarkerComments:
        Chart.setPopupMenu(pmMarkerCommentsEdit, true);
        break;
      case En_AllelePopup::None:
        Chart.setPopupMenu(Chart.popupMenu(), false);
        break;
    }
  }
  // Runs after the popup was chosen, so it can switch off the edit menu set just above; any other
  // menu is left alone.
  if (fx.DropEditAutoPopup && Chart.popupMenu() == pmnEditAllele && Chart.autoPopup())
    Chart.setPopupMenu(pmnEditAllele, false);
  if (m_ReadOnly) return;
  // The actions come last, when selection, overlay and popup already match the effects.
  if (fx.InsertAllele && mnInsertAllele) mnInsertAllele->trigger();
  if (fx.EditAllele && mnEditAllele) mnEditAllele->trigger();
}

// The cross of the base frame (when shown) stays under the drag hatch.
void TAlleleChartFrame::ShowDragOverlay() {
  Chart.clearOverlay();
  // A negative x means there is no cross to draw. The cross goes into the overlay first and the
  // hatch is appended behind it, so the hatch is painted on top.
  if (m_CursorCross && m_CrossPos.x >= 0) DrawCross(m_CrossPos);
  ui::DisplayList list = Chart.overlay();
  list.append(m_Mouse.DragOverlay());
  Chart.setOverlay(std::move(list));
}

// ---- Selection

void TAlleleChartFrame::NotifySelectionChanged() {
  // An empty selection is reported as a null pointer with count 0. The pointer leads into
  // m_SelectedPeaks, so the receiver must not hold it past the next selection change.
  if (m_OnSelectionChanged)
    m_OnSelectionChanged(m_OnSelectionChangedContext, this, m_SelectedPeaks.empty() ? nullptr : m_SelectedPeaks.data(),
                         int(m_SelectedPeaks.size()));
}

void TAlleleChartFrame::SetPeakSelected(St_AllelePeak* peak, bool selected, bool updateList) {
  ApplyMouseEffects(m_Mouse.SetPeakSelected(peak, selected, updateList));
}

void TAlleleChartFrame::SelectPeak(St_AllelePeak* peak) { ApplyMouseEffects(m_Mouse.SelectPeak(peak)); }

void TAlleleChartFrame::SelectSite(St_PeakSite* site) { ApplyMouseEffects(m_Mouse.SelectSite(site, MouseView())); }

bool TAlleleChartFrame::SelectNextPeak(St_AllelePeak* from) {
  St_AlleleMouseEffects fx;
  // The controller fills fx and reports whether it moved; the effects are applied either way. The
  // other navigation methods work alike.
  const bool moved = m_Mouse.SelectNextPeak(from, MouseView(), fx);
  ApplyMouseEffects(fx);
  return moved;
}

bool TAlleleChartFrame::SelectPreviousPeak(St_AllelePeak* from) {
  St_AlleleMouseEffects fx;
  const bool moved = m_Mouse.SelectPreviousPeak(from, MouseView(), fx);
  ApplyMouseEffects(fx);
  return moved;
}

bool TAlleleChartFrame::ScrollToSize(double size) {
  St_AlleleMouseEffects fx;
  const bool moved = AlleleChartMouse::ScrollToSize(size, MouseView(), fx);
  ApplyMouseEffects(fx);
  return moved;
}

bool TAlleleChartFrame::EnsureSizeRangeVisible(double from, double to) {
  St_AlleleMouseEffects fx;
  const bool moved = AlleleChartMouse::EnsureSizeRangeVisible(from, to, MouseView(), fx);
  ApplyMouseEffects(fx);
  return moved;
}

bool TAlleleChartFrame::ScrollToSelection() {
  St_AlleleMouseEffects fx;
  const bool moved = m_Mouse.ScrollToSelection(MouseView(), fx);
  ApplyMouseEffects(fx);
  return moved;
}

// ---- Hit tests and mouse

St_AllelePeak* TAlleleChartFrame::FindPeakAt(int x, int y) { return AlleleChartMouse::FindPeakAt(x, y, MouseView()); }

bool TAlleleChartFrame::FindMarkerBarAt(int x, int y) { return m_Mouse.FindMarkerBarAt(x, y, MouseView()); }

void TAlleleChartFrame::ChartMouseDown(const ui::PointerInput& in) {
  // The base frame handles the event first, so the view and the overlay are built on its updated
  // state.
  TParentChartFrame::ChartMouseDown(in);
  ApplyMouseEffects(m_Mouse.Press(in, MouseView()));
}

void TAlleleChartFrame::ChartMouseMove(const ui::PointerInput& in) {
  TParentChartFrame::ChartMouseMove(in);
  ApplyMouseEffects(m_Mouse.Move(in, MouseView()));
}

void TAlleleChartFrame::ChartMouseUp(const ui::PointerInput& in) {
  TParentChartFrame::ChartMouseUp(in);
  ApplyMouseEffects(m_Mouse.Release(in, MouseView()));
}

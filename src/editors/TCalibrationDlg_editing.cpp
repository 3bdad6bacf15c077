// TCalibrationDlg_editing.cpp: the trace chart's mouse and menu, the score list's menu and the
// re-sizing of the current sample.
#include "editors/TCalibrationDlg.h"

#include <QMenu>
#include <QTreeWidget>

#include "core/UserMessages.h"
#include "editors/TCalibrationChart.h"
#include "editors/TdlgCaliSizeEditor.h"
#include "editors/TdlgManualCalibration.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "ui/core/services.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_convert.h"

// Turns mouse input on the trace chart and menu choices into edits of the sample held in View. The
// mouse handlers pass each event to Mouse, which answers with a list of effects, and
// ApplyMouseEffects carries these out. The edits themselves are free functions working on View;
// some also take the callbacks made here, through which they report a changed or resized sample or
// ask for a repaint. These callbacks capture the dialog and must not outlive it, and options is
// null while there are no current settings.
St_CalibrationHooks TCalibrationDlg::Hooks() {
  St_CalibrationHooks hooks;
  hooks.record = [this](ClSample* s) { RecordChangedSample(s); };
  hooks.resized = [this](ClSample* s) { SampleResized(s); };
  hooks.repaint = [this] { View.Chart.contentChanged(); };
  hooks.options = gCurrentSettings ? &gCurrentSettings->Options : nullptr;
  return hooks;
}

// Refreshes one sample's small chart and its score in place, without refilling or re-sorting the
// list. The row is found by its data, the sample's index in Samples, because sorting moves rows
// around. A sample that is not in Samples gets an index equal to the vector's size, which no valid
// row carries.
void TCalibrationDlg::SampleResized(ClSample* sample) {
  if (!sample || !Samples) return;
  const int frame = FindChartOfSample(sample);
  if (frame >= 0) SetCalibrationChartSample(*ChartPool[size_t(frame)], sample);
  const std::vector<ClSample*>& all = Samples->GetVector();
  const int index = static_cast<int>(std::find(all.begin(), all.end(), sample) - all.begin());
  const std::string score = std::to_string(sample->SizingState.Quality);
  for (size_t r = 0; r < ScoreRows.size(); ++r) {
    if (ScoreRows[r].data != index) continue;
    // The score is written twice: into ScoreRows, so that a later refill of the list keeps it, and
    // into the visible item. Entry 1 of subItems is text column 2, because column 0 holds the
    // row's caption.
    if (ScoreRows[r].subItems.size() > 1) ScoreRows[r].subItems[1] = score;
    if (QTreeWidgetItem* item = lvScore->topLevelItem(static_cast<int>(r))) item->setText(2, ui::toQString(score));
  }
  lvScoreCustomDrawItem();
}

void TCalibrationDlg::ChartMouseDown(const ui::PointerInput& in) {
  ApplyMouseEffects(Mouse.Press(in, View.Chart.geometry(), View));
}

void TCalibrationDlg::ChartMouseMove(const ui::PointerInput& in) {
  lbXY->setText(ui::toQString(View.PositionText(in.x, in.y)));
  lbXY->adjustSize();
  PlaceXYLabel();
  ApplyMouseEffects(Mouse.Move(in, View.Chart.geometry(), View));
}

void TCalibrationDlg::ChartMouseUp(const ui::PointerInput& in) {
  ApplyMouseEffects(Mouse.Release(in, View.Chart.geometry(), View));
}

// Effects run strictly in list order. A dialog or question opened by one of them holds back those
// behind it until the user has answered.
void TCalibrationDlg::ApplyMouseEffects(const CalibrationMouseEffects& effects) {
  for (const CalibrationMouseEffect& e : effects) {
    if (std::holds_alternative<calmouse::Repaint>(e)) {
      View.Chart.contentChanged();
    } else if (std::holds_alternative<calmouse::Focus>(e)) {
      if (ChartHost && ChartHost->view()) ChartHost->view()->setFocus();
    } else if (const auto* c = std::get_if<calmouse::SetCancelMouse>(&e)) {
      View.Chart.cancelMouse = c->cancel;
    } else if (const auto* p = std::get_if<calmouse::PopupAt>(&e)) {
      // The menu items must get their state before the menu opens. popup() returns at once, so the
      // remaining effects do not wait for the user's choice.
      PopupMenu1Popup();
      QWidget* on = ChartHost && ChartHost->view() ? static_cast<QWidget*>(ChartHost->view()) : ChartHost;
      PopupMenu1->popup(on->mapToGlobal(QPoint(p->x, p->y)));
    } else if (const auto* o = std::get_if<calmouse::SetOverlay>(&e)) {
      View.Chart.setOverlay(o->list);
    } else if (std::holds_alternative<calmouse::ClearOverlay>(e)) {
      View.Chart.clearOverlay();
    } else if (const auto* edit = std::get_if<calmouse::EditSize>(&e)) {
      float size = edit->size;
      bool fixed = true;
      // Execute changes size and fixed in place. When it returns false, the peak is left as it
      // was.
      if (TdlgCaliSizeEditor::Execute(edit->scan, size, fixed)) FixPeakSize(size, fixed);
    } else if (const auto* box = std::get_if<calmouse::AddBoxPeaks>(&e)) {
      // The candidates are first drawn as a preview in srsSelected, so that the user sees them
      // while the question is open. Without a standard row in TraceData they are drawn at height
      // 0.
      const int row = View.StandardRow();
      View.srsSelected->clear();
      for (int scan : box->candidates)
        View.srsSelected->add(scan, row < View.TraceData.RowCount() ? View.TraceData[row][scan] : 0);
      View.Chart.contentChanged();
      if (ui::message("Add the peaks to calibration?", "Confirm", MsgBox::kYesNo | MsgBox::kIconQuestion) ==
          MsgBox::kIdYes) {
        for (int scan : box->candidates) {
          // The menu's add handler takes no argument, so the scan is handed over through
          // ClickedScan, as if each peak had been clicked in turn. Afterwards ClickedScan keeps
          // the last candidate.
          View.ClickedScan = scan;
          AddPeak1Click();
        }
      }
      // The preview goes away after either answer.
      View.srsSelected->clear();
      View.Chart.contentChanged();
    } else if (std::holds_alternative<calmouse::ApplyCalibration>(e)) {
      ApplyCalibration();
      // A dragged sizing point changed the sample like every other edit here.
      RecordChangedSample(View.Current);
    }
  }
}

void TCalibrationDlg::PopupMenu1Popup() {
  const St_PeakMenuState menu = PeakMenuPopup(View);
  DeletePeak1->setEnabled(menu.deleteEnabled);
  AddPeak1->setEnabled(menu.addEnabled);
  miConfirm->setEnabled(menu.fixEnabled);
  miConfirm->setText(ui::toQString(menu.fixCaption));
}

void TCalibrationDlg::DeletePeak1Click() {
  if (!View.Current) return;
  DeletePeak(View, Hooks());
  View.Chart.contentChanged();
}

void TCalibrationDlg::AddPeak1Click() {
  if (AddPeak(View)) View.Chart.contentChanged();
}

void TCalibrationDlg::miConfirmClick() {
  if (!View.Current) return;
  const int i = View.SelectedPeakIndex;
  // A negative entry in FixedSizes marks a peak without a fixed size. With FixedSizes {-1, 200},
  // peak 0 opens the size dialog and peak 1 is unfixed. An index outside the vector, such as -1
  // for no peak, also counts as not fixed.
  const bool hasFixed = i >= 0 && i < static_cast<int>(View.FixedSizes.size()) && View.FixedSizes[size_t(i)] >= 0;
  if (!hasFixed) {
    float size = View.EditedSize;
    bool fixed = true;
    if (TdlgCaliSizeEditor::Execute(View.SelectedPeakScan, size, fixed)) {
      View.EditedSize = size;
      // View gets the new size before FixPeakSize runs, since that call works on View. The bounds
      // are tested again because the dialog also opens for an index outside FixedSizes.
      if (i >= 0 && i < static_cast<int>(View.FixedSizes.size())) View.FixedSizes[size_t(i)] = size;
      FixPeakSize(size, fixed);
    }
  } else {
    UnfixPeak(View);
  }
  View.ShowPeakMarks();
  View.Chart.contentChanged();
}

void TCalibrationDlg::ResetPeaks1Click() {
  ResetPeaks(View);
  View.Chart.contentChanged();
}

void TCalibrationDlg::UpdateCalibration1Click() { UpdateCalibration(View, Hooks()); }

void TCalibrationDlg::miCopyCalibrationClick() { CopyCalibrationData(View); }

// The leading :: is needed here and in FixPeakSize. Without it the name would be looked up as the
// member itself, which hides the free function.
void TCalibrationDlg::ApplyCalibration() { ::ApplyCalibration(View, Hooks()); }

void TCalibrationDlg::FixPeakSize(float size, bool fixed) { ::FixPeakSize(View, Hooks(), size, fixed); }

void TCalibrationDlg::miUnmarkFailedClick() { UpdateCalibration1Click(); }

void TCalibrationDlg::miConfirmSizeCallClick() {
  // This acts on the row selected in the list, not on View.Current. With nothing selected
  // SelectedRow gives -1, and SampleOfRow turns that into null.
  ClSample* sample = SampleOfRow(SelectedRow());
  if (!sample) return;
  SetSizeCallConfirmed(*sample, true);
  // The byte is saved with the project, so closing unsaved must ask.
  RecordChangedSample(sample);
}

void TCalibrationDlg::miUnconfirmSizeCallClick() {
  ClSample* sample = SampleOfRow(SelectedRow());
  if (!sample) return;
  SetSizeCallConfirmed(*sample, false);
  RecordChangedSample(sample);
}

void TCalibrationDlg::btnManualCaliClick() {
  if (!View.Current) return;
  std::vector<float> standard, sizes;
  std::vector<int> scans;
  ManualCalibrationInput(View, standard, scans, sizes);
  ManualDlg->SetData(standard, scans, sizes, View.FixedSizes);
  // Nothing is read back after exec. OnManualApply fetches the assignment from ManualDlg itself.
  if (ui::services().dialogs) ui::services().dialogs->exec(*ManualDlg);
}

void TCalibrationDlg::OnManualApply() {
  std::vector<int> scans;
  std::vector<float> sizes;
  ManualDlg->GetAssignment(scans, sizes);
  ApplyManualAssignment(View, Hooks(), scans, sizes);
}

void TCalibrationDlg::OnManualSelectPeak(int scan) {
  SelectManualPeak(View, scan);
  View.Chart.contentChanged();
}

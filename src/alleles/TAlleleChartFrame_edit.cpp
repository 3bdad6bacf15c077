// TAlleleChartFrame_edit.cpp: the allele chart's edit pop-up, keys and commands; the rules are
// AlleleEditCommands', the frame applies their results.
#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "alleles/ClAlleleCellSelector.h"
#include "alleles/TAlleleChartFrame.h"
#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TDlgCommentsEditor.h"
#include "alleles/TReportFrame.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "panels/St_Peak.h"
#include "ui/core/app_message.h"
#include "ui/core/chart/chart.h"
#include "ui/core/services.h"

// Must run once, after the menus and actions have been created: each connect needs a live sender,
// and a second run would connect every lambda again, so one click would run its command twice. It
// also fills the dialog callbacks, so replacements set through SetEditDialogs have to come
// afterwards or they are overwritten.
void TAlleleChartFrame::InstallEditHandlers() {
  m_EditDialogs.EditAllele = [](St_AllelePeak& peak, ClPanel* panel, const char* caption, bool insert) {
    return TDlgAlleleEditor::Execute(&peak, panel, caption, insert);
  };
  m_EditDialogs.EditAlleleComments = [](std::string& text) { return TDlgCommentsEditor::EditAlleleComments(text); };
  m_EditDialogs.EditMarkerComments = [](std::string& text) { return TDlgCommentsEditor::EditMarkerComments(text); };
  // Only an explicit Yes counts as consent; any other result of the box is taken as no.
  m_EditDialogs.AskYesNo = [](const std::string& text, const std::string& caption) {
    return ui::message(text, caption, MsgBox::kYesNo | MsgBox::kIconWarning) == MsgBox::kIdYes;
  };
  // The item states are worked out just before the menu appears, so they follow the selection and
  // the last press at that moment.
  connect(pmnEditAllele, &QMenu::aboutToShow, this, [this] { pmnEditAllelePopup(); });
  connect(mnEditAllele, &QAction::triggered, this, [this] { mnEditAlleleClick(); });
  connect(mnEditComments, &QAction::triggered, this, [this] { mnEditCommentsClick(); });
  connect(mnInsertAllele, &QAction::triggered, this, [this] { mnInsertAlleleClick(); });
  connect(miInsertRealPeak, &QAction::triggered, this, [this] { miInsertRealPeakClick(); });
  connect(mnDelAllele, &QAction::triggered, this, [this] { mnDelAlleleClick(); });
  connect(mnuUndelete, &QAction::triggered, this, [this] { mnuUndeleteClick(); });
  connect(miConfirm, &QAction::triggered, this, [this] { miConfirmClick(); });
  connect(miUnconfirm, &QAction::triggered, this, [this] { miUnconfirmClick(); });
  connect(miConfirmAll, &QAction::triggered, this, [this] { miConfirmAllClick(); });
  connect(miUnConfirmAll, &QAction::triggered, this, [this] { miUnConfirmAllClick(); });
  connect(mniMaizeRef, &QAction::triggered, this, [this] { mniMaizeRefClick(); });
  connect(mniUnMaizeRef, &QAction::triggered, this, [this] { mniUnMaizeRefClick(); });
  connect(miMarkerCommentsEdit, &QAction::triggered, this, [this] { miMarkerCommentsEditClick(); });
}

// Stops at the smaller of the series count and the dye slots, and passes over empty slots, so a
// chart with fewer series is counted without touching a null entry.
int TAlleleChartFrame::ShownDyeCount() const {
  int n = 0;
  for (int d = 0; d < m_SeriesCount && d < kDyeSlots; ++d)
    if (m_DyeSeries[d] && m_DyeSeries[d]->active()) ++n;
  return n;
}

void TAlleleChartFrame::pmnEditAllelePopup() {
  // Two of the states serve two items each: both insert items share InsertAllele, and both
  // confirm-all items share ConfirmAll.
  const St_AlleleEditMenuState s = AlleleEditMenuState(m_SelectedPeaks, IsPeakHit(), IsClickedInPlot(), ShownDyeCount());
  mnEditAllele->setEnabled(s.EditAllele);
  mnEditComments->setEnabled(s.EditComments);
  mnInsertAllele->setEnabled(s.InsertAllele);
  miInsertRealPeak->setEnabled(s.InsertAllele);
  mnDelAllele->setEnabled(s.Delete);
  mnuUndelete->setEnabled(s.Undelete);
  miConfirm->setEnabled(s.Confirm);
  miUnconfirm->setEnabled(s.Unconfirm);
  miConfirmAll->setEnabled(s.ConfirmAll);
  miUnConfirmAll->setEnabled(s.ConfirmAll);
  mniMaizeRef->setEnabled(s.SetNonReal);
  mniUnMaizeRef->setEnabled(s.SetReal);
  // A submenu is hidden through the action that stands for it in the parent menu, hence
  // menuAction() here and a plain setVisible for the copy item.
  miShowColumns->menuAction()->setVisible(s.TableItemsVisible);
  miCopyTable->setVisible(s.TableItemsVisible);
}

// Gathers what a command works on. The target points into m_SelectedPeaks and m_EditRows instead
// of copying them, so it is built afresh for each command and should not be kept: the next call
// refills the rows.
St_AlleleEditTarget TAlleleChartFrame::EditTarget() {
  St_AlleleEditTarget t;
  t.Sample = m_Sample;
  t.Selected = &m_SelectedPeaks;
  // The rows live in a member because the target's pointer to them must outlast this function.
  m_EditRows.clear();
  for (const St_RowInfo& info : m_RowInfos) m_EditRows.push_back(info.Peak);
  t.Rows = &m_EditRows;
  t.ProjectPanel = CurrentProjectPanel();
  t.Editable = m_Editable && !m_ReadOnly;
  return t;
}

void TAlleleChartFrame::ClearDragRectangle() { ApplyMouseEffects(m_Mouse.EraseDragRectangle()); }

// Carries out what a command reported, in a fixed order: data and rows first, then messages and
// the edit callback, then the table, the selection and the report cell, with the repaint last so
// that it draws the final state.
void TAlleleChartFrame::ApplyEditResult(const St_AlleleEditResult& r) {
  for (St_AllelePeak* p : r.Rows) UpdatePeakRow(p);
  if (r.RebuildMarkerLists && m_Sample) m_Sample->AlleleData.RebuildMarkerPeakLists();
  if (r.ClearDragRectangle) ClearDragRectangle();
  for (const St_AlleleEditMessage& m : r.Messages) ui::message(m.Text, m.Caption, m.Flags);
  if (r.Action != AlleleEditNone && m_OnAlleleEdited) {
    // The callback takes a writable array while the result is const, so it gets a copy; reordering
    // that array does not alter the result. An empty list goes out as null with count 0.
    std::vector<St_AllelePeak*> peaks = r.Peaks;
    m_OnAlleleEdited(m_OnAlleleEditedContext, this, r.Action, peaks.empty() ? nullptr : peaks.data(), int(peaks.size()));
  }
  // Runs after the callback, so a listener told of the first edit still reads IsEdited() as false.
  if (r.Changed) {
    m_Edited = true;
    SetCurrentProjectModified(ChangeAlleles);
  }
  // Refilled before the selection changes, because SelectPeak also shows its peak in the list and
  // needs the new rows there.
  if (r.RefillTable) FillPeakTable();
  switch (r.Selection) {
    case En_SelectionAfter::Keep:
      break;
    case En_SelectionAfter::Empty:
      SelectPeak(nullptr);
      break;
    case En_SelectionAfter::Single:
      SelectPeak(r.Selected);
      break;
  }
  // Reads the selection as the switch above left it, so it has to stay below it; an emptied
  // selection passes null.
  if (r.SelectReportCell) SelectReportCell(m_SelectedPeaks.empty() ? nullptr : m_SelectedPeaks.front());
  if (r.Repaint) RepaintChart();
}

// The commands from here on share one pattern: build the target, let AlleleEdit apply the rules
// and apply its result. Confirming and unconfirming differ only in the flag.
void TAlleleChartFrame::mnEditAlleleClick() { ApplyEditResult(AlleleEdit::EditAllele(EditTarget(), m_EditDialogs)); }
void TAlleleChartFrame::mnEditCommentsClick() { ApplyEditResult(AlleleEdit::EditComments(EditTarget(), m_EditDialogs)); }
void TAlleleChartFrame::mnDelAlleleClick() { ApplyEditResult(AlleleEdit::Delete(EditTarget())); }
void TAlleleChartFrame::mnuUndeleteClick() { ApplyEditResult(AlleleEdit::Undelete(EditTarget())); }
void TAlleleChartFrame::miConfirmClick() { ApplyEditResult(AlleleEdit::Confirm(EditTarget(), true)); }
void TAlleleChartFrame::miUnconfirmClick() { ApplyEditResult(AlleleEdit::Confirm(EditTarget(), false)); }
void TAlleleChartFrame::miConfirmAllClick() { ApplyEditResult(AlleleEdit::ConfirmAll(EditTarget(), true)); }
void TAlleleChartFrame::miUnConfirmAllClick() { ApplyEditResult(AlleleEdit::ConfirmAll(EditTarget(), false)); }
void TAlleleChartFrame::mniMaizeRefClick() { ApplyEditResult(AlleleEdit::SetNonReal(EditTarget())); }
void TAlleleChartFrame::mniUnMaizeRefClick() { ApplyEditResult(AlleleEdit::SetReal(EditTarget())); }

void TAlleleChartFrame::miMarkerCommentsEditClick() {
  // Works on the marker whose title bar was last found under the mouse, not on the selected peaks.
  ApplyEditResult(AlleleEdit::EditMarkerComments(EditTarget(), GetCommentMarker(), GetPeakList(), m_EditDialogs));
}

// ---- Insertion

bool TAlleleChartFrame::InsertAllelePeak(int dye, float size) {
  // The sample is passed by reference below, so a null one has to be turned away first.
  if (!m_Sample) return false;
  bool inserted = false;
  const bool editable = m_Editable && !m_ReadOnly;
  // inserted is filled in by the command before its result is applied, and is returned only after
  // the chart has been brought up to date.
  ApplyEditResult(AlleleEdit::InsertAllelePeak(*m_Sample, dye, size, editable, m_EditDialogs, inserted));
  return inserted;
}

bool TAlleleChartFrame::InsertAlleleAtMouse() {
  // Read-only is not tested here; InsertAllelePeak adds it to the editable flag it hands on.
  if (!m_Editable || !m_Sample) return false;
  int dye = -1;
  // The dye < 0 condition ends the search at the first active series: with slots 0 and 1 hidden
  // and 2 and 3 shown, dye becomes 2.
  for (int d = 0; d < m_SeriesCount && d < kDyeSlots && dye < 0; ++d)
    if (m_DyeSeries[d] && m_DyeSeries[d]->active()) dye = d;
  if (dye < 0) return false;
  // The press is stored in pixels, so it is converted through the horizontal axis as it is scaled
  // now.
  const double at = Chart.toValue(HorizontalAxis(), m_Mouse.PressPoint().x);
  return InsertAllelePeak(dye, float(AlleleEdit::InsertionSize(at)));
}

void TAlleleChartFrame::mnInsertAlleleClick() {
  // The order matters: the insertion runs first, and the selection is tested as it stands
  // afterwards.
  if (!InsertAlleleAtMouse() || m_SelectedPeaks.empty() || !m_Sample) return;
  const std::string text =
      PeakCountWarning(m_Sample->AlleleData.AllelePeaks, *m_SelectedPeaks.front(), En_PeakCountCheck::Insert);
  // The peak is already in by now; the message only informs and takes nothing back.
  if (!text.empty()) ui::message(text, "Warning", MsgBox::kOk);
}

void TAlleleChartFrame::miInsertRealPeakClick() {
  if (!InsertAlleleAtMouse()) return;
  const ui::IPoint at = m_Mouse.PressPoint();
  // The command below works on the selection, so the peak under the press is selected first. If
  // none is found there, the selection stays as the insertion left it.
  if (St_AllelePeak* hit = FindPeakAt(at.x, at.y)) SelectPeak(hit);
  mniMaizeRefClick();
  SelectPeak(nullptr);
}

// ---- Keys

void TAlleleChartFrame::HandleKeyMessage(const AppMessage& message, bool& handled) {
  if (message.kind != ui::MsgKind::KeyDown) return;
  const int mods = message.modifiers;
  const bool ctrl = mods & ui::Mod::Ctrl, alt = mods & ui::Mod::Alt, shift = mods & ui::Mod::Shift;
  // A read-only chart keeps only the moves between peaks.
  if (m_ReadOnly && message.vk != ui::Vk::Left && message.vk != ui::Vk::Right) return;
  // Cases that return leave handled untouched, so the key stays free for others. Cases that break
  // mark it handled, even when the command found nothing to do, such as an arrow key at the last
  // peak.
  switch (message.vk) {
    case ui::Vk::Delete:
      // Shift turns the deletion into its reverse.
      shift ? mnuUndeleteClick() : mnDelAlleleClick();
      break;
    case ui::Vk::Insert:
      mnInsertAlleleClick();
      break;
    case ui::Vk::Left:
      // Null makes the move start from the current selection.
      SelectPreviousPeak(nullptr);
      break;
    case ui::Vk::Right:
      SelectNextPeak(nullptr);
      break;
    case 'M':
      // Ctrl+M is the carriage return that confirms; with Alt as well it unconfirms.
      if (!ctrl) return;
      alt ? miUnconfirmClick() : miConfirmClick();
      break;
    case ui::Vk::Return:
      // Ctrl+Enter types the carriage return that confirms; Enter alone does nothing.
      if (!ctrl || alt) return;
      miConfirmClick();
      break;
    case 'F':
      // Typed "f" or "F"; with Ctrl or Alt no such character arrives.
      if (ctrl || alt) return;
      miConfirmClick();
      break;
    default:
      return;
  }
  handled = true;
}

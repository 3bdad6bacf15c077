// AlleleEditCommands.h: the allele chart's edit commands (edit, comments, delete, confirm, real
// and non-real peaks, marker comments, insertion) as plain functions over a sample's peaks and
// the selection. Each returns what the frame must do afterwards; none touches a widget. The
// dialogs they open come in as functions, so tests answer them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ClLocus;
class ClPanel;
class ClSample;
class St_AllelePeakTable;
struct St_AllelePeak;

// The code the allele-edited callback receives.
enum En_AlleleEditAction {
  AlleleEditNone = 0,
  AlleleEditAllele = 1,
  AlleleEditInsert = 2,
  AlleleEditDelete = 3,
  AlleleEditUndelete = 4,
  AlleleEditConfirm = 5,
  AlleleEditUnconfirm = 6,
  AlleleEditComment = 7,
};

// Which items of the edit pop-up are enabled. Show Columns and Copy Table are shown only for a
// menu opened from the peak table.
struct St_AlleleEditMenuState {
  bool EditAllele = false, EditComments = false, InsertAllele = false, Delete = false, Undelete = false;
  bool Confirm = false, Unconfirm = false, ConfirmAll = true, SetNonReal = false, SetReal = false;
  bool TableItemsVisible = false;
};
// hit: the last press hit a peak; inPlot: it lay in the plot; dyes: the dye series shown.
St_AlleleEditMenuState AlleleEditMenuState(const std::vector<St_AllelePeak*>& selected, bool hit, bool inPlot,
                                           int dyes);

// The rows of the peak-count warning texts.
enum class En_PeakCountCheck { Undelete, Unconfirm, Confirm, SetReal, SetNonReal, Insert };
// The marker name followed by the row's text, or empty when the row shows nothing.
std::string PeakCountWarning(const St_AllelePeakTable& table, const St_AllelePeak& peak, En_PeakCountCheck row);

// The dialogs a command may open; each returns true on OK. An unset function counts as Cancel.
struct St_AlleleEditDialogs {
  // peak, panel or null, caption or null, insertion
  std::function<bool(St_AllelePeak&, ClPanel*, const char*, bool)> EditAllele;
  std::function<bool(std::string&)> EditAlleleComments;
  std::function<bool(std::string&)> EditMarkerComments;
  // A Yes/No question with caption and warning icon; true for Yes.
  std::function<bool(const std::string&, const std::string&)> AskYesNo;
};

// A message box the frame shows after the command (flags as in core/UserMessages.h).
struct St_AlleleEditMessage {
  std::string Text;
  std::string Caption;
  int Flags = 0;
};

enum class En_SelectionAfter { Keep, Empty, Single };

// What the frame does, in this order: rows refreshed, marker lists rebuilt, drag rectangle
// erased, messages shown, callback (Action with Peaks, only when Action is set), m_Edited and
// change code 4 (Changed), selection, table refilled, report cell, repaint.
struct St_AlleleEditResult {
  bool Changed = false;
  int Action = AlleleEditNone;
  std::vector<St_AllelePeak*> Peaks;  // the peaks the callback receives
  std::vector<St_AllelePeak*> Rows;   // table rows to refresh
  std::vector<St_AlleleEditMessage> Messages;
  bool RebuildMarkerLists = false;
  bool ClearDragRectangle = false;
  En_SelectionAfter Selection = En_SelectionAfter::Keep;
  St_AllelePeak* Selected = nullptr;  // with Single
  bool RefillTable = false;
  bool SelectReportCell = false;  // the active allele report selects (sample, first selected)
  bool Repaint = false;
};

// What the commands work on.
struct St_AlleleEditTarget {
  ClSample* Sample = nullptr;                              // the shown sample
  const std::vector<St_AllelePeak*>* Selected = nullptr;   // selection order
  const std::vector<St_AllelePeak*>* Rows = nullptr;       // peak table rows, top to bottom
  ClPanel* ProjectPanel = nullptr;                         // for Set As RealPeak
  bool Editable = true;
};

namespace AlleleEdit {

St_AlleleEditResult EditAllele(const St_AlleleEditTarget& t, const St_AlleleEditDialogs& d);
St_AlleleEditResult EditComments(const St_AlleleEditTarget& t, const St_AlleleEditDialogs& d);
St_AlleleEditResult Delete(const St_AlleleEditTarget& t);
St_AlleleEditResult Undelete(const St_AlleleEditTarget& t);
// confirm false: Unconfirm.
St_AlleleEditResult Confirm(const St_AlleleEditTarget& t, bool confirm);
St_AlleleEditResult ConfirmAll(const St_AlleleEditTarget& t, bool confirm);
// Clears the confirmed state through the record, so its flag goes with it.
St_AlleleEditResult SetNonReal(const St_AlleleEditTarget& t);
// Rebins each non-real peak (its allele name kept); one flagged "Inserted" is confirmed again.
St_AlleleEditResult SetReal(const St_AlleleEditTarget& t);
// The marker part of the comments of the shown peaks of the marker.
St_AlleleEditResult EditMarkerComments(const St_AlleleEditTarget& t, ClLocus* marker,
                                       const std::vector<St_AllelePeak*>* shown, const St_AlleleEditDialogs& d);

// The mouse size rounded to a tenth, halves to even.
double InsertionSize(double mouseSize);
// Inserts a peak of dye at size into the sample's table (or replaces one of the dye less than
// 0.3 bp away), measured on the allele stage's trace. Nothing changes when the frame is not
// editable, the user says No or Cancel, or the position lies outside the trace ("Out of data
// range."). Inserted tells whether a peak went in; the target is then result.Selected.
St_AlleleEditResult InsertAllelePeak(ClSample& sample, int dye, double size, bool editable,
                                     const St_AlleleEditDialogs& d, bool& inserted);

}  // namespace AlleleEdit

// AlleleEditCommands.cpp: the allele chart's edit commands and peak insertion.
#include "alleles/headless/AlleleEditCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "alleles/headless/AlleleChartRules.h"
#include "core/CommentFlags.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "processing/calling/PeakInsertion.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/records/PeakSort.h"

namespace {

// Carries out the allele chart's edit commands on peak records and reports to the caller what
// follows from them. AlleleEditMenuState decides which commands are offered; each command then
// checks its own preconditions, changes the peaks in place and fills an St_AlleleEditResult with
// the touched peaks, messages and refresh requests. A result without Changed means that nothing
// was edited, though it may carry a message. Dialogs come in as callbacks, so a command ends early
// when its dialog is missing or declined. InsertAllelePeak is the one command that works on the
// sample's table and trace data directly.
constexpr const char* kSeparator = "L&Q";
constexpr int kJoinedCommentSize = 64;
constexpr const char* kWarning = "Warning";
constexpr const char* kBoth = " include more than 1 Non-RealPeak and more than 2 RealPeak!";
constexpr const char* kRealOnly = " include more than 2 RealPeak!";
constexpr const char* kNonRealOnly = " include more than 1 Non-RealPeak!";
constexpr const char* kInsertRealOnly = " includes more than 2 RealReak!";
constexpr const char* kOutsideMarkers =
    "You are going to insert an allele peak outside of marker's boundaries, continue?";
constexpr const char* kInsertCaption = "Insert Allele Peak";
// Sizes are floats of tenths: two peaks 0.3 bp apart must not count as nearer than 0.3.
constexpr double kReplaceTolerance = 0.3 - 1e-4;

bool IsNonReal(const St_AllelePeak* p) { return p->Quality == PeakNonRealPeak; }
bool HasMarker(const St_AllelePeak* p) { return p->MarkerName[0] != 0; }

// Call this after the peak's new state is stored, because the count reads the states from the
// table. Without a sample there is no table to count in, and no warning.
void AddCountWarning(St_AlleleEditResult& r, const St_AlleleEditTarget& t, const St_AllelePeak& peak,
                     En_PeakCountCheck row) {
  if (!t.Sample) return;
  std::string text = PeakCountWarning(t.Sample->AlleleData.AllelePeaks, peak, row);
  if (!text.empty()) r.Messages.push_back({std::move(text), kWarning, MsgBox::kOk});
}

void MarkChanged(St_AlleleEditResult& r, int action) {
  r.Changed = true;
  r.Action = action;
}

bool HasSelection(const St_AlleleEditTarget& t) { return t.Selected && !t.Selected->empty(); }

// The allele part (with its flag block) and the marker part of a comment.
void SplitComment(const St_AllelePeak& p, std::string& allele, std::string& marker) {
  // The text before the separator is the allele part, the text after it the marker part.
  // JoinComment puts them back in the same order.
  SplitAtSeparator(p.Comment, kSeparator, allele, marker);
}

void JoinComment(St_AllelePeak& p, const std::string& allele, const std::string& marker) {
  JoinWithSeparator(p.Comment, kJoinedCommentSize, kSeparator, allele, marker);
}

// Searches the flag block only, so the same word typed into the free text does not count.
bool HasInsertedFlag(const St_AllelePeak& p) {
  return GetCommentFlags(p.Comment).find("<Inserted>") != std::string::npos;
}

}  // namespace

St_AlleleEditMenuState AlleleEditMenuState(const std::vector<St_AllelePeak*>& selected, bool hit, bool inPlot,
                                           int dyes) {
  St_AlleleEditMenuState s;
  const size_t n = selected.size();
  const bool single = n == 1, multi = n >= 2;
  const St_AllelePeak* p = single ? selected.front() : nullptr;
  // Each flag starts true and is refuted by one counterexample: a deleted peak clears noneDeleted,
  // a live one clears allDeleted. With nothing selected they all stay true, which has no effect
  // because they are read only when at least two peaks are selected.
  bool allDeleted = true, noneDeleted = true, allConfirmed = true, noneConfirmed = true;
  bool allNoMarker = true, allNonReal = true, noneNonReal = true;
  for (const St_AllelePeak* q : selected) {
    (q->Deleted ? noneDeleted : allDeleted) = false;
    (q->Confirmed ? noneConfirmed : allConfirmed) = false;
    if (HasMarker(q)) allNoMarker = false;
    (IsNonReal(q) ? noneNonReal : allNonReal) = false;
  }
  // Also guards p, which is null unless exactly one peak is selected; the terms below test one
  // before they read p.
  const bool one = hit && single;
  s.EditAllele = one && !p->Deleted;
  s.EditComments = one;
  s.InsertAllele = inPlot && !hit && dyes == 1;
  // In a multiple selection one fitting peak is enough: with one deleted and one live peak both
  // Delete and Undelete are on, and each command skips the peaks it does not apply to.
  s.Delete = (one && !p->Deleted) || (multi && !allDeleted);
  s.Undelete = (one && p->Deleted) || (multi && !noneDeleted);
  s.Confirm = (one && !p->Deleted && !p->Confirmed) || (multi && !allDeleted && !allConfirmed);
  s.Unconfirm = (one && !p->Deleted && p->Confirmed) || (multi && !allDeleted && !noneConfirmed);
  s.ConfirmAll = true;
  // Shared by both quality items, so a multiple selection offers neither when its peaks are all
  // deleted, all confirmed or all without a marker.
  const bool multiReal = multi && !allDeleted && !allConfirmed && !allNoMarker;
  s.SetNonReal = (one && !p->Deleted && HasMarker(p) && !IsNonReal(p)) || (multiReal && !allNonReal);
  s.SetReal = (one && !p->Deleted && HasMarker(p) && IsNonReal(p)) || (multiReal && !noneNonReal);
  s.TableItemsVisible = !inPlot;
  return s;
}

std::string PeakCountWarning(const St_AllelePeakTable& table, const St_AllelePeak& peak, En_PeakCountCheck row) {
  // The limits are exclusive: two unconfirmed non-real peaks or three real ones in the marker
  // raise the flag. Confirmed peaks count as real whatever their quality.
  const bool nonReal = CountMatchingPeaks(table, peak, PeakNonRealPeak, 1);
  const bool real = CountMatchingPeaks(table, peak, PeakPass, 2);
  const char* text = nullptr;
  // When both counts are exceeded the combined text is used for every kind of edit; the single
  // texts depend on it.
  if (nonReal && real) {
    text = kBoth;
  } else if (real) {
    switch (row) {
      case En_PeakCountCheck::Undelete:
      case En_PeakCountCheck::Unconfirm:
      case En_PeakCountCheck::Confirm:
      case En_PeakCountCheck::SetReal:
        text = kRealOnly;
        break;
      case En_PeakCountCheck::Insert:
        text = kInsertRealOnly;
        break;
      case En_PeakCountCheck::SetNonReal:
        break;
    }
  } else if (nonReal) {
    if (row == En_PeakCountCheck::Undelete || row == En_PeakCountCheck::Unconfirm ||
        row == En_PeakCountCheck::SetNonReal)
      text = kNonRealOnly;
  }
  return text ? std::string(peak.MarkerName) + text : std::string();
}

namespace AlleleEdit {

St_AlleleEditResult EditAllele(const St_AlleleEditTarget& t, const St_AlleleEditDialogs& d) {
  St_AlleleEditResult r;
  if (!t.Editable || !t.Selected || t.Selected->size() != 1 || !d.EditAllele) return r;
  St_AllelePeak* p = t.Selected->front();
  // The dialog gets the peak itself, not a copy. Declining it returns before the edit note and the
  // change report.
  if (!d.EditAllele(*p, t.Sample ? t.Sample->Panel : nullptr, nullptr, false)) return r;
  p->AddEditNote(false);
  MarkChanged(r, AlleleEditAllele);
  r.Peaks = {p};
  r.Rows = {p};
  r.Repaint = true;
  r.Selection = En_SelectionAfter::Single;
  r.Selected = p;
  return r;
}

St_AlleleEditResult EditComments(const St_AlleleEditTarget& t, const St_AlleleEditDialogs& d) {
  St_AlleleEditResult r;
  if (!t.Selected || t.Selected->size() != 1 || !d.EditAlleleComments) return r;
  St_AllelePeak* p = t.Selected->front();
  std::string allele, marker;
  // Only the allele part goes to the dialog; the marker part is held aside and joined back
  // unchanged.
  SplitComment(*p, allele, marker);
  if (!d.EditAlleleComments(allele)) return r;
  JoinComment(*p, allele, marker);
  MarkChanged(r, AlleleEditComment);
  r.Peaks = {p};
  r.Rows = {p};
  r.Selection = En_SelectionAfter::Single;
  r.Selected = p;
  return r;
}

St_AlleleEditResult Delete(const St_AlleleEditTarget& t) {
  St_AlleleEditResult r;
  if (!t.Editable || !HasSelection(t)) return r;
  for (St_AllelePeak* p : *t.Selected)
    if (!p->Deleted) r.Peaks.push_back(p);
  if (r.Peaks.empty()) return r;
  // The list is gathered before anything changes, so peaks that were already deleted are neither
  // touched nor reported.
  for (St_AllelePeak* p : r.Peaks) p->SetDeleted(true);
  r.Rows = r.Peaks;
  MarkChanged(r, AlleleEditDelete);
  r.RebuildMarkerLists = r.ClearDragRectangle = r.Repaint = true;
  r.Selection = En_SelectionAfter::Empty;
  return r;
}

St_AlleleEditResult Undelete(const St_AlleleEditTarget& t) {
  St_AlleleEditResult r;
  if (!t.Editable || !HasSelection(t)) return r;
  for (St_AllelePeak* p : *t.Selected)
    if (p->Deleted) r.Peaks.push_back(p);
  if (r.Peaks.empty()) return r;
  for (St_AllelePeak* p : r.Peaks) {
    p->SetDeleted(false);
    // Runs once per restored peak, so two peaks of one crowded marker give two messages.
    AddCountWarning(r, t, *p, En_PeakCountCheck::Undelete);
  }
  r.Rows = r.Peaks;
  MarkChanged(r, AlleleEditUndelete);
  r.RebuildMarkerLists = r.ClearDragRectangle = r.Repaint = true;
  return r;
}

St_AlleleEditResult Confirm(const St_AlleleEditTarget& t, bool confirm) {
  St_AlleleEditResult r;
  if (!t.Editable || !HasSelection(t)) return r;
  for (St_AllelePeak* p : *t.Selected)
    if (p->Confirmed != confirm) r.Peaks.push_back(p);
  if (r.Peaks.empty()) return r;
  for (St_AllelePeak* p : r.Peaks) {
    p->SetConfirmed(confirm);
    AddCountWarning(r, t, *p, confirm ? En_PeakCountCheck::Confirm : En_PeakCountCheck::Unconfirm);
  }
  r.Rows = r.Peaks;
  MarkChanged(r, confirm ? AlleleEditConfirm : AlleleEditUnconfirm);
  r.ClearDragRectangle = r.Repaint = true;
  r.Selection = En_SelectionAfter::Single;
  // Of several changed peaks only the first stays selected.
  r.Selected = r.Peaks.front();
  return r;
}

St_AlleleEditResult ConfirmAll(const St_AlleleEditTarget& t, bool confirm) {
  St_AlleleEditResult r;
  if (!t.Editable) return r;
  // Goes through the table's rows, not the selection, and unlike Confirm adds no count warnings.
  if (t.Rows)
    for (St_AllelePeak* p : *t.Rows)
      if (p && !p->Deleted && p->Confirmed != confirm) {
        p->SetConfirmed(confirm);
        r.Peaks.push_back(p);
      }
  r.Rows = r.Peaks;
  // The callback hears of it even when every peak was already in that state.
  MarkChanged(r, confirm ? AlleleEditConfirm : AlleleEditUnconfirm);
  r.SelectReportCell = r.Repaint = true;
  return r;
}

St_AlleleEditResult SetNonReal(const St_AlleleEditTarget& t) {
  St_AlleleEditResult r;
  if (!HasSelection(t)) return r;
  for (St_AllelePeak* p : *t.Selected) {
    // Peaks that are deleted, without a marker or already non-real are passed over; if no others
    // are selected the result stays empty.
    if (p->Deleted || !HasMarker(p) || IsNonReal(p)) continue;
    p->Quality = PeakNonRealPeak;
    // Through the record, so "Confirmed" leaves the flag block with the state.
    p->SetConfirmed(false);
    r.Rows.push_back(p);
    AddCountWarning(r, t, *p, En_PeakCountCheck::SetNonReal);
  }
  if (r.Rows.empty()) return r;
  // The touched peaks are reported in Rows alone; Peaks and Action keep their defaults, as in
  // SetReal.
  r.Changed = r.Repaint = true;
  return r;
}

St_AlleleEditResult SetReal(const St_AlleleEditTarget& t) {
  St_AlleleEditResult r;
  if (!HasSelection(t)) return r;
  for (St_AllelePeak* p : *t.Selected) {
    if (p->Deleted || !HasMarker(p) || !IsNonReal(p)) continue;
    ClLocus* marker = nullptr;
    // Looks among the loci of the peak's dye for the first whose boundaries hold the size, edges
    // included. Without a panel or a match the marker stays null.
    if (t.ProjectPanel) {
      std::vector<ClLocus*> loci;
      t.ProjectPanel->GetLociOfDye(p->Dye, loci);
      for (ClLocus* m : loci) {
        float lower = 0, upper = 0;
        m->GetBoundaries(lower, upper);
        if (lower <= p->Size && p->Size <= upper) {
          marker = m;
          break;
        }
      }
    }
    // Kept aside and put back after the bin search, so the allele name survives whatever
    // FindBinForPeak writes to it.
    const std::string allele = p->AlleleName;
    if (marker) {
      FindBinForPeak(*p, *marker);
    } else {
      // A locus without bins lets the same search run for a peak that lies in no marker.
      const ClLocus noBins;
      FindBinForPeak(*p, noBins);
    }
    p->SetAlleleName(allele.c_str());
    // Only the flag counts: a comment such as "re-insert later?" is no insertion.
    if (HasInsertedFlag(*p)) p->SetConfirmed(true);
    r.Rows.push_back(p);
    AddCountWarning(r, t, *p, En_PeakCountCheck::SetReal);
  }
  if (r.Rows.empty()) return r;
  r.Changed = r.Repaint = true;
  return r;
}

St_AlleleEditResult EditMarkerComments(const St_AlleleEditTarget&, ClLocus* marker,
                                       const std::vector<St_AllelePeak*>* shown, const St_AlleleEditDialogs& d) {
  St_AlleleEditResult r;
  if (!marker || !d.EditMarkerComments) return r;
  std::vector<St_AllelePeak*> peaks;
  if (shown)
    for (St_AllelePeak* p : *shown)
      if (p && std::strcmp(p->MarkerName, marker->MarkerTitle) == 0) peaks.push_back(p);
  std::string old, allele;
  // The first matching peak's marker part stands for the whole marker in the dialog, even if other
  // peaks carry a different one.
  if (!peaks.empty()) SplitComment(*peaks.front(), allele, old);
  std::string text = old;
  // The dialog appears even when no peak matches, but then there is nowhere to store the text. An
  // unchanged text is not written back either.
  if (!d.EditMarkerComments(text) || peaks.empty() || text == old) return r;
  for (St_AllelePeak* p : peaks) {
    std::string own, ignored;
    SplitComment(*p, own, ignored);
    // Each peak keeps its own allele part; only the marker part is made the same for all.
    JoinComment(*p, own, text);
  }
  r.Changed = true;
  return r;
}

double InsertionSize(double mouseSize) { return RoundTenthHalfEven(mouseSize); }

St_AlleleEditResult InsertAllelePeak(ClSample& sample, int dye, double size, bool editable,
                                     const St_AlleleEditDialogs& d, bool& inserted) {
  // Cleared first, so every early return below reports that nothing was inserted.
  inserted = false;
  St_AlleleEditResult r;
  if (!editable) return r;
  // A local record collects the values, so declining a question or the dialog leaves the sample's
  // table as it was.
  St_AllelePeak record;
  record.Dye = dye;
  record.Size = float(size);
  // Without a panel, or for the standard dye, there is neither a marker search nor the question
  // about boundaries.
  if (sample.Panel && dye != sample.SizingState.StandardDye) {
    ClLocus* marker = nullptr;
    for (ClLocus* m : sample.Panel->Loci.GetVector()) {
      if (!m || m->DyeIndex != dye) continue;
      float lower = 0, upper = 0;
      m->GetBoundaries(lower, upper);
      // Both edges are excluded here, whereas SetReal includes them.
      if (lower < size && size < upper) {
        marker = m;
        break;
      }
    }
    if (marker) {
      record.SetMarkerName(marker->MarkerTitle);
      // The loop does not stop at a match, so where bins overlap the last one names the allele. A
      // bin at 120 with 0.5 on either side takes 119.6 but not 119.5.
      for (St_Allele* bin : marker->GetVector())
        if (bin->Size - bin->Left_Binning < size && size < bin->Size + bin->Right_Binning)
          record.SetAlleleName(bin->Label);
    } else if (!d.AskYesNo || !d.AskYesNo(kOutsideMarkers, kWarning)) {
      return r;
    }
  }
  // No bin matched, so the size rounded to whole bp serves as the name: 100.5 gives 101.
  if (record.AlleleName[0] == 0)
    record.SetAlleleName(std::to_string(static_cast<long long>(std::trunc(size + 0.5))).c_str());
  if (!d.EditAllele || !d.EditAllele(record, sample.Panel, kInsertCaption, true)) return r;

  ClAlleleData& stage = sample.AlleleData;
  const int points = stage.Data.GetColCount();
  // Taken from the record, not from size, since the dialog may have edited it. The trace holds ten
  // points per bp, so 100.3 lands on column 1003.
  const double position = std::trunc(double(record.Size) * 10.0 + 0.5);
  // The negated form also turns away a position that is not a number. Row and column are checked
  // before the table changes, so a refusal leaves no half-made peak.
  if (!(position >= 0 && position < points) || dye < 0 || dye >= stage.Data.GetRowCount()) {
    r.Messages.push_back({"Out of data range.", "", MsgBox::kOk | MsgBox::kIconWarning});
    return r;
  }
  St_AllelePeakTable& table = stage.AllelePeaks;
  St_AllelePeak* target = nullptr;
  // A peak of the same dye this close is overwritten instead of gaining a neighbour, deleted or
  // not; with several candidates the last one is taken.
  for (St_AllelePeak* p : table.GetVector())
    if (p->Dye == dye && std::fabs(double(p->Size) - double(record.Size)) < kReplaceTolerance) target = p;
  if (target) {
    // Assigns only the St_AllelePeakData part, so members outside it would keep the old peak's
    // values. The reasons and the reference peak are therefore reset by hand.
    static_cast<St_AllelePeakData&>(*target) = record;
    target->QualityReasons.clear();
    target->RefPeak = nullptr;
  } else {
    target = table.AddCopy(record);
    if (!target) return r;
  }
  target->SizeTenths = int(position);
  // A stage whose valid range was never set is measured over the whole trace.
  const int start = stage.StartScan < 0 ? 0 : stage.StartScan;
  // Start and end fall back separately: a negative start becomes 0, a negative end the number of
  // points.
  const int end = stage.EndScan < 0 ? points : stage.EndScan;
  InsertPeakFromTrace(*target, stage.Data.GetRow(dye), points, start, end);
  target->AddEditNote(true);
  // The lists are refreshed after the sort. The pointer to the new peak is still used below, so
  // both calls must leave the peak objects where they are.
  SortAllelePeaks(table);
  stage.UpdatePeakLists();
  inserted = true;
  MarkChanged(r, AlleleEditInsert);
  r.Peaks = {target};
  r.RefillTable = r.Repaint = true;
  r.Selection = En_SelectionAfter::Single;
  r.Selected = target;
  return r;
}

}  // namespace AlleleEdit

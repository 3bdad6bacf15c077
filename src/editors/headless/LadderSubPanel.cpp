// LadderSubPanel.cpp - the project ladder's own sub-panel kept in step with the project panel.
#include "editors/headless/LadderSubPanel.h"

#include "panels/ClGeneMapperImport.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"

#include <cctype>

namespace {

std::string Upper(const char* text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A kit panel's marker that marks its ladder alleles (see ConvertGeneMapperPanel) keeps only
// those: a stutter or artefact peak at a bin the ladder lacks is no ladder allele, even when
// the minor step put the bin onto it (the Fusion ladder's FGA 48.2 stutter at 47.2). Heights
// taken from a trace are no marks: every bin must carry one of the two.
void KeepMarkedBins(ClLocus& marker) {
  bool ladder = false;
  for (const St_Allele* bin : marker.GetVector()) {
    const auto h = bin->AlleleReservedBlock.Height;
    if (h != kLadderBinHeight && h != kNonLadderBinHeight) return;
    ladder = ladder || h == kLadderBinHeight;
  }
  if (!ladder) return;
  for (int b = marker.GetCount() - 1; b >= 0; --b)
    if (marker.GetAt(b)->AlleleReservedBlock.Height == kNonLadderBinHeight) marker.RemoveAt(b);
}

void KeepFilledBins(ClLocus& marker, const LadderBins* filled) {
  KeepMarkedBins(marker);
  if (!filled) return;
  const auto found = filled->find(Upper(marker.MarkerTitle));
  if (found == filled->end()) return;
  for (int b = marker.GetCount() - 1; b >= 0; --b)
    if (!found->second.count(marker.GetAt(b)->Label)) marker.RemoveAt(b);
}

}  // namespace

ClPanel* KeepLadderSubPanel(ClPanel& panel, const std::string& ladderKey, const ClPointerArray<ClLocus>& changed,
                            const LadderBins* filled) {
  if (ladderKey.empty() || panel.Loci.GetCount() == 0) return nullptr;
  ClPanel* sub = panel.FindSubPanel(ladderKey);
  if (!sub) {
    sub = new ClPanel;
    sub->Assign(panel);
    sub->SubPanels.Clear();
    sub->SubPanelKey = ladderKey;
    for (ClLocus* marker : sub->Loci.GetVector()) KeepFilledBins(*marker, filled);
    panel.SubPanels.Add(sub);
    return sub;
  }
  for (const ClLocus* record : changed.GetVector()) {
    // The panel's own marker, not the record: a record's range spans the old place too.
    const ClLocus* own = panel.FindLocus(record->MarkerTitle, -1);
    ClLocus* mine = sub->FindLocus(record->MarkerTitle, -1);
    if (own && mine)
      mine->Assign(*own);
    else if (own)
      mine = sub->Loci.AddCopy(*own);
    else if (mine)
      sub->Loci.Remove(mine);  // deleted from the panel
    if (own && mine) KeepFilledBins(*mine, filled);
  }
  return sub;
}

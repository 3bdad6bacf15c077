// ClPanelEditor.cpp: the panel edit frame's state, texts, table and commands.
#include "editors/headless/ClPanelEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "charts/headless/DyeColors.h"
#include "editors/headless/PanelDialogForms.h"
#include "processing/calibration/AutoMarkers.h"
#include "processing/calibration/MarkerAdjust.h"
#include "ui/core/fit_width.h"
#include "ui/core/services.h"

namespace {

// Holds the editing state of one panel and carries out the commands on it: selecting, deleting,
// inserting and creating markers, and adjusting bins to overlaid samples. Commands change the
// panel's own markers in place, tell the listener where it needs to know, drop pointers to deleted
// objects through ClearDangling and set Modified. The adjustment commands first copy the panel,
// move the bins, and then compare the two through RecordMoved, which keeps the affected markers of
// a project panel in ChangedMarkers. Marker boxes come from the last paint and are discarded
// whenever markers or bins may have gone.
constexpr int kWarning = MsgBox::kOk | MsgBox::kIconWarning;
constexpr int kMajorSearchTenths = 80;
constexpr int kMarkerSearchTenths = 50;

std::string Upper(const char* text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative char values,
  // which non-ASCII titles can contain.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Fixed(double value, int decimals) { return FormatFloatFixed(value, decimals); }

// Compares only the bin count, the boundaries, and each bin's size and widths, all exactly. A
// change of label or comment alone does not count as a move.
bool SameState(const ClLocus& a, const ClLocus& b) {
  if (a.GetCount() != b.GetCount() || a.LowerBoundary != b.LowerBoundary || a.UpperBoundary != b.UpperBoundary)
    return false;
  for (int i = 0; i < a.GetCount(); ++i)
    if (a.GetAt(i)->Size != b.GetAt(i)->Size || a.GetAt(i)->Left_Binning != b.GetAt(i)->Left_Binning ||
        a.GetAt(i)->Right_Binning != b.GetAt(i)->Right_Binning)
      return false;
  return true;
}

// Scans all the bins, so they need not be sorted. A marker without bins returns false and leaves
// both outputs untouched.
bool BinSpan(const ClLocus& marker, float& lowest, float& highest) {
  if (marker.GetCount() == 0) return false;
  lowest = highest = marker.GetAt(0)->Size;
  for (const St_Allele* bin : marker.GetVector()) {
    lowest = std::min(lowest, bin->Size);
    highest = std::max(highest, bin->Size);
  }
  return true;
}

// Whether a bin of a repeat marker moved from before to after by half its repeat or more (the
// panels are copies of one another, marker for marker and bin for bin).
bool MovesHalfARepeat(const ClPanel& before, const ClPanel& after) {
  for (int m = 0; m < before.Loci.GetCount() && m < after.Loci.GetCount(); ++m) {
    const ClLocus& was = *before.Loci.GetAt(m);
    const ClLocus& now = *after.Loci.GetAt(m);
    if (was.n_NucleotideRepeats < 2) continue;
    // The limit is half the repeat length: with a repeat of 4, a bin going from 120 to 122 counts,
    // and one going to 121.9 does not.
    for (int b = 0; b < was.GetCount() && b < now.GetCount(); ++b)
      if (std::fabs(now.GetAt(b)->Size - was.GetAt(b)->Size) >= 0.5f * was.n_NucleotideRepeats) return true;
  }
  return false;
}

}  // namespace

St_MarkerCreateOptions MarkerCreateOptions;

// The titles, widths and maximum lengths are parallel arrays indexed by column, and TableRows
// fills its cells in the same order. A new column has to go into all four at the same position.
const char* const kPanelTableTitles[kPanelTableColumns] = {
    "No.",         "Dye",         "Marker",      "Size",        "Left Range", "Right Range", "Allele Name",
    "Control",     "Distance/kb", "Chromosome Position", "Recombination Frequency", "Comments"};
const int kPanelTableWidths[kPanelTableColumns] = {30, 55, 90, 55, 60, 70, 70, 45, 70, 110, 130, 100};
const int kPanelTableMaxLengths[kPanelTableColumns] = {15, 15, 31, 15, 15, 15, 15, 2, 15, 15, 15, 31};
// The title is measured along with the cells, so an empty table still gets usable widths.
// Measurements are rounded up, because cutting off a fraction would make the column too narrow for
// its text.
std::vector<int> PanelTableColumnWidths(const std::vector<St_PanelBinRow>& rows,
                                        const std::function<double(const std::string&)>& measure) {
  std::vector<int> widths;
  for (int c = 0; c < kPanelTableColumns; ++c) {
    std::vector<int> texts{int(std::ceil(measure(kPanelTableTitles[c])))};
    for (const St_PanelBinRow& row : rows)
      if (size_t(c) < row.cells.size()) texts.push_back(int(std::ceil(measure(row.cells[size_t(c)]))));
    widths.push_back(ui::FitWidth(texts, {8, kPanelTableWidths[c], 320}));
  }
  return widths;
}

std::uint32_t PanelDyeTextColor(int dye) { return dye >= 0 && dye < kDyeCount ? DyeDrawColors[dye] : 0x0; }

// Goes further than SetPanel: it also ends a drag or region selection and drops the change records
// and fill results, which SetPanel keeps when the panel is exchanged. The panel itself is not
// deleted here.
void ClPanelEditor::Reset() {
  Panel = nullptr;
  CurrentMarker = nullptr;
  SelectedBin = nullptr;
  HotMarker = nullptr;
  HotBin = nullptr;
  ClickedMarker = nullptr;
  Modified = false;
  EditMode = 0;
  DragKind = 0;
  Dragging = false;
  RegionSelecting = false;
  RegionRect = {};
  RegionBins.clear();
  MarkerBoxes.clear();
  BinBoxes.clear();
  ChangedMarkers.Clear();
  FilledBins.clear();
  FilledBy.clear();
}

void ClPanelEditor::SetPanel(ClPanel* panel) {
  CurrentMarker = nullptr;
  SelectedBin = nullptr;
  HotMarker = nullptr;
  HotBin = nullptr;
  ClickedMarker = nullptr;
  MarkerBoxes.clear();
  BinBoxes.clear();
  RegionRect = {};
  RegionBins.clear();
  Panel = panel;
  Modified = false;
}

void ClPanelEditor::NotifyMarkerChanged(ClLocus* marker) {
  if (OnMarkerChanged) OnMarkerChanged(OnMarkerChangedContext, marker);
}

std::string ClPanelEditor::Title() const {
  if (!Panel) return "Panel";
  return Modified ? Panel->PanelName + " *" : Panel->PanelName;
}

// Spans the markers of the shown dye with 15 added at each end: markers at 100 to 150 and 180 to
// 240 give 85 to 255.
std::optional<std::pair<double, double>> ClPanelEditor::PanelZoomRange() {
  if (!Panel) return std::nullopt;
  float smallest = 1e6f, largest = 0.0f;
  for (ClLocus* marker : Panel->Loci.GetVector()) {
    if (marker->DyeIndex != ShownDye) continue;
    float lower = 0, upper = 0;
    marker->GetBoundaries(lower, upper);
    smallest = std::min(smallest, lower);
    largest = std::max(largest, upper);
  }
  // With no marker in this dye the start values 1e6 and 0 remain, so this test also covers the
  // empty case.
  if (!(smallest < largest)) return std::nullopt;
  return std::make_pair(double(smallest) - 15.0, double(largest) + 15.0);
}

// The previous selection is dropped first, so an empty or unknown name, or a refused marker,
// leaves nothing selected and no range. A match may switch the shown dye, which the result
// reports, and its first bin becomes the selected one.
ClPanelEditor::St_SelectResult ClPanelEditor::SelectMarker(const std::string& name) {
  St_SelectResult result;
  CurrentMarker = nullptr;
  if (!name.empty() && Panel) {
    for (ClLocus* marker : Panel->Loci.GetVector()) {
      if (name != marker->MarkerTitle) continue;
      // Dyes count from 0, so a marker of dye 4 cannot be shown with four colours.
      if (marker->DyeIndex >= DyeCount) {
        ui::message("The marker cannot be view with " + std::to_string(DyeCount) + " color samples!", "Error", kWarning);
        result.refused = true;
      } else {
        if (marker->DyeIndex != ShownDye) {
          ShownDye = marker->DyeIndex;
          result.dyeChanged = true;
        }
        CurrentMarker = marker;
      }
      break;
    }
  }
  if (CurrentMarker)
    result.range = std::make_pair(double(CurrentMarker->LowerBoundary) - 5.0, double(CurrentMarker->UpperBoundary) + 5.0);
  SelectedBin = CurrentMarker && CurrentMarker->GetCount() > 0 ? CurrentMarker->GetAt(0) : nullptr;
  return result;
}

// At panel level the result is always a list, empty when there is no panel; at marker level, no
// current marker gives nullopt. The caller can tell the two apart.
std::optional<std::vector<std::string>> ClPanelEditor::InfoLines(bool panelLevel) const {
  std::vector<std::string> lines;
  if (panelLevel) {
    if (Panel) {
      const int ploidy = Panel->n_Ploidy;
      lines.push_back("[Panel Name]: " + Panel->PanelName);
      lines.push_back("[Ploidy]: " + std::to_string(ploidy) + " - " +
                      (ploidy >= 0 && ploidy <= 10 ? kPloidyNames[ploidy] : ""));
    }
    return lines;
  }
  if (!CurrentMarker) return std::nullopt;
  const ClLocus& m = *CurrentMarker;
  const int dp = FragConfig.DecimalPrecision;
  auto yesNo = [](int flag) { return std::string(flag ? "YES" : "NO"); };
  char boundary[64];
  std::snprintf(boundary, sizeof boundary, "%.1f - %.1f", double(m.LowerBoundary), double(m.UpperBoundary));
  lines.push_back(std::string("[Maker Title]: ") + m.MarkerTitle);
  lines.push_back("[NucleotideRepeats]: " + std::to_string(m.n_NucleotideRepeats));
  lines.push_back(std::string("[Boundary]: ") + boundary);
  lines.push_back("[Do Peak Recover]: " + yesNo(m.AdjustPeakHeight));
  lines.push_back("[Peak Recover Begin Size]: " + Fixed(m.AdjustBegin, dp));
  lines.push_back("[Peak Recover Percentage]: " + Fixed(m.SeriesPeakPercentage, dp));
  lines.push_back("[Do PlusA]: " + yesNo(m.DoPlusA));
  static const char* const methods[3] = {"Call Left Peak", "Call Right Peak", "Call Highest Peak"};
  // A method outside 0 to 2 is left out, which also protects the index into the names. The ratio
  // lines follow only for methods 0 and 1.
  if (m.PlusAMethod >= 0 && m.PlusAMethod <= 2) lines.push_back(std::string("[PlusA Method]: ") + methods[m.PlusAMethod]);
  if (m.PlusAMethod == 0) lines.push_back("[Call Left Peak Ratio]: " + Fixed(m.PlusALeftRatio, dp));
  if (m.PlusAMethod == 1) lines.push_back("[Call Right Peak Ratio]: " + Fixed(m.PlusARightRatio, dp));
  lines.push_back("[Min Intensity]: " + std::to_string(m.MinIntensity));
  lines.push_back("[Max Intensity]: " + std::to_string(m.MaxIntensity));
  lines.push_back("[Do 2bp Filter]: " + yesNo(m.TwoBpFilter));
  lines.push_back("[2bp Left Ratio]: " + Fixed(m.TwoBpFilterLeftRatio, dp));
  lines.push_back("[2bp Right Ratio]: " + Fixed(m.TwoBpFilterRightRatio, dp));
  return lines;
}

std::vector<St_PanelBinRow> ClPanelEditor::TableRows() const {
  std::vector<St_PanelBinRow> rows;
  if (!Panel) return rows;
  const int dp = FragConfig.DecimalPrecision;
  // The bin widths keep at least one decimal, even when the configured precision is 0.
  const int widthDecimals = std::max(1, dp);
  for (ClLocus* marker : Panel->Loci.GetVector()) {
    // A current marker narrows the table to its own bins; without one, every marker of the shown
    // dye is listed.
    if (marker->DyeIndex != ShownDye || (CurrentMarker && marker != CurrentMarker)) continue;
    for (St_Allele* bin : marker->GetVector()) {
      St_PanelBinRow row;
      row.bin = bin;
      row.dyeColor = PanelDyeTextColor(marker->DyeIndex);
      row.bold = marker == CurrentMarker;
      row.highlight = std::strstr(bin->Comments, "[HL]") != nullptr;
      // The row number is taken before the row is added, so it runs from 1 without gaps over the
      // markers listed.
      row.cells = {std::to_string(rows.size() + 1),
                   DyeColorName(marker->DyeIndex),
                   marker->MarkerTitle,
                   Fixed(bin->Size, dp),
                   Fixed(bin->Left_Binning, widthDecimals),
                   Fixed(bin->Right_Binning, widthDecimals),
                   bin->Label,
                   std::to_string(bin->Control),
                   Fixed(bin->Distance, 2),
                   bin->Chrom_Pos,
                   Fixed(bin->Recom_Freq, 2),
                   bin->Comments};
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

St_PanelPopup ClPanelEditor::Popup(bool markedPoint, bool samplesOverlaid) const {
  St_PanelPopup p;
  if (!Panel || PanelKind == PanelKindTemplate || PanelKind == PanelKindNone) return p;
  // One state decides the menu: a selected region outranks a marker under the pointer, and the bin
  // commands are left for when there is neither.
  const int state = HasRegion() ? 2 : HotMarker ? 1 : 0;
  const bool customised = PanelKind == PanelKindCustomized;
  if (customised) {
    p.editAllele = state == 0 && SelectedBin;
    // Inserting needs a marked point and no bin under the pointer, whereas editing and deleting
    // work on the selected bin.
    p.insertAllele = state == 0 && !HotBin && markedPoint;
    p.deleteAllele = state == 0 && SelectedBin;
    p.deleteMarker = state == 1;
    p.createMarker = state == 2;
    p.deleteAlleles = state == 2;
  }
  p.editMarker = state == 1;
  // Reachable on the panels an edit can change, while the samples to adjust to are overlaid.
  p.adjustMarker = state == 1 && AdjustmentsEnabled(samplesOverlaid);
  return p;
}

std::vector<St_Allele*> ClPanelEditor::BinsInRange(float start, float end) {
  std::vector<St_Allele*> bins;
  if (!Panel) return bins;
  std::vector<ClLocus*> markers;
  Panel->GetLociOfDye(ShownDye, markers);
  for (ClLocus* marker : markers)
    for (St_Allele* bin : marker->GetVector())
      if (start < bin->Size && bin->Size < end) bins.push_back(bin);
  return bins;
}

// Searches the markers drawn in the last paint, not the panel's whole list, and appends to the
// caller's list without clearing it.
int ClPanelEditor::FindMarkersInRange(std::vector<ClLocus*>& list, float start, float end) const {
  int count = 0;
  for (const St_LocusBox& box : MarkerBoxes) {
    const ClLocus* m = box.locus;
    // The overlap has to be real: a range of 150 to 170 beside a marker at 130 to 150 compares 150
    // with 150 and does not count.
    if (std::min(end, m->UpperBoundary) > std::max(start, m->LowerBoundary)) {
      list.push_back(box.locus);
      ++count;
    }
  }
  return count;
}

// Looks the kept pointers up in the panel by address and clears those no longer found. The
// pointers are not followed, since what they point to may already be deleted.
void ClPanelEditor::ClearDangling() {
  auto alive = [this](const ClLocus* marker) {
    return marker && std::find(Panel->Loci.GetVector().begin(), Panel->Loci.GetVector().end(), marker) !=
                         Panel->Loci.GetVector().end();
  };
  auto binAlive = [&](const St_Allele* bin) {
    if (!bin) return false;
    for (ClLocus* marker : Panel->Loci.GetVector())
      if (std::find(marker->GetVector().begin(), marker->GetVector().end(), bin) != marker->GetVector().end()) return true;
    return false;
  };
  if (!Panel) return;
  if (!alive(CurrentMarker)) CurrentMarker = nullptr;
  if (!alive(HotMarker)) HotMarker = nullptr;
  if (!alive(ClickedMarker)) ClickedMarker = nullptr;
  if (!binAlive(SelectedBin)) SelectedBin = nullptr;
  if (!binAlive(HotBin)) HotBin = nullptr;
  // The boxes of the last paint point into the panel; they are rebuilt on the next paint.
  MarkerBoxes.clear();
  BinBoxes.clear();
}

void ClPanelEditor::DeleteBin(St_Allele* bin) {
  if (!Panel || !bin || !bin->owner) return;
  ClLocus* marker = bin->owner;
  // Both pointers are dropped before Remove, after which the bin must not be used. The owner was
  // read above for the same reason.
  if (SelectedBin == bin) SelectedBin = nullptr;
  if (HotBin == bin) HotBin = nullptr;
  marker->Remove(bin);
  if (marker == CurrentMarker && marker->GetCount() == 0) {
    CurrentMarker = nullptr;
    NotifyMarkerChanged(marker);  // before the empty marker is deleted
    Panel->RemoveEmptyLoci();
  }
  ClearDangling();
  Modified = true;
}

void ClPanelEditor::DeleteMarker(ClLocus* marker) {
  if (!Panel || !marker) return;
  // The bin's owner is read while the bin still exists; Clear takes the marker's bins away.
  if (SelectedBin && SelectedBin->owner == marker) SelectedBin = nullptr;
  // Emptying the marker is what makes RemoveEmptyLoci take it out.
  marker->Clear();
  NotifyMarkerChanged(marker);  // before the empty marker is deleted
  if (CurrentMarker == marker) CurrentMarker = nullptr;
  Panel->RemoveEmptyLoci();
  HotMarker = nullptr;
  ClearDangling();
  Modified = true;
}

// Works in two passes. Emptied markers stay in the panel until all region bins are removed, so
// every bin's owner remains valid, and the listener hears of each one before RemoveEmptyLoci runs.
void ClPanelEditor::DeleteRegionBins() {
  if (!Panel) return;
  std::vector<ClLocus*> emptied;
  for (St_Allele* bin : RegionBins) {
    ClLocus* marker = bin->owner;
    if (!marker) continue;
    marker->Remove(bin);
    // The count reaches 0 only with a marker's last bin, so no marker enters the list twice.
    if (marker->GetCount() == 0) emptied.push_back(marker);
  }
  RegionBins.clear();
  for (ClLocus* marker : emptied) NotifyMarkerChanged(marker);
  Panel->RemoveEmptyLoci();
  ClearDangling();
  Modified = true;
}

// Refuses a template that overlaps a marker of the same dye; touching is allowed. Beside a marker
// at 100 to 150, a template at 150 to 200 goes in and one at 149 to 200 does not. Markers of other
// dyes do not matter.
bool ClPanelEditor::InsertTemplateMarker(const ClLocus& t) {
  if (!Panel) return false;
  for (const ClLocus* m : Panel->Loci.GetVector())
    if (m->DyeIndex == t.DyeIndex && m->LowerBoundary < t.UpperBoundary && m->UpperBoundary > t.LowerBoundary)
      return false;
  auto* marker = new ClLocus(t.MarkerTitle, t.DyeIndex, t.Enabled);
  for (const St_Allele* source : t.GetVector()) {
    // Bins are copied field by field and the owner is left out, since the source's owner is the
    // template. A field added to St_Allele has to be added here too, or inserted markers lose it.
    auto* bin = new St_Allele;
    bin->Size = source->Size;
    bin->DefSize = source->DefSize;
    bin->Left_Binning = source->Left_Binning;
    bin->Right_Binning = source->Right_Binning;
    bin->Recom_Freq = source->Recom_Freq;
    std::memcpy(bin->Chrom_Pos, source->Chrom_Pos, sizeof bin->Chrom_Pos);
    bin->Distance = source->Distance;
    bin->Control = source->Control;
    bin->AlleleReservedBlock = source->AlleleReservedBlock;
    bin->AlleleReserved = source->AlleleReserved;
    std::memcpy(bin->Label, source->Label, sizeof bin->Label);
    std::memcpy(bin->Comments, source->Comments, sizeof bin->Comments);
    marker->Add(bin);
  }
  marker->LowerBoundary = t.LowerBoundary;
  marker->UpperBoundary = t.UpperBoundary;
  marker->n_NucleotideRepeats = t.n_NucleotideRepeats;
  marker->AdjustPeakHeight = t.AdjustPeakHeight;
  marker->AdjustBegin = t.AdjustBegin;
  marker->SeriesPeakPercentage = t.SeriesPeakPercentage;
  marker->DoPlusA = t.DoPlusA;
  marker->PlusAMethod = t.PlusAMethod;
  marker->PlusALeftRatio = t.PlusALeftRatio;
  marker->PlusARightRatio = t.PlusARightRatio;
  marker->MinIntensity = t.MinIntensity;
  marker->MaxIntensity = t.MaxIntensity;
  marker->TwoBpFilter = t.TwoBpFilter;
  marker->TwoBpFilterLeftRatio = t.TwoBpFilterLeftRatio;
  marker->TwoBpFilterRightRatio = t.TwoBpFilterRightRatio;
  Panel->Loci.Add(marker);
  // Sorting follows the insertion because the marker was added without regard to its place;
  // MatchDyes depends on the order of the list.
  Panel->SortLoci();
  NotifyMarkerChanged(marker);
  ClearDangling();
  Modified = true;
  return true;
}

// The panel's own marker is looked up by title and emptied, so that RemoveEmptyLoci takes it out.
// The listener is given the caller's marker, because the panel's one is gone by then.
bool ClPanelEditor::RemoveMarkerByName(const ClLocus& marker) {
  if (!Panel) return false;
  if (ClLocus* own = Panel->FindLocus(marker.MarkerTitle, -1)) {
    if (SelectedBin && SelectedBin->owner == own) SelectedBin = nullptr;
    own->Clear();
  }
  Panel->RemoveEmptyLoci();
  NotifyMarkerChanged(const_cast<ClLocus*>(&marker));
  ClearDangling();
  Modified = true;
  return true;
}

// Keeps one copy per changed marker, found by title without regard to case, and only for project
// panels. With an old range, the record takes the marker's new content and a range covering every
// position so far; without one, only the first change is recorded.
void ClPanelEditor::RecordChangedMarker(ClLocus* marker, std::optional<std::pair<float, float>> oldRange) {
  if (!marker || PanelKind != PanelKindProject) return;
  const std::string name = Upper(marker->MarkerTitle);
  ClLocus* record = nullptr;
  for (ClLocus* copy : ChangedMarkers.GetVector())
    if (Upper(copy->MarkerTitle) == name) record = copy;
  std::optional<std::pair<float, float>> range = oldRange;
  // The recorded range is read before Assign overwrites it. With 100 to 150 recorded and a move
  // from 102-152 to 98-148, this gives 100 to 152, and the last step widens it to 98 to 152.
  if (record && oldRange) range = std::make_pair(std::min(record->LowerBoundary, oldRange->first),
                                                 std::max(record->UpperBoundary, oldRange->second));
  if (!record) {
    record = ChangedMarkers.AddCopy(*marker);
  } else if (oldRange) {
    record->Assign(*marker);
  } else {
    return;  // already recorded: a border resize keeps the first record
  }
  if (range) {
    record->LowerBoundary = std::min(range->first, marker->LowerBoundary);
    record->UpperBoundary = std::max(range->second, marker->UpperBoundary);
  }
}

// Pairs markers by title and dye, not by position, so a changed order does no harm. Markers
// without a counterpart in the earlier copy, or without a move, are not recorded.
void ClPanelEditor::RecordMoved(const ClPanel& before) {
  for (ClLocus* marker : Panel->Loci.GetVector()) {
    const ClLocus* old = nullptr;
    for (const ClLocus* b : before.Loci.GetVector())
      if (std::strcmp(b->MarkerTitle, marker->MarkerTitle) == 0 && b->DyeIndex == marker->DyeIndex) old = b;
    if (!old || SameState(*old, *marker)) continue;
    RecordChangedMarker(marker, std::make_pair(old->LowerBoundary, old->UpperBoundary));
  }
}

// Checks that can refuse come first, then the dialog, then the building of the bins. Every exit
// after the first check clears the region, so a refused or cancelled attempt has to start with a
// new selection. The options belong to the caller and carry the region's limits into the dialog.
bool ClPanelEditor::CreateMarkerFromRegion(const St_PanelOverlay& overlay, St_MarkerCreateOptions& options,
                                           const CreateMarkerDialog& dialog) {
  if (!Panel || !HasRegion()) return false;
  auto clearRegion = [this] {
    RegionRect = {};
    RegionBins.clear();
  };
  if (!overlay.HasSamples()) {
    ui::message("No samples selected!", "Error", kWarning);
    clearRegion();
    return false;
  }
  std::vector<ClLocus*> overlapping;
  if (FindMarkersInRange(overlapping, RegionStart, RegionEnd) > 0) {
    ui::message("Cannot create a maker in another one!", "Inform", kWarning);
    clearRegion();
    return false;
  }
  if (ShownDye == overlay.standardDye &&
      ui::message("Current dye is the internal standard dye, continue to create a marker in this dye?", "Confirm",
                  MsgBox::kYesNo | MsgBox::kIconQuestion) != MsgBox::kIdYes) {
    clearRegion();
    return false;
  }
  std::string name = std::string(ShownDye >= 0 && ShownDye < kDyeCount ? DyeColorNames[ShownDye] : "Dye") + "_NEW";
  options.LowerBoundary = RegionStart;
  options.UpperBoundary = RegionEnd;
  // A name already in use brings the dialog back with the entries so far; only a free name or a
  // cancel ends the loop.
  for (;;) {
    if (!dialog || !dialog(name, options, Panel->AnalysisType)) {
      clearRegion();
      return false;
    }
    if (!Panel->FindLocus(name, -1)) break;
    ui::message("Marker '" + name + "' already exists!", "Error", kWarning);
  }
  // The title is cut to 31 characters here.
  auto* marker = new ClLocus(name.substr(0, 31).c_str(), ShownDye, 1);
  marker->LowerBoundary = options.LowerBoundary;
  marker->UpperBoundary = options.UpperBoundary;
  // The marker joins the panel before its bins are built, so a failed build has to take it out
  // again.
  Panel->Loci.Add(marker);
  const int dye = ShownDye;
  const bool built = overlay.HasDye(dye) &&
                     BuildMarkerBins(marker, overlay.samples, (*overlay.max)[dye], (*overlay.mean)[dye],
                                     overlay.Points(), dye, options, Panel->AnalysisType, true);
  if (built) {
    std::snprintf(marker->MarkerTitle, sizeof marker->MarkerTitle, "%s", name.c_str());
    marker->LowerBoundary = RoundHalfEven(marker->LowerBoundary, 0.1f);
    marker->UpperBoundary = RoundHalfEven(marker->UpperBoundary, 0.1f);
    // Set after the rounding so that it equals the final lower boundary; a boundary of 123.46
    // becomes 123.5 in both fields.
    marker->AdjustBegin = marker->LowerBoundary;
    if (options.FixBinWidth) marker->SetBinWidth(options.FixedBinWidth);
    Panel->SortLoci();
    // Selects by the stored title rather than by name, since a longer name would have been cut and
    // would not match.
    SelectMarker(marker->MarkerTitle);
    NotifyMarkerChanged(marker);
    Modified = true;
  } else {
    Panel->Loci.Remove(marker);
  }
  clearRegion();
  ClearDangling();
  return built;
}

void ClPanelEditor::AutoCreatePanelMarkers(const St_PanelOverlay& overlay, int analysisType, int minIntensity) {
  if (!Panel) return;
  Panel->Loci.Clear();
  // Clearing the list leaves the selection and the boxes pointing at deleted markers, so they are
  // dropped before anything else can return.
  ClearDangling();
  if (!overlay.HasSamples() || !overlay.mean) return;
  for (int dye = 0; dye < overlay.mean->RowCount(); ++dye) {
    // The standard dye carries the size standard's peaks, so no markers are created from it.
    if (dye == overlay.standardDye || !overlay.HasDye(dye)) continue;
    ClPointerArray<ClLocus> found;
    AutoCreateMarkers(overlay.samples, (*overlay.mean)[dye], (*overlay.max)[dye], overlay.Points(), dye, found,
                      analysisType, minIntensity);
    // The panel receives copies because the found list lives only for this round of the loop.
    for (const ClLocus* marker : found.GetVector()) Panel->Loci.AddCopy(*marker);
    Panel->SortLoci();
  }
}

bool ClPanelEditor::MinorAdjustment(const St_PanelOverlay& overlay) {
  if (!Panel || Panel->Loci.GetCount() == 0 || !overlay.HasSamples()) return false;
  // Taken before either step, so RecordMoved measures the whole way from the original positions,
  // including a placement along the dyes.
  const ClPanel before(*Panel);
  // A bin the minor step would carry half a repeat or more has the marker's pattern a repeat
  // off (the nearest pairing of a plain repeat marker whose bins reach past its ladder): the
  // markers are first placed along their dyes, as the major step does, then adjusted.
  ClPanel trial(*Panel);
  // The trial passes no label list, so only the real run below fills FilledBins.
  AdjustBins(trial, overlay, nullptr);
  if (MovesHalfARepeat(before, trial)) MatchDyes(overlay);
  FilledBins.clear();
  FilledBy = overlay.samples;
  AdjustBins(*Panel, overlay, &FilledBins);
  RecordMoved(before);
  Modified = true;
  return true;
}

bool ClPanelEditor::MajorAdjustment(const St_PanelOverlay& overlay) {
  if (!Panel || Panel->Loci.GetCount() == 0 || !overlay.HasSamples()) return false;
  const ClPanel before(*Panel);
  MatchDyes(overlay);
  RecordMoved(before);
  Modified = true;
  return true;
}

void ClPanelEditor::MatchDyes(const St_PanelOverlay& overlay) {
  // The last marker's dye is the upper limit, which holds only while the list is ordered by dye.
  // The callers make sure that the list is not empty.
  const int lastDye = Panel->Loci.GetAt(Panel->Loci.GetCount() - 1)->DyeIndex;
  for (int dye = 0; dye <= lastDye; ++dye)
    if (overlay.HasDye(dye))
      MatchPanelToSamples(Panel, dye, overlay.samples, (*overlay.max)[dye], (*overlay.mean)[dye], overlay.Points(),
                          kMajorSearchTenths);
}

// Changes only the panel it is given, so it serves both the trial copy and the real panel. Markers
// whose dye is missing or whose adjustment fails keep their range.
void ClPanelEditor::AdjustBins(ClPanel& panel, const St_PanelOverlay& overlay, LadderBinLabels* filled) const {
  std::vector<std::pair<float, float>> ranges;
  // The ranges are saved before any marker moves and in list order, so KeepMarkersApart can match
  // them to the markers by position.
  for (const ClLocus* marker : panel.Loci.GetVector()) ranges.emplace_back(marker->LowerBoundary, marker->UpperBoundary);
  for (ClLocus* marker : panel.Loci.GetVector()) {
    std::vector<bool> paired;
    float lowest = 0.0f, highest = 0.0f;
    const bool spanned = BinSpan(*marker, lowest, highest);
    // Margins between the outermost bins and the boundaries. A marker at 100 to 150 with bins from
    // 104 to 146 has 4 on each side; if the bins move to 106 to 149, the range becomes 102 to 153.
    const float below = lowest - marker->LowerBoundary, above = marker->UpperBoundary - highest;
    if (!overlay.HasDye(marker->DyeIndex) ||
        !AdjustMarkerBins(marker, overlay.samples, (*overlay.max)[marker->DyeIndex],
                          (*overlay.mean)[marker->DyeIndex], overlay.Points(), panel.AnalysisType, &paired))
      continue;
    // The range follows the outermost bins at its own margins: left behind, a boundary that a
    // bin crossed would be snapped out past it, over the next marker of the dye.
    if (spanned && BinSpan(*marker, lowest, highest)) {
      marker->LowerBoundary = lowest - below;
      marker->UpperBoundary = highest + above;
    }
    if (!filled) continue;
    // This creates the marker's entry even when no bin was paired, so an adjusted marker with an
    // empty set differs from one that was not adjusted.
    std::set<std::string>& labels = (*filled)[Upper(marker->MarkerTitle)];
    for (size_t b = 0; b < paired.size() && b < static_cast<size_t>(marker->GetCount()); ++b)
      if (paired[b]) labels.insert(marker->GetAt(static_cast<int>(b))->Label);
  }
  // Runs after all markers have moved, because two neighbours can meet only once both new ranges
  // are known.
  KeepMarkersApart(panel.Loci.GetVector(), ranges);
}

bool ClPanelEditor::AdjustMarker(const St_PanelOverlay& overlay, ClLocus* marker) {
  if (!Panel || !marker || !overlay.HasSamples() || !overlay.HasDye(marker->DyeIndex)) return false;
  // The whole panel is copied although one marker moves, because RecordMoved compares complete
  // panels; the unmoved markers drop out there.
  const ClPanel before(*Panel);
  AdjustMarkerToSamples(marker, overlay.samples, (*overlay.max)[marker->DyeIndex], (*overlay.mean)[marker->DyeIndex],
                        overlay.Points(), kMarkerSearchTenths);
  RecordMoved(before);
  Modified = true;
  return true;
}

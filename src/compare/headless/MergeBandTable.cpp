// MergeBandTable.cpp: bin sites, scoring, the band grid and the file-name groups of a merge.
#include "compare/headless/MergeBandTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "ui/core/grid/grid_model.h"

namespace {

// Turns a merge into a table of bands: rows are samples or groups of samples, columns are the
// reported bins of the merged panel. ReloadReport collects and sorts the bin sites, scores the
// enabled samples into bandRows_ and writes the grid. Grouping needs those rows, since ApplyGroups
// folds them into groupRows_ and writes the grid again without rescoring. columns_ holds bare
// pointers into mergedSites_, and the grid's number and name cells point at objects in cells_, so
// Reset empties them together. A sample's sites come from its own panel and meet the columns by
// marker title and bin label.
const char* const kNil = "Nil";
// A group cell shows this when an enabled member has the bin but no member shows a band.
// BuildGroupRows also compares member texts with it, so it has to agree with what ScoreSite writes
// for an absent band.
const char* const kAbsentText = "0$0";

std::string SiteMarkerName(const St_PeakSite& site) { return site.Marker ? site.Marker->MarkerTitle : std::string(); }

}  // namespace

// Both globals are saved in the initializer list, before anything changes. The given project is
// filled from the analysis before it becomes current, so code that reads the current project finds
// the merge's values from the start.
ScopedMergeSettings::ScopedMergeSettings(ClProject& settings, const ClMergeProjAnalysis& analysis)
    : previousProject_(gCurrentProject), previousSettings_(gCurrentSettings) {
  settings.Panel = analysis.Panel;
  settings.Options = analysis.Options;
  settings.SizeStandard = analysis.SizeStandard;
  settings.StdColor = analysis.StandardDye;
  settings.AnalysisType = analysis.AnalysisType;
  SetCurrentProject(&settings);
}

ScopedMergeSettings::~ScopedMergeSettings() {
  SetCurrentProject(previousProject_);
  // The settings pointer goes back after SetCurrentProject, so the value saved at construction
  // stands whatever that call does to it.
  gCurrentSettings = static_cast<St_ProjectSettings*>(previousSettings_);
}

ClMergeBandTable::ClMergeBandTable(ui::GridModel& grid, TextWidth width)
    : grid_(grid), width_(std::move(width)), settings_(std::make_unique<ClProject>()) {}

// Defined here, where ClProject is complete: the header only declares it, and deleting through the
// unique_ptr needs the full type.
ClMergeBandTable::~ClMergeBandTable() = default;

void ClMergeBandTable::Reset() {
  bandRows_.clear();
  groupRows_.clear();
  mergedSites_.Clear();
  sampleSites_.Clear();
  columns_.clear();
  // The grid is emptied before cells_, because its cells still point at the objects held there.
  grid_.clear();
  grid_.setRowCount(3);
  grid_.setColCount(5);
  cells_.Clear();
  groups_.clear();
  groupNames_.clear();
  grouped_ = false;
}

// Does nothing without an analysis or a merged panel. Sites are appended to mergedSites_, so Reset
// has to come before a second reload; otherwise a reported bin would get two columns.
void ClMergeBandTable::ReloadReport() {
  if (!analysis_ || !analysis_->GetMergedPanel()) return;
  for (ClLocus* marker : analysis_->GetMergedPanel()->Loci.GetVector())
    for (St_Allele* bin : marker->GetVector()) mergedSites_.AddNew()->LinkToAllele(bin);
  std::vector<St_BinSite*>& sites = mergedSites_.GetVector();
  // This order becomes the column order. The sort is stable, so bins with the same dye and
  // position keep the panel's order.
  std::stable_sort(sites.begin(), sites.end(), [](const St_BinSite* a, const St_BinSite* b) {
    return a->Dye != b->Dye ? a->Dye < b->Dye : a->Position < b->Position;
  });
  columns_.clear();
  for (St_BinSite* s : sites)
    if (s->Reported) columns_.push_back(s);
  // One slot per sample up front, because ScoreSamples writes by sample index. It leaves a
  // disabled sample's row empty, and BuildGroupRows takes an empty row as disabled.
  bandRows_.assign(analysis_->Samples.GetCount(), {});
  ScoreSamples(longestName_);
  FillBandTable(false);
}

void ClMergeBandTable::CollectSampleBinSites(ClPanel& panel) {
  for (ClLocus* marker : panel.Loci.GetVector())
    for (St_Allele* bin : marker->GetVector()) sampleSites_.AddNew()->LinkToAllele(bin);
}

// A sample whose project has no options counts as not below, so ScoreSite calls its poor peak
// uncertain rather than absent. The test is strict: a score equal to RejectScore is not below it.
bool ClMergeBandTable::IsBelowRejectScore(const St_AllelePeak& peak, int projectIndex) const {
  if (!analysis_ || projectIndex < 0 || projectIndex >= analysis_->ProcOptions.GetCount()) return false;
  return analysis_->GetProcOptions(projectIndex)->RejectScore > peak.Score;
}

// Walks the shown peaks from scanStart and relies on them running by dye and then size: the walk
// stops at the first peak of a higher dye. The first undeleted peak in range with the bin's label
// decides the code. A poor peak under the reject score is still returned in matched, but the cell
// then reads absent with area 0.
std::string ClMergeBandTable::ScoreSite(const ClSample& sample, const St_PeakSite& site, size_t& scanStart,
                                        St_AllelePeak*& matched) const {
  matched = nullptr;
  int code = BandAbsent;
  bool found = false;
  int beyond = 0;
  const auto& peaks = sample.AlleleData.ShownPeaks;
  for (size_t k = scanStart; k < peaks.size(); ++k) {
    St_AllelePeak* p = peaks[k];
    // Size in tenths of a base pair, rounded, to compare with Left and Right: 123.46 gives 1234.6
    // + 0.5, cut to 1235.
    const int position = static_cast<int>(double(p->Size) * 10.0 + 0.5);
    if (p->Dye < site.Dye) continue;
    if (p->Dye > site.Dye) break;
    // A peak left of this bin is taken to be left of the later ones too, so the caller's start
    // moves on by one.
    if (position < site.Left) {
      ++scanStart;
      continue;
    }
    if (p->Deleted) continue;
    if (position <= site.Right) {
      // A site without a bin has no label to check: an undeleted peak in range is enough, and it
      // counts as present only when the sample has no panel.
      if (!site.Bin) {
        code = sample.Panel ? BandUncertain : BandPresent;
      } else {
        if (site.GetLabel() != p->GetLabel()) continue;
        float reject = 1.0f, confirm = 7.0f;
        const int project = sample.ProjectIndex;
        if (analysis_ && project >= 0 && project < analysis_->ProcOptions.GetCount()) {
          reject = analysis_->GetProcOptions(project)->RejectScore;
          confirm = analysis_->GetProcOptions(project)->ConfirmScore;
        }
        const En_PeakQuality quality = p->GetQualityFor(reject, confirm);
        // Pass gives present and check gives uncertain. Any other quality is uncertain too, unless
        // the score is under the project's reject score; then the code stays absent.
        if (quality == PeakPass) code = BandPresent;
        else if (quality == PeakCheck) code = BandUncertain;
        else if (!IsBelowRejectScore(*p, project)) code = BandUncertain;
      }
      matched = p;
      ++scanStart;
      found = true;
      break;
    }
    ++beyond;
  }
  // With this check on, an empty bin is absent only if at least two undeleted peaks of the same
  // dye lie to its right. With none or one the code becomes uncertain, and the area stays 0.
  if (FragConfig.ConfidentNegativeCheck && code == BandAbsent && !found && beyond < 2) code = BandUncertain;
  const std::string area = code != BandAbsent && matched ? std::to_string(matched->Area) : "0";
  return FragConfig.PresenceSymbols[code] + "$" + area;
}

void ClMergeBandTable::ScoreSamples(std::string& longestName) {
  ScopedMergeSettings scope(*settings_, *analysis_);
  std::string panelName;
  bool first = true;
  for (int i = 0; i < analysis_->Samples.GetCount(); ++i) {
    ClSample* sample = analysis_->Samples.GetAt(i);
    ClPanel* panel = sample->Panel;
    const std::string name = panel ? panel->PanelName : std::string();
    // Sites are rebuilt only when the panel name differs from the previous sample's, so neighbours
    // with the same panel share one list. The first flag covers a first sample whose name is empty
    // and so equals the initial panelName.
    if (first || name != panelName) {
      sampleSites_.Clear();
      if (panel) CollectSampleBinSites(*panel);
      panelName = name;
      first = false;
    }
    if (sample->IsDisabled()) continue;
    std::vector<std::string> texts;
    size_t scanStart = 0;
    const St_BinSite* previous = nullptr;
    for (St_BinSite* site : sampleSites_.GetVector()) {
      // The start only moves forward while the sites come in dye-then-position order; a site
      // before the previous one (a panel out of that order) scans from the first peak again.
      if (previous && (site->Dye < previous->Dye || (site->Dye == previous->Dye && site->Position < previous->Position)))
        scanStart = 0;
      previous = site;
      St_AllelePeak* matched = nullptr;
      texts.push_back(ScoreSite(*sample, *site, scanStart, matched));
      St_MergeCellData* cell = cells_.Add(new St_MergeCellData(sample, site->Dye, site->Position));
      cell->Site = site;
      cell->Peak = matched;
    }
    // Each column finds the sample's site of its marker and bin label, whatever the order of
    // the sample's panel.
    std::map<std::pair<std::string, std::string>, std::vector<size_t>> byName;
    const std::vector<St_BinSite*>& own = sampleSites_.GetVector();
    // Indexes go in from last to first, so back() is the earliest unused site. If sites 3 and 7
    // share marker and label, the list is {7, 3}: the first such column takes 3, the next takes 7
    // and a third stays Nil.
    for (size_t k = own.size(); k-- > 0;) byName[{SiteMarkerName(*own[k]), own[k]->GetLabel()}].push_back(k);
    std::vector<std::string>& row = bandRows_[i];
    row.assign(columns_.size(), kNil);
    for (size_t m = 0; m < columns_.size(); ++m) {
      auto it = byName.find({SiteMarkerName(*columns_[m]), columns_[m]->GetLabel()});
      if (it == byName.end() || it->second.empty()) continue;
      row[m] = texts[it->second.back()];
      it->second.pop_back();
    }
    if (sample->GetFileName().size() > longestName.size()) longestName = sample->GetFileName();
  }
}

// Rows 0 and 1 hold marker and bin label, and data starts at row 2. The texts are only copied from
// bandRows_ or groupRows_, so the rows for the chosen mode must be built before the call.
void ClMergeBandTable::FillBandTable(bool grouped) {
  const int first = fixedCols_;
  grid_.setColCount(static_cast<int>(columns_.size()) + first);
  if (grid_.rowCount() < 2) grid_.setRowCount(2);
  for (size_t j = 0; j < columns_.size(); ++j) {
    const St_BinSite& site = *columns_[j];
    const int col = first + static_cast<int>(j);
    grid_.setCell(col, 0, SiteMarkerName(site));
    grid_.setColWidth(col, kAddedColumnWidth * 12 / 10);
    std::string label = site.GetLabel();
    if (label.empty()) {
      const int type = analysis_ ? analysis_->AnalysisType : 0;
      // Position is in tenths: 1234 shows as 123 under type 0 (123.4 + 0.5, cut) and as 123.4
      // under the others.
      label = type == 0 ? std::to_string(static_cast<int>(site.Position * 0.1 + 0.5))
                        : FormatFloatFixed(site.Position * 0.1, 1);
    }
    grid_.setCell(col, 1, label);
  }
  if (!analysis_) return;
  if (!grouped) {
    const int n = analysis_->Samples.GetCount();
    grid_.setRowCount(n + 2);
    grid_.setColWidth(1, width_(longestName_) + 4);
    for (int i = 0; i < n; ++i) {
      ClSample* sample = analysis_->Samples.GetAt(i);
      St_MergeCellData* cell = cells_.Add(new St_MergeCellData(sample, -1, -1));
      const int row = 2 + i;
      grid_.setCell(0, row, std::to_string(i + 1));
      grid_.setCell(1, row, sample->GetFileName());
      grid_.setObject(0, row, cell);
      grid_.setObject(1, row, cell);
      if (sample->IsDisabled()) {
        // The disabled text gets its own object, so only this cell is flagged and not the number
        // and name beside it.
        St_MergeCellData* disabled = cells_.Add(new St_MergeCellData(sample, -1, -1));
        disabled->Disabled = 1;
        grid_.setCell(first, row, "Disabled: " + sample->StatusMessage);
        grid_.setObject(first, row, disabled);
      } else if (i < static_cast<int>(bandRows_.size())) {
        for (size_t j = 0; j < bandRows_[i].size() && j < columns_.size(); ++j)
          grid_.setCell(first + static_cast<int>(j), row, bandRows_[i][j]);
      }
    }
  } else {
    const int n = static_cast<int>(groups_.size());
    grid_.setRowCount(n + 2);
    grid_.setColWidth(1, width_(longestGroupName_) + 4);
    for (int g = 0; g < n; ++g) {
      const int row = 2 + g;
      grid_.setCell(0, row, std::to_string(g + 1));
      grid_.setCell(1, row, groupNames_[g]);
      for (size_t j = 0; j < groupRows_[g].size() && j < columns_.size(); ++j)
        grid_.setCell(first + static_cast<int>(j), row, groupRows_[g][j]);
    }
  }
  grid_.setFixedRows(2);
}

int ClMergeBandTable::GroupByFileNames(std::string& error, const std::string& libraryPath) {
  error.clear();
  if (!analysis_) return 0;
  std::vector<std::string> names;
  for (const ClSample* s : analysis_->Samples.GetVector()) names.push_back(s->GetFileName());
  std::vector<St_GroupInfo> infos(names.size());
  St_GroupCall call;
  const int count = GroupFileNames(names, infos, call, error, libraryPath);
  if (count <= 0) return count;
  std::vector<int> groupOf;
  for (const St_GroupInfo& info : infos) groupOf.push_back(info.group);
  ApplyGroups(groupOf, count);
  return count;
}

void ClMergeBandTable::ApplyGroups(const std::vector<int>& groupOfItem, int count) {
  if (!analysis_ || count <= 0) return;
  std::vector<std::vector<std::string>> items(count);
  // Indexes beyond the sample count are ignored, and a group number outside 0 to count - 1 leaves
  // that item out.
  for (size_t k = 0; k < groupOfItem.size() && k < static_cast<size_t>(analysis_->Samples.GetCount()); ++k) {
    const int g = groupOfItem[k];
    if (g >= 0 && g < count) items[g].push_back(analysis_->Samples.GetAt(static_cast<int>(k))->GetFileName());
  }
  grouped_ = true;
  groups_.assign(count, {});
  groupNames_.assign(count, {});
  longestGroupName_.clear();
  // Each item is looked up by file name after the previous member of its group; an item that
  // matches no sample is left out of its group.
  for (int g = 0; g < count; ++g) {
    if (!items[g].empty()) groupNames_[g] = items[g].front();
    int from = 0;
    for (const std::string& name : items[g]) {
      for (int i = from; i < analysis_->Samples.GetCount(); ++i)
        if (analysis_->Samples.GetAt(i)->GetFileName() == name) {
          groups_[g].push_back(i);
          // Moving past the hit lets a repeated name in one group reach the next sample: with the
          // same name at samples 0 and 2, two such items give 0 and then 2.
          from = i + 1;
          break;
        }
    }
    if (!groups_[g].empty()) {
      const std::string first = analysis_->Samples.GetAt(groups_[g].front())->GetFileName();
      if (first.size() > longestGroupName_.size()) longestGroupName_ = first;
    }
  }
  BuildGroupRows();
  grid_.clear();
  grid_.setRowCount(3);
  grid_.setColCount(5);
  FillBandTable(true);
}

// For each column the first member, in group order, whose text is neither 0$0 nor Nil gives the
// cell, so ?$300 ahead of 1$900 wins. Failing that, the cell is Disabled when no member has a row,
// Nil when the enabled members all have Nil, and 0$0 otherwise; Nil together with 0$0 gives 0$0.
void ClMergeBandTable::BuildGroupRows() {
  groupRows_.assign(groups_.size(), {});
  for (size_t g = 0; g < groups_.size(); ++g) {
    std::vector<std::string>& row = groupRows_[g];
    row.assign(columns_.size(), {});
    for (size_t j = 0; j < columns_.size(); ++j) {
      bool anyEnabled = false, allNil = true, given = false;
      for (int member : groups_[g]) {
        // A member index beyond the stored rows reads as an empty row and is treated like a
        // disabled sample.
        const std::vector<std::string>& band =
            member < static_cast<int>(bandRows_.size()) ? bandRows_[member] : std::vector<std::string>();
        if (band.empty()) continue;  // disabled
        anyEnabled = true;
        const std::string& text = j < band.size() ? band[j] : std::string(kNil);
        if (text != kNil) allNil = false;
        if (text != kAbsentText && text != kNil) {
          row[j] = text;
          given = true;
          break;
        }
      }
      if (!given) row[j] = !anyEnabled ? "Disabled" : allNil ? kNil : kAbsentText;
    }
  }
}

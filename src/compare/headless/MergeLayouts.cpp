// MergeLayouts.cpp: Allele List, Marker Table, Peak Table and Allele Count of the merged samples.
#include "compare/headless/MergeLayouts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "model/PeakTableRows.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/grid/grid_model.h"

namespace {

// Fills the merged report grid in one of several layouts. BuildMergeLayout clears the grid and
// picks a builder by style. Apart from the by-marker peak table, the builders work on row units,
// one per sample from SampleUnits or one per non-empty group from GroupUnits, so one routine
// serves both. Each unit carries its candidate peaks, which the routine turns into cells. Objects
// held in c.cells tie grid cells to their sample, peak and marker, and the builders report the
// heading size back through fixedCols and fixedRows in the context.
constexpr int W = kMergeAddedColumnWidth;
constexpr int kMarkerWidth = W * 3 / 2;

// Score limits of one project. The defaults 1 and 7 serve the quality calls when the sample's
// project has no options; known stays false then, so BelowReject drops nothing.
struct Thresholds {
  float reject = 1.0f, confirm = 7.0f;
  bool known = false;
};

Thresholds ProjectThresholds(const St_MergeLayoutContext& c, const ClSample& s) {
  Thresholds t;
  if (c.analysis && s.ProjectIndex >= 0 && s.ProjectIndex < c.analysis->ProcOptions.GetCount()) {
    t.reject = c.analysis->GetProcOptions(s.ProjectIndex)->RejectScore;
    t.confirm = c.analysis->GetProcOptions(s.ProjectIndex)->ConfirmScore;
    t.known = true;
  }
  return t;
}

bool BelowReject(const Thresholds& t, const St_AllelePeak& p) { return t.known && t.reject > p.Score; }

St_MergeCellData* NewCell(St_MergeLayoutContext& c, ClSample* sample, int dye = -1, int position = -1) {
  return c.cells->Add(new St_MergeCellData(sample, dye, position));
}

// Grows the grid before writing, so callers can start small and add rows and columns as they go.
// It never shrinks the grid; the callers set the final row count themselves.
void SetCell(St_MergeLayoutContext& c, int col, int row, const std::string& text, St_MergeCellData* object) {
  if (col >= c.grid->colCount()) c.grid->setColCount(col + 1);
  if (row >= c.grid->rowCount()) c.grid->setRowCount(row + 1);
  c.grid->setCell(col, row, text);
  c.grid->setObject(col, row, object);
}

// Number and name share one object, so both cells lead to the same sample.
void RowHeads(St_MergeLayoutContext& c, int row, int number, ClSample* sample) {
  St_MergeCellData* cell = NewCell(c, sample);
  SetCell(c, 0, row, std::to_string(number), cell);
  SetCell(c, 1, row, MergeNameText(*sample, c.options), cell);
}

void DisabledCell(St_MergeLayoutContext& c, int col, int row, ClSample* sample, const std::string& text) {
  St_MergeCellData* cell = NewCell(c, sample);
  cell->Disabled = 1;
  SetCell(c, col, row, text, cell);
}

// The one place that sets Icon. Further cells of the same peak, such as the other columns of a
// peak table, get a plain object instead.
void AlleleCell(St_MergeLayoutContext& c, int col, int row, ClSample* sample, St_AllelePeak* peak, ClLocus* marker,
                const std::string& text) {
  St_MergeCellData* cell = NewCell(c, sample, peak->Dye, peak->SizeTenths);
  cell->Peak = peak;
  cell->Icon = 1;
  cell->Marker = marker;
  SetCell(c, col, row, text, cell);
}

// Rule 1 for the Allele List: the candidates of a sample (or of its group, under the
// representative's project thresholds).
std::vector<St_AllelePeak*> SelectListAlleles(const St_MergeLayoutContext& c, const ClSample& owner,
                                              const std::vector<St_AllelePeak*>& candidates) {
  const Thresholds t = ProjectThresholds(c, owner);
  std::vector<St_AllelePeak*> out;
  for (St_AllelePeak* p : candidates) {
    // Deleted peaks and those of the owner's standard dye go first. uncertainOnly then drops the
    // peaks that pass, and without possiblyTrue those under the project's reject score go as well.
    if (p->Deleted || p->Dye == owner.SizingState.StandardDye) continue;
    if (c.options.uncertainOnly && p->GetQualityFor(t.reject, t.confirm) == PeakPass) continue;
    if (!c.options.possiblyTrue && BelowReject(t, *p)) continue;
    out.push_back(p);
  }
  return out;
}

std::vector<St_AllelePeak*> Shown(const ClSample& s) {
  return std::vector<St_AllelePeak*>(s.AlleleData.ShownPeaks.begin(), s.AlleleData.ShownPeaks.end());
}

ClPanel* MergedPanel(const St_MergeLayoutContext& c) { return c.analysis ? c.analysis->GetMergedPanel() : nullptr; }

// True only with the option on and a merged panel of ploidy 2; without an analysis there is no
// panel and the answer is false.
bool Diploid(const St_MergeLayoutContext& c) {
  const ClPanel* panel = MergedPanel(c);
  return c.options.extendDiploid && panel && panel->n_Ploidy == 2;
}

// Dye and title must both agree, so markers with the same title on different dyes stay apart. The
// comparison is bounded by the size of the peak's name field.
bool OfMarker(const St_AllelePeak& p, const ClLocus& m) {
  return p.Dye == m.DyeIndex && std::strncmp(p.MarkerName, m.MarkerTitle, sizeof p.MarkerName) == 0;
}

// One marker cell of a Marker Table: what goes into the marker's columns.
struct MarkerEntry {
  std::vector<St_AllelePeak*> alleles;  // repeated for the diploid extension
  int blanks = 0;                       // blank symbols instead
};

MarkerEntry MarkerAlleles(const St_MergeLayoutContext& c, const ClSample& owner, const ClLocus& marker,
                          const std::vector<St_AllelePeak*>& candidates, bool groupQuality, bool filterFor = false) {
  MarkerEntry e;
  const Thresholds t = ProjectThresholds(c, owner);
  bool any = false;
  for (St_AllelePeak* p : candidates) {
    if (p->Deleted || !OfMarker(*p, marker)) continue;
    // Set before the filters, so the blank symbol stands for a marker without an undeleted peak. A
    // marker whose peaks were all filtered out gets empty cells instead.
    any = true;
    // With filterFor the owner's project thresholds decide the quality, otherwise the peak's own
    // GetQuality does. Only the vertical group table asks for the former.
    const int q = filterFor ? p->GetQualityFor(t.reject, t.confirm) : p->GetQuality();
    if (c.options.uncertainOnly && q == PeakPass) continue;
    if (!c.options.possiblyTrue && BelowReject(t, *p)) continue;
    e.alleles.push_back(p);
  }
  const bool blank = !any && c.options.showBlankSymbol;
  if (blank) e.blanks = 1;
  if (Diploid(c)) {
    // A single remaining allele of quality pass or check is entered twice, as the same pointer, so
    // 12 shows as 12 and 12. A blank is doubled likewise, and two or more alleles are left alone.
    if (e.alleles.size() == 1) {
      const int q = groupQuality ? e.alleles[0]->GetQualityFor(t.reject, t.confirm) : e.alleles[0]->GetQuality();
      if (q == PeakPass || q == PeakCheck) e.alleles.push_back(e.alleles[0]);
    } else if (blank) {
      e.blanks = 2;
    }
  }
  return e;
}

// Under analysis type 1 the marker's dye index picks a letter: index 2 with label 12 gives 12(C).
// An index outside 0 to 3 adds nothing.
std::string MarkerAlleleText(const St_MergeLayoutContext& c, const St_AllelePeak& p, const ClLocus& marker) {
  std::string text = p.GetLabel();
  if (c.analysis && c.analysis->AnalysisType == 1 && marker.DyeIndex >= 0 && marker.DyeIndex < 4)
    text += std::string("(") + "GACT"[marker.DyeIndex] + ")";
  return text;
}

// The Marker Table from one row unit per entry (a sample, or a group's representative with the
// group's merged alleles).
struct RowUnit {
  // Its name stands for the row and its project gives the thresholds; for a group it is the first
  // member, even a disabled one.
  ClSample* representative;
  // Counts from 1. For a group it is the group index + 1, which AlleleListOf turns back into the
  // index to find the members.
  int number;
  std::vector<St_AllelePeak*> candidates;
  std::vector<int> sources;  // sample index of each candidate (groups), else empty
};

// Takes the markers one at a time in two passes: the first finds each unit's alleles and the
// widest count, the second writes them. A marker gets at least one column and as many as its
// fullest row needs: rows with 2, 0 and 3 alleles give 3 columns.
void MarkerTable(St_MergeLayoutContext& c, const std::vector<RowUnit>& units, bool grouped) {
  ui::GridModel& g = *c.grid;
  ClPanel* panel = MergedPanel(c);
  g.setRowCount(static_cast<int>(units.size()) + 1);
  g.setColCount(2);
  for (size_t r = 0; r < units.size(); ++r) RowHeads(c, static_cast<int>(r) + 1, units[r].number, units[r].representative);
  c.fixedCols = 2;
  c.fixedRows = 1;
  // Without a merged panel the table consists of the row heads alone.
  if (!panel) return;
  bool first = true;
  for (ClLocus* marker : panel->Loci.GetVector()) {
    std::vector<MarkerEntry> entries(units.size());
    size_t width = 1;
    for (size_t r = 0; r < units.size(); ++r) {
      const ClSample& s = *units[r].representative;
      if (s.IsDisabled() || (!grouped && s.IsAllelicLadder())) continue;
      entries[r] = MarkerAlleles(c, s, *marker, units[r].candidates, grouped);
      width = std::max({width, entries[r].alleles.size(), size_t(entries[r].blanks)});
    }
    // Markers are appended to the right, so the current column count is where this one begins; the
    // first starts at 2, after number and name.
    const int start = g.colCount();
    // One object serves all heading cells of the marker, while the title is written only in the
    // first of them.
    St_MergeCellData* head = NewCell(c, nullptr);
    head->Marker = marker;
    for (size_t k = 0; k < width; ++k) {
      SetCell(c, start + static_cast<int>(k), 0, k == 0 ? std::string(marker->MarkerTitle) : std::string(), head);
      g.setColWidth(start + static_cast<int>(k), kMarkerWidth);
    }
    for (size_t r = 0; r < units.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      ClSample* s = units[r].representative;
      if (s->IsDisabled()) {
        // Column 2 belongs to the first marker, so the text is written once, on that marker's
        // pass, and the later passes leave the row empty.
        if (first) DisabledCell(c, 2, row, s, MergeDisabledText(*s));
        continue;
      }
      if (!grouped && s->IsAllelicLadder()) {
        // A sample that is its own LadderSample reads Ladder, another ladder run reads Ladder
        // Sample. The grouped table does not make this test.
        if (first) DisabledCell(c, 2, row, s, s->LadderSample == s ? "Ladder" : "Ladder Sample");
        continue;
      }
      const MarkerEntry& e = entries[r];
      for (size_t k = 0; k < e.alleles.size(); ++k) {
        ClSample* source = s;
        if (!units[r].sources.empty()) {
          // Finds the candidate's position by pointer to learn which member it came from. The
          // alleles were picked from this same list, so the search succeeds, also for the second
          // entry of a diploid pair.
          const auto it = std::find(units[r].candidates.begin(), units[r].candidates.end(), e.alleles[k]);
          const int index = units[r].sources[it - units[r].candidates.begin()];
          source = c.samples[index];
        }
        AlleleCell(c, start + static_cast<int>(k), row, source, e.alleles[k], marker,
                   MarkerAlleleText(c, *e.alleles[k], *marker));
      }
      // Blanks are set only when the entry has no alleles, so these cells do not overwrite allele
      // cells.
      for (int k = 0; k < e.blanks; ++k) {
        St_MergeCellData* cell = NewCell(c, s);
        cell->Marker = marker;
        SetCell(c, start + k, row, c.options.blankSymbol, cell);
      }
    }
    first = false;
  }
}

// Goes by the stored Quality and ignores the uncertainOnly and possiblyTrue options. A single
// allele counts as two under the diploid rule; other counts stay as they are.
int CountAt(const St_MergeLayoutContext& c, const ClLocus& marker, const std::vector<St_AllelePeak*>& candidates) {
  int n = 0;
  for (const St_AllelePeak* p : candidates)
    if (!p->Deleted && OfMarker(*p, marker) && p->Quality != PeakUndetermined && p->Quality != PeakUnknown) ++n;
  if (n == 1 && Diploid(c)) n = 2;
  return n;
}

// Lays out units as rows and markers as columns, or the reverse when vertical. With m markers the
// total sits in column m + 2, or in row m + 1 when vertical. It adds the counts after the diploid
// rule: markers with 1 and 2 alleles then total 4. Without a merged panel m is 0 and only the
// total remains.
void AlleleCount(St_MergeLayoutContext& c, const std::vector<RowUnit>& units, bool vertical) {
  ui::GridModel& g = *c.grid;
  ClPanel* panel = MergedPanel(c);
  const std::vector<ClLocus*> markers = panel ? panel->Loci.GetVector() : std::vector<ClLocus*>();
  const int m = static_cast<int>(markers.size());
  c.fixedCols = 2;
  c.fixedRows = 1;
  if (!vertical) {
    g.setRowCount(static_cast<int>(units.size()) + 1);
    g.setColCount(m + 3);
    SetCell(c, 0, 0, "No.", nullptr);
    SetCell(c, 1, 0, "Samples", nullptr);
    for (int k = 0; k < m; ++k) SetCell(c, 2 + k, 0, markers[k]->MarkerTitle, nullptr);
    SetCell(c, 2 + m, 0, "Total Number", nullptr);
    for (int k = 2; k < m + 3; ++k) g.setColWidth(k, kMarkerWidth);
    for (size_t r = 0; r < units.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      ClSample* s = units[r].representative;
      RowHeads(c, row, units[r].number, s);
      if (s->IsDisabled()) {
        // A disabled unit gets its text in the first column after the name, and neither counts nor
        // a total.
        DisabledCell(c, 2, row, s, MergeDisabledText(*s));
        continue;
      }
      int total = 0;
      for (int k = 0; k < m; ++k) {
        const int n = CountAt(c, *markers[k], units[r].candidates);
        total += n;
        St_MergeCellData* cell = NewCell(c, s);
        cell->Marker = markers[k];
        SetCell(c, 2 + k, row, std::to_string(n), cell);
      }
      SetCell(c, 2 + m, row, std::to_string(total), nullptr);
    }
    return;
  }
  g.setRowCount(m + 2);
  g.setColCount(static_cast<int>(units.size()) + 2);
  SetCell(c, 0, 0, "No.", nullptr);
  for (int k = 0; k < m; ++k) {
    SetCell(c, 0, 1 + k, std::to_string(k + 1), nullptr);
    SetCell(c, 1, 1 + k, markers[k]->MarkerTitle, nullptr);
  }
  SetCell(c, 1, 1 + m, "Total Number", nullptr);
  for (size_t r = 0; r < units.size(); ++r) {
    const int col = 2 + static_cast<int>(r);
    ClSample* s = units[r].representative;
    SetCell(c, col, 0, MergeNameText(*s, c.options), NewCell(c, s));
    g.setColWidth(col, kMarkerWidth);
    if (s->IsDisabled()) {
      // Row 1 is the first one under the heading; the text stands there in place of the counts,
      // and the rest of the column stays empty.
      DisabledCell(c, col, 1, s, MergeDisabledText(*s));
      continue;
    }
    int total = 0;
    for (int k = 0; k < m; ++k) {
      const int n = CountAt(c, *markers[k], units[r].candidates);
      total += n;
      St_MergeCellData* cell = NewCell(c, s);
      cell->Marker = markers[k];
      SetCell(c, col, 1 + k, std::to_string(n), cell);
    }
    SetCell(c, col, 1 + m, std::to_string(total), nullptr);
  }
}

// The sources list stays empty, which tells MarkerTable and SourceOf that the peaks belong to the
// representative itself.
std::vector<RowUnit> SampleUnits(const St_MergeLayoutContext& c) {
  std::vector<RowUnit> units;
  for (size_t i = 0; i < c.samples.size(); ++i) units.push_back({c.samples[i], static_cast<int>(i) + 1, Shown(*c.samples[i]), {}});
  return units;
}

std::vector<RowUnit> GroupUnits(const St_MergeLayoutContext& c) {
  std::vector<RowUnit> units;
  for (size_t g = 0; g < c.groups.size(); ++g) {
    // Empty groups get no row, but the others keep their numbers: with the second of three groups
    // empty, the units are numbered 1 and 3.
    if (c.groups[g].empty()) continue;
    RowUnit u{c.samples[c.groups[g].front()], static_cast<int>(g) + 1, {}, {}};
    // Fills candidates and sources in step. Deleted peaks, standard-dye peaks and disabled members
    // are already left out there.
    MergeGroupAlleles(c.groups[g], c.samples, u.candidates, u.sources);
    units.push_back(std::move(u));
  }
  return units;
}

// The first pass settles what each row shows and widens the grid whenever a row beats the longest
// so far; the second writes the rows. Each heading is thus written once: rows with 2 and then 5
// alleles add AL #1 and AL #2, then AL #3 to AL #5.
void AlleleListOf(St_MergeLayoutContext& c, const std::vector<RowUnit>& units, bool grouped) {
  ui::GridModel& g = *c.grid;
  g.setRowCount(static_cast<int>(units.size()) + 1);
  c.fixedCols = 2;
  c.fixedRows = 1;
  std::vector<std::vector<St_AllelePeak*>> shown(units.size());
  size_t most = 0;
  for (size_t r = 0; r < units.size(); ++r) {
    const ClSample& s = *units[r].representative;
    bool enabled = !s.IsDisabled();
    if (grouped) {
      enabled = false;
      // A group counts as enabled if at least one member is, even when its representative is
      // disabled. The second pass makes the same test in reverse, and the two have to agree.
      for (int member : c.groups[units[r].number - 1]) enabled = enabled || !c.samples[member]->IsDisabled();
      // Group candidates go in as they are. Order and length must keep matching sources, because
      // the second pass reads sources[k] for shown[r][k].
      shown[r] = units[r].candidates;
    } else if (enabled) {
      shown[r] = SelectListAlleles(c, s, units[r].candidates);
    }
    if (!enabled) shown[r].clear();
    if (shown[r].size() > most) {
      g.setColCount(2 + static_cast<int>(shown[r].size()));
      for (size_t k = most; k < shown[r].size(); ++k) {
        SetCell(c, 2 + static_cast<int>(k), 0, "AL #" + std::to_string(k + 1), nullptr);
        g.setColWidth(2 + static_cast<int>(k), W);
      }
      most = shown[r].size();
    }
  }
  for (size_t r = 0; r < units.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    ClSample* s = units[r].representative;
    RowHeads(c, row, units[r].number, s);
    bool disabled = s->IsDisabled();
    if (grouped) {
      disabled = true;
      for (int member : c.groups[units[r].number - 1]) disabled = disabled && c.samples[member]->IsDisabled();
    }
    if (disabled) {
      DisabledCell(c, 2, row, s, MergeDisabledText(*s));
      continue;
    }
    for (size_t k = 0; k < shown[r].size(); ++k) {
      ClSample* source = grouped ? c.samples[units[r].sources[k]] : s;
      AlleleCell(c, 2 + static_cast<int>(k), row, source, shown[r][k], nullptr, shown[r][k]->GetLabel());
    }
  }
}

// Finds the sample a peak came from. With no sources, or with a peak that is not among the
// candidates, the representative is the answer.
ClSample* SourceOf(const St_MergeLayoutContext& c, const RowUnit& u, const St_AllelePeak* p) {
  if (u.sources.empty()) return u.representative;
  const auto it = std::find(u.candidates.begin(), u.candidates.end(), p);
  return it == u.candidates.end() ? u.representative : c.samples[u.sources[it - u.candidates.begin()]];
}

// Gives each unit one row per marker, whether or not alleles were found, so a panel of 5 markers
// takes 5 rows. Disabled units and samples that are their own ladder get no rows, and without a
// merged panel there are none at all.
void MarkerTableVertical(St_MergeLayoutContext& c, const std::vector<RowUnit>& units, bool grouped) {
  ui::GridModel& g = *c.grid;
  ClPanel* panel = MergedPanel(c);
  c.fixedCols = 3;
  c.fixedRows = 1;
  g.setRowCount(2);
  g.setColCount(4);
  SetCell(c, 1, 0, "Sample", nullptr);
  SetCell(c, 2, 0, "Marker", nullptr);
  const St_MergeLayoutOptions& o = c.options;
  const int width = W * (int(o.showAlleleName) + int(o.showSize) + int(o.showHeight) + int(o.showScore));
  int row = 1;
  int most = 0;
  for (const RowUnit& u : units) {
    ClSample* s = u.representative;
    if (s->IsDisabled() || s->LadderSample == s || !panel) continue;
    bool firstRow = true;
    for (ClLocus* marker : panel->Loci.GetVector()) {
      // The grouped flag goes in twice, so for a group both the filter and the diploid rule judge
      // quality by the representative's project thresholds.
      const MarkerEntry e = MarkerAlleles(c, *s, *marker, u.candidates, grouped, grouped);
      if (!o.hideExtraName || firstRow) {
        St_MergeCellData* head = NewCell(c, s);
        // The number is the unit's own when extra names are hidden and the grid row otherwise:
        // with 5 markers, the second unit to get rows starts at row 6, and sample 2 would show 2
        // or 6 there.
        SetCell(c, 0, row, std::to_string(o.hideExtraName ? u.number : row), head);
        SetCell(c, 1, row, MergeNameText(*s, o), head);
      }
      St_MergeCellData* markerCell = NewCell(c, s);
      markerCell->Marker = marker;
      SetCell(c, 2, row, marker->MarkerTitle, markerCell);
      const int count = static_cast<int>(e.alleles.size()) + e.blanks;
      // Only columns without a heading get one, together with their width; most remembers how far
      // the headings reach across all rows so far.
      for (int k = most; k < count; ++k) {
        SetCell(c, 3 + k, 0, "Allele#" + std::to_string(k + 1), nullptr);
        g.setColWidth(3 + k, width);
      }
      most = std::max(most, count);
      for (size_t k = 0; k < e.alleles.size(); ++k)
        AlleleCell(c, 3 + static_cast<int>(k), row, SourceOf(c, u, e.alleles[k]), e.alleles[k], marker,
                   MergeVerticalAlleleText(*e.alleles[k], o, c.analysis ? c.analysis->AnalysisType : 0, marker->DyeIndex));
      for (int k = 0; k < e.blanks; ++k) {
        St_MergeCellData* cell = NewCell(c, s);
        cell->Marker = marker;
        SetCell(c, 3 + k, row, o.blankSymbol, cell);
      }
      firstRow = false;
      ++row;
    }
  }
  // row is one past the last row written and so equals the row count. The minimum of 2 keeps one
  // row under the headings when nothing was written.
  g.setRowCount(std::max(row, 2));
  // A table without alleles or blanks still gets one headed allele column.
  if (most == 0) {
    SetCell(c, 3, 0, "Allele#1", nullptr);
    g.setColWidth(3, width);
  }
}

// The chosen column indexes that name one of the 17 peak-table columns; at least the first.
std::vector<int> ChosenColumns(const std::vector<int>& wanted, size_t titleCount) {
  std::vector<int> chosen;
  // The order of the wanted list and its repeats are kept; only indexes outside the titles are
  // dropped.
  for (int k : wanted)
    if (k >= 0 && k < static_cast<int>(titleCount)) chosen.push_back(k);
  if (chosen.empty()) chosen.push_back(0);
  return chosen;
}

// Writes one row per peak that passes the filters. A unit that is disabled or has no such peak
// still takes one row, which shows its status message or NIL.
void PeakTable(St_MergeLayoutContext& c, const std::vector<RowUnit>& units) {
  ui::GridModel& g = *c.grid;
  c.fixedCols = 2;
  c.fixedRows = 1;
  const St_MergeLayoutOptions& o = c.options;
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  const std::vector<int> chosen = ChosenColumns(o.peakColumns, titles.size());
  g.setRowCount(2);
  g.setColCount(2 + static_cast<int>(chosen.size()));
  SetCell(c, 1, 0, "Sample", nullptr);
  for (size_t k = 0; k < chosen.size(); ++k) {
    SetCell(c, 2 + static_cast<int>(k), 0, titles[chosen[k]], nullptr);
    g.setColWidth(2 + static_cast<int>(k), widths[chosen[k]]);
  }
  int row = 1;
  for (const RowUnit& u : units) {
    ClSample* s = u.representative;
    // Thresholds and standard dye come from the representative, also for peaks that other members
    // of its group supplied.
    const Thresholds t = ProjectThresholds(c, *s);
    std::vector<St_AllelePeak*> peaks;
    if (!s->IsDisabled())
      for (St_AllelePeak* p : u.candidates) {
        if (p->Deleted || p->Dye == s->SizingState.StandardDye) continue;
        if (o.uncertainOnly && p->GetQualityFor(t.reject, t.confirm) == PeakPass) continue;
        if (!o.possiblyTrue && BelowReject(t, *p)) continue;
        if (o.abideByPanel && !p->MarkerName[0]) continue;
        // Both ends belong to the range: with 100 to 500 a peak of 500.0 stays and one of 500.1
        // goes.
        if (o.inSizeRange && (p->Size < float(o.sizeStart) || p->Size > float(o.sizeEnd))) continue;
        peaks.push_back(p);
      }
    if (s->IsDisabled() || peaks.empty()) {
      St_MergeCellData* cell = NewCell(c, s);
      SetCell(c, 0, row, std::to_string(o.hideExtraName ? u.number : row), cell);
      SetCell(c, 1, row, MergeNameText(*s, o), cell);
      SetCell(c, 2, row, s->IsDisabled() ? s->StatusMessage : std::string("NIL"), cell);
      ++row;
      continue;
    }
    bool firstRow = true;
    for (St_AllelePeak* p : peaks) {
      ClSample* source = SourceOf(c, u, p);
      PeakTableRow texts;
      FillPeakTableRow(p, texts);
      // Shared by the row's cells except the first chosen column, which gets its own object with
      // the icon.
      St_MergeCellData* plain = NewCell(c, source, p->Dye, p->SizeTenths);
      plain->Peak = p;
      if (!o.hideExtraName || firstRow) {
        SetCell(c, 0, row, std::to_string(o.hideExtraName ? u.number : row), plain);
        SetCell(c, 1, row, MergeNameText(*s, o), plain);
      }
      for (size_t k = 0; k < chosen.size(); ++k) {
        // A chosen column for which the row has no text gives an empty cell instead of a read past
        // the end.
        const std::string text = chosen[k] < static_cast<int>(texts.size()) ? texts[chosen[k]] : std::string();
        if (k == 0) AlleleCell(c, 2, row, source, p, nullptr, text);
        else SetCell(c, 2 + static_cast<int>(k), row, text, plain);
      }
      firstRow = false;
      ++row;
    }
  }
  g.setRowCount(std::max(row, 2));
}


// The peaks of one marker of the sample's own panel that a by-marker row shows: not deleted,
// named, and through the uncertainty, score and size-range filters under the owner's project.
std::vector<St_AllelePeak*> MarkerRowPeaks(const St_MergeLayoutContext& c, const ClSample& owner,
                                           const ClAlleleData::PeakList& list) {
  const St_MergeLayoutOptions& o = c.options;
  const Thresholds t = ProjectThresholds(c, owner);
  std::vector<St_AllelePeak*> out;
  for (St_AllelePeak* p : list) {
    if (p->Deleted || !p->MarkerName[0]) continue;
    if (o.uncertainOnly && p->GetQualityFor(t.reject, t.confirm) == PeakPass) continue;
    if (!o.possiblyTrue && BelowReject(t, *p)) continue;
    if (o.inSizeRange && (p->Size < float(o.sizeStart) || p->Size > float(o.sizeEnd))) continue;
    out.push_back(p);
  }
  return out;
}

// One row per sample and marker with peaks; a group's rows are those of its enabled members in
// member order, under its representative's number, name, project and disabled state.
void PeakTableByMarker(St_MergeLayoutContext& c, bool grouped) {
  ui::GridModel& g = *c.grid;
  c.fixedCols = 3;
  c.fixedRows = 1;
  const St_MergeLayoutOptions& o = c.options;
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  const std::vector<int> chosen = ChosenColumns(o.peakColumnsByMarker, titles.size());
  const int per = static_cast<int>(chosen.size());
  g.setRowCount(2);
  g.setColCount(4);
  SetCell(c, 1, 0, "Sample", nullptr);
  SetCell(c, 2, 0, "Marker", nullptr);

  struct Unit {
    ClSample* representative;
    int number;
    std::vector<int> members;
  };
  // Units hold member indexes rather than merged candidates. The rows read each member's own
  // MarkerPeaks, so an allele found in two members appears once for each of them.
  std::vector<Unit> units;
  if (grouped) {
    for (size_t k = 0; k < c.groups.size(); ++k)
      if (!c.groups[k].empty()) units.push_back({c.samples[c.groups[k].front()], static_cast<int>(k) + 1, c.groups[k]});
  } else {
    for (size_t i = 0; i < c.samples.size(); ++i) units.push_back({c.samples[i], static_cast<int>(i) + 1, {static_cast<int>(i)}});
  }

  int row = 1;
  int widest = 0;
  for (const Unit& u : units) {
    ClSample* rep = u.representative;
    bool firstRow = true;
    St_MergeCellData* head = NewCell(c, rep);
    // Row heads on the unit's first row, and on every row unless extra names are hidden.
    auto heads = [&](int at) {
      // firstRow is captured by reference. It is cleared once a marker row has its heads, and from
      // then on hidden names stay off for this unit.
      if (o.hideExtraName && !firstRow) return;
      SetCell(c, 0, at, std::to_string(o.hideExtraName ? u.number : at), head);
      SetCell(c, 1, at, MergeNameText(*rep, o), head);
    };
    // The representative alone decides here: when it is disabled, the unit shows its status
    // message and the other members are not read.
    if (rep->IsDisabled()) {
      heads(row);
      SetCell(c, 2, row, rep->StatusMessage, head);
      ++row;
      continue;
    }
    bool any = false;
    for (int member : u.members) {
      ClSample* s = c.samples[member];
      if (s->IsDisabled()) continue;
      // The panel kept with the alleles comes first and the sample's own is the fallback. Its loci
      // are paired with MarkerPeaks by index, so the two must share one order; the loop ends with
      // the shorter list.
      const ClPanel* panel = s->AlleleData.Panel ? s->AlleleData.Panel : s->Panel;
      if (!panel) continue;
      const std::vector<ClLocus*>& loci = panel->Loci.GetVector();
      for (size_t m = 0; m < loci.size() && m < s->AlleleData.MarkerPeaks.size(); ++m) {
        ClLocus* marker = loci[m];
        // Markers of the representative's standard dye are left out here, because MarkerRowPeaks
        // does not test the dye.
        if (marker->DyeIndex == rep->SizingState.StandardDye) continue;
        const std::vector<St_AllelePeak*> kept = MarkerRowPeaks(c, *rep, s->AlleleData.MarkerPeaks[m]);
        if (kept.empty()) continue;
        heads(row);
        firstRow = false;
        any = true;
        St_MergeCellData* markerCell = NewCell(c, s);
        markerCell->Marker = marker;
        SetCell(c, 2, row, marker->MarkerTitle, markerCell);
        // Only peaks beyond the widest row so far need headings: going from 1 to 3 peaks adds the
        // blocks whose titles end in #2 and #3.
        if (static_cast<int>(kept.size()) > widest) {
          for (int n = widest; n < static_cast<int>(kept.size()); ++n)
            for (int k = 0; k < per; ++k) {
              const int col = 3 + n * per + k;
              SetCell(c, col, 0, titles[chosen[k]] + "#" + std::to_string(n + 1), nullptr);
              g.setColWidth(col, widths[chosen[k]]);
            }
          widest = static_cast<int>(kept.size());
        }
        for (size_t n = 0; n < kept.size(); ++n) {
          St_AllelePeak* p = kept[n];
          PeakTableRow texts;
          FillPeakTableRow(p, texts);
          St_MergeCellData* plain = NewCell(c, s, p->Dye, p->SizeTenths);
          plain->Peak = p;
          plain->Marker = marker;
          for (int k = 0; k < per; ++k) {
            // Each peak takes per columns side by side, starting after the three fixed ones: with
            // 2 chosen columns the second peak's first value lands in 3 + 1 * 2 + 0 = 5.
            const int col = 3 + static_cast<int>(n) * per + k;
            const std::string text = chosen[k] < static_cast<int>(texts.size()) ? texts[chosen[k]] : std::string();
            if (k == 0) AlleleCell(c, col, row, s, p, marker, text);
            else SetCell(c, col, row, text, plain);
          }
        }
        ++row;
      }
    }
    if (!any) {
      // An enabled unit without a marker row still shows its heads once.
      heads(row);
      ++row;
    }
  }
  g.setRowCount(std::max(row, 2));
}

}  // namespace

// Puts the chosen values in brackets after the label: label 12, size 150.23 and height 900 give 12
// (150.2, 900). Under analysis type 1 with the name shown, a marker dye of 2 puts C first in the
// brackets. With no values chosen the label stands alone.
std::string MergeVerticalAlleleText(const St_AllelePeak& peak, const St_MergeLayoutOptions& o, int analysisType,
                                    int markerDye) {
  std::string text;
  std::vector<std::string> parts;
  if (o.showAlleleName) {
    text = peak.GetLabel();
    if (analysisType == 1 && markerDye >= 0 && markerDye < 4) parts.push_back(std::string(1, "GACT"[markerDye]));
  }
  if (o.showSize) parts.push_back(FormatFloatFixed(peak.Size, 1));
  if (o.showHeight) parts.push_back(std::to_string(peak.Height));
  if (o.showArea) parts.push_back(std::to_string(peak.Area));
  if (o.showScore) {
    // Rounds to tenths through integer division: 7.36 gives 736 + 5 = 741, then 74, printed as
    // 7.4. The %g format drops a zero decimal, so 7.02 prints as 7.
    const int tenths = static_cast<int>(peak.Score * 100.0f + 5.0f) / 10;  // single precision, as stored
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", tenths * 0.1);
    parts.push_back(buffer);
  }
  for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? " (" : ", ") + parts[k];
  if (!parts.empty()) text += ")";
  return text;
}

// Leaves an empty grid of 3 rows and 5 columns. There are widths for three leading columns only,
// so a larger fixedCols stops at 3.
void ClearMergeGrid(ui::GridModel& grid, int fixedCols) {
  grid.clear();
  grid.setRowCount(3);
  grid.setColCount(5);
  const int widths[3] = {35, 110, 55};
  for (int k = 0; k < fixedCols && k < 3; ++k) grid.setColWidth(k, widths[k]);
}

std::string MergeNameText(const ClSample& sample, const St_MergeLayoutOptions& options) {
  return options.showFileName ? sample.GetFileName() : sample.GetSampleName();
}

std::string MergeDisabledText(const ClSample& sample) { return "Disabled: " + sample.StatusMessage; }

void BuildMergeAlleleList(St_MergeLayoutContext& c) { AlleleListOf(c, SampleUnits(c), false); }
void BuildMergeGroupAlleleList(St_MergeLayoutContext& c) { AlleleListOf(c, GroupUnits(c), true); }
void BuildMergeMarkerTable(St_MergeLayoutContext& c) { MarkerTable(c, SampleUnits(c), false); }
void BuildMergeGroupMarkerTable(St_MergeLayoutContext& c) { MarkerTable(c, GroupUnits(c), true); }
void BuildMergeMarkerTableVertical(St_MergeLayoutContext& c) { MarkerTableVertical(c, SampleUnits(c), false); }
void BuildMergeGroupMarkerTableVertical(St_MergeLayoutContext& c) { MarkerTableVertical(c, GroupUnits(c), true); }
void BuildMergePeakTable(St_MergeLayoutContext& c) { PeakTable(c, SampleUnits(c)); }
void BuildMergeGroupPeakTable(St_MergeLayoutContext& c) { PeakTable(c, GroupUnits(c)); }
void BuildMergePeakTableByMarker(St_MergeLayoutContext& c) { PeakTableByMarker(c, false); }
void BuildMergeGroupPeakTableByMarker(St_MergeLayoutContext& c) { PeakTableByMarker(c, true); }

// The grid is cleared before the style is looked at, so an unknown style returns an empty string
// and leaves an empty grid. vertical matters only for the marker table and the allele count, and
// groupedByMarkers only for the peak table. The returned text names the layout that was built.
std::string BuildMergeLayout(St_MergeLayoutContext& c, int style, bool vertical, bool grouped) {
  ClearMergeGrid(*c.grid, c.fixedCols);
  switch (style) {
    case LayoutAlleleList:
      if (grouped) BuildMergeGroupAlleleList(c);
      else BuildMergeAlleleList(c);
      return grouped ? "group Allele List" : "Allele List";
    case LayoutMarkerTable:
      if (vertical) {
        if (grouped) BuildMergeGroupMarkerTableVertical(c);
        else BuildMergeMarkerTableVertical(c);
        return grouped ? "group Marker Table vertical" : "Marker Table vertical";
      }
      if (grouped) BuildMergeGroupMarkerTable(c);
      else BuildMergeMarkerTable(c);
      return grouped ? "group Marker Table" : "Marker Table";
    case LayoutPeakTable:
      if (c.options.groupedByMarkers) {
        if (grouped) BuildMergeGroupPeakTableByMarker(c);
        else BuildMergePeakTableByMarker(c);
        return grouped ? "group Peak Table by marker" : "Peak Table by marker";
      }
      if (grouped) BuildMergeGroupPeakTable(c);
      else BuildMergePeakTable(c);
      return grouped ? "group Peak Table" : "Peak Table";
    case LayoutAlleleCount:
      if (grouped) BuildMergeGroupAlleleCount(c, vertical);
      else BuildMergeAlleleCount(c, vertical);
      return std::string(grouped ? "group " : "") + (vertical ? "Allele Count vertical" : "Allele Count");
    default:
      return {};
  }
}

void BuildMergeAlleleCount(St_MergeLayoutContext& c, bool vertical) { AlleleCount(c, SampleUnits(c), vertical); }
void BuildMergeGroupAlleleCount(St_MergeLayoutContext& c, bool vertical) { AlleleCount(c, GroupUnits(c), vertical); }

// Merges the members' peaks into two lists in step: peaks[k] comes from samples[sources[k]]. Of
// peaks with the same marker and allele name the first in member order is kept. If member 0 has
// alleles 15 and 17 of a marker and member 1 has 15 and 16, the result by size is 15, 16, 17 with
// sources 0, 1, 0.
void MergeGroupAlleles(const std::vector<int>& members, const std::vector<ClSample*>& samples,
                       std::vector<St_AllelePeak*>& peaks, std::vector<int>& sources) {
  peaks.clear();
  sources.clear();
  std::vector<St_AllelePeak*> list;
  std::vector<int> from;
  for (int m : members) {
    if (m < 0 || m >= static_cast<int>(samples.size())) continue;
    const ClSample& s = *samples[m];
    if (s.IsDisabled()) continue;
    for (St_AllelePeak* p : s.AlleleData.ShownPeaks) {
      // The standard dye is taken from each member here, not from the group's first one.
      if (p->Deleted || p->Dye == s.SizingState.StandardDye) continue;
      bool seen = false;
      // Peaks without a marker name are never treated as repeats, so each of them stays.
      if (p->MarkerName[0])
        for (const St_AllelePeak* q : list)
          if (std::strcmp(q->MarkerName, p->MarkerName) == 0 && std::strcmp(q->AlleleName, p->AlleleName) == 0) {
            seen = true;
            break;
          }
      if (seen) continue;
      list.push_back(p);
      from.push_back(m);
    }
  }
  // Markers keep the order in which they first turn up among the members' peaks, which need not be
  // the panel's order.
  std::vector<std::string> markers;
  for (const St_AllelePeak* p : list)
    if (p->MarkerName[0] && std::find(markers.begin(), markers.end(), p->MarkerName) == markers.end())
      markers.push_back(p->MarkerName);
  for (const std::string& name : markers) {
    std::vector<size_t> idx;
    for (size_t k = 0; k < list.size(); ++k)
      if (name == list[k]->MarkerName) idx.push_back(k);
    // By size within the marker; peaks of equal size keep the order in which they were collected.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return list[a]->Size < list[b]->Size; });
    for (size_t k : idx) {
      peaks.push_back(list[k]);
      sources.push_back(from[k]);
    }
  }
  // Peaks without a marker name come last, unsorted, in the order they were collected.
  for (size_t k = 0; k < list.size(); ++k)
    if (!list[k]->MarkerName[0]) {
      peaks.push_back(list[k]);
      sources.push_back(from[k]);
    }
}

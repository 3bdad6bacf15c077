// label_rows.cpp: first-fit stacking of chart labels into rows.
#include "ui/core/chart/label_rows.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::vector<int> stackLabels(const std::vector<LabelSpan>& spans, double gap, int maxRows) {
  std::vector<int> rows(spans.size(), -1);
  if (maxRows < 1) return rows;
  // The right edge of the last label of each row opened so far.
  std::vector<double> ends;
  for (size_t i = 0; i < spans.size(); ++i) {
    const LabelSpan& s = spans[i];
    size_t r = 0;
    while (r < ends.size() && !(ends[r] + gap < s.left())) ++r;
    if (r == ends.size()) {
      if (int(r) >= maxRows) continue;
      ends.push_back(s.right());
    } else {
      ends[r] = s.right();
    }
    rows[i] = int(r);
  }
  return rows;
}

namespace {

// A run of touching labels of one row, laid side by side gap apart from its left edge.
struct LabelRun {
  std::vector<size_t> members;
  double left = 0;
  double width = 0;
  double wantedLeft = 0;  // the sum, over members, of where each wants its left edge less its offset in the run
};

double RunLeft(const LabelRun& run, const LabelBand& band) {
  const double best = run.wantedLeft / double(run.members.size());
  return std::clamp(best, band.lo, std::max(band.lo, band.hi - run.width));
}

// Adds span i at the end of the row; false (and the row as it was) when the run it joins does
// not fit the band or moves a label beyond maxShift.
bool AddToRow(std::vector<LabelRun>& row, const std::vector<LabelSpan>& spans, size_t i, const LabelBand& band) {
  std::vector<LabelRun> trial = row;
  LabelRun run;
  run.members.push_back(i);
  run.width = spans[i].width;
  run.wantedLeft = spans[i].left();
  run.left = RunLeft(run, band);
  trial.push_back(std::move(run));
  while (trial.size() >= 2) {
    LabelRun& a = trial[trial.size() - 2];
    LabelRun& b = trial.back();
    if (b.left >= a.left + a.width + band.gap) break;
    const double offset = a.width + band.gap;
    a.wantedLeft += b.wantedLeft - offset * double(b.members.size());
    a.members.insert(a.members.end(), b.members.begin(), b.members.end());
    a.width += band.gap + b.width;
    a.left = RunLeft(a, band);
    trial.pop_back();
  }
  const LabelRun& last = trial.back();
  if (last.left < band.lo || last.left + last.width > band.hi) return false;
  double at = last.left;
  for (size_t k : last.members) {
    if (std::abs(at + spans[k].width / 2 - spans[k].centre) > band.maxShift) return false;
    at += spans[k].width + band.gap;
  }
  row = std::move(trial);
  return true;
}

}  // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelSpan>& spans, const LabelBand& band) {
  std::vector<PlacedLabel> placed(spans.size());
  std::vector<std::vector<LabelRun>> rows;
  for (size_t i = 0; i < spans.size(); ++i) {
    for (int r = 0; r < band.maxRows; ++r) {
      if (size_t(r) == rows.size()) rows.emplace_back();
      if (AddToRow(rows[size_t(r)], spans, i, band)) {
        placed[i].row = r;
        break;
      }
      if (rows[size_t(r)].empty()) break;  // a label that fits no empty row fits none
    }
  }
  for (size_t r = 0; r < rows.size(); ++r)
    for (const LabelRun& run : rows[r]) {
      double at = run.left;
      for (size_t k : run.members) {
        placed[k].left = at;
        at += spans[k].width + band.gap;
      }
    }
  return placed;
}

int rowsFilled(const std::vector<PlacedLabel>& placed) {
  int most = -1;
  for (const PlacedLabel& p : placed) most = std::max(most, p.row);
  return most + 1;
}

int rowsUsed(const std::vector<int>& rows) {
  int most = -1;
  for (int r : rows) most = std::max(most, r);
  return most + 1;
}

}  // namespace ui

// LadderPanel.h - a kit panel moved onto a run's own allelic ladder, the way a lab corrects kit
// bins placed for another instrument and polymer: the ladder's alleles are found bin by bin and
// the bins the ladder does not hold follow by interpolation. Header only; needs processing.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/MarkerAdjust.h"
#include "processing/data/ClAlleleData.h"
#include "testsupport/TestSupport.h"

namespace testsupport {

using Genotypes = std::map<std::string, std::set<std::string>>;  // marker -> allele labels

// The "<Locus><Name>..." blocks of a kit's ladder description with their "<Allele><Name>...";
// the amelogenin alleles 1 and 2 are the panels' X and Y.
inline Genotypes LadderAllelesOfKit(const std::string& relative) {
  const std::string text = ReadText(DataPath(relative));
  auto nameAfter = [&text](size_t at) {
    const size_t from = text.find("<Name>", at) + 6;
    return text.substr(from, text.find("</Name>", from) - from);
  };
  Genotypes out;
  for (size_t locus = text.find("<Locus>"); locus != std::string::npos;) {
    const size_t next = text.find("<Locus>", locus + 1);
    const std::string name = nameAfter(locus);
    for (size_t a = text.find("<Allele>", locus); a != std::string::npos && a < next; a = text.find("<Allele>", a + 1)) {
      const std::string allele = nameAfter(a);
      out[name].insert(name != "AMEL" ? allele : allele == "1" ? "X" : "Y");
    }
    locus = next;
  }
  return out;
}

// The called alleles per marker: labelled peaks that pass or need a check.
inline Genotypes CalledAlleles(const ClAlleleData& stage, int* calls = nullptr) {
  Genotypes out;
  if (calls) *calls = 0;
  for (const St_AllelePeak* peak : stage.ShownPeaks) {
    if (!peak->IsCalled() || peak->Deleted || peak->Quality > PeakCheck) continue;
    out[peak->MarkerName].insert(peak->AlleleName);
    if (calls) ++*calls;
  }
  return out;
}

// The controls named in the positive-control list's header, in order.
inline std::vector<std::string> ControlNames() {
  const std::string text = ReadText(DataPath("osiris/definitions/StandardPositiveControlList.txt"));
  const std::string header = text.substr(0, text.find('\n'));
  std::vector<std::string> out(1);
  for (char c : header) {
    if (c == '\t') out.emplace_back();
    else if (c != '"' && c != '\r') out.back() += c;
  }
  out.erase(out.begin());  // "Locus"
  return out;
}

// One control of the positive-control list (its column): "a,b" or "a" per locus.
inline Genotypes ControlGenotype(const std::string& control) {
  const std::string text = ReadText(DataPath("osiris/definitions/StandardPositiveControlList.txt"));
  auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
      if (c == '\t') out.emplace_back();
      else if (c != '"' && c != '\r') out.back() += c;
    }
    return out;
  };
  Genotypes out;
  size_t column = 0;
  size_t at = 0;
  for (bool header = true; at < text.size(); header = false) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::vector<std::string> row = cells(text.substr(at, end - at));
    at = end + 1;
    if (header) {
      for (size_t k = 0; k < row.size(); ++k)
        if (row[k] == control) column = k;
      continue;
    }
    if (column == 0 || column >= row.size() || row[column].empty()) continue;
    std::set<std::string>& alleles = out[row[0]];
    for (size_t from = 0; from <= row[column].size();) {
      const size_t comma = std::min(row[column].find(',', from), row[column].size());
      const std::string allele = row[column].substr(from, comma - from);
      alleles.insert(row[0] != "AMEL" ? allele : allele == "1" ? "X" : "Y");
      from = comma + 1;
    }
  }
  return out;
}

// Keeps only the bins whose labels the ladder holds.
inline void KeepLadderBins(ClLocus& marker, const std::set<std::string>& alleles) {
  for (int k = marker.GetCount() - 1; k >= 0; --k)
    if (!alleles.count(marker.GetAt(k)->Label)) marker.RemoveAt(k);
}

// The ladder's peaks between lo and hi (tenths): apexes of at least a sixth of the strong ones
// (stutter and noise stay below), an apex within 1.5 bp of a higher one dropped (its +A or -A
// shoulder), as positions in bp.
inline std::vector<float> LadderPeaks(const float* row, int count, int lo, int hi) {
  std::vector<std::pair<int, float>> apexes;
  for (int x = std::max(lo, 1); x < std::min(hi, count - 1); ++x)
    if (row[x] > 50.0f && row[x] > row[x - 1] && row[x] >= row[x + 1]) apexes.push_back({x, row[x]});
  if (apexes.empty()) return {};
  std::vector<float> heights;
  for (const auto& a : apexes) heights.push_back(a.second);
  std::sort(heights.begin(), heights.end());
  const float strong = heights[static_cast<size_t>(0.95 * double(heights.size() - 1))];
  std::vector<float> out;
  for (size_t k = 0; k < apexes.size(); ++k) {
    const auto [x, h] = apexes[k];
    bool shoulder = h < strong / 6.0f;
    for (size_t j = 0; j < apexes.size() && !shoulder; ++j)
      shoulder = j != k && std::abs(apexes[j].first - x) <= 15 &&
                 (apexes[j].second > h || (apexes[j].second == h && j < k));
    if (!shoulder) out.push_back(x / 10.0f);
  }
  return out;
}

// Per marker, the ladder's alleles (bins by nominal size) are paired in order with the ladder's
// peaks, so that a marker a whole repeat off still pairs allele by allele: a straight line
// through the strongest agreement gives the run's scale, the ordered pairing that keeps that
// scale step by step decides, and alleles it leaves out are filled in between or beyond paired
// neighbours. Paired bins take their peak's place; the marker's other bins are interpolated
// through them by nominal size (the bin adjustment's own interpolation), and its boundaries
// follow the line. The ladder's own sub-panel, found by `ladderKey` (its file name), keeps only
// the ladder's alleles, so that the ladder call labels each ladder peak once.
inline void CalibratePanelToLadder(ClPanel& panel, const ClAlleleData& ladder, const Genotypes& kit,
                                   const std::string& ladderKey) {
  const int count = ladder.Data.GetColCount();
  for (ClLocus* marker : panel.Loci.GetVector()) {
    const auto alleles = kit.find(marker->MarkerTitle);
    if (alleles == kit.end() || marker->GetCount() == 0) continue;
    std::vector<int> bins;  // indexes of the ladder's alleles in the marker
    for (int b = 0; b < marker->GetCount(); ++b)
      if (alleles->second.count(marker->GetAt(b)->Label)) bins.push_back(b);
    if (bins.size() < 2) continue;
    auto size = [&](size_t i) { return marker->GetAt(bins[i])->DefSize; };
    const float* row = ladder.Data.GetRow(marker->DyeIndex);
    const std::vector<float> peaks =
        LadderPeaks(row, count, int(marker->LowerBoundary * 10) - 60, int(marker->UpperBoundary * 10) + 60);
    // Nearest peak to each allele under the line y = a x + c: index or -1, and the residual sum.
    auto pair = [&](double a, double c, std::vector<int>& match) {
      double residual = 0;
      match.assign(bins.size(), -1);
      for (size_t i = 0; i < bins.size(); ++i) {
        const double y = a * size(i) + c;
        for (size_t k = 0; k < peaks.size(); ++k)
          if (std::fabs(peaks[k] - y) < 0.7 && (match[i] < 0 || std::fabs(peaks[k] - y) < std::fabs(peaks[match[i]] - y)))
            match[i] = int(k);
        if (match[i] >= 0) residual += (peaks[match[i]] - y) * (peaks[match[i]] - y);
      }
      return residual;
    };
    std::vector<int> match;
    int bestCount = 0;
    double bestResidual = 0, bestA = 1, bestC = 0;
    const size_t n = bins.size();
    for (size_t i = 0; i < std::min<size_t>(3, n); ++i)
      for (size_t j = n > 3 ? n - 3 : 0; j < n; ++j) {
        if (j <= i) continue;
        for (size_t k = 0; k < peaks.size(); ++k)
          for (size_t l = k + 1; l < peaks.size(); ++l) {
            const double a = (peaks[l] - peaks[k]) / (size(j) - size(i));
            if (a < 0.9 || a > 1.15) continue;
            const double c = peaks[k] - a * size(i);
            const double residual = pair(a, c, match);
            const int paired = int(std::count_if(match.begin(), match.end(), [](int m) { return m >= 0; }));
            if (paired > bestCount || (paired == bestCount && residual < bestResidual)) {
              bestCount = paired, bestResidual = residual, bestA = a, bestC = c;
            }
          }
      }
    if (bestCount < 2) continue;
    // The line only tells the run's scale; mobility bends it along a marker. The pairing itself is
    // the ordered one that pairs most alleles while each step between paired neighbours keeps
    // that scale (within 20 % or 1.5 bp); among as many, the stronger peaks (a ladder allele
    // against the stutter or artefact beside it), then the smallest deviation.
    std::vector<int> best(n, -1);
    {
      const size_t m = peaks.size();
      std::vector<double> reward(m);
      for (size_t k = 0; k < m; ++k) reward[k] = row[int(peaks[k] * 10 + 0.5f)];
      const double tallest = std::max(1.0, *std::max_element(reward.begin(), reward.end()));
      for (double& r : reward) r = 1.0 + 0.5 * r / tallest;
      const double none = -1e9;
      std::vector<double> score(n * m, none);
      std::vector<int> from(n * m, -1);
      for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < m; ++k) {
          double& here = score[i * m + k];
          here = reward[k];
          for (size_t i0 = 0; i0 < i; ++i0)
            for (size_t k0 = 0; k0 < k; ++k0) {
              const double before = score[i0 * m + k0];
              if (before == none) continue;
              const double expected = bestA * (size(i) - size(i0)), got = peaks[k] - peaks[k0];
              const double error = std::fabs(got - expected);
              if (error > std::max(0.2 * expected, 1.5)) continue;
              const double total = before + reward[k] - 0.01 * error;
              if (total > here) here = total, from[i * m + k] = int(i0 * m + k0);
            }
        }
      int end = -1;
      for (size_t c = 0; c < n * m; ++c)
        if (score[c] != none && (end < 0 || score[c] > score[static_cast<size_t>(end)])) end = int(c);
      for (int c = end; c >= 0; c = from[static_cast<size_t>(c)]) best[static_cast<size_t>(c) / m] = c % int(m);
    }
    // Alleles the pairing leaves out are paired in order between paired neighbours (as many free
    // peaks as alleles between them), and at the ends through the spacing of the two nearest
    // paired alleles.
    for (bool changed = true; changed;) {
      changed = false;
      auto used = [&](int k) { return std::find(best.begin(), best.end(), k) != best.end(); };
      for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && best[j] < 0) ++j;
        if (best[i] >= 0 && j < n && j > i + 1) {
          std::vector<int> free;
          for (int k = best[i] + 1; k < best[j]; ++k)
            if (!used(k)) free.push_back(k);
          if (free.size() == j - i - 1) {
            for (size_t m = 0; m < free.size(); ++m) best[i + 1 + m] = free[m];
            changed = true;
          }
        }
        i = j;
      }
      auto extend = [&](int from, int step) {  // from: a paired allele next to an unpaired one
        const int to = from + step, before = from - step;
        if (to < 0 || to >= int(n) || before < 0 || before >= int(n) || best[to] >= 0 || best[before] < 0) return;
        const double scale = (peaks[best[from]] - peaks[best[before]]) / (size(from) - size(before));
        const double y = peaks[best[from]] + (size(to) - size(from)) * scale;
        int pick = -1;
        for (int k = 0; k < int(peaks.size()); ++k)
          if (!used(k) && (k - best[from]) * step > 0 && std::fabs(peaks[k] - y) < 1.5 &&
              (pick < 0 || std::fabs(peaks[k] - y) < std::fabs(peaks[pick] - y)))
            pick = k;
        if (pick >= 0) best[to] = pick, changed = true;
      };
      for (int i = 0; i < int(n); ++i)
        if (best[i] >= 0) extend(i, i + 1 < int(n) && best[i + 1] < 0 ? 1 : -1);
    }
    std::vector<bool> matched(static_cast<size_t>(marker->GetCount()), false);
    for (size_t i = 0; i < n; ++i)
      if (best[i] >= 0) {
        marker->GetAt(bins[i])->Size = peaks[static_cast<size_t>(best[i])];
        matched[static_cast<size_t>(bins[i])] = true;
      }
    InterpolateUnmatchedBins(marker, matched);
    marker->LowerBoundary = float(bestA * marker->LowerBoundary + bestC);
    marker->UpperBoundary = float(bestA * marker->UpperBoundary + bestC);
  }
  auto* sub = new ClPanel;
  sub->Assign(panel);
  sub->SubPanels.Clear();
  sub->SubPanelKey = ladderKey;
  for (ClLocus* marker : sub->Loci.GetVector()) {
    const auto alleles = kit.find(marker->MarkerTitle);
    if (alleles != kit.end()) KeepLadderBins(*marker, alleles->second);
  }
  panel.SubPanels.Add(sub);
}

}  // namespace testsupport

// LadderInfoPanel.cpp: a kit panel from a ladder description and the kit's sized ladder run.
#include "LadderInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "panels/ClGeneMapperImport.h"
#include "panels/PanelDefaults.h"
#include "panels/PanelText.h"
#include "panels/XmlFileLoad.h"

using paneltext::NodeText;
using paneltext::ParseFloat;
using paneltext::Trim;

namespace {

// A ladder allele's peak is a tall peak of its locus: stutter and pull-up stay below a quarter of
// the typical allele (the median of the tallest peaks, as many as the locus has alleles).
constexpr float kAlleleShare = 0.25f;
// The steps between matched peaks may differ from the steps between spacings by half a bp,
// below the 1 bp between an allele and a microvariant beside it (TH01 9.3 and 10), plus a share
// of the step for the drift of sizes on a run from the kit's spacings: the shared GlobalFiler
// ladder drifts by up to 2.2% (FGA 33.2 to 42.2: 0.8 bp over 36 bp), 0.3 bp over a 4 bp step.
constexpr float kStepError = 0.5f;
constexpr float kStepDrift = 0.04f;

bool Number(const pugi::xml_node& parent, const char* name, double& value) {
  return ParseFloat(Trim(NodeText(parent.child(name))), value) && std::isfinite(value);
}

// The dye index of a run's file channel: DATA1-4, then DATA105 (the fifth dye) and DATA106 (the sixth).
int DyeOfFileChannel(int channel) { return channel >= 1 && channel <= 6 ? channel - 1 : -1; }

// The bp between alleles one repeat apart (names that are whole numbers one apart), the median.
int RepeatOf(const St_LadderLocus& locus) {
  std::vector<float> steps;
  for (size_t i = 1; i < locus.alleles.size(); ++i) {
    double a = 0, b = 0;
    if (ParseFloat(locus.alleles[i - 1].name, a) && ParseFloat(locus.alleles[i].name, b) && a == std::floor(a) &&
        b == a + 1)
      steps.push_back(locus.alleles[i].spacing - locus.alleles[i - 1].spacing);
  }
  if (steps.empty()) return 1;
  std::sort(steps.begin(), steps.end());
  return std::max(1, static_cast<int>(std::lround(steps[steps.size() / 2])));
}

// The peaks the alleles are, in allele order, by the order-keeping choice whose steps follow the
// spacings' steps best; empty when there are too few or a step of the best errs by more than
// kStepError and kStepDrift allow.
std::vector<St_LadderPeak> MatchAlleles(const St_LadderLocus& locus, const std::vector<St_LadderPeak>& all,
                                        std::string& why) {
  std::vector<St_LadderPeak> peaks;
  for (const St_LadderPeak& p : all)
    if (p.size >= locus.low && p.size <= locus.high) peaks.push_back(p);
  std::sort(peaks.begin(), peaks.end(), [](const St_LadderPeak& a, const St_LadderPeak& b) { return a.size < b.size; });
  const size_t n = locus.alleles.size();
  if (n == 0 || peaks.size() < n) {
    why = std::to_string(n) + " ladder alleles, " + std::to_string(peaks.size()) + " peaks in its range";
    return {};
  }
  std::vector<float> heights;
  for (const St_LadderPeak& p : peaks) heights.push_back(p.height);
  std::sort(heights.rbegin(), heights.rend());
  const float typical = heights[(n - 1) / 2];
  std::vector<St_LadderPeak> tall;
  for (const St_LadderPeak& p : peaks)
    if (p.height >= kAlleleShare * typical) tall.push_back(p);
  const size_t m = tall.size();
  if (m < n) {
    why = std::to_string(n) + " ladder alleles, " + std::to_string(m) + " allele peaks in its range";
    return {};
  }
  // cost[i][j]: allele i on peak j, the steps of alleles 0..i summed; from[i][j] the peak of i - 1.
  constexpr float kNone = std::numeric_limits<float>::infinity();
  std::vector<std::vector<float>> cost(n, std::vector<float>(m, kNone));
  std::vector<std::vector<size_t>> from(n, std::vector<size_t>(m, 0));
  for (size_t j = 0; j < m; ++j) cost[0][j] = 0.0f;
  for (size_t i = 1; i < n; ++i) {
    const float step = locus.alleles[i].spacing - locus.alleles[i - 1].spacing;
    for (size_t j = i; j < m; ++j)
      for (size_t k = i - 1; k < j; ++k) {
        if (cost[i - 1][k] == kNone) continue;
        const float c = cost[i - 1][k] + std::fabs(tall[j].size - tall[k].size - step);
        if (c < cost[i][j]) {
          cost[i][j] = c;
          from[i][j] = k;
        }
      }
  }
  size_t last = n - 1;
  for (size_t j = n - 1; j < m; ++j)
    if (cost[n - 1][j] < cost[n - 1][last]) last = j;
  std::vector<St_LadderPeak> out(n);
  for (size_t i = n; i-- > 0;) {
    out[i] = tall[last];
    last = from[i][last];
  }
  for (size_t i = 1; i < n; ++i) {
    const float step = locus.alleles[i].spacing - locus.alleles[i - 1].spacing;
    const float error = std::fabs(out[i].size - out[i - 1].size - step);
    if (error > kStepError + kStepDrift * step) {
      char text[160];
      std::snprintf(text, sizeof text, "the peaks of %s and %s lie %.2f bp off their spacing", locus.alleles[i - 1].name.c_str(),
                    locus.alleles[i].name.c_str(), error);
      why = text;
      return {};
    }
  }
  return out;
}

float Rounded(float bp) { return std::round(bp * 100.0f) / 100.0f; }

}  // namespace

bool ReadLadderInfo(const std::string& path, St_LadderKit& kit, std::string& error) {
  kit = St_LadderKit();
  pugi::xml_document doc;
  if (!paneltext::LoadXmlFile(path, doc, error)) {
    error = path + ": " + error;
    return false;
  }
  const pugi::xml_node set = doc.child("KitData").child("Kits").child("Set");
  kit.name = Trim(NodeText(set.child("Name")));
  std::map<int, int> dyeOfKitChannel;
  for (const pugi::xml_node& c : set.child("FsaChannelMap").children("Channel")) {
    double kitChannel = 0, fileChannel = 0;
    if (Number(c, "KitChannelNumber", kitChannel) && Number(c, "fsaChannelNumber", fileChannel))
      dyeOfKitChannel[static_cast<int>(kitChannel)] = DyeOfFileChannel(static_cast<int>(fileChannel));
  }
  for (const pugi::xml_node& l : set.children("Locus")) {
    St_LadderLocus locus;
    locus.name = Trim(NodeText(l.child("Name")));
    double channel = 0, low = 0, high = 0, repeat = 0;
    if (!Number(l, "Channel", channel) || !Number(l, "MinGridLSBasePair", low) || !Number(l, "MaxGridLSBasePair", high) ||
        !(low < high)) {
      error = path + ": locus '" + locus.name + "' has no channel or no range on a run";
      return false;
    }
    const auto dye = dyeOfKitChannel.find(static_cast<int>(channel));
    locus.dye = dye == dyeOfKitChannel.end() ? -1 : dye->second;
    if (locus.dye < 0) {
      error = path + ": locus '" + locus.name + "' is on a channel the channel map does not give";
      return false;
    }
    locus.low = static_cast<float>(low);
    locus.high = static_cast<float>(high);
    if (Number(l, "CoreRepeatNumber", repeat)) locus.repeat = static_cast<int>(repeat);
    for (const pugi::xml_node& a : l.child("LadderAlleles").children("Allele")) {
      double bp = 0;
      if (!Number(a, "BP", bp)) {
        error = path + ": an allele of '" + locus.name + "' has no BP";
        return false;
      }
      locus.alleles.push_back({Trim(NodeText(a.child("Name"))), static_cast<float>(bp)});
    }
    std::stable_sort(locus.alleles.begin(), locus.alleles.end(),
                     [](const St_LadderAllele& a, const St_LadderAllele& b) { return a.spacing < b.spacing; });
    kit.loci.push_back(std::move(locus));
  }
  if (kit.name.empty() || kit.loci.empty()) {
    error = path + ": no kit with loci";
    return false;
  }
  return true;
}

bool BuildLadderKitPanel(const St_LadderKit& kit, const LadderPeaksByDye& peaks, ClPanel& panel, std::string& error) {
  panel.Loci.Clear();
  panel.PanelName = kit.name;
  for (const St_LadderLocus& l : kit.loci) {
    std::string why;
    const std::vector<St_LadderPeak> matched =
        l.dye < static_cast<int>(peaks.size()) ? MatchAlleles(l, peaks[static_cast<size_t>(l.dye)], why)
                                               : std::vector<St_LadderPeak>();
    if (matched.empty()) {
      error = "locus " + l.name + ": " + (why.empty() ? "no peaks of its dye" : why);
      return false;
    }
    ClLocus* locus = panel.Loci.AddNew();
    locus->Reset(l.name.c_str(), l.dye, 1);
    locus->n_NucleotideRepeats = l.repeat > 0 ? l.repeat : RepeatOf(l);
    // The amelogenin alleles 1 and 2 are X and Y, as every panel names them.
    const bool amelogenin = l.name == "AMEL";
    for (size_t i = 0; i < matched.size(); ++i) {
      St_Allele* bin = locus->AddNew();
      const std::string& name = l.alleles[i].name;
      std::snprintf(bin->Label, sizeof bin->Label, "%s",
                    amelogenin && name == "1" ? "X" : amelogenin && name == "2" ? "Y" : name.c_str());
      bin->DefSize = bin->Size = Rounded(matched[i].size);
      bin->AlleleReservedBlock.Height = kLadderBinHeight;
    }
    // The range on a run, where it lies within the margin the panel keeps around the bins, and
    // never cutting a bin; sorting sets the start values from it.
    float left = 0.0f, right = 0.0f;
    locus->GetAlleleExtent(left, right);
    locus->LowerBoundary = std::min(left, std::max(l.low, left - LocusBoundaryMargin));
    locus->UpperBoundary = std::max(right, std::min(l.high, right + LocusBoundaryMargin));
    locus->SortAlleles();
  }
  // Two loci of one dye whose ranges still overlap meet halfway between their outer bins.
  std::vector<ClLocus*> loci = panel.Loci.GetVector();
  std::sort(loci.begin(), loci.end(), [](const ClLocus* a, const ClLocus* b) {
    return a->DyeIndex != b->DyeIndex ? a->DyeIndex < b->DyeIndex : a->LowerBoundary < b->LowerBoundary;
  });
  for (size_t i = 1; i < loci.size(); ++i) {
    ClLocus& a = *loci[i - 1];
    ClLocus& b = *loci[i];
    if (a.DyeIndex != b.DyeIndex || a.UpperBoundary <= b.LowerBoundary) continue;
    float aStart = 0.0f, aEnd = 0.0f, bStart = 0.0f, bEnd = 0.0f;
    a.GetAlleleExtent(aStart, aEnd);
    b.GetAlleleExtent(bStart, bEnd);
    if (aEnd >= bStart) {
      error = "loci " + std::string(a.MarkerTitle) + " and " + b.MarkerTitle + ": their bins overlap";
      return false;
    }
    a.UpperBoundary = b.LowerBoundary = Rounded((aEnd + bStart) / 2.0f);
    // The start values follow the raised lower boundary, as they follow it when the panel is made.
    b.AdjustBegin = b.ReservedValue = b.LowerBoundary;
  }
  panel.SortLoci();
  return true;
}

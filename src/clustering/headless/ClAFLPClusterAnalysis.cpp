// ClAFLPClusterAnalysis.cpp: band matrix, traces, gel window, clustering runs and layout of the
// clustering window.
#include "clustering/headless/ClAFLPClusterAnalysis.h"

#include <algorithm>
#include <unordered_map>

#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/DendrogramGeometry.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "ui/core/text_metrics.h"

ClAFLPClusterAnalysis::ClAFLPClusterAnalysis(ClSampleArray* samples, ClFragConfig* config,
                                             const ui::TextMetrics& metrics, const ui::FontSpec& font)
    : Samples(samples), Options(config), metrics_(&metrics), font_(font) {
  if (samples) samples->GetEnabledSamples(UsedSamples);
  StepY = dendrogram::StepY(metrics.height(font, "Ag"));
  MeasureNames();
  CollectTraces();
  ClPanel* panel = nullptr;
  if (samples && samples->GetCount() > 0) {
    const ClSample* first = samples->GetAt(0);
    panel = first->Panel ? first->Panel : first->ProjectPanel;
  }
  Options.SetPanel(panel);
}

void ClAFLPClusterAnalysis::MeasureNames() {
  double widest = 0;
  for (int k = 0; k < LeafCount(); ++k) widest = std::max(widest, metrics_->width(font_, LeafName(k)));
  for (const ClSample* s : UsedSamples) widest = std::max(widest, metrics_->width(font_, s->GetSampleName()));
  NameWidth = static_cast<int>(widest) + 5;
}

void ClAFLPClusterAnalysis::CollectTraces() {
  Traces.clear();
  TraceStart.clear();
  TraceEnd.clear();
  MaxDyes = MaxColumns = 0;
  MinLevel = 100.0f;
  MaxLevel = 0.0f;
  for (const ClSample* sample : UsedSamples) {
    const ClMatrix<float>* m = sample->AlleleData.Data.GetMatrix();
    const int cols = m->ColCount();
    int start = std::max(0, static_cast<int>(sample->AlleleData.StartScan));
    int end = sample->AlleleData.EndScan;
    if (end < 0 || end > cols - 1) end = cols - 1;
    Traces.push_back(m);
    TraceStart.push_back(start);
    TraceEnd.push_back(end);
    MaxDyes = std::max(MaxDyes, m->RowCount());
    MaxColumns = std::max(MaxColumns, cols);
    for (int d = 0; d < m->RowCount(); ++d) {
      const float* row = (*m)[d];
      for (int c = start; c <= end; ++c) {
        MinLevel = std::min(MinLevel, row[c]);
        MaxLevel = std::max(MaxLevel, row[c]);
      }
    }
    if (MinLevel < 0.0f) MinLevel = 0.0f;
  }
}

std::vector<St_AllelePeak*> MatchBinsToPeaks(const std::vector<St_Allele*>& bins, const ClSample& sample) {
  // Marker and allele name joined by a character neither can hold.
  std::unordered_map<std::string, St_AllelePeak*> first;
  for (St_AllelePeak* peak : sample.AlleleData.AllelePeaks.GetVector()) {
    if (peak->Deleted) continue;
    first.emplace(std::string(peak->MarkerName) + '\0' + peak->AlleleName, peak);
  }
  std::vector<St_AllelePeak*> row;
  row.reserve(bins.size());
  for (const St_Allele* bin : bins) {
    const std::string key = std::string(bin->owner ? bin->owner->MarkerTitle : "") + '\0' + bin->Label;
    auto it = first.find(key);
    row.push_back(it == first.end() ? nullptr : it->second);
  }
  return row;
}

void ClAFLPClusterAnalysis::BuildBandMatrix() {
  BandRows.clear();
  PeakMatrix.clear();
  if (FromFile) {
    for (const St_RawFileGroup& group : FileGroups) {
      std::vector<int32_t> row;
      for (const std::string& value : group.Values) row.push_back(StringToInteger(value));
      BandRows.push_back(std::move(row));
    }
    return;
  }
  Bins.clear();
  if (ClPanel* panel = Options.panel) {
    for (int m = 0; m < panel->Loci.GetCount(); ++m) {
      ClLocus* locus = panel->Loci.GetAt(m);
      const bool dye = locus->DyeIndex >= 0 && locus->DyeIndex < kDyeCount && Options.SelectDye[locus->DyeIndex];
      const bool selected = static_cast<size_t>(m) < Options.SelectMarker.size() && Options.SelectMarker[m];
      if (!dye || !selected) continue;
      for (St_Allele* bin : locus->GetVector()) Bins.push_back(bin);
    }
  }
  for (const ClSample* sample : UsedSamples) {
    PeakMatrix.push_back(MatchBinsToPeaks(Bins, *sample));
    std::vector<int32_t> row;
    row.reserve(Bins.size());
    for (const St_AllelePeak* peak : PeakMatrix.back()) row.push_back(peak ? 1 : 0);
    BandRows.push_back(std::move(row));
  }
}

void ClAFLPClusterAnalysis::ComputeGelWindow() {
  GelStart = MaxColumns;
  GelEnd = 0;
  if (ClPanel* panel = Options.panel) {
    for (int m = 0; m < panel->Loci.GetCount(); ++m) {
      if (static_cast<size_t>(m) >= Options.SelectMarker.size() || !Options.SelectMarker[m]) continue;
      const ClLocus* locus = panel->Loci.GetAt(m);
      // A marker without boundaries has no size range to show; taken as it stands its -1 would
      // wrap the window's end round to a few columns.
      if (locus->LowerBoundary < 0.0f || locus->UpperBoundary < 0.0f) continue;
      GelStart = std::min(GelStart, static_cast<int>(locus->LowerBoundary * 10.0f));
      GelEnd = std::max(GelEnd, static_cast<int>(locus->UpperBoundary * 10.0f));
    }
  }
  GelStart = std::max(0, GelStart - 50);
  GelEnd = std::min(MaxColumns - 1, GelEnd + 50);
  if (GelEnd <= GelStart) {
    GelStart = 0;
    GelEnd = std::max(MaxColumns, 1);
  }
}

void ClAFLPClusterAnalysis::BuildLeafOrder() {
  LeafOrder.clear();
  if (Tree.Levels.empty()) return;
  for (const ClsAFLPClusterNode* node : Tree.Levels.front())
    if (!node->Cluster->Members.empty()) LeafOrder.push_back(node->Cluster->Members.front()->Index);
}

void ClAFLPClusterAnalysis::Run(bool rebuild, bool recluster) {
  if (rebuild) BuildBandMatrix();
  if (rebuild || recluster) {
    ClusterSet.Clear();
    ClusterSet.Build(BandRows, UsedSamples, &Options);
    ClusterSet.Cluster();
  } else {
    // The kept tree is not cut further from where it stands: its split step would undo the
    // tightest cluster first. The merges run again from the leaves on the kept pair matrices.
    ClusterSet.Recluster();
  }
  ComputeGelWindow();
  Tree.Build(&ClusterSet);
  BuildLeafOrder();
  if (StepX < 0.0f) DendroBoxWidth = dendrogram::kLeftMargin + 300;
}

void ClAFLPClusterAnalysis::Layout(int scrollBoxWidth) {
  GelWidth = GelShown() ? GelImageWidth : 0;
  DendroWidth = DendroBoxWidth - dendrogram::kLeftMargin;
  const dendrogram::Scale scale = dendrogram::ScaleFor(Options.disMeasureMethod);
  ScaleTop = scale.top;
  ScaleStep = scale.step;
  const float steps = dendrogram::StepsToFit(ClusterSet, Tree.LevelCount, Options.isDrawBySimilarity, scale);
  const int available =
      scrollBoxWidth - dendrogram::kLeftMargin - dendrogram::kRightMargin - NameWidth - GelWidth;
  const dendrogram::StepXResult fit = dendrogram::FitStepX(StepX, DendroWidth, available, Tree.Margin, steps);
  StepX = fit.stepX;
  DendroWidth = fit.dendroWidth;
  DendroBoxWidth = DendroWidth + dendrogram::kLeftMargin;
  Tree.SetSteps(StepX, static_cast<float>(StepY));
  Tree.SetScale(ScaleTop, ScaleStep);
  Tree.Layout();
  dendrogram::PlaceOrigin(Tree);
  ResultWidth = DendroWidth + GelWidth + NameWidth + dendrogram::kLeftMargin + dendrogram::kRightMargin + 4;
  ResultHeight = Tree.ExtentY + dendrogram::kTopMargin + dendrogram::kBottomMargin;
}

ClAFLPClusterAnalysis::SettingsSnapshot ClAFLPClusterAnalysis::Snapshot() const {
  return {Options.SelectMarker, Options.linkageType, Options.disMeasureMethod};
}

ClAFLPClusterAnalysis::RunRequest ClAFLPClusterAnalysis::AfterSettings(const SettingsSnapshot& before) const {
  RunRequest r;
  r.rebuild = before.selectMarker != Options.SelectMarker;
  r.recluster = before.linkageType != Options.linkageType || before.disMeasureMethod != Options.disMeasureMethod;
  return r;
}

void ClAFLPClusterAnalysis::ClusterAt(float cutValue) {
  Options.minSimilarity = cutValue;
  Options.isClusterByBlock = false;
  Run(false, false);
}

bool ClAFLPClusterAnalysis::LoadFileGroups(const std::vector<St_RawFileGroup>& groups, std::string& error) {
  if (groups.empty()) return true;
  std::vector<St_RawFileGroup> checked = groups;
  for (St_RawFileGroup& group : checked) {
    while (!group.Values.empty() && group.Values.back().empty()) group.Values.pop_back();
    for (const std::string& value : group.Values) {
      try {
        StringToInteger(value);
      } catch (const EConvertError&) {
        error = "Invalid value!";
        return false;
      }
    }
  }
  FileGroups = std::move(checked);
  FileSamples.Clear();
  nameBySample_.clear();
  for (const St_RawFileGroup& group : FileGroups) {
    auto* sample = new ClSample;
    sample->SetName(group.Name);
    FileSamples.Add(sample);
  }
  FromFile = true;
  NamesEdited = false;
  DendroWidth = 0;
  StepX = -1.0f;
  Options.isCanDrawGilImage = false;
  Options.isDrawGelImage = false;
  UsedSamples = FileSamples.GetVector();
  Traces.clear();
  TraceStart.clear();
  TraceEnd.clear();
  Bins.clear();
  Run(true, true);
  MeasureNames();
  return true;
}

std::string ClAFLPClusterAnalysis::LeafName(int k) const {
  if (k < 0 || k >= LeafCount()) return {};
  const size_t s = static_cast<size_t>(LeafOrder[static_cast<size_t>(k)]);
  if (NamesEdited && s < nameBySample_.size()) return nameBySample_[s];
  if (s < UsedSamples.size() && UsedSamples[s]) return UsedSamples[s]->GetSampleName();
  return {};
}

std::vector<std::string> ClAFLPClusterAnalysis::RowNames() const {
  std::vector<std::string> names;
  if (!NamesEdited) return names;
  for (int k = 0; k < LeafCount(); ++k) names.push_back(LeafName(k));
  return names;
}

std::vector<std::string> ClAFLPClusterAnalysis::NamesForEditor() const {
  std::vector<std::string> names;
  for (int k = 0; k < LeafCount(); ++k) names.push_back(LeafName(k));
  return names;
}

void ClAFLPClusterAnalysis::ApplyEditedNames(const std::vector<std::string>& names) {
  nameBySample_.assign(UsedSamples.size(), std::string());
  for (int k = 0; k < LeafCount(); ++k) {
    const size_t s = static_cast<size_t>(LeafOrder[static_cast<size_t>(k)]);
    if (s < UsedSamples.size() && UsedSamples[s]) nameBySample_[s] = UsedSamples[s]->GetSampleName();
    if (static_cast<size_t>(k) < names.size() && s < nameBySample_.size()) {
      const std::string& name = names[static_cast<size_t>(k)];
      nameBySample_[s] = name.size() > 7 ? name.substr(0, name.size() - 7) : std::string();
    }
  }
  NamesEdited = true;
  MeasureNames();
}

// ClAFLPClusterAnalysis.h: what the clustering window computes without its widgets: the band
// matrix from the allele calls, the clustering, the gel window, the leaf order, the layout sizes
// and the rows loaded from report files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clustering/headless/ClsAFLPClusterSet.h"
#include "clustering/headless/ClsAFLPClusterTree.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "clustering/headless/St_RawFileGroup.h"
#include "core/ClMatrix.h"
#include "model/ClSampleArray.h"
#include "ui/core/font.h"

namespace ui {
class TextMetrics;
}

class ClFragConfig;
class ClSample;
struct St_Allele;
struct St_AllelePeak;

class ClAFLPClusterAnalysis {
 public:
  // Takes the enabled samples, their allele-stage traces and the panel of the first sample;
  // nothing is clustered before Run. The options come from config (null: defaults, nothing
  // written back). Row height and name widths are measured in font; metrics must outlive this.
  ClAFLPClusterAnalysis(ClSampleArray* samples, ClFragConfig* config, const ui::TextMetrics& metrics,
                        const ui::FontSpec& font);
  ClAFLPClusterAnalysis(const ClAFLPClusterAnalysis&) = delete;
  ClAFLPClusterAnalysis& operator=(const ClAFLPClusterAnalysis&) = delete;

  // rebuild makes the band matrix again; rebuild or recluster builds the set afresh. Otherwise
  // the kept set is cut again under the current stop options. Then the gel window, the tree and
  // the leaf order follow. Layout is the caller's next step.
  void Run(bool rebuild, bool recluster);
  // Sizes for a scroll box of that width (see the fields below).
  void Layout(int scrollBoxWidth);

  // The settings dialog's effect: marker selection changed -> rebuild; linkage or measure changed
  // -> recluster; anything else re-cuts.
  struct SettingsSnapshot {
    std::vector<bool> selectMarker;
    int32_t linkageType = 0;
    int32_t disMeasureMethod = 0;
  };
  SettingsSnapshot Snapshot() const;
  struct RunRequest {
    bool rebuild = false;
    bool recluster = false;
  };
  RunRequest AfterSettings(const SettingsSnapshot& before) const;
  // "Cluster" at the mouse's cut value: threshold mode at that value, then a re-cut.
  void ClusterAt(float cutValue);

  // Replaces the input by rows read from report files. Trailing empty values (grid padding) are
  // dropped; any other value must be an integer. False with the message text, and nothing
  // changed, when one is not. An empty list changes nothing and is true.
  bool LoadFileGroups(const std::vector<St_RawFileGroup>& groups, std::string& error);

  // The name of dendrogram row k for the names column: the edited name, else the sample name of
  // its first member; empty for a row without members.
  std::string LeafName(int k) const;
  // Edited names follow the dendrogram rows' samples, so a re-cut that reorders the rows keeps
  // each name with its sample. Empty until the names were edited.
  std::vector<std::string> RowNames() const;
  // What the name editor starts from: the current row names.
  std::vector<std::string> NamesForEditor() const;
  // The editor's names, one per row, each without the 7-character group-name suffix.
  void ApplyEditedNames(const std::vector<std::string>& names);

  bool GelShown() const { return Options.isDrawGelImage && !FromFile; }
  int LeafCount() const { return static_cast<int>(LeafOrder.size()); }
  // Members of the window's input, for tests and the reports.
  ClSampleArray* Samples = nullptr;  // not owned
  std::vector<ClSample*> UsedSamples;
  ClsAFLPClusterSet ClusterSet;
  St_AFLPClusterOption Options;
  ClsAFLPClusterTree Tree;
  std::vector<int32_t> LeafOrder;
  std::vector<St_Allele*> Bins;
  std::vector<std::vector<St_AllelePeak*>> PeakMatrix;
  std::vector<std::vector<int32_t>> BandRows;
  std::vector<const ClMatrix<float>*> Traces;  // the samples' own, not copied
  std::vector<int32_t> TraceStart, TraceEnd;
  int MaxDyes = 0, MaxColumns = 0;
  float MinLevel = 100.0f, MaxLevel = 0.0f;
  int GelStart = 0, GelEnd = 0;

  // Layout. The widget sets the control widths it has (the dendrogram box, the gel image) and
  // reads back the rest.
  float ScaleTop = 1.0f, ScaleStep = -0.01f;
  float StepX = -1.0f;
  int StepY = 0;
  int DendroBoxWidth = 360;
  int GelImageWidth = 360;
  int DendroWidth = 0, GelWidth = 0, NameWidth = 0;
  int ResultWidth = 0, ResultHeight = 0;

  bool FromFile = false;
  bool NamesEdited = false;
  std::vector<St_RawFileGroup> FileGroups;
  ClSampleArray FileSamples;

 private:
  void CollectTraces();
  void BuildBandMatrix();
  void ComputeGelWindow();
  void BuildLeafOrder();
  void MeasureNames();
  const ui::TextMetrics* metrics_;
  ui::FontSpec font_;
  std::vector<std::string> nameBySample_;  // edited names by row of UsedSamples
};

// The first peak of the table that is not deleted and carries the bin's marker and allele name,
// for every bin; null where there is none.
std::vector<St_AllelePeak*> MatchBinsToPeaks(const std::vector<St_Allele*>& bins, const ClSample& sample);

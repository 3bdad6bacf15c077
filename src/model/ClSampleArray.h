// ClSampleArray.h: the project's owning list of samples, kept at one dye count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/ClSample.h"
#include "model/FileNameGrouping.h"

class ClPanel;
class ProgressBase;

// The sample order of the sort settings: negative when a comes first.
int CompareSamples(const ClSample& a, const ClSample& b);

class ClSampleArray : public ClPointerArray<ClSample> {
 public:
  ClSampleArray() = default;

  // A new sample loaded from path, appended; null (nothing appended) when the load failed.
  ClSample* LoadSample(const std::string& path);
  // Loads every path with progress lines; status[i] becomes 1 for a kept sample, 0 otherwise.
  // Mixed dye counts are settled by the "Data Type Conflict" prompt. Returns the number of
  // samples added and kept, 0 after a cancel, -1 for a count below 1.
  int LoadFiles(const std::vector<std::string>& paths, std::vector<int>& status, ProgressBase* progress);
  // One sample per capillary of a SpectruMedix run; false when the run cannot be read.
  bool LoadSmrFile(const std::string& path);

  // Each sample's raw stage finds its valid range from its data.
  void EstimateStartPositions();
  void ScaleDyes(int stage, const float* factors);
  // Hands the project's panel to every sample (each may pick its sub-panel); returns the count.
  int SetPanel(ClPanel* panel);
  // Sorts by the sort settings (groups, disabled last, three criteria) and renumbers.
  void SortSamples();
  // Copies group i into sample i; false, nothing changed, when count differs from the samples.
  bool ApplyGroupInfo(const St_GroupInfo* const* groups, int count);
  // Groups the samples through the grouping library and sorts them; false when the library
  // cannot be had (logged under "Error") or grouped nothing.
  bool GroupByFileName(bool flag, const std::string& libraryPath = DefaultGroupingLibrary());
  // The enabled samples in list order; returns their number.
  int GetEnabledSamples(std::vector<ClSample*>& list) const;
  void RenumberSamples(int first);
  void SetTotalCount(int32_t count) { TotalCount = count; }

  int32_t ProcessingState = -1;  // -1 never held samples, 0 loaded, 3 processed or called
  int32_t TotalCount = 0;
  int32_t DyeCount = 0;
  int32_t StandardDye = 0;
  std::string SourcePath;

 protected:
  void OnAdd(ClSample* item) override;
  void OnInsert(int index, ClSample* item) override;
  void OnRemove(int index, ClSample* item) override;
};

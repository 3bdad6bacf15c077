// ClSampleArray.h: the project's owning list of samples, kept at one dye count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/ClSample.h"

class ProgressBase;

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

  void ScaleDyes(int stage, const float* factors);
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

// St_AFLPClusterOption.h: the clustering options of one clustering window, kept in step with the
// "Cluster" settings.
#pragma once

#include <cstdint>
#include <vector>

#include "core/DyeTable.h"

class ClFragConfig;
class ClPanel;

// Construction takes the "Cluster" fields of the settings object and destruction puts them back,
// so the options of one window are the defaults of the next. reportContent is the exception: it
// starts equal to disMeasureMethod and is never stored.
struct St_AFLPClusterOption {
  // With a null settings object the record starts from the settings' defaults and writes nothing
  // back (tests, and callers that keep their own options).
  explicit St_AFLPClusterOption(ClFragConfig* config);
  St_AFLPClusterOption();  // on the program's settings object
  ~St_AFLPClusterOption();
  St_AFLPClusterOption(const St_AFLPClusterOption&) = delete;
  St_AFLPClusterOption& operator=(const St_AFLPClusterOption&) = delete;

  // Clears the dye and marker selection and stores the panel; with a panel every marker is
  // selected and the dyes of its markers with them.
  void SetPanel(ClPanel* newPanel);
  bool IsSimilarityMeasure() const { return disMeasureMethod != 2; }

  bool isClusterByBlock = true;  // stop at blockNumber top-level clusters, else at minSimilarity
  int32_t blockNumber = 2;
  float minSimilarity = 0.0f;  // a minimum similarity, or the maximum distance for method 2
  // 0 joins on the least similar member pair (complete linkage), 1 on the most similar (single
  // linkage), 2 on the mean.
  int32_t linkageType = 0;
  int32_t disMeasure = 1;        // 0 similarity, 1 dissimilarity (the settings' radio pair)
  int32_t disMeasureMethod = 2;  // 0 same genotypes, 1 correlation, 2 Euclidean distance
  int32_t reportContent = 2;     // measure the cluster report shows, as disMeasureMethod
  bool isApplyDistanceInf = false;  // carried and written to the parameter file only
  bool isDrawBySimilarity = true;
  bool isDrawGelImage = true;
  bool isCanDrawGilImage = true;  // false for data read from report files
  uint8_t SelectDye[kDyeCount] = {};
  std::vector<bool> SelectMarker;  // one flag per panel marker, panel order
  ClPanel* panel = nullptr;        // not owned
  bool isSaveParamfileWhenSaveReport = true;

 private:
  ClFragConfig* config_ = nullptr;
};

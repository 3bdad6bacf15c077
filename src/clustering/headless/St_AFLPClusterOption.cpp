// St_AFLPClusterOption.cpp: the clustering options taken from and given back to the settings.
#include "clustering/headless/St_AFLPClusterOption.h"

#include "core/ClFragConfig.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"

St_AFLPClusterOption::St_AFLPClusterOption() : St_AFLPClusterOption(&FragConfig) {}

St_AFLPClusterOption::St_AFLPClusterOption(ClFragConfig* config) : config_(config) {
  if (config_) {
    isClusterByBlock = config_->isClusterByBlock;
    blockNumber = config_->BlockNumber;
    minSimilarity = config_->MinSimilarity;
    linkageType = config_->LinkageType;
    disMeasure = config_->DisMeasure;
    disMeasureMethod = config_->DisMeasureMethod;
    isApplyDistanceInf = config_->isApplyDistanceInf;
    isDrawBySimilarity = config_->isDrawBySimilarity;
    isDrawGelImage = config_->isDrawGelImage;
    isCanDrawGilImage = config_->isCanDrawGilImage;
    isSaveParamfileWhenSaveReport = config_->isSaveParamfileWhenSaveReport;
  }
  reportContent = disMeasureMethod;
}

St_AFLPClusterOption::~St_AFLPClusterOption() {
  if (!config_) return;
  config_->isClusterByBlock = isClusterByBlock;
  config_->BlockNumber = blockNumber;
  config_->MinSimilarity = minSimilarity;
  config_->LinkageType = linkageType;
  config_->DisMeasure = disMeasure;
  config_->DisMeasureMethod = disMeasureMethod;
  config_->isApplyDistanceInf = isApplyDistanceInf;
  config_->isDrawBySimilarity = isDrawBySimilarity;
  config_->isDrawGelImage = isDrawGelImage;
  config_->isCanDrawGilImage = isCanDrawGilImage;
  config_->isSaveParamfileWhenSaveReport = isSaveParamfileWhenSaveReport;
}

void St_AFLPClusterOption::SetPanel(ClPanel* newPanel) {
  for (uint8_t& d : SelectDye) d = 0;
  SelectMarker.clear();
  panel = newPanel;
  if (!panel) return;
  SelectMarker.assign(static_cast<size_t>(panel->Loci.GetCount()), true);
  for (const ClLocus* locus : panel->Loci.GetVector())
    if (locus->DyeIndex >= 0 && locus->DyeIndex < kDyeCount) SelectDye[locus->DyeIndex] = 1;
}

// ClusterSettingsForm.cpp: load, rules, check and store of the clustering settings.
#include "clustering/headless/ClusterSettingsForm.h"

#include "clustering/headless/St_AFLPClusterOption.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

ClusterSettingsForm LoadClusterSettings(St_AFLPClusterOption& o) {
  ClusterSettingsForm f;
  f.showGelImage = o.isDrawGelImage;
  f.showGelImageEnabled = o.isCanDrawGilImage;
  f.blockNumber = o.isClusterByBlock;
  f.similarityRule = !o.isClusterByBlock;
  f.blockText = std::to_string(o.blockNumber);
  f.blockEnabled = o.isClusterByBlock;
  f.similarityText = FormatFloatFixed(o.minSimilarity, 3);
  f.similarityEnabled = !o.isClusterByBlock;
  f.measureSimilarity = o.disMeasure == 0;
  f.measureDissimilarity = o.disMeasure != 0;
  f.sameGenotype = o.disMeasureMethod == 0;
  f.euclidean = o.disMeasureMethod == 2;
  f.pearson = o.disMeasureMethod == 1;
  ApplyMeasureRule(f);
  f.complete = o.linkageType == 0;
  f.single = o.linkageType == 1;
  f.average = o.linkageType == 2;
  f.drawBySimilarity = o.isDrawBySimilarity;
  f.reportSameGenotype = o.reportContent == 0;
  f.reportCorrelation = o.reportContent == 1;
  f.reportEuclidean = o.reportContent == 2;
  if (ClPanel* panel = o.panel) {
    const size_t count = static_cast<size_t>(panel->Loci.GetCount());
    if (o.SelectMarker.size() != count) o.SelectMarker.resize(count, true);
    for (int dye = 0; dye < kDyeCount; ++dye)
      for (int m = 0; m < panel->Loci.GetCount(); ++m) {
        const ClLocus* locus = panel->Loci.GetAt(m);
        if (locus->DyeIndex != dye) continue;
        f.markers.push_back({dye, m, DyeColorNames[dye], locus->MarkerTitle, o.SelectMarker[static_cast<size_t>(m)]});
      }
  }
  f.saveParameters = o.isSaveParamfileWhenSaveReport;
  return f;
}

void ApplyRuleEnabling(ClusterSettingsForm& f) {
  f.blockEnabled = f.blockNumber;
  f.similarityEnabled = f.similarityRule;
}

void ApplyMeasureRule(ClusterSettingsForm& f) {
  f.pearsonEnabled = f.sameGenotypeEnabled = f.measureSimilarity;
  if (!f.pearson && !f.sameGenotype) f.pearson = true;
  f.euclideanEnabled = f.measureDissimilarity;
  f.euclidean = true;
  if (f.measureDissimilarity)
    f.similarityCaption = "Max Distance";
  else if (f.sameGenotype)
    f.similarityCaption = "Min Percentage";
  else
    f.similarityCaption = "Min Correlation";
}

std::optional<ClusterSettingsError> ValidateClusterSettings(const ClusterSettingsForm& f) {
  const ClusterSettingsError invalid{"Invalid value!", "Error", MsgBox::kIconWarning, ClusterSettingsField::Block};
  try {
    if (StringToInteger(f.blockText) < 1) return invalid;
  } catch (const EConvertError&) {
    return invalid;
  }
  ClusterSettingsError similarity = invalid;
  similarity.field = ClusterSettingsField::Similarity;
  try {
    if (StringToFloat(f.similarityText) < -0.000001) return similarity;
  } catch (const EConvertError&) {
    return similarity;
  }
  return std::nullopt;
}

void StoreClusterSettings(const ClusterSettingsForm& f, St_AFLPClusterOption& o) {
  o.isClusterByBlock = f.blockNumber;
  o.blockNumber = StringToInteger(f.blockText);
  o.minSimilarity = static_cast<float>(StringToFloat(f.similarityText));
  o.isDrawGelImage = f.showGelImage;
  if (f.complete)
    o.linkageType = 0;
  else if (f.single)
    o.linkageType = 1;
  else if (f.average)
    o.linkageType = 2;
  if (f.measureSimilarity) {
    o.disMeasure = 0;
    if (f.sameGenotype)
      o.disMeasureMethod = 0;
    else if (f.pearson)
      o.disMeasureMethod = 1;
  } else if (f.measureDissimilarity) {
    o.disMeasure = 1;
    if (f.euclidean) o.disMeasureMethod = 2;
  }
  for (uint8_t& d : o.SelectDye) d = 0;
  for (const ClusterSettingsForm::MarkerItem& item : f.markers) {
    if (item.marker >= 0 && static_cast<size_t>(item.marker) < o.SelectMarker.size())
      o.SelectMarker[static_cast<size_t>(item.marker)] = item.checked;
    if (item.checked && item.dye >= 0 && item.dye < kDyeCount) o.SelectDye[item.dye] = 1;
  }
  o.isDrawBySimilarity = f.drawBySimilarity;
  if (f.reportSameGenotype)
    o.reportContent = 0;
  else if (f.reportCorrelation)
    o.reportContent = 1;
  else if (f.reportEuclidean)
    o.reportContent = 2;
  o.isSaveParamfileWhenSaveReport = f.saveParameters;
}

// ClusterSettingsForm.h: the clustering settings dialog's fields and rules, without widgets:
// loading from the options, the enabling and measure rules, the close check and storing back.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct St_AFLPClusterOption;

struct ClusterSettingsForm {
  // "Clustering Rule"
  bool blockNumber = true;  // rbBlockNumber; rbSimilarity is its opposite
  bool similarityRule = false;
  std::string blockText, similarityText;
  bool blockEnabled = true, similarityEnabled = false;
  std::string similarityCaption = "Min Similarity";
  // "Linkage". The radio captioned "Single" stores 1 and "Complete" stores 0: the engine joins
  // type 0 on the least similar member pair, which is complete linkage.
  bool single = false, complete = false, average = false;
  // "Distance Measure"
  bool measureSimilarity = true, measureDissimilarity = false;
  bool pearson = false, sameGenotype = false, euclidean = false;
  bool pearsonEnabled = true, sameGenotypeEnabled = true, euclideanEnabled = false;
  bool saveParameters = true;
  // "Layout"
  bool drawBySimilarity = true;
  bool showGelImage = true, showGelImageEnabled = true;
  bool reportSameGenotype = false, reportCorrelation = false, reportEuclidean = false;  // hidden
  // "Marker Selection", dye by dye, panel order within a dye.
  struct MarkerItem {
    int dye = 0;
    int marker = 0;  // index in the panel
    std::string dyeName, markerName;
    bool checked = true;
  };
  std::vector<MarkerItem> markers;
};

enum class ClusterSettingsField { Block, Similarity };
struct ClusterSettingsError {
  std::string text, caption;
  int flags = 0;
  ClusterSettingsField field = ClusterSettingsField::Block;
};

// Fills the form from the options. A marker selection of another length than the panel's marker
// count is resized first, new markers selected.
ClusterSettingsForm LoadClusterSettings(St_AFLPClusterOption& options);
// The rule radios and the linkage radios: each edit is enabled with its rule.
void ApplyRuleEnabling(ClusterSettingsForm& form);
// The measure radios: the similarity methods belong to "Similarity" (correlation by default),
// the distance always to "Dissimilarity"; the threshold caption follows.
void ApplyMeasureRule(ClusterSettingsForm& form);
// Both edits, block number first, whichever rule is chosen.
std::optional<ClusterSettingsError> ValidateClusterSettings(const ClusterSettingsForm& form);
// Writes a validated form back; radios that are all unchecked leave their field as it was.
void StoreClusterSettings(const ClusterSettingsForm& form, St_AFLPClusterOption& options);

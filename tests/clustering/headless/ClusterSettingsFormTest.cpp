// ClusterSettingsFormTest.cpp: the settings dialog's load, rules, close check and store, and the
// option record's round trip through the settings.
#include <gtest/gtest.h>

#include "clustering/headless/ClusterSettingsForm.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "clustering/headless/ClusterModelProject.h"

// The record reads the settings when it is built and writes them back when it is destroyed, which
// is why the first one lives in an inner block: config can only be checked after the block ends.
TEST(St_AFLPClusterOption, TakesAndGivesBackTheSettings) {
  ClFragConfig config;
  config.BlockNumber = 4;
  config.DisMeasureMethod = 1;
  config.ReportContent = 0;
  config.isDrawGelImage = false;
  {
    St_AFLPClusterOption o(&config);
    EXPECT_EQ(o.blockNumber, 4);
    EXPECT_EQ(o.reportContent, 1);  // follows the method, not the stored value
    EXPECT_FALSE(o.isDrawGelImage);
    o.linkageType = 2;
    o.minSimilarity = 0.4f;
    o.reportContent = 2;
  }
  EXPECT_EQ(config.LinkageType, 2);
  EXPECT_FLOAT_EQ(config.MinSimilarity, 0.4f);
  // The report content is not written back: the record held 2 when it went, and the settings keep
  // their 0.
  EXPECT_EQ(config.ReportContent, 0);
  St_AFLPClusterOption next(&config);
  EXPECT_EQ(next.linkageType, 2);

  clustermodel::ModelProject p;
  next.SetPanel(&p.panel);
  // Taking a panel selects all its markers and the dyes they use. M1 and M3 are on dye 0 and M2 on
  // dye 1, so the entry for dye 2 stays 0. Without a panel both selections are emptied.
  EXPECT_EQ(next.SelectMarker, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(next.SelectDye[0], 1);
  EXPECT_EQ(next.SelectDye[1], 1);
  EXPECT_EQ(next.SelectDye[2], 0);
  next.SetPanel(nullptr);
  EXPECT_TRUE(next.SelectMarker.empty());
  EXPECT_EQ(next.SelectDye[0], 0);
}

TEST(ClusterSettingsForm, LoadFillsTheControls) {
  clustermodel::ModelProject p;
  St_AFLPClusterOption o(nullptr);
  o.SetPanel(&p.panel);
  o.SelectMarker = {true, false};  // shorter than the panel: the new marker comes in selected
  o.isClusterByBlock = false;
  o.minSimilarity = 0.25f;
  o.linkageType = 0;
  o.disMeasure = 0;
  o.disMeasureMethod = 0;
  o.isCanDrawGilImage = false;
  // Loading also changes the record: the marker selection is first brought to the panel's length,
  // so that {true, false} becomes {true, false, true} and each marker has an entry.
  const ClusterSettingsForm f = LoadClusterSettings(o);
  EXPECT_EQ(o.SelectMarker, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(f.similarityRule);
  EXPECT_FALSE(f.blockEnabled);
  EXPECT_EQ(f.similarityText, "0.250");
  EXPECT_EQ(f.blockText, "2");
  EXPECT_TRUE(f.complete);  // type 0 is complete linkage
  EXPECT_FALSE(f.single);
  EXPECT_TRUE(f.sameGenotype);
  EXPECT_EQ(f.similarityCaption, "Min Percentage");
  EXPECT_FALSE(f.showGelImageEnabled);
  EXPECT_TRUE(f.showGelImage);  // disabled, but keeps its state
  // The report content keeps its default of distance, although disMeasureMethod was set to 0
  // above: the two are tied together only when the record is built from settings.
  EXPECT_TRUE(f.reportEuclidean);
  ASSERT_EQ(f.markers.size(), 3u);
  // Dye by dye: M1 and M3 (blue) before M2 (green).
  EXPECT_EQ(f.markers[0].markerName, "M1");
  EXPECT_EQ(f.markers[1].markerName, "M3");
  EXPECT_EQ(f.markers[2].markerName, "M2");
  EXPECT_EQ(f.markers[2].dyeName, "Green");
  // The list is in dye order and the record in panel order, so M2 is third here while its
  // unchecked state comes from SelectMarker[1].
  EXPECT_FALSE(f.markers[2].checked);
}

TEST(ClusterSettingsForm, MeasureRule) {
  struct Row {
    const char* name;
    bool dissimilarity, pearson, same;
    int method;
    const char* caption;
  } rows[] = {
      {"similarity, same genotypes", false, false, true, 0, "Min Percentage"},
      {"similarity, correlation", false, true, false, 1, "Min Correlation"},
      {"similarity with neither checks correlation", false, false, false, 1, "Min Correlation"},
      {"dissimilarity is always the distance", true, false, true, 2, "Max Distance"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    St_AFLPClusterOption o(nullptr);
    ClusterSettingsForm f = LoadClusterSettings(o);
    f.measureDissimilarity = r.dissimilarity;
    f.measureSimilarity = !r.dissimilarity;
    f.pearson = r.pearson;
    f.sameGenotype = r.same;
    // The rule settles the caption and which radios are enabled from the similarity or
    // dissimilarity choice; the store below then works out the method. In the last row
    // sameGenotype is still checked, but dissimilarity wins and the method is 2. The distance
    // radio stays checked throughout, being the one choice on its side.
    ApplyMeasureRule(f);
    EXPECT_EQ(f.similarityCaption, r.caption);
    EXPECT_EQ(f.pearsonEnabled, !r.dissimilarity);
    EXPECT_EQ(f.euclideanEnabled, r.dissimilarity);
    EXPECT_TRUE(f.euclidean);
    StoreClusterSettings(f, o);
    EXPECT_EQ(o.disMeasureMethod, r.method);
    EXPECT_EQ(o.disMeasure, r.dissimilarity ? 1 : 0);
  }
}

// The block number may be written in hexadecimal and has to be at least 1. The threshold has a
// small tolerance below zero: -0.000001 passes and -0.00001 does not. Rows that pass name a field
// only to fill the struct; it is compared only when an error comes back.
TEST(ClusterSettingsForm, CloseCheck) {
  struct Row {
    const char* name;
    const char* block;
    const char* similarity;
    bool ok;
    ClusterSettingsField field;
  } rows[] = {
      {"good values", "3", "0.5", true, ClusterSettingsField::Block},
      {"hexadecimal block", "0x10", "0", true, ClusterSettingsField::Block},
      {"block 0", "0", "0.5", false, ClusterSettingsField::Block},
      {"letter in block", "2a", "0.5", false, ClusterSettingsField::Block},
      {"letter in the threshold", "2", "0.5x", false, ClusterSettingsField::Similarity},
      {"threshold -0.000001 accepted", "2", "-0.000001", true, ClusterSettingsField::Block},
      {"threshold -0.00001 refused", "2", "-0.00001", false, ClusterSettingsField::Similarity},
      {"block checked first", "x", "y", false, ClusterSettingsField::Block},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    St_AFLPClusterOption o(nullptr);
    ClusterSettingsForm f = LoadClusterSettings(o);
    f.blockText = r.block;
    f.similarityText = r.similarity;
    const std::optional<ClusterSettingsError> e = ValidateClusterSettings(f);
    ASSERT_EQ(!e, r.ok);
    if (e) {
      EXPECT_EQ(e->text, "Invalid value!");
      EXPECT_EQ(e->caption, "Error");
      EXPECT_EQ(e->flags, MsgBox::kIconWarning);
      EXPECT_EQ(e->field, r.field);
    }
  }
}

TEST(ClusterSettingsForm, StoreWritesTheRecord) {
  clustermodel::ModelProject p;
  St_AFLPClusterOption o(nullptr);
  o.SetPanel(&p.panel);
  ClusterSettingsForm f = LoadClusterSettings(o);
  // In the form blockNumber is the radio button that chooses the block rule; the number itself is
  // in blockText.
  f.blockNumber = false;
  f.similarityRule = true;
  ApplyRuleEnabling(f);
  EXPECT_TRUE(f.similarityEnabled);
  EXPECT_FALSE(f.blockEnabled);
  f.similarityText = "0.7";
  // The block field is disabled at this point, but its text is stored all the same, so the value
  // is kept for a later switch back to the block rule.
  f.blockText = "5";
  f.complete = false;
  f.single = true;
  f.drawBySimilarity = false;
  f.reportEuclidean = false;
  f.reportCorrelation = true;
  f.saveParameters = false;
  f.showGelImage = false;
  // Both blue markers unchecked: blue drops out of the dye selection.
  f.markers[0].checked = false;
  f.markers[1].checked = false;
  StoreClusterSettings(f, o);
  EXPECT_FALSE(o.isClusterByBlock);
  EXPECT_FLOAT_EQ(o.minSimilarity, 0.7f);
  EXPECT_EQ(o.blockNumber, 5);
  EXPECT_EQ(o.linkageType, 1);  // "Single"
  EXPECT_FALSE(o.isDrawBySimilarity);
  EXPECT_EQ(o.reportContent, 1);
  EXPECT_FALSE(o.isSaveParamfileWhenSaveReport);
  EXPECT_FALSE(o.isDrawGelImage);
  // Form entries 0 and 1 are M1 and M3, which are panel entries 0 and 2. The store has to map them
  // back to panel order; copied by position, the result would be {false, false, true}.
  EXPECT_EQ(o.SelectMarker, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(o.SelectDye[0], 0);
  EXPECT_EQ(o.SelectDye[1], 1);
  // No linkage radio checked leaves the type.
  f.single = false;
  StoreClusterSettings(f, o);
  // complete was unchecked earlier and single just now, so the store finds no choice and keeps
  // type 1 from the store before.
  EXPECT_EQ(o.linkageType, 1);
}

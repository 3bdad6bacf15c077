// St_ProjectSettingsTest.cpp: settings copies, the setters and the run-templates file.
#include "model/St_ProjectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "core/ClIniFile.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "panels/St_Peak.h"
#include "testsupport/TestSupport.h"

namespace {

// Compares whole names exactly, letter case included, and ignores their order, so the tests don't
// depend on how a list of templates is sorted.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Compares panel and size standard by name only, so a caller that cares about the loci or the
// sizes must check them itself. TargetStep, RawDataCoef and LadderSampleIndex are not compared
// either. Only EXPECT is used, so one run reports each field that differs.
void ExpectSameTemplate(const St_ProjectSettings& a, const St_ProjectSettings& b) {
  EXPECT_EQ(a.Panel.PanelName, b.Panel.PanelName);
  EXPECT_EQ(a.SizeStandard.name, b.SizeStandard.name);
  EXPECT_EQ(a.StdColor, b.StdColor);
  EXPECT_EQ(a.AnalysisType, b.AnalysisType);
  EXPECT_EQ(a.DoEnhancedSubtract, b.DoEnhancedSubtract);
  EXPECT_EQ(a.DoLargeSizeModify, b.DoLargeSizeModify);
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.DiploidFilter.EnhancedPullup, b.DiploidFilter.EnhancedPullup);
  EXPECT_EQ(a.DiploidFilter.DoDiploidFilter, b.DiploidFilter.DoDiploidFilter);
}

TEST(ProjectSettings, FreshSettingsAndTheSetters) {
  St_ProjectSettings s;
  EXPECT_EQ(s.LadderSampleIndex, -1);
  EXPECT_EQ(s.TargetStep, 0);
  for (float coef : s.RawDataCoef) EXPECT_EQ(coef, 1.0f);
  EXPECT_EQ(s.DiploidFilter.EnhancedPullup, 1);

  ClPanel panel;
  panel.PanelName = "Kit A";
  panel.Loci.Add(new ClLocus("D3", 0, 1));
  s.SetPanel(&panel);
  EXPECT_EQ(s.Panel.PanelName, "Kit A");
  ASSERT_EQ(s.Panel.Loci.GetCount(), 1);
  EXPECT_NE(s.Panel.Loci.GetAt(0), panel.Loci.GetAt(0));  // a deep copy
  // Setting the panel to itself must change nothing. A copy that cleared its target before reading
  // the source would lose the one locus here.
  s.SetPanel(&s.Panel);
  EXPECT_EQ(s.Panel.Loci.GetCount(), 1);
  // Null is a valid argument and means an empty panel: the name and the loci are both reset, not
  // left as they were.
  s.SetPanel(nullptr);
  EXPECT_EQ(s.Panel.PanelName, "");
  EXPECT_EQ(s.Panel.Loci.GetCount(), 0);

  ClSizeStandard standard;
  standard.name = "Ladder 500";
  standard.sizes = {35.0f, 50.0f};
  s.SetSizeStandard(&standard);
  EXPECT_EQ(s.SizeStandard, standard);
  // As with the panel, null gives back a default-constructed standard.
  s.SetSizeStandard(nullptr);
  EXPECT_EQ(s.SizeStandard, ClSizeStandard());
}

// Assign copies the settings from its source, except the large-size fit values, which come from
// the global FragConfig. Source and preferences are made to disagree (0 against true, 300 against
// 480), so the result shows which one was used.
TEST(ProjectSettings, AssignTakesLargeSizeValuesFromThePreferences) {
  // FragConfig is shared by the whole process, so the two fields changed here are put back at the
  // end, or later tests would run with 480. The checks in between are EXPECT, which lets a failing
  // one still reach the restore.
  const bool savedUse = FragConfig.isUseLargeSizeFitPara;
  const int savedMax = FragConfig.SizeMax;
  FragConfig.isUseLargeSizeFitPara = true;
  FragConfig.SizeMax = 480;

  St_ProjectSettings source;
  source.SetTemplateName("Run 7");
  source.Panel.PanelName = "Kit B";
  source.StdColor = 4;
  source.AnalysisType = 2;
  source.TargetStep = 1;
  source.DoRawDataCorrect = 1;
  source.RawDataCoef[3] = 0.5f;
  source.LadderSampleIndex = 6;
  source.Options.RejectScore = 2.0f;
  source.DiploidFilter.DiploidRatioC = 0.9f;
  source.isUseLargeSizeFitPara = 0;
  source.SizeMax = 300;
  source.Cubic = 1.0;

  St_ProjectSettings target;
  target.Assign(source);
  EXPECT_EQ(target.GetTemplateName(), "Run 7");
  EXPECT_EQ(target.Panel.PanelName, "Kit B");
  EXPECT_EQ(target.StdColor, 4);
  EXPECT_EQ(target.AnalysisType, 2);
  EXPECT_EQ(target.TargetStep, 1);
  EXPECT_EQ(target.RawDataCoef[3], 0.5f);
  EXPECT_EQ(target.LadderSampleIndex, 6);
  EXPECT_EQ(target.Options, source.Options);
  EXPECT_EQ(target.DiploidFilter, source.DiploidFilter);
  EXPECT_EQ(target.isUseLargeSizeFitPara, 1);
  EXPECT_EQ(target.SizeMax, 480);
  // Cubic is only read from the preferences, never changed by this test, so it needs no saving.
  EXPECT_EQ(target.Cubic, FragConfig.Cubic);

  FragConfig.isUseLargeSizeFitPara = savedUse;
  FragConfig.SizeMax = savedMax;
}

// GetQuality depends on the global gCurrentSettings. With no settings it returns the stored
// quality; with a RejectScore of 3.0 a passed peak scoring 2.0 is reported as undetermined.
TEST(ProjectSettings, PeakQualityFollowsTheCurrentSettings) {
  St_ProjectSettings s;
  s.Options.RejectScore = 3.0f;
  St_AllelePeak peak;
  peak.Quality = PeakPass;
  peak.Score = 2.0f;
  // The first expectation means something only while no settings are current, so a pointer left
  // over from elsewhere ends the test here.
  ASSERT_EQ(gCurrentSettings, nullptr);
  EXPECT_EQ(peak.GetQuality(), PeakPass);
  gCurrentSettings = &s;
  EXPECT_EQ(peak.GetQuality(), PeakUndetermined);
  // The settings object is local, so the global must be cleared before it goes out of scope and
  // leaves a dangling pointer.
  gCurrentSettings = nullptr;
}

// Every test gets its own data home and program folder.
class RunTemplates : public ::testing::Test {
 public:
  // A template refers to its panel and size standard by name, and loading looks those names up, so
  // both are registered in the global libraries first.
  void SetUp() override {
    AppFolders::SetProgramFolder(program_.Path());
    standard_ = ClSizeManager::StandardLibrary().standards.AddNew();
    standard_->name = "Test Ladder 120";
    standard_->sizes = {20.0f, 40.0f, 60.0f};
    panel_ = StandardPanelLibrary.panels.AddNew();
    panel_->PanelName = "Test Kit 9";
    panel_->Loci.Add(new ClLocus("TH01", 1, 1));
  }
  // The libraries outlive the test, so the entries added in SetUp are taken out again. This runs
  // before the temporary folders, which are members, are destroyed.
  void TearDown() override {
    ClSizeManager::StandardLibrary().standards.Remove(standard_);
    StandardPanelLibrary.panels.Remove(panel_);
    AppFolders::SetProgramFolder("");
  }
  // The template file in the program folder, which has the same file name as the user's own file
  // but is not the one GetRunTemplatesPath names.
  std::string Shipped() const { return program_ / "RunWizardTemplates.ini"; }

  testsupport::ScopedHome home_;
  testsupport::TempDir program_;
  // Both objects belong to the libraries; these pointers serve as handles for the tests and for
  // removal in TearDown.
  ClSizeStandard* standard_ = nullptr;
  ClPanel* panel_ = nullptr;
};

TEST_F(RunTemplates, SavedTemplateReadsBackEqual) {
  St_ProjectSettings saved;
  saved.SetPanel(panel_);
  saved.SetSizeStandard(standard_);
  saved.StdColor = 3;
  saved.AnalysisType = 2;
  saved.DoEnhancedSubtract = 1;
  saved.Options.CallAlleleStart = 80;
  saved.Options.ValidDataEnd = 12000;
  saved.Options.SizeAlignMethod = 1;
  saved.Options.ConfirmScore = 6.5f;
  saved.DiploidFilter.DoDiploidFilter = 0;
  std::string error;
  ASSERT_TRUE(saved.SaveRunTemplate("T1", &error)) << error;
  EXPECT_EQ(GetRunTemplatesPath(), home_.DataHome() + "/Corvanthiles/Allotrace/RunWizardTemplates.ini");

  St_ProjectSettings loaded;
  ASSERT_TRUE(loaded.LoadRunTemplate("T1", &error)) << error;
  EXPECT_EQ(loaded.GetTemplateName(), "T1");
  ExpectSameTemplate(loaded, saved);
  // The shared comparison looked at names only. The sizes and the locus show that the names were
  // resolved to the full library entries.
  EXPECT_EQ(loaded.SizeStandard.sizes, standard_->sizes);
  ASSERT_EQ(loaded.Panel.Loci.GetCount(), 1);
  EXPECT_STREQ(loaded.Panel.Loci.GetAt(0)->MarkerTitle, "TH01");

  // Reading the raw file pins its layout: 26 keys with PanelType first. Adding or dropping a key
  // changes this count.
  ClIniFile file(GetRunTemplatesPath());
  EXPECT_EQ(file.ReadSection("T1").size(), 26u);
  EXPECT_EQ(file.ReadSection("T1").front(), "PanelType");
  EXPECT_EQ(file.ReadString("T1", "SizeType", ""), "Test Ladder 120");

  // The "Default" section holds the flags and options only and leaves panel and dye alone.
  ASSERT_TRUE(saved.SaveDefaultOptions(&error)) << error;
  EXPECT_EQ(ClIniFile(GetRunTemplatesPath()).ReadSection("Default").size(), 22u);
  St_ProjectSettings defaults;
  // A value other than the saved 3, so that a load which touched the dye would show.
  defaults.StdColor = 1;
  ASSERT_TRUE(defaults.LoadDefaultOptions(&error));
  EXPECT_EQ(defaults.Options, saved.Options);
  EXPECT_EQ(defaults.StdColor, 1);
}

// Each row is an independent check that gets the fixture as an argument, because the lambdas
// capture nothing.
TEST_F(RunTemplates, EdgeCases) {
  struct Row {
    const char* name;
    std::function<void(RunTemplates&)> check;
  };
  const Row rows[] = {
      {"missing section loads the INI defaults and empty panel and standard",
       [](RunTemplates& t) {
         St_ProjectSettings s;
         // Old values are set first, so the row proves that loading clears them and doesn't merely
         // leave a fresh object empty.
         s.Panel.PanelName = "old";
         s.SetSizeStandard(t.standard_);
         ASSERT_TRUE(s.LoadRunTemplate("Nothing"));
         EXPECT_EQ(s.Options.CallAlleleStart, 60);
         EXPECT_EQ(s.Options.CallAlleleEnd, 600);
         EXPECT_EQ(s.Options.ValidDataEnd, 30000);
         EXPECT_EQ(s.DiploidFilter.EnhancedPullup, 1);
         EXPECT_EQ(s.Panel.PanelName, "");
         EXPECT_EQ(s.SizeStandard, ClSizeStandard());
       }},
      {"unknown panel and size standard load as empty defaults",
       [](RunTemplates& t) {
         testsupport::WriteText(t.Shipped(),
                                "[Old]\r\nPanelType=No Such Kit\r\nSizeType=No Such Ladder\r\n"
                                "StdColor=4\r\n");
         St_ProjectSettings s;
         s.Panel.PanelName = "old";
         ASSERT_TRUE(s.LoadRunTemplate("Old"));
         EXPECT_EQ(s.Panel.PanelName, "");
         EXPECT_EQ(s.SizeStandard.name, "");
         EXPECT_EQ(s.StdColor, 4);
       }},
      {"CallAlleleStart 70000 keeps its low 16 bits",
       [](RunTemplates& t) {
         testsupport::WriteText(t.Shipped(), "[Wide]\r\nCallAlleleStart=70000\r\n");
         St_ProjectSettings s;
         ASSERT_TRUE(s.LoadRunTemplate("Wide"));
         // The value wraps and is neither clamped nor refused: 70000 - 65536 = 4464.
         EXPECT_EQ(s.Options.CallAlleleStart, 4464);
       }},
      {"reserved sections are listed once written",
       [](RunTemplates&) {
         std::vector<std::string> names;
         EXPECT_FALSE(ListRunTemplates(names));
         St_ProjectSettings s;
         ASSERT_TRUE(s.SaveDefaultOptions());
         ASSERT_TRUE(s.SaveRunTemplate(kLastTemplateSection));
         ASSERT_TRUE(s.SaveRunTemplate("Mine"));
         ASSERT_TRUE(ListRunTemplates(names));
         EXPECT_TRUE(Contains(names, "Default"));
         EXPECT_TRUE(Contains(names, "LastTemplate"));
         EXPECT_TRUE(Contains(names, "Mine"));
         ASSERT_TRUE(DeleteRunTemplate("Mine"));
         // The same vector is passed again, so this also needs ListRunTemplates to replace its
         // contents; appending would leave the earlier "Mine" in it.
         ASSERT_TRUE(ListRunTemplates(names));
         EXPECT_FALSE(Contains(names, "Mine"));
       }},
      {"delete without a file fails and creates none",
       [](RunTemplates&) {
         EXPECT_FALSE(DeleteRunTemplate("T1"));
         std::vector<std::string> names;
         EXPECT_FALSE(ListRunTemplates(names));
       }},
      {"shipped copy is read, and the first save keeps its templates",
       [](RunTemplates& t) {
         testsupport::WriteText(t.Shipped(), "[Shipped]\r\nStdColor=2\r\n");
         St_ProjectSettings s;
         ASSERT_TRUE(s.LoadRunTemplate("Shipped"));
         EXPECT_EQ(s.StdColor, 2);
         ASSERT_TRUE(s.SaveRunTemplate("T2"));
         std::vector<std::string> names;
         ASSERT_TRUE(ListRunTemplates(names));
         EXPECT_TRUE(Contains(names, "Shipped"));
         EXPECT_TRUE(Contains(names, "T2"));
         // The save went to the user's file, so the shipped one must be unchanged to the byte.
         EXPECT_EQ(testsupport::ReadText(t.Shipped()), "[Shipped]\r\nStdColor=2\r\n");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both files are deleted before each row, so no row sees templates from the one before. A file
    // that isn't there just makes remove fail, which doesn't matter.
    std::remove(GetRunTemplatesPath().c_str());
    std::remove(Shipped().c_str());
    // A failing ASSERT inside a row returns from that lambda only, so the remaining rows still
    // run.
    row.check(*this);
  }
}

// Saving, loading and deleting share one rule for names: not empty, no brackets, equals sign or
// line break, no blank or tab at either end, and at most 63 characters.
TEST_F(RunTemplates, NamesThatCannotBeSectionsAreRefused) {
  const std::string names[] = {"",           "a]b", "[x",   "k=v", "two\rlines",
                               "two\nlines", " T1", "T1\t", std::string(64, 'n')};
  St_ProjectSettings s;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(s.SaveRunTemplate(name, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(s.LoadRunTemplate(name));
    EXPECT_FALSE(DeleteRunTemplate(name));
  }
  std::vector<std::string> list;
  // None of the refused saves may have created the file.
  EXPECT_FALSE(ListRunTemplates(list));
  EXPECT_TRUE(s.SaveRunTemplate(std::string(63, 'n')));
}

}  // namespace

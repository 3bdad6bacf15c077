// TemplatePageTest.cpp: the "Template" page over a real templates file and the shipped panel and
// size-standard libraries: the list of templates, the panel and size-standard lists, loading,
// saving and deleting templates, and the checks that keep the user on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClIniFile.h"
#include "model/ClProject.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/headless/ClTemplatePage.h"
#include "testsupport/TestSupport.h"

namespace {

class TemplatePageTest : public ::testing::Test {
 protected:
  TemplatePageTest() {
    AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
    project.Samples.DyeCount = 5;
  }
  ~TemplatePageTest() override { AppFolders::SetProgramFolder(""); }

  // A templates file whose sections are the names given, each with a panel, size standard and
  // standard colour of its own.
  void WriteTemplates(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
      text += "[" + names[i] + "]\r\n";
      text += "PanelType=" + std::string(i % 2 ? "Identifiler_v2" : "Identifiler_v1") + "\r\n";
      text += "SizeType=GS500 LIZ\r\nStdColor=" + std::to_string(i % 5) + "\r\nAnalysisType=0\r\n";
    }
    AppFolders::EnsureFolder(AppFolders::DataHome());
    testsupport::WriteText(GetRunTemplatesPath(), text);
  }

  static std::vector<std::string> Sections() {
    std::vector<std::string> names;
    ListRunTemplates(names);
    return names;
  }

  testsupport::ScopedHome home;
  ClProject project;
  St_ProjectSettings edited;
};

TEST(ChoosableTemplateNames, ReservedSectionsLeftOutBytewiseOrder) {
  struct Row {
    const char* name;
    std::vector<std::string> sections;
    std::vector<std::string> expected;
  } rows[] = {
      {"only the reserved ones", {"Default", "LastTemplate"}, {}},
      {"capitals before small letters", {"B", "a", "A"}, {"A", "B", "a"}},
      {"reserved names compare exactly", {"default", "Default", "LastTemplate", "lasttemplate"},
       {"default", "lasttemplate"}},
      {"digits and blanks first", {"Run 2", "Run 10", "run", "_x"}, {"Run 10", "Run 2", "_x", "run"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChoosableTemplateNames(row.sections), row.expected);
  }
}

TEST_F(TemplatePageTest, StartsWithTheProjectSettingsAndAnalysisTypeFour) {
  project.SetTemplateName("Plate 7");
  project.AnalysisType = 0;
  project.StdColor = 4;
  edited.AnalysisType = 2;
  ClTemplatePage page(edited, project);
  EXPECT_FALSE(page.controls.templateMode);
  EXPECT_FALSE(page.controls.nameEnabled);
  EXPECT_FALSE(page.controls.deleteEnabled);
  EXPECT_EQ(page.controls.name, "Plate 7");
  EXPECT_EQ(page.controls.stdColor, 4);
  page.StoreSettings();
  EXPECT_EQ(edited.AnalysisType, kTemplateAnalysisType);
  EXPECT_EQ(edited.GetTemplateName(), "Plate 7");
}

TEST_F(TemplatePageTest, OnlyReservedSectionsGiveAnEmptyListAndAClickShowsNone) {
  WriteTemplates({"Default", "LastTemplate"});
  project.SetTemplateName("kept");
  project.StdColor = 3;
  ClTemplatePage page(edited, project);
  EXPECT_TRUE(page.TemplateNames().empty());
  EXPECT_FALSE(page.ListClick());
  EXPECT_TRUE(page.controls.templateMode);
  EXPECT_TRUE(page.controls.nameEnabled);
  EXPECT_FALSE(page.controls.deleteEnabled);
  EXPECT_EQ(page.controls.name, "");
  EXPECT_EQ(page.SelectedPanelName(), "NONE");
  EXPECT_EQ(page.SelectedSizeStandardName(), "NONE");
  EXPECT_EQ(kStandardColorNames[page.controls.stdColor], std::string("Blue"));
}

TEST_F(TemplatePageTest, AClickLoadsTheSelectedRememberedOrFirstTemplate) {
  WriteTemplates({"Default", "B", "a", "A"});
  ClTemplatePage page(edited, project);
  ASSERT_EQ(page.TemplateNames(), (std::vector<std::string>{"A", "B", "a"}));

  EXPECT_FALSE(page.ListClick()) << "nothing selected: the first";
  EXPECT_EQ(page.controls.selected, 0);
  EXPECT_EQ(edited.GetTemplateName(), "A");
  EXPECT_EQ(page.controls.name, "A");
  EXPECT_FALSE(page.controls.deleteEnabled) << "a selection the click made itself";

  page.controls.selected = 2;
  EXPECT_FALSE(page.ListClick()) << "the item under the click";
  EXPECT_EQ(edited.GetTemplateName(), "a");
  EXPECT_EQ(edited.Panel.PanelName, "Identifiler_v1");
  EXPECT_EQ(page.SelectedPanelName(), "Identifiler_v1");
  EXPECT_EQ(edited.SizeStandard.GetName(), "GS500 LIZ");
  EXPECT_TRUE(page.controls.deleteEnabled);

  // "Use last template", then a click on the empty list: the remembered item comes back.
  page.DefaultClick();
  page.controls.selected = -1;
  EXPECT_FALSE(page.ListClick());
  EXPECT_EQ(page.controls.selected, 2);

  // Another page's list is another list: the remembered item is not found there.
  ClTemplatePage other(edited, project);
  EXPECT_FALSE(other.ListClick());
  EXPECT_EQ(other.controls.selected, 0);
}

TEST_F(TemplatePageTest, StandardColourChecks) {
  struct Row {
    const char* name;
    int dyes;
    int color;
    bool templateMode;
    const char* templateName;
    const char* message;  // null: passes
    int field;
  } rows[] = {
      {"Orange with four-dye samples", 4, 4, false, "", "Cannot select the standard color 'Orange' that the samples do not have!",
       tfStdColor},
      {"Red with four-dye samples", 4, 3, false, "", nullptr, -1},
      {"Orange with five-dye samples", 5, 4, false, "", nullptr, -1},
      {"no colour chosen", 5, -1, false, "", "Please select a standard color!", tfStdColor},
      {"an empty name passes in Use last template", 5, 0, false, "", nullptr, -1},
      {"an empty name in template mode", 5, 0, true, "", "Please complete the template name!", tfTemplateName},
      {"the name comes before the colour", 4, 4, true, "", "Please complete the template name!", tfTemplateName},
      {"a project without samples holds no colour back", 0, 4, false, "", nullptr, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    project.Samples.DyeCount = row.dyes;
    ClTemplatePage page(edited, project);
    page.controls.sizeStandard = 1;
    page.controls.stdColor = row.color;
    page.controls.templateMode = row.templateMode;
    page.controls.name = row.templateName;
    const auto error = page.ValidatePage();
    ASSERT_EQ(error.has_value(), row.message != nullptr);
    if (!error) continue;
    EXPECT_EQ(error->text, row.message);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(error->field, row.field);
  }
}

TEST_F(TemplatePageTest, NamesATemplateSectionCannotCarryAreRefused) {
  WriteTemplates({"Default", "Kept"});
  struct Row {
    const char* name;
    std::string templateName;
  } rows[] = {
      {"64 characters", std::string(64, 'x')},
      {"an opening bracket", "Run [7]"},
      {"an equals sign", "A=B"},
      {"a line feed", "two\nlines"},
      {"a carriage return", "two\rlines"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClTemplatePage page(edited, project);
    page.controls.templateMode = true;
    page.controls.name = row.templateName;
    const auto error = page.ValidatePage();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, tfTemplateName);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(Sections(), (std::vector<std::string>{"Default", "Kept"})) << "the file is left as it was";
  }
  ClTemplatePage page(edited, project);
  page.controls.templateMode = true;
  page.controls.name = std::string(63, 'y');
  page.controls.sizeStandard = 1;
  EXPECT_FALSE(page.ValidatePage()) << "63 characters fit";
}

TEST_F(TemplatePageTest, NoneAsSizeStandardIsRefusedBeforeTheRun) {
  // A run without a size standard fails every sample's size call; the page says so instead,
  // after the name and colour checks, and the settings stay as they were.
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  const struct {
    const char* name;
    bool projectStandard;
    int item;  // -1: as the page shows the project
    const char* message;
    int field;
  } rows[] = {
      {"a new project shows NONE", false, -1, "Please select a size standard: with \"NONE\" no sample can be sized!",
       tfSizeStandard},
      {"NONE chosen over the project's standard", true, 0,
       "Please select a size standard: with \"NONE\" no sample can be sized!", tfSizeStandard},
      {"the project's standard", true, -1, nullptr, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ClProject own;
    own.Samples.DyeCount = 5;
    if (row.projectStandard) own.SetSizeStandard(&standard);
    St_ProjectSettings copy;
    copy.Assign(own);
    ClTemplatePage page(copy, own);
    if (row.item >= 0) page.controls.sizeStandard = row.item;
    const auto error = page.ValidatePage();
    ASSERT_EQ(error.has_value(), row.message != nullptr);
    if (error) {
      EXPECT_EQ(error->text, row.message);
      EXPECT_EQ(error->caption, "Error");
      EXPECT_EQ(error->field, row.field);
    }
    EXPECT_EQ(own.SizeStandard.GetName(), row.projectStandard ? "GS500 LIZ (75-500)" : "");
  }
}

TEST_F(TemplatePageTest, SaveWritesTheTemplateAndSelectsIt) {
  WriteTemplates({"Default", "LastTemplate", "Zeta"});
  ClTemplatePage page(edited, project);
  page.ListClick();
  page.controls.name = "Alpha";
  page.controls.stdColor = 4;
  const auto panel = std::find(page.PanelItems().begin(), page.PanelItems().end(), "Identifiler_v2");
  ASSERT_NE(panel, page.PanelItems().end());
  page.controls.panel = static_cast<int>(panel - page.PanelItems().begin());
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(page.TemplateNames(), (std::vector<std::string>{"Alpha", "Zeta"}));
  EXPECT_EQ(page.controls.selected, 0);
  const ClIniFile ini(GetRunTemplatesPath());
  EXPECT_EQ(ini.ReadString("Alpha", "PanelType", ""), "Identifiler_v2");
  EXPECT_EQ(ini.ReadInteger("Alpha", "StdColor", -1), 4);
  EXPECT_EQ(ini.ReadInteger("Alpha", "AnalysisType", -1), kTemplateAnalysisType);
}

TEST_F(TemplatePageTest, DeletingSelectsTheSamePlaceOrTheNewLast) {
  struct Row {
    const char* name;
    int deleted;
    int selected;
    std::vector<std::string> left;
  } rows[] = {
      {"the last of three", 2, 1, {"A", "B"}},
      {"the first of three", 0, 0, {"B", "C"}},
      {"the middle of three", 1, 1, {"A", "C"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteTemplates({"Default", "C", "A", "B"});
    ClTemplatePage page(edited, project);
    page.controls.selected = row.deleted;
    page.ListClick();
    EXPECT_FALSE(page.Delete());
    EXPECT_EQ(page.TemplateNames(), row.left);
    EXPECT_EQ(page.controls.selected, row.selected);
    EXPECT_EQ(edited.GetTemplateName(), row.left[static_cast<size_t>(row.selected)]);
  }
  WriteTemplates({"Only"});
  ClTemplatePage page(edited, project);
  page.controls.selected = 0;
  page.ListClick();
  EXPECT_FALSE(page.Delete());
  EXPECT_TRUE(page.TemplateNames().empty());
  EXPECT_EQ(page.controls.selected, -1);
}

TEST_F(TemplatePageTest, PanelListKeepsTheOwnPanelOnceAndStoresLibraryPanelsOnly) {
  ClPanel own;
  own.PanelName = "identifiler_V1";  // the library's Identifiler_v1 in other letters
  project.SetPanel(&own);
  // The dialog's copy, as the run wizard makes it.
  edited.Assign(project);
  ClTemplatePage page(edited, project);
  const std::vector<std::string>& items = page.PanelItems();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "NONE");
  EXPECT_EQ(items[1], "identifiler_V1");
  EXPECT_EQ(std::count(items.begin(), items.end(), "Identifiler_v1"), 0) << "the same name is listed once";
  EXPECT_EQ(page.controls.panel, 1);
  EXPECT_EQ(static_cast<int>(items.size()), 1 + StandardPanelLibrary.panels.GetCount() +
                                                CustomizedPanelLibrary.panels.GetCount());

  // The own entry keeps the settings' own copy (it may hold the panel editor's adjustments);
  // another panel of the library replaces it.
  own.Loci.Add(new ClLocus("D8S1179", 0, 1));
  project.SetPanel(&own);
  edited.Assign(project);
  page.StoreSettings();
  EXPECT_EQ(edited.Panel.PanelName, "identifiler_V1");
  EXPECT_EQ(edited.Panel.Loci.GetCount(), 1);
  page.controls.panel = 2;
  const std::string other = page.SelectedPanelName();
  page.StoreSettings();
  EXPECT_EQ(edited.Panel.PanelName, other);
  ASSERT_NE(ClPanelManager::FindPanel(other), nullptr);
  EXPECT_EQ(edited.Panel.Loci.GetCount(), ClPanelManager::FindPanel(other)->Loci.GetCount());

  // A name no library holds leaves the settings' panel alone; "NONE" clears it.
  ClPanel custom;
  custom.PanelName = "Bench panel";
  project.SetPanel(&custom);
  edited.Assign(project);
  ClTemplatePage second(edited, project);
  ASSERT_EQ(second.SelectedPanelName(), "Bench panel");
  second.StoreSettings();
  EXPECT_EQ(edited.Panel.PanelName, "Bench panel");
  second.controls.panel = 0;
  ASSERT_EQ(second.SelectedPanelName(), "NONE");
  second.StoreSettings();
  EXPECT_EQ(edited.Panel.PanelName, "");
  EXPECT_EQ(edited.Panel.Loci.GetCount(), 0);
  // The project takes it as no panel at all.
  project.Assign(edited);
  EXPECT_EQ(project.CurrentPanel, nullptr);
  second.ShowSettings();
  EXPECT_EQ(second.controls.panel, 0) << "shown as NONE again";

  EXPECT_EQ(second.SizeStandardItems().front(), "NONE");
  EXPECT_EQ(static_cast<int>(second.SizeStandardItems().size()),
            1 + ClSizeManager::StandardLibrary().standards.GetCount() +
                ClSizeManager::CustomizedLibrary().standards.GetCount());
}

// A library panel edited later never reaches the project's own copy; the page says so while it
// shows a copy that differs from the library's panel of that name.
TEST_F(TemplatePageTest, AnAdjustedOwnPanelIsNoted) {
  const ClPanel* library = ClPanelManager::FindPanel("Identifiler_v1");
  ASSERT_NE(library, nullptr);
  ASSERT_GT(library->Loci.GetCount(), 0);
  ClPanel same(*library);
  ClPanel otherCase(*library);
  otherCase.PanelName = "identifiler_V1";
  ClPanel moved(*library);
  moved.Loci.GetAt(0)->LowerBoundary += 0.5f;
  ClPanel movedOtherCase(moved);
  movedOtherCase.PanelName = "identifiler_V1";
  ClPanel unknown(moved);
  unknown.PanelName = "Bench panel";
  const std::string note = "The project keeps its own adjusted copy of ";
  struct Row {
    const char* name;
    const ClPanel* panel;
    int shownItem;  // -1: the page's own choice
    std::string expected;
  } rows[] = {
      {"the library's panel as it is", &same, -1, ""},
      {"only the name's letters differ", &otherCase, -1, ""},
      {"a marker moved", &moved, -1, note + "Identifiler_v1"},
      {"a marker moved, named in other letters", &movedOtherCase, -1, note + "identifiler_V1"},
      {"a name no library holds", &unknown, -1, ""},
      {"NONE shown instead", &moved, 0, ""},
      {"another panel shown instead", &moved, 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    project.SetPanel(row.panel);
    edited.Assign(project);
    ClTemplatePage page(edited, project);
    ASSERT_EQ(page.controls.panel, 1);
    if (row.shownItem >= 0) page.controls.panel = row.shownItem;
    EXPECT_EQ(page.OwnPanelNote(), row.expected);
  }
}

TEST_F(TemplatePageTest, SizeStandardFoundWithoutRegardToCase) {
  ClTemplatePage page(edited, project);
  const auto it = std::find(page.SizeStandardItems().begin(), page.SizeStandardItems().end(), "GS500 LIZ");
  ASSERT_NE(it, page.SizeStandardItems().end());
  page.controls.sizeStandard = static_cast<int>(it - page.SizeStandardItems().begin());
  page.StoreSettings();
  EXPECT_EQ(edited.SizeStandard.GetName(), "GS500 LIZ");
  page.SelectSizeStandardName("gs500 liz");
  EXPECT_EQ(page.SelectedSizeStandardName(), "GS500 LIZ");
}

TEST_F(TemplatePageTest, LeavingStoresAndMarksTheStepField) {
  edited.TargetStep = 0;
  ClTemplatePage page(edited, project);
  page.controls.stdColor = 2;
  page.LeavePage();
  EXPECT_EQ(edited.StdColor, 2);
  EXPECT_EQ(edited.TargetStep, 2);
}

}  // namespace

namespace {

// The AFLP runs called with Identifiler_v1, then run again with "NONE" chosen: no peak may keep
// an Identifiler marker, and the project reports no panel.
TEST_F(TemplatePageTest, NoneRunsTheAflpPlateWithoutThePreviousPanel) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("binner-aflp")))
    if (e.path().extension() == ".fsa") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 8u);
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ.xml"), 1);
  const ClPanel* identifiler = ClPanelManager::FindPanel("Identifiler_v1");
  ASSERT_NE(identifiler, nullptr);
  ClProject plate;
  SetCurrentProject(&plate);
  std::vector<int> status;
  ASSERT_TRUE(plate.ImportSampleFiles(files, status, nullptr));
  plate.SetSizeStandard(&standard);
  plate.SetPanel(identifiler);
  ASSERT_TRUE(plate.RunStep(0, 1, nullptr));
  auto markedPeaks = [&] {
    int marked = 0;
    for (const ClSample* s : plate.Samples.GetVector())
      for (const St_AllelePeak* p : s->AlleleData.AllelePeaks.GetVector()) marked += p->MarkerName[0] != 0;
    return marked;
  };
  ASSERT_GT(markedPeaks(), 0) << "the Identifiler bins catch AFLP bands";

  St_ProjectSettings copy;
  copy.Assign(plate);
  ClTemplatePage page(copy, plate);
  ASSERT_EQ(page.SelectedPanelName(), "Identifiler_v1");
  page.controls.panel = 0;
  ASSERT_FALSE(page.ValidatePage());
  page.LeavePage();
  plate.Assign(copy);
  ASSERT_TRUE(plate.RunStep(0, 1, nullptr));
  EXPECT_EQ(plate.CurrentPanel, nullptr);
  EXPECT_EQ(plate.Panel.PanelName, "");
  EXPECT_EQ(markedPeaks(), 0);
  for (const ClSample* s : plate.Samples.GetVector()) EXPECT_GT(s->AlleleData.AllelePeaks.GetCount(), 0);
  std::ostringstream header;
  plate.WriteReportHeader(header);
  EXPECT_NE(header.str().find("\nPanel: \n"), std::string::npos) << header.str();
  SetCurrentProject(nullptr);
}

}  // namespace

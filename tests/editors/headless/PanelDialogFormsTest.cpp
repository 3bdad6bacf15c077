// PanelDialogFormsTest.cpp: the marker parameters, new panel, create marker, add marker and
// intensity forms: what they show, enable, refuse and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "editors/headless/PanelDialogForms.h"
#include "panels/ClLocus.h"
#include "panels/ClPanelManager.h"
#include "processing/calibration/MarkerBins.h"

namespace {

struct FormsPrecision {
  int saved = FragConfig.DecimalPrecision;
  explicit FormsPrecision(int decimals) { FragConfig.DecimalPrecision = decimals; }
  ~FormsPrecision() { FragConfig.DecimalPrecision = saved; }
};

ClLocus Marker(const char* name, float lower, float upper) {
  ClLocus m(name, 0, 1);
  auto* bin = new St_Allele;
  std::strcpy(bin->Label, "10");
  bin->Size = bin->DefSize = 1.0f;
  bin->Left_Binning = bin->Right_Binning = 0.1f;
  m.Add(bin);
  m.LowerBoundary = lower;
  m.UpperBoundary = upper;
  m.AdjustBegin = lower;
  return m;
}

TEST(ModifyPanelForm, ShowsRepeatAndBoundariesAsTheyReadBack) {
  struct Row {
    const char* name;
    int precision;
    int repeat;
    float lower;
    const char* shownRepeat;
    const char* shownLower;
    int readRepeat;
    float readLower;
  } rows[] = {
      {"repeat 0 shows 1", 1, 0, 100.4f, "1", "100.4", 1, 100.4f},
      {"repeat 7 shows 1", 1, 7, 100.4f, "1", "100.4", 1, 100.4f},
      {"repeat 4 kept", 1, 4, 100.4f, "4", "100.4", 4, 100.4f},
      {"no decimals rounds the boundary", 0, 2, 100.4f, "2", "100", 2, 100.0f},
      {"two decimals, tenth on read", 2, 2, 100.46f, "2", "100.46", 2, 100.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FormsPrecision precision(r.precision);
    ClLocus m = Marker("D1", r.lower, 150.0f);
    m.n_NucleotideRepeats = r.repeat;
    ModifyPanelForm form;
    form.SetMarker(&m, 0, 0);
    EXPECT_EQ(std::to_string(form.repeatIndex + 1), r.shownRepeat);
    EXPECT_EQ(form.lower, r.shownLower);
    ASSERT_FALSE(form.validate());
    ClLocus out = m;
    std::string name;
    bool changed = false;
    form.GetMarker(name, out, changed);
    EXPECT_EQ(out.n_NucleotideRepeats, r.readRepeat);
    EXPECT_FLOAT_EQ(out.LowerBoundary, r.readLower);
  }
}

TEST(ModifyPanelForm, ReferenceLabelOfTheBeginSize) {
  struct Row {
    const char* begin;
    const char* label;
  } rows[] = {{"0.9", "Ref Label: 10"}, {"1.1", "Ref Label: 10"}, {"1.2", "------"}, {"-1", "keep"}, {"x", "keep"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.begin);
    ClLocus m = Marker("D1", 0.5f, 2.0f);
    ModifyPanelForm form;
    form.SetMarker(&m, 0, 0);
    form.refLabel = "keep";
    form.peakRecoverSize = r.begin;
    form.peakRecoverExit();
    EXPECT_EQ(form.refLabel, r.label);
  }
}

TEST(ModifyPanelForm, CloseTestInItsOrder) {
  struct Row {
    const char* name;
    const char *lower, *upper, *begin, *percent;
    float leftLimit, rightLimit;
    const char* text;  // empty: passes
    int field;
  } rows[] = {
      {"in order", "100", "150", "120", "87", 0, 0, "", 0},
      {"begin on upper passes", "100", "150", "150", "87", 0, 0, "", 0},
      {"begin 0.01 above", "100", "150", "150.01", "87", 0, 0,
       "The Peak Recover beginning size can't be beyond the boundaries!", ModifyPanelForm::FieldPeakRecover},
      {"begin below", "100", "150", "99.9", "87", 0, 0, "The Peak Recover beginning size can't be beyond the boundaries!",
       ModifyPanelForm::FieldPeakRecover},
      {"lower not a number", "a", "150", "120", "87", 0, 0, "Invalid marker boundary!", ModifyPanelForm::FieldLower},
      {"upper not a number", "100", "", "120", "87", 0, 0, "Invalid marker boundary!", ModifyPanelForm::FieldUpper},
      {"begin not a number", "100", "150", "b", "87", 0, 0, "Invalid marker boundary!", ModifyPanelForm::FieldPeakRecover},
      {"wrong order", "151", "150", "150", "87", 0, 0, "The lower boundary is greater than the upper boundary!",
       ModifyPanelForm::FieldLower},
      {"limits equal pass", "100", "150", "120", "87", 100, 150, "", 0},
      {"below the left limit", "100", "150", "120", "87", 100.5f, 0,
       "The boundary values conflict with its neighbor alleles' boundaries!", ModifyPanelForm::FieldLower},
      {"above the right limit", "100", "150", "120", "87", 0, 149.5f,
       "The boundary values conflict with its neighbor alleles' boundaries!", ModifyPanelForm::FieldLower},
      {"percentage not a number", "100", "150", "120", "8x", 0, 0, "Invalid value!", ModifyPanelForm::FieldSeriesPer},
      {"percentage above 100", "100", "150", "120", "101", 0, 0, "Invalid value!", ModifyPanelForm::FieldSeriesPer},
      {"percentage 100 passes", "100", "150", "120", "100", 0, 0, "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ModifyPanelForm form;
    form.lower = r.lower;
    form.upper = r.upper;
    form.peakRecoverSize = r.begin;
    form.seriesPer = r.percent;
    form.leftLimit = r.leftLimit;
    form.rightLimit = r.rightLimit;
    const auto error = form.validate();
    if (!*r.text) {
      EXPECT_FALSE(error) << error->text;
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, r.text);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->field, r.field);
  }
}

TEST(ModifyPanelForm, ChangesAgainstTheReference) {
  struct Row {
    const char* name;
    void (*edit)(ModifyPanelForm&);
    bool changed;
  } rows[] = {
      {"nothing", [](ModifyPanelForm&) {}, false},
      {"case of the name", [](ModifyPanelForm& f) { f.title = "d1"; }, true},
      {"repeat", [](ModifyPanelForm& f) { f.repeatIndex = 3; }, true},
      {"left ratio", [](ModifyPanelForm& f) { f.leftRatio += 1; }, true},
      {"neighbour filter off", [](ModifyPanelForm& f) { f.twoBp = false; }, true},
      {"series percentage", [](ModifyPanelForm& f) { f.seriesPer = "50"; }, true},
      {"maximum intensity", [](ModifyPanelForm& f) { f.maxIntensity = 1000; }, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const ClLocus copy = Marker("D1", 100, 150);
    ClLocus real = copy;
    ModifyPanelForm form;
    form.SetMarker(&copy, 0, 0);
    r.edit(form);
    std::string name;
    bool changed = !r.changed;
    form.GetMarker(name, real, changed);
    EXPECT_EQ(changed, r.changed);
    EXPECT_STREQ(real.MarkerTitle, "D1");  // the name comes back apart
  }
  ModifyPanelForm none;
  ClLocus m = Marker("D1", 100, 150);
  EXPECT_TRUE(none.HasChanges(m));
}

TEST(ModifyPanelForm, ModesAndHandlersEnableTheirFields) {
  ClLocus m = Marker("D1", 100, 150);
  m.AdjustPeakHeight = 1;
  m.DoPlusA = 1;
  m.PlusAMethod = 0;
  ModifyPanelForm form;
  form.SetMarker(&m, 0, 0);
  EXPECT_TRUE(form.titleEnabled && form.peakRecoverEnabled && form.leftRatioEnabled && form.twoBpEnabled);
  EXPECT_FALSE(form.rightRatioEnabled);
  form.plusAMethod = 2;
  form.enabling();
  EXPECT_FALSE(form.leftRatioEnabled || form.rightRatioEnabled);
  form.plusAMethod = 1;
  form.plusA = false;
  form.enabling();
  EXPECT_FALSE(form.plusAMethodEnabled || form.rightRatioEnabled);

  ModifyPanelForm project;
  project.SetMarker(&m, 0, 0);
  project.SetProjectMode();
  EXPECT_FALSE(project.titleEnabled);
  EXPECT_TRUE(project.repeatEnabled && project.intensityEnabled);

  ModifyPanelForm readOnly;
  readOnly.SetMarker(&m, 0, 0);
  readOnly.SetReadOnly();
  EXPECT_FALSE(readOnly.titleEnabled || readOnly.repeatEnabled || readOnly.peakRecoverCheckEnabled ||
               readOnly.peakRecoverEnabled || readOnly.plusACheckEnabled || readOnly.plusAMethodEnabled ||
               readOnly.leftRatioEnabled || readOnly.intensityEnabled || readOnly.twoBpCheckEnabled ||
               readOnly.twoBpEnabled);
  readOnly.peakRecoverSize = "200";  // OK still tests
  ASSERT_TRUE(readOnly.validate());
}

TEST(NewPanelForm, CloseTest) {
  struct Row {
    const char* name;
    const char* panel;
    bool fixed;
    const char* width;
    const char* text;
  } rows[] = {
      {"blanks pass", "   ", false, "0.5", ""},
      {"empty name", "", false, "0.5", "Please input panel name!"},
      {"unchecked width not tested", "P", false, "x", ""},
      {"not a number", "P", true, "x", "Invalid bin width!"},
      {"0.05", "P", true, "0.05", "Invalid bin width!"},
      {"0.1", "P", true, "0.1", ""},
      {"100", "P", true, "100", ""},
      {"100.1", "P", true, "100.1", "Invalid bin width!"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    NewPanelForm form;
    form.load(r.panel, 2, 0, true, r.fixed, 0.5f);
    form.width = r.width;
    const auto error = form.validate();
    EXPECT_EQ(error ? error->text : "", r.text);
    if (error) {
      EXPECT_EQ(error->field, *r.panel ? NewPanelForm::FieldWidth : NewPanelForm::FieldName);
    }
  }
  NewPanelForm form;
  form.load("Maize", 4, 1, false, true, 1.25f);
  EXPECT_EQ(form.width, "1.3");
  EXPECT_TRUE(form.samplesEnabled && form.widthEnabled);
  std::string name;
  int ploidy = 0, method = 0;
  bool all = true, fixed = false;
  float width = 0;
  form.store(name, ploidy, method, all, fixed, width);
  EXPECT_EQ(name, "Maize");
  EXPECT_EQ(ploidy, 4);
  EXPECT_EQ(method, 1);
  EXPECT_FALSE(all);
  EXPECT_TRUE(fixed);
  EXPECT_FLOAT_EQ(width, 1.3f);
}

TEST(CreateMarkerForm, EnablingCloseTestAndReadBack) {
  struct Row {
    const char* name;
    int analysisType;
    bool autoDetect;
    bool repeatGroup, repeatEdit;
  } enabling[] = {
      {"fragment, auto", 0, true, true, false},
      {"fragment, manual", 4, false, true, true},
      {"snapshot, manual", 1, false, false, false},
      {"snapshot, auto", 1, true, false, false},
  };
  for (const Row& r : enabling) {
    SCOPED_TRACE(r.name);
    St_MarkerCreateOptions options;
    options.AutoDetectRepeat = r.autoDetect;
    CreateMarkerForm form;
    form.load("Blue_NEW", options, r.analysisType);
    EXPECT_EQ(form.repeatGroupEnabled, r.repeatGroup);
    EXPECT_EQ(form.repeatEditEnabled, r.repeatEdit);
  }
  struct Check {
    const char* name;
    const char* marker;
    bool fixed;
    const char* width;
    const char* text;
  } checks[] = {
      {"empty name", "", false, "0.5", "Please input a name for the marker!"},
      {"unchecked", "M", false, "x", ""},
      {"x", "M", true, "x", "Invalid bin width value!"},
      {"0.05", "M", true, "0.05", "Invalid bin width value!"},
      {"0.1", "M", true, "0.1", ""},
      {"100", "M", true, "100", ""},
      {"100.1", "M", true, "100.1", "Invalid bin width value!"},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.name);
    CreateMarkerForm form;
    form.name = c.marker;
    form.fixedWidth = c.fixed;
    form.width = c.width;
    const auto error = form.validate();
    EXPECT_EQ(error ? error->text : "", c.text);
  }
  St_MarkerCreateOptions options;
  options.LowerBoundary = 100.04f;
  options.UpperBoundary = 150.0f;
  CreateMarkerForm form;
  form.load("Blue_NEW", options, 0);
  EXPECT_EQ(form.lower, "100.0");
  form.width = "2";  // not fixed: the options keep their width
  std::string name;
  form.store(name, options);
  EXPECT_EQ(name, "Blue_NEW");
  EXPECT_FLOAT_EQ(options.FixedBinWidth, 0.5f);
  form.fixedWidth = true;
  form.store(name, options);
  EXPECT_FLOAT_EQ(options.FixedBinWidth, 2.0f);
  EXPECT_EQ(options.FixBinWidth, 1);
}

ClPanel* TemplatePanel(const char* name, std::vector<const char*> markers) {
  auto* panel = new ClPanel;
  panel->PanelName = name;
  for (const char* m : markers) panel->Loci.Add(new ClLocus(m, 0, 1));
  return panel;
}

TEST(AddMarkerForm, PicksNamesOnceAndReturnsTheFirstOfEach) {
  ClPanelManager library;
  library.panels.Add(TemplatePanel("A", {"D1", "D2", "D3"}));
  library.panels.Add(TemplatePanel("B", {"D2", "D4"}));
  ClLocus given("D3", 0, 1);
  AddMarkerForm form;
  form.load(&library, {&given});
  EXPECT_EQ(form.templates, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(form.templateMarkers, (std::vector<std::string>{"D1", "D2", "D3"}));
  EXPECT_EQ(form.selected, (std::vector<std::string>{"D3"}));

  form.selectedSelected = {true};  // a right-hand selection
  form.templateSelected = {false, true, true};
  form.add();
  // "Add" keeps the entries selected on the right: on OK they would be lost otherwise.
  EXPECT_EQ(form.selected, (std::vector<std::string>{"D3", "D2"}));
  EXPECT_EQ(form.selectedSelected, (std::vector<bool>{false, false}));

  form.templateChange(1);
  form.addAll();
  EXPECT_EQ(form.selected, (std::vector<std::string>{"D3", "D2", "D4"}));
  std::vector<ClLocus*> out;
  form.store(out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], library.panels.GetAt(0)->Loci.GetAt(2));
  EXPECT_EQ(out[1], library.panels.GetAt(0)->Loci.GetAt(1));  // D2 of the first panel
  EXPECT_EQ(out[2], library.panels.GetAt(1)->Loci.GetAt(1));

  form.selectedSelected = {true, false, true};
  form.remove();
  EXPECT_EQ(form.selected, (std::vector<std::string>{"D2"}));
  form.removeAll();
  form.store(out);
  EXPECT_TRUE(out.empty());
}

TEST(AddMarkerForm, NoPanelsShowsNone) {
  ClPanelManager empty;
  ClLocus given("D3", 0, 1);
  AddMarkerForm form;
  form.load(&empty, {&given});
  EXPECT_EQ(form.templates, (std::vector<std::string>{"NONE"}));
  EXPECT_TRUE(form.templateMarkers.empty());
  EXPECT_TRUE(form.selected.empty());
  std::vector<ClLocus*> out{&given};
  form.store(out);
  EXPECT_TRUE(out.empty());
}

TEST(IntensitySettingsForm, KeepsTheSpinRange) {
  IntensitySettingsForm form;
  form.load(10, 40000);
  int low = 0, high = 0;
  form.store(low, high);
  EXPECT_EQ(low, 50);
  EXPECT_EQ(high, 32760);
  form.load(3000, 200);  // no order test
  form.store(low, high);
  EXPECT_EQ(low, 3000);
  EXPECT_EQ(high, 200);
}

}  // namespace

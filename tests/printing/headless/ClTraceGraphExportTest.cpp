// ClTraceGraphExportTest.cpp: the electropherogram export with a recording chart and page: the
// checks in order, sizes, file names, page geometry, ranges and scaling, failures and the final
// box; and the dialog's stored options and opening state.
#include "printing/headless/ClTraceGraphExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/ClFragConfig.h"
#include "core/ClIniFile.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "printing/headless/TraceSamples.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Stands in for the drawn chart and turns each call into a line of text, so a test can compare the
// order and arguments of calls. The frame includes an 18-pixel title bar: a frame of 786 leaves a
// chart height of 768.
class GraphRecordingChart : public ClTraceGraphChart {
 public:
  int TitleHeight() const override { return 18; }
  void SetFrameSize(int w, int h) override {
    width = w;
    height = h;
  }
  int FrameWidth() const override { return width; }
  int FrameHeight() const override { return height; }
  int ChartHeight() const override { return height - 18; }
  void SetSample(ClSample* s) override { log.push_back("sample " + s->GetFileName()); }
  // Only the third colour is kept, so the caller's array needs at least three entries.
  void SetSeriesColors(const uint32_t* colours) override { yellow = colours[2]; }
  void ApplyDyeVisibility(const bool* visible, int count, bool reload) override {
    std::string shown;
    // Reads 11 flags whatever count says, so the caller must pass an array of at least 11. With
    // only the third dye visible the text is "..2........".
    for (int d = 0; d < 11; ++d) shown += visible[d] ? char('0' + d) : '.';
    log.push_back("dyes " + shown + " of " + std::to_string(count) + (reload ? " reload" : ""));
    // The call is logged before the throw, so a failed dye still appears in the log. -1 switches
    // the failure off.
    if (throwOnDye >= 0 && visible[throwOnDye]) throw std::runtime_error("drawing failed");
  }
  void AutoScaleMarkers(int start, int end, int dye) override {
    log.push_back("markers " + std::to_string(start) + " " + std::to_string(end) + " " + std::to_string(dye));
  }
  void SetBottomRange(double min, double max) override {
    // The cast cuts off decimals, so expected ranges have to be worked out with the same cast.
    log.push_back("x " + std::to_string(int(min)) + " " + std::to_string(int(max)));
  }
  void SetLeftRange(double min, double max) override {
    log.push_back("y " + std::to_string(int(min)) + " " + std::to_string(int(max)));
  }
  void AutoScaleY() override { log.push_back("auto y"); }

  int width = 0, height = 0;
  uint32_t yellow = 1;
  int throwOnDye = -1;
  std::vector<std::string> log;
};

// Takes the place of the picture and writes no file. It records the page calls in order and
// reports a successful save unless told to throw.
class RecordingPage : public ClTraceGraphPage {
 public:
  void Reset(int w, int h) override { log.push_back("page " + std::to_string(w) + "x" + std::to_string(h)); }
  void DrawChart(ClTraceGraphChart&, int x, int y) override {
    log.push_back("chart at " + std::to_string(x) + "," + std::to_string(y));
  }
  void WriteName(const std::string& name) override { log.push_back("name " + name); }
  bool Save(const std::string& path, int type) override {
    // The name is stored before a possible throw, so saved counts attempts and not successes. Only
    // the file name is kept, which makes it independent of the temporary folder.
    saved.push_back(fs::path(path).filename().string());
    types.push_back(type);
    if (throwOnSave) throw std::runtime_error("Cannot write the picture " + path);
    return true;
  }
  std::vector<std::string> log, saved;
  std::vector<int> types;
  bool throwOnSave = false;
};

// Holds two samples of four dyes with only the first sample checked, so most expectations concern
// A01.fsa alone. As members die in reverse order, scope is gone before the fakes it refers to.
class TraceGraphExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printtest::FillArray(array, 2, 4, 10, dir.Path());
    // Set before the form is loaded, which reads its folder and sample names from the array.
    array.GetAt(0)->FilePath = dir / "A01.fsa";
    form = LoadOutputTraceGraphForm(array, St_OutputTraceGraphSettings{});
    form.sampleChecked = {true, false};
  }
  // Clears the messages but not the logs of chart and page, which go on growing. A test that runs
  // more than once has to reset those itself.
  bool Run(const St_TraceGraphView& view = {}) {
    fakes.messages.calls.clear();
    ClTraceGraphExport exporter(array, view);
    const bool ok = exporter.ExportImages(form, chart, page);
    // Copied out because the exporter ends with this call.
    failedField = exporter.FailedField();
    return ok;
  }
  std::string LastMessage() const { return fakes.messages.calls.empty() ? "" : fakes.messages.calls.back().text; }

  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TempDir dir;
  ClSampleArray array;
  St_OutputTraceGraphForm form;
  GraphRecordingChart chart;
  RecordingPage page;
  En_TraceGraphField failedField = En_TraceGraphField::None;
};

// A name is prefix, sample file name with its extension, then "_" and the dye when there is a
// picture per dye, suffix and type ending: "P" + "A01.fsa" + "_Blue" + "S" + ".png".
TEST_F(TraceGraphExportTest, FileNames) {
  struct Row {
    const char* name;
    bool oneFile;
    int type;
    std::vector<bool> dyes;
    std::vector<std::string> files;
  } rows[] = {
      {"one PNG per sample", true, 0, {true, true, false, false}, {"PA01.fsaS.png"}},
      {"one per dye", false, 0, {true, true, false, false}, {"PA01.fsa_BlueS.png", "PA01.fsa_GreenS.png"}},
      {"JPEG", true, 1, {false, false, false, true}, {"PA01.fsaS.jpg"}},
      {"BMP per dye", false, 2, {false, false, false, true}, {"PA01.fsa_RedS.bmp"}},
      {"a stored type outside the list is PNG", true, 7, {true, false, false, false}, {"PA01.fsaS.png"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form.settings.prefix = "P";
    form.settings.suffix = "S";
    form.settings.oneFileMode = row.oneFile;
    form.settings.imageType = row.type;
    form.dyeChecked = row.dyes;
    // A new page for each row, since saved and types would otherwise still hold the pictures of
    // earlier rows.
    page = RecordingPage();
    ASSERT_TRUE(Run());
    EXPECT_EQ(page.saved, row.files);
    // The page must receive the corrected type: a stored 7 arrives as 0, the PNG entry.
    for (int type : page.types) EXPECT_EQ(type, ValidImageType(row.type));
    const char* format = kImageFormats[ValidImageType(row.type)].text;
    EXPECT_EQ(LastMessage(), std::string(format) + " files have been successfully exported");
    EXPECT_EQ(fakes.messages.calls.back().caption, "Electropherogram Export");
  }
  // The format's label already ends in "file", which is why the word appears twice in the message
  // of the last row.
  EXPECT_EQ(LastMessage(), "PNG file files have been successfully exported");
}

// With a name strip of 20 pixels and three charts of 768 the page is 20 + 3 * 768 = 2324 high, and
// the charts start at 20, 788 and 1556. The unchecked second dye leaves no gap.
TEST_F(TraceGraphExportTest, OnePagePerSampleHoldsTheDyesInOrder) {
  form.dyeChecked = {true, false, true, true};
  ASSERT_TRUE(Run());
  EXPECT_EQ(chart.width, 1024);
  EXPECT_EQ(chart.height, 768 + 18) << "the chart gets the image size below the title bar";
  EXPECT_EQ(chart.yellow, 0x000000u) << "yellow drawn black";
  EXPECT_EQ(page.log, (std::vector<std::string>{"page 1024x2324", "name A01.fsa", "chart at 0,20", "chart at 0,788",
                                                "chart at 0,1556"}));
  std::vector<std::string> dyes;
  for (const std::string& entry : chart.log)
    if (entry.rfind("dyes", 0) == 0) dyes.push_back(entry);
  // One chart is used again for each dye: every call shows a single dye and asks for a reload.
  EXPECT_EQ(dyes, (std::vector<std::string>{"dyes 0.......... of 4 reload", "dyes ..2........ of 4 reload",
                                            "dyes ...3....... of 4 reload"}));
}

// The boxes take C-style numbers: 0x200 is 512, and 010 is octal, so 8. The whole text must be a
// number from 1 to 4096; "7x" is refused although it starts with a digit.
TEST_F(TraceGraphExportTest, SizeBoxes) {
  struct Row {
    const char* name;
    std::string width, height;
    int pixels;  // 0: refused
    En_TraceGraphField field;
  } rows[] = {
      {"hexadecimal", "0x200", "100", 512, En_TraceGraphField::None},
      {"octal", "010", "100", 8, En_TraceGraphField::None},
      {"largest", "4096", "4096", 4096, En_TraceGraphField::None},
      {"letters in the width", "abc", "768", 0, En_TraceGraphField::Width},
      {"letters in the height", "1024", "7x", 0, En_TraceGraphField::Height},
      {"zero", "0", "768", 0, En_TraceGraphField::Width},
      {"negative", "-5", "768", 0, En_TraceGraphField::Width},
      {"too large", "5000", "768", 0, En_TraceGraphField::Width},
      {"gigabytes", "1024", "0x7FFFFFFF", 0, En_TraceGraphField::Height},
      {"empty", "", "768", 0, En_TraceGraphField::Width},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form.settings.imageWidth = row.width;
    form.settings.imageHeight = row.height;
    // The chart is shared by the rows. Setting the width to 0 lets the last check show that a
    // refused size did not reach it.
    chart.width = 0;
    EXPECT_EQ(Run(), row.pixels != 0);
    // The failed field tells which of the two boxes was wrong, and is None after an accepted size.
    EXPECT_EQ(failedField, row.field);
    if (row.pixels) {
      EXPECT_EQ(chart.width, row.pixels);
      continue;
    }
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(LastMessage(), "Invalid size value!");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconInformation);
    EXPECT_EQ(chart.width, 0) << "nothing drawn";
  }
}

// Each row also breaks the checks that come later, so its single message proves the order: folder,
// size, dyes, samples.
TEST_F(TraceGraphExportTest, ChecksComeInTheirOrder) {
  struct Row {
    const char* name;
    std::string folder;
    std::string width;
    bool anyDye, anySample;
    const char* message;
    const char* caption;
  } rows[] = {
      {"folder two levels deep", dir / "a/b", "abc", false, false, "Cannot create folder!", "Electropherogram Export"},
      {"bad width before the dyes", dir.Path(), "abc", false, false, "Invalid size value!", "Error"},
      {"no dye and no sample", dir.Path(), "1024", false, false, "No dye selected!", "Allotrace"},
      {"no sample", dir.Path(), "1024", true, false, "No sample selected!", "Allotrace"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form.outputFolder = row.folder;
    form.settings.imageWidth = row.width;
    form.dyeChecked.assign(4, row.anyDye);
    form.sampleChecked.assign(2, row.anySample);
    EXPECT_FALSE(Run());
    ASSERT_EQ(fakes.messages.calls.size(), 1u) << "only the first failed check speaks";
    EXPECT_EQ(LastMessage(), row.message);
    EXPECT_EQ(fakes.messages.calls[0].caption, row.caption);
    EXPECT_TRUE(page.saved.empty());
  }
  // Only one missing level may be created, so a/b fails while a is missing, and a itself must not
  // be left behind.
  EXPECT_FALSE(fs::exists(dir / "a"));
  // One missing level is made.
  form.outputFolder = dir / "new";
  form.settings.imageWidth = "1024";
  form.dyeChecked.assign(4, true);
  form.sampleChecked.assign(2, true);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(fs::is_directory(dir / "new"));
}

// On a page per sample, a panel sets the X range if auto size is on or the viewer range is unset
// (-1, -1); otherwise the viewer range holds. Pictures per dye use the viewer range, get no marker
// call, and leave X alone when it is unset. Y is fixed only when the view turns auto off and gives
// a range; 0 to 0 counts as none.
TEST_F(TraceGraphExportTest, RangesAndScaling) {
  ClPanel panel;
  ClLocus* marker = panel.Loci.AddNew();
  marker->LowerBoundary = 100;
  marker->UpperBoundary = 300;
  float lower = 0, upper = 0;
  panel.GetSizeRange(lower, upper);
  // The panel range gets a margin of 5 at both ends. It is taken from the panel here instead of
  // being written as numbers, so the test does not depend on how GetSizeRange works it out.
  const std::string panelX = "x " + std::to_string(int(lower - 5)) + " " + std::to_string(int(upper + 5));
  const std::string panelMarkers =
      "markers " + std::to_string(int((lower - 5) * 10)) + " " + std::to_string(int((upper + 5) * 10)) + " 0";
  struct Row {
    const char* name;
    bool withPanel, autoSize, oneFile, autoY;
    St_TraceGraphView view;
    std::vector<std::string> expected;  // chart calls after the dye visibility of dye 0
  } rows[] = {
      {"unset viewer range with a panel", true, false, true, true, {true, -1, -1, 0, 0}, {panelMarkers, panelX, "auto y"}},
      {"auto size with a panel", true, true, true, true, {true, 150, 200, 0, 0}, {panelMarkers, panelX, "auto y"}},
      {"viewer range kept", true, false, true, true, {true, 150, 200, 0, 0}, {"markers 1500 2000 0", "x 150 200", "auto y"}},
      {"no panel", false, true, true, true, {true, 150, 200, 0, 0}, {"markers 1500 2000 0", "x 150 200", "auto y"}},
      {"fixed Y of the viewer", false, true, true, false, {false, 150, 200, 10, 900}, {"markers 1500 2000 0", "x 150 200", "y 10 900"}},
      {"auto Y off but no Y range", false, true, true, false, {false, 150, 200, 0, 0}, {"markers 1500 2000 0", "x 150 200", "auto y"}},
      {"per dye: viewer range, no markers", true, true, false, true, {true, 150, 200, 0, 0}, {"x 150 200", "auto y"}},
      {"per dye: unset range stays", true, true, false, true, {true, -1, -1, 0, 0}, {"auto y"}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The sample holds a plain pointer to the local panel.
    array.GetAt(0)->Panel = row.withPanel ? &panel : nullptr;
    form.settings.autoSize = row.autoSize;
    form.settings.oneFileMode = row.oneFile;
    form.dyeChecked = {true, false, false, false};
    chart.log.clear();
    ASSERT_TRUE(Run(row.view));
    ASSERT_GE(chart.log.size(), 2u);
    // The first two entries are the sample and the dye visibility. The ranges must come after
    // them, and the check above makes sure that the two exist.
    EXPECT_EQ(std::vector<std::string>(chart.log.begin() + 2, chart.log.end()), row.expected);
  }
  // The panel ends with this test body while the array lives on in the fixture, so the pointer is
  // taken back first.
  array.GetAt(0)->Panel = nullptr;
}

// Two samples with two dyes. When dye 1 cannot be drawn, both pages are still saved, or in per-dye
// mode the two pictures of dye 0. Failed saves of single pictures do not stop the run, giving 2 *
// 2 = 4 attempts, but a failed page ends it after one.
TEST_F(TraceGraphExportTest, FailuresWhileDrawingAndSaving) {
  form.sampleChecked = {true, true};
  form.dyeChecked = {true, true, false, false};
  struct Row {
    const char* name;
    bool oneFile;
    int throwOnDye;
    bool throwOnSave;
    size_t saves;
    const char* message;
    int flags;
  } rows[] = {
      {"a dye that fails, one page each", true, 1, false, 2, "Export failed!", MsgBox::kOk | MsgBox::kIconInformation},
      {"a dye that fails, one picture each", false, 1, false, 2, "Export failed!", MsgBox::kOk | MsgBox::kIconInformation},
      {"pictures that cannot be saved go on", false, -1, true, 4, "Export failed!", MsgBox::kOk | MsgBox::kIconInformation},
      {"a page that cannot be saved ends the run", true, -1, true, 1, nullptr, MsgBox::kOk | MsgBox::kIconError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    form.settings.oneFileMode = row.oneFile;
    chart.throwOnDye = row.throwOnDye;
    page = RecordingPage();
    page.throwOnSave = row.throwOnSave;
    EXPECT_FALSE(Run());
    EXPECT_EQ(page.saved.size(), row.saves);
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    // A null message marks the row that ends early. It shows the error text itself, which contains
    // the temporary path, so only its beginning can be compared.
    if (row.message) {
      EXPECT_EQ(LastMessage(), row.message);
    } else {
      EXPECT_EQ(LastMessage().rfind("Cannot write the picture ", 0), 0u) << "the reason, no final box";
    }
    EXPECT_EQ(fakes.messages.calls[0].caption, "Electropherogram Export");
    EXPECT_EQ(fakes.messages.calls[0].flags, row.flags);
  }
}

TEST_F(TraceGraphExportTest, OpensOnTheFirstSamplesFolder) {
  array.GetAt(1)->SetFailure("no size standard", true);
  // Dyes count from 0, so 3 is Red, the one that must start unchecked.
  array.StandardDye = 3;
  const St_OutputTraceGraphForm opened = LoadOutputTraceGraphForm(array, St_OutputTraceGraphSettings{});
  EXPECT_EQ(opened.outputFolder, dir.Path() + "/");
  EXPECT_EQ(opened.sampleItems, (std::vector<std::string>{"A01.fsa", "S002.fsa"}));
  EXPECT_EQ(opened.sampleChecked, (std::vector<bool>{true, false})) << "the failed sample unchecked";
  EXPECT_EQ(opened.dyeItems, (std::vector<std::string>{"Blue", "Green", "Yellow", "Red"}));
  EXPECT_EQ(opened.dyeChecked, (std::vector<bool>{true, true, true, false})) << "the size-standard dye unchecked";
}

// Three stages share one settings file: defaults before anything is stored, a saved set read back,
// and a file with text where numbers belong. ScopedHome comes first so that the paths used below
// are resolved under the test's own home.
TEST(TraceGraphSettings, RoundTripAndUnreadableValues) {
  testsupport::ScopedHome home;
  St_OutputTraceGraphSettings chosen;
  // The sizes are kept as typed text, so "0x400" must come back in that form and not as 1024.
  chosen.imageWidth = "0x400";
  chosen.imageHeight = "600";
  chosen.prefix = "run7_";
  chosen.suffix = "_v2";
  // The three switches are set to the opposite of their defaults; a value lost on the way would
  // come back as true and be noticed.
  chosen.oneFileMode = false;
  chosen.autoScaleMarker = false;
  chosen.autoSize = false;
  chosen.imageType = 2;
  {
    ClFragConfig config;
    config.LoadSettings();
    const St_OutputTraceGraphSettings defaults = ReadOutputTraceGraphSettings(config);
    EXPECT_EQ(defaults.imageWidth, "1024");
    EXPECT_EQ(defaults.imageHeight, "768");
    EXPECT_TRUE(defaults.oneFileMode && defaults.autoScaleMarker && defaults.autoSize);
    EXPECT_EQ(defaults.imageType, 0);
    WriteOutputTraceGraphSettings(config, chosen);
    config.SaveSettings();
  }
  // Reads the file directly, without the settings functions, so that the stored form is tested
  // too: a number in decimal and a false switch as "0".
  ClIniFile ini(ClFragConfig::IniFilePath());
  EXPECT_EQ(ini.ReadString("OutputTraceGraph", "ImageType", ""), "2") << "decimal text";
  EXPECT_EQ(ini.ReadString("OutputTraceGraph", "OneFileMode", ""), "0");
  {
    // A new config object has to load the file, so these values cannot be left over in memory from
    // the one that saved them.
    ClFragConfig config;
    config.LoadSettings();
    const St_OutputTraceGraphSettings back = ReadOutputTraceGraphSettings(config);
    EXPECT_EQ(back.imageWidth, "0x400");
    EXPECT_EQ(back.imageHeight, "600");
    EXPECT_EQ(back.prefix, "run7_");
    EXPECT_EQ(back.suffix, "_v2");
    EXPECT_FALSE(back.oneFileMode || back.autoScaleMarker || back.autoSize);
    EXPECT_EQ(back.imageType, 2);
  }
  // Replaces the whole file, so the values saved above are gone. Text that is no number must give
  // the same result as a missing entry: type 0 and auto size on.
  testsupport::WriteText(ClFragConfig::IniFilePath(), "[OutputTraceGraph]\nImageType=png\nAutoSize=yes\n");
  ClFragConfig config;
  config.LoadSettings();
  const St_OutputTraceGraphSettings hand = ReadOutputTraceGraphSettings(config);
  EXPECT_EQ(hand.imageType, 0);
  EXPECT_TRUE(hand.autoSize);
}

}  // namespace

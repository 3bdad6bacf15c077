// ClFragConfigTest.cpp: the settings file: first start, golden defaults, edge cases, key cache, locale.
//
// The default settings file is kept in golden/Allotrace_defaults.ini. After a deliberate change of
// the key list, regenerate it with ALLOTRACE_REGENERATE_GOLDEN=1 test_core and review the diff.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/ClFragConfig.h"
#include "core/ClIniFile.h"
#include "core/ClLogManager.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "testsupport/TestSupport.h"

using testsupport::ReadText;
using testsupport::ScopedHome;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// The comparison and the regeneration use this one path, so a regenerated file is the one the next
// run compares against.
std::string GoldenPath() {
  return std::string(ALLOTRACE_TEST_SOURCE) + "/golden/Allotrace_defaults.ini";
}

struct Warning {
  std::string text, caption;
  int flags;
};
// The hook is a free function, so what it receives is collected in a global. SetUp empties it, and
// the test that loops over unwritable paths empties it again per row.
std::vector<Warning> g_warnings;
// Answers OK at once, so the code that raised the warning carries on without a dialog.
int RecordWarning(const std::string& text, const std::string& caption, int flags) {
  g_warnings.push_back({text, caption, flags});
  return MsgBox::kIdOk;
}

// Keeps every flushed log entry as "category -- text".
class RecordingStore : public ClLogStore {
 public:
  // The texts are copied into strings, so they stay readable after the log has reused or freed its
  // entries.
  bool Write(const St_LogItem* const* entries, int count) override {
    for (int i = 0; i < count; ++i)
      lines.push_back(std::string(entries[i]->category) + " -- " + entries[i]->text);
    return true;
  }
  bool IsOpen() override { return true; }
  std::vector<std::string> lines;
};

// Each test gets its own HOME; the globals the settings touch are put back afterwards.
class ClFragConfigTest : public ::testing::Test {
 protected:
  // home_ is a member and is therefore constructed before SetUp runs. Destroying the log here
  // makes the next Instance() call open its file under the temporary home.
  void SetUp() override {
    std::copy(std::begin(PeakColumnVisible), std::end(PeakColumnVisible), savedColumns_);
    savedDateStyle_ = DateTimeStyle;
    g_warnings.clear();
    previousHook_ = SetMessageBoxHook(&RecordWarning);
    ClLogManager::Destroy();  // the log is rebuilt under this test's data folder
  }
  // Runs before the members are destroyed, so the log closes while its temporary folder still
  // exists.
  void TearDown() override {
    ClLogManager::Destroy();
    SetMessageBoxHook(previousHook_);
    std::copy(std::begin(savedColumns_), std::end(savedColumns_), PeakColumnVisible);
    DateTimeStyle = savedDateStyle_;
  }
  // Spelled out by hand rather than asked of ClFragConfig, so the first test can hold
  // IniFilePath() against it.
  std::string IniPath() const { return home_.ConfigHome() + "/Corvanthiles/Allotrace/Allotrace.ini"; }
  // Creates the folder first, since a test may call this before any settings object has made it.
  // An existing file is replaced.
  void WriteIni(const std::string& text) {
    fs::create_directories(fs::path(IniPath()).parent_path());
    WriteText(IniPath(), text);
  }
  // A fresh object loads and saves the file, as one program run does.
  std::string LoadAndSave(const std::function<void(ClFragConfig&)>& between = {}) {
    // The callback sits between load and save: it sees the values as loaded, and what it changes
    // goes into the file. The returned text is read back from disk, not taken from the object.
    ClFragConfig config;
    config.LoadSettings();
    if (between) between(config);
    config.SaveSettings();
    return ReadText(IniPath());
  }

  ScopedHome home_;
  MessageBoxHook previousHook_ = nullptr;
  bool savedColumns_[kPeakColumnCount] = {};
  int8_t savedDateStyle_ = 0;
};

TEST_F(ClFragConfigTest, FirstStartCreatesTheFileAndSavesTheGoldenDefaults) {
  EXPECT_EQ(ClFragConfig::IniFilePath(), IniPath());
  // This store lives on the test's stack and is gone before TearDown destroys the log. That works
  // because a store detaches itself from its log when it is destroyed.
  RecordingStore log;
  ClLogManager::Instance()->AttachStore(&log);
  ClFragConfig config;
  config.LoadSettings();
  ASSERT_TRUE(fs::is_regular_file(IniPath()));
  // Loading creates the file but leaves it empty; the defaults reach the disk with SaveSettings.
  EXPECT_EQ(fs::file_size(IniPath()), 0u);
  EXPECT_EQ(config.ChannelName4[0] + config.ChannelName4[1] + config.ChannelName4[2] +
                config.ChannelName4[3],
            "FAMHEXNEDROX");
  EXPECT_EQ(config.ChannelName5[4], "LIZ");
  EXPECT_EQ(config.ChannelOrder5[4], 4);
  // One cell on the diagonal and one beside it: a dye counts fully for itself and not at all for
  // its neighbour.
  EXPECT_EQ(config.PullupCoeficient[2][2], 1.0f);
  EXPECT_EQ(config.PullupCoeficient[2][3], 0.0f);
  EXPECT_TRUE(config.IsReportShown);
  EXPECT_FALSE(config.IsGelImageShown);

  // The launch fields live in memory only: the saved file is the plain default one.
  config.LaunchUser = "launch-user-7";
  config.LaunchCredential = "launch-credential-7";
  config.LaunchServiceAddress = "http://service.invalid/launch-7";
  config.LaunchSpecies = "launch-species-7";
  config.LaunchExtra = "launch-extra-7";
  config.SaveSettings();
  std::string saved = ReadText(IniPath());
  EXPECT_TRUE(g_warnings.empty());
  // The five launch values share the text "launch-", so a single search finds a leak of one of
  // them, whichever key it was stored under.
  EXPECT_EQ(saved.find("launch-"), std::string::npos);
  // Hands over whatever the log still holds, so the recorded lines are complete before they are
  // searched.
  ClLogManager::Instance()->Flush();
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines[0], "Trace -- Opening ini file: " + IniPath());
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("launch-"), std::string::npos) << line;
  // rfind with start position 0 can match at the very beginning only, which makes this a prefix
  // test: the version section comes first and lines end in CR LF.
  EXPECT_EQ(saved.rfind("[SETTING]\r\nVERSION=1.2.6\r\n\r\n[Preference_StartUp]\r\n", 0), 0u);

  if (std::getenv("ALLOTRACE_REGENERATE_GOLDEN")) {
    WriteText(GoldenPath(), saved);
    GTEST_SKIP() << "golden file written: " << GoldenPath();
  }
  EXPECT_EQ(saved, ReadText(GoldenPath()));
  // A second run over the saved file must reproduce it byte for byte. A value that reads back
  // differently from how it was written would show up here.
  EXPECT_EQ(LoadAndSave(), saved);
}

TEST_F(ClFragConfigTest, EdgeCasesOfStoredKeys) {
  struct Saved {
    const char* section;
    const char* key;
    const char* value;  // null: the key must not be in the saved file
  };
  // For each row, file is written, check sees the loaded values, change (if set) alters them
  // before the save, and saved lists what the file must then hold.
  struct Row {
    const char* name;
    const char* file;
    std::function<void(const ClFragConfig&)> check;
    std::vector<Saved> saved;
    std::function<void(ClFragConfig&)> change = {};
  } rows[] = {
      {"bad numbers fall back to the defaults",
       "[Preference_Others]\nParabolic=abc\nCubic=0,5\nSizeMax=12x\n"
       "[Preference_Display]\nDecimalPrecision=\nMaxOpenChart= 9 \n",
       [](const ClFragConfig& c) {
         // A value is taken whole or not at all: "12x" does not become 12, "0,5" does not become 0
         // or 0.5, and an empty value counts as bad. Spaces around a number are harmless, so " 9 "
         // gives 9.
         EXPECT_EQ(c.Parabolic, 0.33);
         EXPECT_EQ(c.Cubic, -0.25);
         EXPECT_EQ(c.SizeMax, 470);
         EXPECT_EQ(c.DecimalPrecision, 1);
         EXPECT_EQ(c.MaxOpenChart, 9);
       },
       {{"Preference_Others", "Parabolic", "0.33"}, {"Preference_Others", "SizeMax", "470"}}},
      {"hexadecimal values",
       "[MainForm]\nLeft=0x10\nTop=0XfF\n[Preference_StartUp]\nIsClassicMode=0x0\nIsShowGelImage=5\n",
       [](const ClFragConfig& c) {
         // Hexadecimal is accepted on reading, but the save writes decimal: 0x10 comes back as 16.
         // For flags a nonzero number means true, so 5 is saved as 1.
         EXPECT_EQ(c.Left, 16);
         EXPECT_EQ(c.Top, 255);
         EXPECT_FALSE(c.IsClassicMode);
         EXPECT_TRUE(c.IsGelImageShown);
       },
       {{"MainForm", "Left", "16"}, {"Preference_StartUp", "IsShowGelImage", "1"}}},
      {"recent lists with gaps",
       "[OpenOptions]\nRecentProject2=b.kvf\nRecentProject3=c.kvf\nRecentProject5=e.kvf\n"
       "RecentDir4=/d\nDefaultDir=/data\n",
       [](const ClFragConfig& c) {
         // Gaps are closed on loading: entries 2 and 3 become the first two, while RecentProject5
         // is not picked up. The save writes b.kvf and c.kvf to numbers 1 and 2 and removes
         // nothing, so the old RecentProject3 and RecentProject5 stay in the file.
         EXPECT_EQ(c.RecentProject, (std::vector<std::string>{"b.kvf", "c.kvf"}));
         EXPECT_EQ(c.RecentDir, (std::vector<std::string>{"/d"}));
         EXPECT_EQ(c.DefaultDir, "/data");
       },
       {{"OpenOptions", "RecentProject1", "b.kvf"},
        {"OpenOptions", "RecentProject2", "c.kvf"},
        {"OpenOptions", "RecentProject3", "c.kvf"},
        {"OpenOptions", "RecentProject5", "e.kvf"},
        {"OpenOptions", "RecentDir1", "/d"},
        {"OpenOptions", "RecentDir4", "/d"}}},
      {"column lists with bad entries",
       "[PeakTableColumn]\nA=3\nB=x\nC=17\nD=5\nE=010\nF=-1\n"
       "[MarkerGroupedPeakTableColumn]\nValue0=20\n",
       [](const ClFragConfig& c) {
         // Key names do not matter here, the order of the lines does. 3 and 5 are taken, "x", 17
         // and -1 are dropped, and "010" is read as octal and gives 8. The save replaces the
         // section with Value0 to Value2, so key A disappears.
         EXPECT_EQ(c.PeakTableColumn, (std::vector<int>{3, 5, 8}));
         // The section has a key, but its value 20 is refused, so the list ends up empty instead
         // of falling back to the default. Saving the empty list removes the stored key.
         EXPECT_TRUE(c.MarkerGroupedPeakTableColumn.empty());
       },
       {{"PeakTableColumn", "Value0", "3"},
        {"PeakTableColumn", "Value1", "5"},
        {"PeakTableColumn", "Value2", "8"},
        {"PeakTableColumn", "A", nullptr},
        {"PeakTableColumn", "Value3", nullptr},
        {"MarkerGroupedPeakTableColumn", "Value0", nullptr}}},
      {"an empty column section keeps the default list",
       "[PeakTableColumn]\n\n[MarkerGroupedPeakTableColumn]\n; only a comment\n",
       [](const ClFragConfig& c) {
         // Without a single key in the section the default list applies. A comment line does not
         // count as a key.
         EXPECT_EQ(c.PeakTableColumn, (std::vector<int>{7, 6, 0, 1, 2, 3, 4, 5, 9, 10, 13}));
         EXPECT_EQ(c.MarkerGroupedPeakTableColumn, (std::vector<int>{7, 1, 2, 4}));
       },
       {{"PeakTableColumn", "Value10", "13"}, {"MarkerGroupedPeakTableColumn", "Value3", "4"}}},
      {"out-of-range bytes keep their low 8 bits",
       "[Print]\nPrintType=200\nPrintRange=-129\n[SortSample]\nOrder1=300\n[Display]\nDateTimeStyle=0x1FF\n",
       [](const ClFragConfig& c) {
         // Wrapping by 256 into a signed byte: 200 - 256 = -56, -129 + 256 = 127, 300 - 256 = 44,
         // and 0x1FF keeps 0xFF, which is -1.
         EXPECT_EQ(c.PrintOptions.PrintType, -56);
         EXPECT_EQ(c.PrintOptions.PrintRange, 127);
         EXPECT_EQ(c.Order1, 44);
         EXPECT_EQ(DateTimeStyle, -1);
       },
       {{"Print", "PrintType", "-56"}, {"SortSample", "Order1", "44"}, {"Display", "DateTimeStyle", "-1"}}},
      {"channel numbers outside the dye count",
       "[ChannelColor_4]\nChannel2=7\nChannel3=-1\nChannel4=3\n[ChannelColor_5]\nChannel1=4\nChannel2_ColorName=6-FAM\n",
       [](const ClFragConfig& c) {
         // Keys count from 1 and the arrays from 0. With four dyes 7 and -1 are out of range, so
         // Channel2 and Channel3 keep their defaults 1 and 2. With five dyes 4 is valid for
         // Channel1, even though Channel5 has the same number.
         EXPECT_EQ(std::vector<int>(c.ChannelOrder4, c.ChannelOrder4 + 4), (std::vector<int>{0, 1, 2, 3}));
         EXPECT_EQ(std::vector<int>(c.ChannelOrder5, c.ChannelOrder5 + 5), (std::vector<int>{4, 1, 2, 3, 4}));
         EXPECT_EQ(c.ChannelName5[1], "6-FAM");
       },
       {{"ChannelColor_4", "Channel2", "1"}, {"ChannelColor_5", "Channel2_ColorName", "6-FAM"}}},
      {"floats are read narrowed and written widened with 15 digits",
       "[PrjCompare]\nMaxSizeDiff=0.35\nPeakIdenticalType=0\n[Cluster]\nMinSimilarity=1e300\n"
       "[PullupCoeficient]\nDye01=0.2\n[Preference_Others]\nParabolic=1e-7\n",
       [](const ClFragConfig& c) {
         // A float is widened to double before it is printed, so 0.35 is saved as
         // 0.349999994039536. Parabolic is compared as a double and keeps its short form, 1E-7.
         EXPECT_EQ(c.MaxSizeDiff, 0.35f);
         // 1e300 is a valid double but does not fit a float; the setting ends as 0 rather than
         // infinity.
         EXPECT_EQ(c.MinSimilarity, 0.0f);
         EXPECT_EQ(c.PullupCoeficient[0][1], 0.2f);
         EXPECT_EQ(c.Parabolic, 1e-7);
       },
       {{"PrjCompare", "MaxSizeDiff", "0.349999994039536"},
        {"PrjCompare", "MaxHeightDiffThreshold", "0.100000001490116"},
        {"PullupCoeficient", "Dye01", "0.200000002980232"},
        {"Preference_Others", "Parabolic", "1E-7"},
        {"Cluster", "MinSimilarity", "0"}}},
      {"names are found without regard to case; unknown keys stay",
       "[preference_startup]\nisclassicmode=0\nMyOwnKey=kept\n[Mine]\nx=1\n",
       [](const ClFragConfig& c) { EXPECT_FALSE(c.IsClassicMode); },
       {{"Preference_StartUp", "IsClassicMode", "0"},
        {"Preference_StartUp", "MyOwnKey", "kept"},
        {"Mine", "x", "1"}}},
      {"the live column flags are what is saved",
       "[AlleleTable]\nIsShowHeightRatio=0\nIsShowDye=0\n",
       [](const ClFragConfig& c) {
         EXPECT_FALSE(c.IsShowDye);
         // Loading also sets the global column flags, here flag 0 from IsShowDye. The save takes
         // its values from those globals: the change below sets flag 3, and IsShowHeightRatio is
         // saved as 1 although the file said 0.
         EXPECT_FALSE(PeakColumnVisible[0]);
       },
       {{"AlleleTable", "IsShowHeightRatio", "1"}, {"AlleleTable", "IsShowDye", "0"}},
       [](ClFragConfig&) { PeakColumnVisible[3] = true; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteIni(row.file);
    // Loading changes these globals and saving writes them out, so without the reset a row would
    // start with the flags its predecessor left.
    std::copy(std::begin(savedColumns_), std::end(savedColumns_), PeakColumnVisible);
    LoadAndSave([&](ClFragConfig& c) {
      row.check(c);
      if (row.change) row.change(c);
    });
    // Parsed afresh from disk after the settings object is gone, so the checks see what was really
    // saved.
    ClIniFile saved(IniPath());
    for (const Saved& s : row.saved) {
      SCOPED_TRACE(std::string(s.section) + "/" + s.key);
      // The fallback text equals none of the expected values, so an absent key fails the
      // comparison instead of passing by chance.
      if (s.value)
        EXPECT_EQ(saved.ReadString(s.section, s.key, "<missing>"), s.value);
      else
        EXPECT_FALSE(saved.ValueExists(s.section, s.key));
    }
    // No row stores a version, so this one was added by the save.
    EXPECT_EQ(saved.ReadString("SETTING", "VERSION", ""), "1.2.6");
  }
  // Bad values are replaced silently; none of the rows may raise a message box.
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(ClFragConfigTest, AnUnwritableFileWarnsOnceAndKeepsWhatIsThere) {
  struct Row {
    const char* name;
    std::function<void()> make;
  } rows[] = {
      {"settings folder is a file",
       [&] {
         // The parent is a real folder, but the last folder of the path is taken by a plain file,
         // so the settings folder cannot be created.
         fs::create_directories(home_.ConfigHome() + "/Corvanthiles");
         WriteText(home_.ConfigHome() + "/Corvanthiles/Allotrace", "not a folder");
       }},
      {"settings file is a folder", [&] { fs::create_directories(IniPath() + "/inside"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the obstacle of the row before. The plain file left by the first row would otherwise
    // stop the second from creating its folders.
    fs::remove_all(home_.ConfigHome());
    row.make();
    g_warnings.clear();
    LoadAndSave([](ClFragConfig& c) { c.Left = 5; });
    // Both the load and the save meet the blocked path, yet together they warn once. This is an
    // ASSERT because the lines below index the first warning.
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0].text, "Cannot write to file " + IniPath() + "!");
    EXPECT_EQ(g_warnings[0].caption, "Error");
    EXPECT_EQ(g_warnings[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  }
  // The second row's folder still has its content: a failed save must not clear the path to make
  // room.
  EXPECT_TRUE(fs::is_directory(IniPath() + "/inside"));
}

TEST_F(ClFragConfigTest, CachedKeysAreReadOnceAndWrittenWithTheNextSave) {
  WriteIni("[OutputTraceGraph]\nImageWidth=1024\nText=abc\n");
  ClFragConfig config;
  config.LoadSettings();

  // Goes into the cache, not to the disk; the read that follows is answered from there, so its
  // default of false does not show.
  config.WriteBool("AllColorView", "IsShowDye_Red", true);
  EXPECT_TRUE(config.ReadBool("AllColorView", "IsShowDye_Red", false));
  // The file lacks this key, so the default is returned and cached as well. That is why 768
  // appears in the file after the save.
  EXPECT_EQ(config.ReadString("OutputTraceGraph", "ImageHeight", "768"), "768");
  EXPECT_EQ(config.ReadInteger("OutputTraceGraph", "ImageWidth", 640), 1024);
  WriteIni("[OutputTraceGraph]\nImageWidth=1\nText=abc\n");  // the cache has it already
  EXPECT_EQ(config.ReadInteger("OutputTraceGraph", "ImageWidth", 640), 1024);
  EXPECT_EQ(config.ReadString("OutputTraceGraph", "Text", ""), "abc");
  // Unlike ClIniFile::ReadInteger, which returns its default for bad text, this call throws when
  // the stored value is not a number.
  EXPECT_THROW(config.ReadInteger("OutputTraceGraph", "Text", 0), EStringToIntegerConvertError);
  config.WriteString("outputtracegraph", "imagewidth", "2048");  // a second cache entry
  // The cache tells spellings apart. It holds IsShowDye_Red, ImageHeight, ImageWidth, Text and the
  // lower-case imagewidth, which makes five.
  EXPECT_EQ(config.CachedItems().size(), 5u);
  EXPECT_EQ(ReadText(IniPath()), "[OutputTraceGraph]\nImageWidth=1\nText=abc\n");

  config.SaveSettings();
  ClIniFile saved(IniPath());
  EXPECT_EQ(saved.ReadString("AllColorView", "IsShowDye_Red", ""), "1");
  EXPECT_EQ(saved.ReadString("OutputTraceGraph", "ImageHeight", ""), "768");
  // The file ignores case, so the lower-case entry lands on the existing ImageWidth line instead
  // of adding a fourth key. ImageHeight is new and goes to the end.
  EXPECT_EQ(saved.ReadSection("OutputTraceGraph"),
            (std::vector<std::string>{"ImageWidth", "Text", "ImageHeight"}));
  // Two cache entries, 1024 and 2048, target the same line. The one cached later has to be written
  // later for 2048 to win.
  EXPECT_EQ(saved.ReadString("OutputTraceGraph", "ImageWidth", ""), "2048");
  EXPECT_TRUE(g_warnings.empty());
}

// Sets LC_ALL to a comma-decimal locale and returns its name, or empty. When the machine has none
// installed, builds de_DE.UTF-8 with localedef into folder (the sources ship with libc, no
// network needed) and points LOCPATH there through locpath.
std::string SetCommaLocale(const std::string& folder, std::unique_ptr<testsupport::ScopedEnv>& locpath) {
  // setlocale returns null and changes nothing when a locale is not installed, so the first name
  // that succeeds is in force on return.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"})
    if (std::setlocale(LC_ALL, name)) return name;
  std::string cmd = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  // LOCPATH has to be set before the next setlocale call, which looks there. The caller owns the
  // guard, so the variable outlasts this function.
  locpath = std::make_unique<testsupport::ScopedEnv>("LOCPATH", folder);
  const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  return set ? set : "";
}

TEST_F(ClFragConfigTest, ACommaDecimalLocaleWritesTheSameFile) {
  // Both runs start from an empty configuration folder and the same text, so the locale is the one
  // thing that differs between them.
  auto run = [&] {
    fs::remove_all(home_.ConfigHome());
    WriteIni("[Preference_Others]\nParabolic=0.5\nCubic=0,5\n");
    return LoadAndSave([](ClFragConfig& c) {
      // A parser following a comma locale would stop at the dot in "0.5" and accept "0,5". Both
      // locales must give 0.5 for the first and the default for the second.
      EXPECT_EQ(c.Parabolic, 0.5);
      EXPECT_EQ(c.Cubic, -0.25);
      c.MaxSizeDiff = 0.35f;
      c.Cubic = -1.25e-7;
    });
  };
  std::string inC = run();

  testsupport::TempDir locales;
  // Declared after the folder, so it is destroyed first: LOCPATH is restored before the folder it
  // names is removed.
  std::unique_ptr<testsupport::ScopedEnv> locpath;
  std::string name = SetCommaLocale(locales.Path(), locpath);
  if (name.empty()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  char probe[16];
  // Taken while the locale is active. It proves that printf really writes a comma; without that,
  // two equal files would show nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  std::string inComma = run();
  // The locale belongs to the whole process, so it is put back before the checks and before other
  // tests run.
  std::setlocale(LC_ALL, "C");

  EXPECT_STREQ(probe, "1,5") << name;
  EXPECT_EQ(inComma, inC);
}

}  // namespace

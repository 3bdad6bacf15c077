// ClFragConfig.cpp: the settings file's key list, read and written by one walk in file order.
#include "core/ClFragConfig.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/AppFolders.h"
#include "core/AppVersion.h"
#include "core/ClIniFile.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"

// Each setting is tied to its ini key once, in the Walk templates, and the Reader or Writer passed
// in decides which way the values flow, so both directions share names and order. LoadSettings and
// SaveSettings run the three walks over this object; the visible columns and the date style are
// globals carried along with it. Beside the fields, the Read and Write methods taking a section
// and key work on a cache of texts, which SaveSettings writes after the walked values. The ini
// file is opened on demand and closed at the end of a load or a save.
ClFragConfig FragConfig;
// A second name for the field, not a copy: an assignment through either is seen through both.
std::string& AppWorkMode = FragConfig.WorkMode;
std::vector<std::string> ChartGroupLabels;
// Entry i belongs to the flag at kColumnFlags[i], so a new column needs its entry at the same
// place in both tables. LoadSettings replaces these start values.
bool PeakColumnVisible[kPeakColumnCount] = {true,  true,  true, false, true, false,
                                            true,  true,  true, true,  true, false,
                                            false, true,  true, true,  true};
int8_t DateTimeStyle = 0;

// The order and name tables for 4, 5 and 6 channels are also the defaults of the ChannelColor
// sections, so a change here changes what a missing key reads as.
const int ABIChannelOrder4[4] = {0, 1, 2, 3};
const char* const ABIChannelNames4[4] = {"FAM", "HEX", "NED", "ROX"};
const int ABIChannelOrder5[5] = {0, 1, 2, 3, 4};
const char* const ABIChannelNames5[5] = {"FAM", "VIC", "NED", "PET", "LIZ"};
// The 3500's J6 set: the standard LIZ is its fifth trace, SID its sixth.
const int ABIChannelOrder6[6] = {0, 1, 2, 3, 4, 5};
const char* const ABIChannelNames6[6] = {"FAM", "VIC", "NED", "TAZ", "LIZ", "SID"};
const int MegaBACEChannelOrder[4] = {3, 0, 2, 1};
const char* const MegaBACEChannelNames[4] = {"ROX", "FAM", "NED", "HEX"};
const int BeckmanChannelOrder[4] = {3, 2, 1, 0};
const char* const BeckmanChannelNames[4] = {"D1", "D2", "D3", "D4"};

namespace {

const char* const kSettingsFileName = "Allotrace.ini";

// The stored column flags in column order; PeakColumnVisible is their live copy.
bool ClFragConfig::*const kColumnFlags[kPeakColumnCount] = {
    &ClFragConfig::IsShowDye,           &ClFragConfig::IsShowSize,
    &ClFragConfig::IsShowHeight,        &ClFragConfig::IsShowHeightRatio,
    &ClFragConfig::IsShowArea,          &ClFragConfig::IsShowAreaRatio,
    &ClFragConfig::IsShowMarker,        &ClFragConfig::IsShowAllele,
    &ClFragConfig::IsShowDiff,          &ClFragConfig::IsShowQuality,
    &ClFragConfig::IsShowScore,         &ClFragConfig::IsShowStart,
    &ClFragConfig::IsShowEnd,           &ClFragConfig::IsShowAlleleComments,
    &ClFragConfig::IsShowSampleComments, &ClFragConfig::IsShowMarkerComments,
    &ClFragConfig::IsShowQualityReasons};

// One direction of the walk: fills the fields from the file, missing or unreadable keys giving
// the default.
class Reader {
 public:
  // Lets the walks drop, at compile time, the steps that belong to one direction only, such as
  // range checks after reading.
  static constexpr bool kReading = true;
  explicit Reader(const ClIniFile& ini) : ini_(ini) {}
  void Section(const char* name) { section_ = name; }
  void Bool(std::string_view key, bool& field, bool def) {
    field = ini_.ReadBool(section_, key, def);
  }
  void Int(std::string_view key, int& field, int def) {
    field = ini_.ReadInteger(section_, key, def);
  }
  // The low 8 bits: 300 reads as 44, 200 as -56.
  void Int8(std::string_view key, int8_t& field, int8_t def) {
    field = static_cast<int8_t>(ini_.ReadInteger(section_, key, def));
  }
  void Double(std::string_view key, double& field, double def) {
    field = ini_.ReadFloat(section_, key, def);
  }
  // A value beyond the float range cannot be narrowed and counts as unreadable.
  void Float(std::string_view key, float& field, float def) {
    double v = ini_.ReadFloat(section_, key, def);
    // A NaN fails this comparison as well, so it too gives the default.
    field = std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : def;
  }
  void String(std::string_view key, std::string& field, std::string_view def) {
    field = ini_.ReadString(section_, key, def);
  }
  // Keys prefix1 .. prefix4 that exist, in number order; gaps are skipped, higher numbers ignored.
  void RecentList(const std::string& prefix, std::vector<std::string>& list) {
    list.clear();
    for (int n = 1; n <= 4; ++n) {
      std::string key = prefix + std::to_string(n);
      // Existence is asked first because a blank text could otherwise not be told from a missing
      // key.
      if (ini_.ValueExists(section_, key)) list.push_back(ini_.ReadString(section_, key, ""));
    }
  }
  // Each line's value as a column number; texts that are not integers and numbers outside the
  // column range are skipped. A section without lines keeps the default list.
  void ColumnList(std::vector<int>& list, const std::vector<int>& def) {
    // The default goes in first, so the early return for a section without lines leaves it in
    // place.
    list = def;
    std::vector<std::string> values;
    ReadIniValueList(&ini_, section_, values);
    if (values.empty()) return;
    // From here on the file decides: a section whose lines are all unusable gives an empty list,
    // not the default. Order and repeats are kept, so with 17 columns the values 2, x, 99, 2 give
    // 2, 2.
    list.clear();
    for (const std::string& v : values) {
      int column = -1;
      try {
        column = StringToInteger(v);
      } catch (const EConvertError&) {
        continue;
      }
      if (column >= 0 && column < kPeakColumnCount) list.push_back(column);
    }
  }

 private:
  const ClIniFile& ini_;
  std::string section_;
};

// The other direction: writes every field; floats widened, 8-bit values sign-extended.
class Writer {
 public:
  static constexpr bool kReading = false;
  explicit Writer(ClIniFile& ini) : ini_(ini) {}
  void Section(const char* name) { section_ = name; }
  // The last parameter is unnamed because writing needs no default; it stays in the signature so
  // that the walks can make the same call on either class.
  void Bool(std::string_view key, bool& field, bool) { ini_.WriteBool(section_, key, field); }
  void Int(std::string_view key, int& field, int) { ini_.WriteInteger(section_, key, field); }
  void Int8(std::string_view key, int8_t& field, int8_t) {
    ini_.WriteInteger(section_, key, field);
  }
  void Double(std::string_view key, double& field, double) {
    ini_.WriteFloat(section_, key, field);
  }
  void Float(std::string_view key, float& field, float) {
    ini_.WriteFloat(section_, key, static_cast<double>(field));
  }
  void String(std::string_view key, std::string& field, std::string_view) {
    ini_.WriteString(section_, key, field);
  }
  // Keys prefix1 .. prefixN for the N entries; keys with higher numbers stay in the file.
  void RecentList(const std::string& prefix, std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i)
      ini_.WriteString(section_, prefix + std::to_string(i + 1), list[i]);
  }
  void ColumnList(std::vector<int>& list, const std::vector<int>&) {
    std::vector<std::string> values;
    for (int column : list) values.push_back(std::to_string(column));
    WriteIniValueList(&ini_, section_, values);
  }

 private:
  ClIniFile& ini_;
  std::string section_;
};

// The field names are the key names. c is the object walked, d supplies the defaults.
#define AT_KEY(kind, field) io.kind(#field, c.field, d.field)
// The key is the field name alone, without the record's, so two records walked in one section must
// not share a field name. Renaming a field renames its key, and a value stored under the old name
// is then no longer found.
#define AT_SUB(kind, record, field) io.kind(#field, c.record.field, d.record.field)

// Walks two keys per channel, for example Channel1 and Channel1_ColorName. The caller sets the
// section first, and order, names and both default tables must hold at least count entries.
template <class IO>
void WalkChannels(IO& io, int* order, std::string* names, const int* defOrder,
                  const char* const* defNames, int count) {
  for (int i = 0; i < count; ++i) {
    std::string key = "Channel" + std::to_string(i + 1);
    io.Int(key, order[i], defOrder[i]);
    // A number outside 0 .. count-1 falls back to the channel's own position: with four channels,
    // Channel2=4 reads as 1. The writer stores the fields as they are.
    if constexpr (IO::kReading)
      if (order[i] < 0 || order[i] >= count) order[i] = i;
    io.String(key + "_ColorName", names[i], defNames[i]);
  }
}

// "SETTING" comes before and "Cluster" between the two halves of the walk.
template <class IO>
void WalkUpToCluster(IO& io, ClFragConfig& c, const ClFragConfig& d) {
  // A section holds until the next Section call, so moving a key line past one moves its key to
  // another section, where values saved earlier are not found.
  io.Section("Preference_StartUp");
  AT_KEY(Bool, IsClassicMode);
  AT_KEY(Bool, IsShowNavigator);
  AT_KEY(Bool, IsShowReport);
  AT_KEY(Bool, IsShowGelImage);

  io.Section("Preference_Display");
  AT_KEY(Int, DecimalPrecision);
  AT_KEY(Bool, IsMarkOffAlleleOL);
  AT_KEY(Bool, IsUseSizeForAllele);
  AT_KEY(Bool, IsAlleleLabelLarger);
  AT_KEY(Bool, IsShowAllAlleleLabels);
  AT_KEY(Bool, IsMaxOpenChartLimited);
  AT_KEY(Int, MaxOpenChart);
  AT_KEY(Int, MaxChartInPage);
  AT_KEY(Int, MaxAlleleLabelLayer);
  AT_KEY(Bool, IsUseMaxLabelLayer);
  AT_KEY(Bool, IsShowLociboxWithMultiline);
  AT_KEY(Bool, IsShowPeakLabelSize);
  AT_KEY(Bool, IsShowPeakLabelHeight);
  AT_KEY(Bool, IsShowPeakLabelArea);
  AT_KEY(Bool, IsShowPeakLabelScore);
  AT_KEY(Int, PeakLabelPosition);
  AT_KEY(Bool, IsShowSingelColorInGray);
  AT_KEY(Bool, IsGrayBackWhite);

  io.Section("Preference_Report");
  AT_KEY(Bool, AutoSort);
  AT_KEY(Bool, AutoGotoSize);
  AT_KEY(Bool, ShowDiabledSamples);
  AT_KEY(Bool, BrowseReportInMultipleChart);

  io.Section("Preference_Others");
  AT_KEY(Bool, DoSampleGrouping);
  // This flag and the three numbers below are the fields that TakeLargeSizeFit sets together.
  AT_KEY(Bool, isUseLargeSizeFitPara);
  AT_KEY(Int, SizeMax);
  AT_KEY(Double, Parabolic);
  AT_KEY(Double, Cubic);
  AT_KEY(Bool, SaveRunWizardToIniFile);
  AT_KEY(Bool, ExportPeakFilter);

  io.Section("Preference_ActivePage");
  AT_KEY(Int, PreferenceDialogPage);

  io.Section("MainForm");
  AT_KEY(Int, Left);
  AT_KEY(Int, Top);

  io.Section("OpenOptions");
  // The recent lists have no default to pass: without such keys in the file they end up empty.
  io.RecentList("RecentProject", c.RecentProject);
  io.RecentList("RecentDir", c.RecentDir);
  AT_KEY(String, DefaultDir);

  io.Section("Channel");
  AT_KEY(Bool, IsAutoAdjustChannel);
  io.Section("ChannelColor_4");
  WalkChannels(io, c.ChannelOrder4, c.ChannelName4, ABIChannelOrder4, ABIChannelNames4, 4);
  io.Section("ChannelColor_5");
  WalkChannels(io, c.ChannelOrder5, c.ChannelName5, ABIChannelOrder5, ABIChannelNames5, 5);
  io.Section("ChannelColor_6");
  WalkChannels(io, c.ChannelOrder6, c.ChannelName6, ABIChannelOrder6, ABIChannelNames6, 6);

  io.Section("PullupCoeficient");
  // Row 1, column 2 is stored as Dye12. Nothing separates the two indexes, so the names are
  // unambiguous as long as each index is a single digit.
  for (int r = 0; r < kDyeCount; ++r)
    for (int col = 0; col < kDyeCount; ++col)
      io.Float("Dye" + std::to_string(r) + std::to_string(col), c.PullupCoeficient[r][col],
               d.PullupCoeficient[r][col]);

  // The stored flags follow the live ones; the key order puts area before the two ratios.
  io.Section("AlleleTable");
  // Must run before the keys below, or the writer would store flags from before the last change of
  // the visible columns. This makes a save modify the object it writes, which is why c is not
  // const.
  if constexpr (!IO::kReading)
    for (int i = 0; i < kPeakColumnCount; ++i) c.*kColumnFlags[i] = PeakColumnVisible[i];
  AT_KEY(Bool, IsShowDye);
  AT_KEY(Bool, IsShowSize);
  AT_KEY(Bool, IsShowHeight);
  // The order of the keys matters only to the file. The copies before and after go through
  // kColumnFlags by column number, so the two orders need not agree.
  AT_KEY(Bool, IsShowArea);
  AT_KEY(Bool, IsShowHeightRatio);
  AT_KEY(Bool, IsShowAreaRatio);
  AT_KEY(Bool, IsShowMarker);
  AT_KEY(Bool, IsShowAllele);
  AT_KEY(Bool, IsShowDiff);
  AT_KEY(Bool, IsShowQuality);
  AT_KEY(Bool, IsShowScore);
  AT_KEY(Bool, IsShowStart);
  AT_KEY(Bool, IsShowEnd);
  AT_KEY(Bool, IsShowAlleleComments);
  AT_KEY(Bool, IsShowSampleComments);
  AT_KEY(Bool, IsShowMarkerComments);
  AT_KEY(Bool, IsShowQualityReasons);
  // Must run after the keys above, so that the live columns take the values just read, or the
  // defaults of missing keys.
  if constexpr (IO::kReading)
    for (int i = 0; i < kPeakColumnCount; ++i) PeakColumnVisible[i] = c.*kColumnFlags[i];

  io.Section("AlleleReport");
  AT_SUB(Bool, FragmentOptions, Fragment_IsAutoExtendDiploid);
  AT_SUB(Bool, FragmentOptions, Fragment_IsShowAlleleName);
  AT_SUB(Bool, FragmentOptions, Fragment_IsShowAlleleSize);
  AT_SUB(Bool, FragmentOptions, Fragment_IsShowAlleleHeight);
  AT_SUB(Bool, FragmentOptions, Fragment_IsShowAlleleArea);
  AT_SUB(Bool, FragmentOptions, Fragment_isShowAlleleScore);
  AT_SUB(Bool, PeakTableOptions, PeakTable_IsAbideByPanel);
  AT_SUB(Bool, PeakTableOptions, PeakTable_IsGroupedByMarker);
  AT_SUB(Bool, PeakTableOptions, PeakTable_IsInSizeRange);
  AT_SUB(Int, PeakTableOptions, PeakTable_SizeStart);
  AT_SUB(Int, PeakTableOptions, PeakTable_SizeEnd);
  AT_KEY(Bool, IsVertical);
  AT_KEY(Bool, ShowUncertainOnly);
  AT_KEY(Bool, ShowPossiblyTrueAlleles);
  AT_KEY(Bool, HideExtraSampleName);
  AT_KEY(Bool, ConfidentNegativeCheck);
  AT_KEY(Bool, ShowSampleFileName);
  AT_KEY(Bool, ShowSymbolForBlankMarker);
  AT_KEY(String, SymbolForBlankMarker);

  // The section itself is the list: each line's value is taken as a column number, so a named key
  // added here would be read as a column.
  io.Section("PeakTableColumn");
  io.ColumnList(c.PeakTableColumn, d.PeakTableColumn);
  io.Section("MarkerGroupedPeakTableColumn");
  io.ColumnList(c.MarkerGroupedPeakTableColumn, d.MarkerGroupedPeakTableColumn);

  io.Section("Print");
  AT_KEY(Int, PageID);
  AT_KEY(Int, Width);
  AT_KEY(Int, Height);
  AT_KEY(Int, MarginLeft);
  AT_KEY(Int, MarginRight);
  AT_KEY(Int, MarginTop);
  AT_KEY(Int, MarginBottom);
  AT_SUB(Int8, PrintOptions, PrintType);
  AT_SUB(Int8, PrintOptions, PrintRange);
  AT_SUB(Bool, PrintOptions, IsShowGraph);
  AT_SUB(Bool, PrintOptions, IsShowPeak);
  AT_SUB(Bool, PrintOptions, IsMixDye);
  AT_SUB(Bool, PrintOptions, IsPrintPrjComments);
  AT_SUB(Bool, PrintOptions, IsPrintPrjCommentsInEachPage);
  AT_SUB(Bool, PrintOptions, isPrintPrjCommentsAutoWarp);
  AT_SUB(Bool, PrintOptions, IsLabelDyesAndPeakNums);
  AT_SUB(Bool, PrintOptions, IsPrintMarkers);
  AT_SUB(Bool, PrintOptions, IsPrintAlleles);
  AT_SUB(Bool, PrintOptions, IsAbideByPanel);
  AT_SUB(Bool, PrintOptions, IsNewPageForSample);
  AT_SUB(Bool, PrintOptions, IsAutoScaleMarkers);
  AT_SUB(Bool, PrintOptions, IsGroupedByDye);
  AT_SUB(Bool, PrintOptions, isPrintReportHeader);
  AT_SUB(Int, PrintOptions, ChartHeight);
  // The key ends in the dye's name from DyeColorNames, so changing a name there leaves the stored
  // flag unread and the default in its place.
  for (int i = 0; i < kDyeCount; ++i)
    io.Bool(std::string("IsShowDye_") + DyeColorNames[i], c.PrintOptions.IsShowDyeByColor[i],
            d.PrintOptions.IsShowDyeByColor[i]);

  io.Section("AllColorView");
  AT_KEY(Bool, IsShowBinRanges);
  AT_KEY(Bool, IsShowMouseCross);
  AT_KEY(Bool, IsNormalizeMarker);
}

// A walk of its own, so that LoadClusterSettings and SaveClusterSettings can carry this one
// section to or from an ini file the caller supplies.
template <class IO>
void WalkCluster(IO& io, ClFragConfig& c, const ClFragConfig& d) {
  io.Section("Cluster");
  AT_KEY(Bool, isClusterByBlock);
  AT_KEY(Int, BlockNumber);
  AT_KEY(Float, MinSimilarity);
  AT_KEY(Int, LinkageType);
  AT_KEY(Int, DisMeasure);
  AT_KEY(Int, DisMeasureMethod);
  AT_KEY(Int, ReportContent);
  AT_KEY(Bool, isApplyDistanceInf);
  AT_KEY(Bool, isDrawBySimilarity);
  AT_KEY(Bool, isDrawGelImage);
  AT_KEY(Bool, isCanDrawGilImage);
  AT_KEY(Bool, isSaveParamfileWhenSaveReport);
}

// Holds the sections that follow "Cluster" in the file. A new section placed here is covered by
// LoadSettings and SaveSettings, but not by the two cluster methods.
template <class IO>
void WalkAfterCluster(IO& io, ClFragConfig& c, const ClFragConfig& d) {
  io.Section("PrjCompare");
  AT_KEY(Int, PeakIdenticalType);
  AT_KEY(Float, MaxSizeDiff);
  AT_KEY(Float, MaxHeightDiffThreshold);
  AT_KEY(Float, MaxAreaDiffThreshold);
  AT_KEY(Float, MaxScoreDiffThreshold);
  AT_KEY(Int, PeakCompareParaData);

  io.Section("SortSample");
  AT_KEY(Bool, IsAcsend);
  AT_KEY(Bool, IsCaseSensitive);
  AT_KEY(Bool, IsDisabledToBottom);
  AT_KEY(Bool, IsOrderByGroup);
  AT_KEY(Bool, IsIgnorSeparators);
  AT_KEY(String, Separators);
  AT_KEY(Int8, Order1);
  AT_KEY(Int8, Order2);
  AT_KEY(Int8, Order3);

  io.Section("PanelEditor");
  AT_KEY(Int, TraceViewMode);

  // Last fixed key: the date order is a global of its own.
  io.Section("Display");
  // The default is spelled out because the global is no field of d; it has to agree with the value
  // the public constructor assigns.
  io.Int8("DateTimeStyle", DateTimeStyle, 0);
}

#undef AT_KEY
#undef AT_SUB

}  // namespace

// The public constructor also resets the global date style. A defaults object is built with the
// DefaultsOnly form instead, so LoadClusterSettings, which never walks DateTimeStyle, leaves the
// user's choice alone.
ClFragConfig::ClFragConfig() : ClFragConfig(DefaultsOnly{}) { DateTimeStyle = 0; }

// Assigns nothing itself: the default values a load falls back on are the ones the members are
// initialized with.
ClFragConfig::ClFragConfig(DefaultsOnly) {}

// Defined here, where ClIniFile is a complete type, as destroying the object that ini_ owns
// requires.
ClFragConfig::~ClFragConfig() = default;

// Returns an empty path when there is no settings folder; the name is not appended then, as that
// would point into the root folder.
std::string ClFragConfig::IniFilePath() {
  std::string folder = AppFolders::SettingsFolder();
  return folder.empty() ? std::string() : folder + "/" + kSettingsFileName;
}

// Opens at most once: while ini_ is set, further calls return true and go on using it. On false
// ini_ stays null, and callers must be ready for that.
bool ClFragConfig::OpenIniFile() {
  // Number texts are locale-independent in ClIniFile, so there is no thread locale to switch.
  if (ini_) return true;
  std::string path = IniFilePath();
  if (path.empty()) return false;
  AppFolders::EnsureFolder(AppFolders::SettingsFolder());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A folder that cannot take the file shows up when the settings are saved.
    std::string error;
    FileIO::WriteAtomically(path, std::string_view(), error);
  }
  ClLogManager::Instance()->Log("Trace", ("Opening ini file: " + path).c_str());
  ini_ = std::make_unique<ClIniFile>(path);
  return true;
}

void ClFragConfig::CloseIniFile() { ini_.reset(); }

void ClFragConfig::LoadSettings() {
  OpenIniFile();
  // Without a settings folder ini_ stays null and the walks read from this object instead. It is
  // declared before the reader because the reader keeps only a reference.
  const ClIniFile empty("");
  Reader reader(ini_ ? *ini_ : empty);
  const ClFragConfig defaults{DefaultsOnly{}};
  WalkUpToCluster(reader, *this, defaults);
  WalkCluster(reader, *this, defaults);
  WalkAfterCluster(reader, *this, defaults);
  // Copied after the walks so that both start from the loaded values. They are not walked
  // themselves, so a later change to them alone is not saved.
  IsGelImageShown = IsShowGelImage;
  IsReportShown = IsShowReport;
  // Drops the open ini, so the next access reads the file afresh.
  CloseIniFile();
}

// Fills the ini object section by section and writes the file only at the end, in UpdateFile. A
// missing folder and a failed write both become exceptions, so one handler reports them.
void ClFragConfig::SaveSettings() {
  std::string path = IniFilePath();
  try {
    if (!OpenIniFile()) throw std::runtime_error("no settings folder");
    ClIniFile& ini = *ini_;
    ini.WriteString("SETTING", "VERSION", FormatAppVersion());
    Writer writer(ini);
    // The object is passed as its own defaults too, since the Writer ignores them.
    WalkUpToCluster(writer, *this, *this);
    // Sits between the two halves to keep "Cluster" in its place in the walk; it writes into the
    // same ini object.
    SaveClusterSettings(&ini);
    WalkAfterCluster(writer, *this, *this);
    // Comes after the walks, so a cached text wins over a field stored under the same section and
    // key.
    for (const St_ConfigItem& item : cache_) ini.WriteString(item.section, item.key, item.value);
    std::string error;
    if (!ini.UpdateFile(error)) throw std::runtime_error(error);
  } catch (const std::exception&) {
    // The file is replaced as a whole or not at all, so a failed save leaves the old one.
    ShowMessageBox("Cannot write to file " + path + "!", "Error",
                   MsgBox::kOk | MsgBox::kIconWarning);
  }
  // Reached after success and failure alike. The cache is kept, so its items are written again by
  // the next save.
  CloseIniFile();
}

// Works on the caller's ini and leaves ini_ alone. Keys missing there reset their fields to the
// defaults; a null ini changes nothing.
void ClFragConfig::LoadClusterSettings(ClIniFile* ini) {
  if (!ini) return;
  Reader reader(*ini);
  const ClFragConfig defaults{DefaultsOnly{}};
  WalkCluster(reader, *this, defaults);
}

// Changes only the ini object passed in; bringing it to disk with UpdateFile is left to the
// caller.
void ClFragConfig::SaveClusterSettings(ClIniFile* ini) {
  if (!ini) return;
  Writer writer(*ini);
  WalkCluster(writer, *this, *this);
}

// Returns null when the pair is not cached. The pointer leads into cache_, so it must not be used
// after a push_back, which can move the items.
const ClFragConfig::St_ConfigItem* ClFragConfig::FindCachedItem(const std::string& section,
                                                                const std::string& key) const {
  for (const St_ConfigItem& item : cache_)
    if (item.section == section && item.key == key) return &item;
  return nullptr;
}

// The cache is asked first, then the file, then the default, and the result is cached whatever its
// origin. So the first default sticks: if a missing key is read with default 5 and later with 9,
// both calls return 5, and SaveSettings writes 5 to the file. The ini opened here stays open until
// the next load, save or CloseIniFile.
int ClFragConfig::ReadInteger(const std::string& section, const std::string& key,
                              int defaultValue) {
  OpenIniFile();
  // The cache holds texts, so an item put there by WriteString has to be an integer to be read
  // this way; StringToInteger throws EConvertError for other texts.
  if (const St_ConfigItem* item = FindCachedItem(section, key))
    return StringToInteger(item->value);
  int value = ini_ ? ini_->ReadInteger(section, key, defaultValue) : defaultValue;
  cache_.push_back({section, key, std::to_string(value)});
  return value;
}

bool ClFragConfig::ReadBool(const std::string& section, const std::string& key,
                            bool defaultValue) {
  OpenIniFile();
  // A cached number other than 0 counts as true, which fits the "1" and "0" that WriteBool and
  // this method store.
  if (const St_ConfigItem* item = FindCachedItem(section, key))
    return StringToInteger(item->value) != 0;
  bool value = ini_ ? ini_->ReadBool(section, key, defaultValue) : defaultValue;
  cache_.push_back({section, key, value ? "1" : "0"});
  return value;
}

// Caches its result as ReadInteger does, default included, but returns a cached text unconverted.
std::string ClFragConfig::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
  OpenIniFile();
  if (const St_ConfigItem* item = FindCachedItem(section, key)) return item->value;
  std::string value = ini_ ? ini_->ReadString(section, key, defaultValue) : defaultValue;
  cache_.push_back({section, key, value});
  return value;
}

void ClFragConfig::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Changes the cache only; the file follows at the next SaveSettings. An existing item is
// overwritten in place, which keeps one item per section and key, so FindCachedItem, which stops
// at the first match, finds the latest value.
void ClFragConfig::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
  for (St_ConfigItem& item : cache_) {
    if (item.section == section && item.key == key) {
      item.value = value;
      return;
    }
  }
  cache_.push_back({section, key, value});
}

// Sets the fields in memory only; SaveSettings stores them under "Preference_Others".
void ClFragConfig::TakeLargeSizeFit(bool useLargeSizeFit, int sizeMax, double parabolic,
                                    double cubic) {
  isUseLargeSizeFitPara = useLargeSizeFit;
  SizeMax = sizeMax;
  Parabolic = parabolic;
  Cubic = cubic;
}

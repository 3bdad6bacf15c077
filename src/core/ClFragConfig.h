// ClFragConfig.h: the program's one settings object, its settings file and the globals around it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DyeTable.h"

class ClIniFile;

// Options of the "Marker Table (Fragment)" report style. Field names are the INI key names.
struct St_FragmentOptions {
  bool Fragment_IsAutoExtendDiploid = true;  // extend diploid homozygous calls
  bool Fragment_IsShowAlleleName = true;
  bool Fragment_IsShowAlleleSize = false;
  bool Fragment_IsShowAlleleHeight = false;
  bool Fragment_IsShowAlleleArea = false;
  bool Fragment_isShowAlleleScore = false;
};

// Options of the "Peak Table" report style.
struct St_PeakTableOptions {
  bool PeakTable_IsAbideByPanel = true;
  bool PeakTable_IsGroupedByMarker = false;
  bool PeakTable_IsInSizeRange = false;  // list only peaks from SizeStart to SizeEnd
  int PeakTable_SizeStart = 0;           // base pairs
  int PeakTable_SizeEnd = 1000;          // base pairs
};

// Print options of the report printout; the print form keeps a copy of its own.
struct St_PrintOptions {
  int8_t PrintType = 0;   // 0 normal, 1 chart overlay, 2 the third layout of the print dialog
  int8_t PrintRange = 0;  // 0 all samples, 1 selected samples
  bool IsShowGraph = true;
  bool IsShowPeak = true;
  bool IsShowDyeByColor[kDyeCount] = {true, true, true, true, true, true};  // by dye index
  bool IsMixDye = false;  // overlay the dyes in one chart
  bool IsPrintPrjComments = true;
  bool IsPrintPrjCommentsInEachPage = false;
  bool isPrintPrjCommentsAutoWarp = false;  // word-wrap the comments
  bool IsLabelDyesAndPeakNums = true;
  bool IsPrintMarkers = true;
  bool IsPrintAlleles = true;
  bool IsAbideByPanel = false;
  bool IsNewPageForSample = false;
  bool IsAutoScaleMarkers = false;
  bool IsGroupedByDye = false;
  bool isPrintReportHeader = false;
  int ChartHeight = 45;  // millimetres
};

// Number of peak-table columns: dye, size, height, height ratio, area, area ratio, marker, allele,
// difference, quality, score, start, end, allele, sample and marker comments, quality reasons.
inline constexpr int kPeakColumnCount = 17;

// Holds every preference that outlives a run (read once by LoadSettings, written once by
// SaveSettings) and the run-time state several windows share. Windows use the fields directly;
// dialogs with keys of their own go through the cached Read/Write accessors, whose keys are
// written with the next save. Misspelled field names are the file's key names and stay so.
class ClFragConfig {
 public:
  // One key kept through the cached accessors; section and key as the caller gave them.
  struct St_ConfigItem {
    std::string section;
    std::string key;
    std::string value;  // decimal text for integers, "0" or "1" for booleans
  };

  // Every field at its default, an empty key cache, the file closed; DateTimeStyle set to 0.
  ClFragConfig();
  // Neither saves nor closes the file: a file reopened by a cached read is simply dropped.
  ~ClFragConfig();
  ClFragConfig(const ClFragConfig&) = delete;
  ClFragConfig& operator=(const ClFragConfig&) = delete;

  // "<settings folder>/Allotrace.ini". Empty when the settings folder cannot be known.
  static std::string IniFilePath();

  // Opens the settings file, creating it empty when it is missing, and logs its path under
  // "Trace". True when the file object exists; false only without a settings folder.
  bool OpenIniFile();
  void CloseIniFile();
  // The open file, or null.
  ClIniFile* IniFile() const { return ini_.get(); }

  // Reads every stored field; missing keys and unreadable values give the defaults. Silent.
  void LoadSettings();
  // Writes "VERSION", every stored field and the key cache, then closes the file. A file that
  // cannot be written gives the warning "Cannot write to file <path>!" once; nothing throws.
  void SaveSettings();

  // The "Cluster" section alone, on an open file; null does nothing.
  void LoadClusterSettings(ClIniFile* ini);
  void SaveClusterSettings(ClIniFile* ini);

  // Cached accessors: the first read of a key takes it from the file (or the default) and
  // caches it; later reads and writes use the cache only. Names compare exactly here.
  // A cached text that is not an integer throws the strict conversion's error.
  const St_ConfigItem* FindCachedItem(const std::string& section, const std::string& key) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue);
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue);
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  const std::vector<St_ConfigItem>& CachedItems() const { return cache_; }

  // The large size-standard fit of a loaded project becomes the program-wide one.
  void TakeLargeSizeFit(bool useLargeSizeFit, int sizeMax, double parabolic, double cubic);

  // ---- "Preference_StartUp"
  bool IsClassicMode = true;  // run method "Classic" (1) or "Wizard" (0)
  bool IsShowNavigator = true;
  bool IsShowReport = true;
  bool IsShowGelImage = false;
  // ---- "Preference_Display"
  int DecimalPrecision = 1;  // decimals of sizes in labels and tables
  bool IsMarkOffAlleleOL = true;
  bool IsUseSizeForAllele = false;
  bool IsAlleleLabelLarger = false;  // allele labels 2 points above AlleleLabelFontSize
  bool IsShowAllAlleleLabels = false;
  bool IsMaxOpenChartLimited = false;
  int MaxOpenChart = 8;
  int MaxChartInPage = 4;
  int MaxAlleleLabelLayer = 5;
  bool IsUseMaxLabelLayer = false;
  bool IsShowLociboxWithMultiline = false;
  bool IsShowPeakLabelSize = false;
  bool IsShowPeakLabelHeight = false;
  bool IsShowPeakLabelArea = false;
  bool IsShowPeakLabelScore = false;
  int PeakLabelPosition = 0;  // 0 top of the peak, 1 right of it
  bool IsShowSingelColorInGray = false;
  bool IsGrayBackWhite = false;
  // ---- "Preference_Report"
  bool AutoSort = false;
  bool AutoGotoSize = false;
  bool ShowDiabledSamples = false;
  bool BrowseReportInMultipleChart = false;
  // ---- "Preference_Others"
  bool DoSampleGrouping = false;
  bool isUseLargeSizeFitPara = false;
  int SizeMax = 470;
  double Parabolic = 0.33;  // fit coefficient A
  double Cubic = -0.25;     // fit coefficient B
  bool SaveRunWizardToIniFile = false;
  bool ExportPeakFilter = false;
  // ---- "Preference_ActivePage"
  int PreferenceDialogPage = 0;
  // ---- "MainForm": a negative edge starts the main window maximised
  int Left = -1;
  int Top = -1;
  // ---- "OpenOptions": recent lists, oldest first, keys RecentProject1.. / RecentDir1..
  std::vector<std::string> RecentProject;
  std::vector<std::string> RecentDir;
  std::string DefaultDir = "c:\\";
  // ---- "Channel", "ChannelColor_4", "ChannelColor_5", "ChannelColor_6": dye index per channel and dye names;
  // zero and empty until LoadSettings applies the ABI presets as defaults
  bool IsAutoAdjustChannel = true;
  int ChannelOrder4[4] = {};
  std::string ChannelName4[4];
  int ChannelOrder5[5] = {};
  std::string ChannelName5[5];
  int ChannelOrder6[6] = {};
  std::string ChannelName6[6];
  // ---- "PullupCoeficient": keys Dye00 .. Dye55, row-major
  float PullupCoeficient[kDyeCount][kDyeCount] = {{1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
                                                  {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};

  // ---- "AlleleTable": stored form of PeakColumnVisible, column order
  bool IsShowDye = true;
  bool IsShowSize = true;
  bool IsShowHeight = true;
  bool IsShowHeightRatio = false;
  bool IsShowArea = true;
  bool IsShowAreaRatio = false;
  bool IsShowMarker = true;
  bool IsShowAllele = true;
  bool IsShowDiff = true;
  bool IsShowQuality = true;
  bool IsShowScore = true;
  bool IsShowStart = false;
  bool IsShowEnd = false;
  bool IsShowAlleleComments = true;
  bool IsShowSampleComments = true;
  bool IsShowMarkerComments = true;
  bool IsShowQualityReasons = true;
  // Cell marks of the merged-project report for the states 0, 1 and 2; never stored.
  std::string PresenceSymbols[3] = {"1", "0", "?"};
  // ---- "AlleleReport"
  St_FragmentOptions FragmentOptions;
  St_PeakTableOptions PeakTableOptions;
  bool IsVertical = false;
  bool ShowUncertainOnly = false;
  bool ShowPossiblyTrueAlleles = true;
  bool HideExtraSampleName = false;
  bool ConfidentNegativeCheck = false;
  bool ShowSampleFileName = true;
  bool ShowSymbolForBlankMarker = true;
  std::string SymbolForBlankMarker = "**";
  int PeakSortKey1 = 0;  // never stored: 0 dye, 1 size, 2 height, 3 area
  int PeakSortKey2 = 1;  // never stored
  // ---- "PeakTableColumn", "MarkerGroupedPeakTableColumn": column numbers in display order
  std::vector<int> PeakTableColumn = {7, 6, 0, 1, 2, 3, 4, 5, 9, 10, 13};
  std::vector<int> MarkerGroupedPeakTableColumn = {7, 1, 2, 4};
  // ---- "Print": paper in hundredths of a millimetre (Letter)
  int PageID = 1;
  int Width = 21590;
  int Height = 27940;
  int MarginLeft = 1200;
  int MarginRight = 1200;
  int MarginTop = 1300;
  int MarginBottom = 1300;
  St_PrintOptions PrintOptions;

  // ---- "AllColorView"
  bool IsShowBinRanges = true;
  bool IsShowMouseCross = true;
  bool IsNormalizeMarker = false;
  // ---- "Cluster"
  bool isClusterByBlock = true;  // by block number (1) or by minimum similarity (0)
  int BlockNumber = 2;
  float MinSimilarity = 0.0f;
  int LinkageType = 0;
  int DisMeasure = 1;
  int DisMeasureMethod = 2;
  int ReportContent = 2;
  bool isApplyDistanceInf = false;
  bool isDrawBySimilarity = true;
  bool isDrawGelImage = true;
  bool isCanDrawGilImage = true;
  bool isSaveParamfileWhenSaveReport = true;
  // ---- "PrjCompare": -1 = never chosen, the comparison dialog then keeps its own values
  int PeakIdenticalType = -1;
  float MaxSizeDiff = 0.2f;  // base pairs
  float MaxHeightDiffThreshold = 0.1f;
  float MaxAreaDiffThreshold = 0.1f;
  float MaxScoreDiffThreshold = 0.1f;
  int PeakCompareParaData = 0;
  // ---- "SortSample"
  int8_t Order1 = 1;
  int8_t Order2 = 3;
  int8_t Order3 = 4;
  bool IsAcsend = true;
  bool IsCaseSensitive = false;
  bool IsDisabledToBottom = true;
  bool IsOrderByGroup = true;
  bool IsIgnorSeparators = true;
  std::string Separators = ".-_";
  // ---- "PanelEditor"
  int TraceViewMode = 0;

  // ---- Run-time state, never stored
  bool IsNewMatrixFormat = false;  // the project file in hand keeps sample matrices as floats
  std::string WorkMode = "Regular";  // "MergeProject" while the merge window runs
  bool UseOldCalibration = true;   // last answer of the use-old-calibration prompt
  bool IsOldCalibrationAsked = false;  // answered for the current processing run
  int CallAlleleBy = 2;
  bool IsAutoScaleY = true;
  bool IsAutoYByAllele = false;
  bool IsFixedXRange = false;
  bool IsFixedYRange = false;
  int FixedXStart = 0;
  int FixedXEnd = 0;
  int FixedYStart = 0;
  int FixedYEnd = 0;
  int AlleleLabelFontSize = 8;
  int AlleleLabelFontColor = 0;  // colour value, 0 black
  int MarkerTitleFontSize = 8;
  int ChartsPerGroup = 0;
  bool ChartLayoutFlags[7] = {true, false, false, false, false, false, false};
  bool IsGelImageShown = false;  // set from IsShowGelImage by LoadSettings
  bool IsReportShown = false;    // set from IsShowReport by LoadSettings
  // Launch hand-over fields: memory only, never written to the settings file or the log.
  std::string LaunchUser;
  std::string LaunchCredential;
  std::string LaunchServiceAddress;  // decoded
  std::string LaunchSpecies;
  std::string LaunchExtra;
  uint32_t StartupLocaleId = 0;

 private:
  // The default values without touching the globals, for the reads' defaults.
  struct DefaultsOnly {};
  explicit ClFragConfig(DefaultsOnly);

  std::vector<St_ConfigItem> cache_;
  std::unique_ptr<ClIniFile> ini_;
};

// The one settings object, built with its defaults before main.
extern ClFragConfig FragConfig;
// The application's work mode, FragConfig.WorkMode under the name its readers use.
extern std::string& AppWorkMode;
// Labels of the chart groups, rebuilt by the chart framework.
extern std::vector<std::string> ChartGroupLabels;
// Live copy of the peak-table column flags (column order), kept in "AlleleTable".
extern bool PeakColumnVisible[kPeakColumnCount];
// Order of day, month and year in dates: 1 day/month/year, 2 year/month/day, else
// month/day/year. Stored under "Display".
extern int8_t DateTimeStyle;

// Channel presets of the channel dialog: dye index per channel and dye names.
extern const int ABIChannelOrder4[4];
extern const char* const ABIChannelNames4[4];
extern const int ABIChannelOrder5[5];
extern const char* const ABIChannelNames5[5];
extern const int ABIChannelOrder6[6];
extern const char* const ABIChannelNames6[6];
extern const int MegaBACEChannelOrder[4];
extern const char* const MegaBACEChannelNames[4];
extern const int BeckmanChannelOrder[4];
extern const char* const BeckmanChannelNames[4];

// ClSample.h: one capillary run: its traces in three stages, run information, links and status.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/St_GroupInfo.h"
#include "model/St_SampleInfo.h"
#include "panels/St_Point.h"
#include "processing/data/ClAlleleData.h"
#include "processing/data/ClMatrixData.h"
#include "processing/data/ClSizeData.h"
#include "processing/records/St_DataProcOptions.h"

class ClByteReader;
class ClByteWriter;
class ClLocus;
class ClPanel;
class ClSizeStandard;
struct St_ABIRowRange;
struct St_LocusFilter;

enum En_DataStage { StageRaw = 0, StageSized = 1, StageAlleles = 2 };

// Kind of trace file; the extension decides it.
enum En_TraceFileType : int8_t {
  TraceFileNone = -1,
  TraceFileAbif = 0,
  TraceFileMegaBace = 1,
  TraceFileSpectruMedix = 2,
  TraceFileScf = 3,
};

// The 64-byte sizing block; its byte positions are part of the project file.
struct St_SizingState {
  static constexpr size_t kImageSize = 64;

  int16_t Quality = 0;          // 0 new, -1 after a reset, 0..100 after a size call
  uint8_t RefinedSizing = 0;    // 1: the size-scaled second pass replaced the sized stage
  uint8_t StandardDye = 0;      // row of the size-standard dye
  uint8_t Reserved4[10] = {};   // bytes 4-13
  uint8_t Disabled = 0;         // byte 14
  uint8_t DisabledByProcessing = 0;
  char Mark[4] = {};            // "SMPL": the run information follows in the project file
  uint8_t AllelicLadder = 0;    // byte 20
  uint8_t Reserved21 = 0;
  int16_t RawMatchScore = 0;    // bytes 22-23
  uint8_t Confirmed = 0;        // byte 24
  uint8_t Reserved25[39] = {};  // bytes 25-63

  void Write(ClByteWriter& out) const;
  void Read(ClByteReader& in);
  bool HasMark() const;
};

class ClSample {
 public:
  ClSample();
  virtual ~ClSample();
  ClSample(const ClSample&) = delete;
  ClSample& operator=(const ClSample&) = delete;

  // Loads the trace file by its extension; false (with the reason logged and kept in
  // LoadError) when it cannot.
  // Whatever was loaded is then put in the user's channel order, lifted off a negative
  // baseline and kept at or below 32000.
  virtual bool LoadFromFile(const std::string& path);
  // rowRanges, when given, gets the value range of each kept row as read.
  bool LoadAbifFile(const std::string& path, bool kv1Guess, std::vector<St_ABIRowRange>* rowRanges = nullptr);
  bool LoadScfFile(const std::string& path);
  bool LoadEsdFile(const std::string& path);
  int8_t DetectFileType() const;
  // The raw traces, or with mode 1 the allele stage's, of the first four selected dyes (dyes
  // 0-3 when fewer are selected). A dye the sample lacks is written as zeros.
  bool ExportScf(const std::string& path, const bool* dyeSelection, int mode) const;
  // False with error, when given, saying why.
  bool ExportKv1(const std::string& path, bool analysed, std::string* error = nullptr) const;

  // Copies the raw stage into the stage (1 in practice) and corrects the copy in the fixed
  // order the options switch on; the raw stage keeps the data as read.
  void ProcessRawData(const St_DataProcOptions& options, int stage);
  // Matches the size standard (or reuses the kept points), re-samples onto tenths of a bp,
  // hands the traces to the allele stage and empties the sized stage. False when the match
  // failed (quality 0, no points).
  bool CallSizes(const St_DataProcOptions& options);
  // The two-pass call: a first match, then one on the traces stretched about a reference size.
  bool MatchSizeStandard(const St_DataProcOptions& options);
  // target gets the sized traces stretched about the reference size; false (a plain copy)
  // when no reference can be found.
  bool BuildSizeScaledData(ClSizeData& target);
  bool IsMegaBaceSample() const { return FileType == TraceFileMegaBace; }
  // The project's ladder sample, or a sample flagged as an allelic ladder.
  bool IsAllelicLadder() const { return LadderSample == this || SizingState.AllelicLadder == 1; }
  // Tries nearby candidate peaks for every sizing point and keeps those that raise the score;
  // re-processes the sample when a point moved. True when one did.
  bool CheckCalibration(const St_DataProcOptions& options, const std::vector<float>& enabledSizes, int method);

  // Sets the calling range, picks the panel (a ladder's own sub-panel when it has one) and
  // labels the peaks; dyeMask (5 bytes, or null for all) limits which dyes are relabelled.
  bool CallAlleles(const St_DataProcOptions& options, const uint8_t* dyeMask);
  bool CallMarkers(ClLocus* marker, const St_DataProcOptions& options);
  // A ladder's own sub-panel (keyed on its file name in a named project panel), which calls it
  // bin by bin; null for every other sample.
  ClPanel* OwnLadderPanel() const;
  void UpdatePeakLists();
  // Tab-separated: a header, then one row per peak of the flagged dyes. False when the sample
  // has no peaks (the header is written); a disabled sample writes one "Disabled: " line.
  bool WritePeakTableText(std::ostream& out, const bool* dyeFlags, bool shownColumnsOnly, bool skipDeleted) const;
  // Disabled by the user, not by a failed size call.
  bool IsUserDisabled() const { return SizingState.Disabled && !SizingState.DisabledByProcessing; }

  int GetDyeCount() const { return RawData.Data.GetRowCount(); }
  // 1 the sized stage, 2 the allele stage, any other value the raw stage.
  ClMatrixData* GetData(int stage);
  const ClMatrixData* GetData(int stage) const;
  void GetDataRange(int stage, int32_t& start, int32_t& end) const;
  // The end becomes the stage's last scan; a start at or past it becomes 0.
  void SetDataRange(int32_t start, int32_t end, int stage);
  void ScaleDyes(int stage, const float* factors);
  void ResetAnalysis();

  // The part after the last "\", "/" or ":"; "Error" when there is none.
  std::string GetFileName() const;
  // The sample name, or the file name without its last extension.
  std::string GetSampleName() const;
  void SetName(const std::string& name);
  // -1 for quality -1, 0 below 85, 1 below 92, else 2.
  int GetSizingQualityLevel() const;
  int8_t GetFileType() const { return FileType; }
  void SetFileType(int8_t type) { FileType = type; }

  void SetFailure(const std::string& message, bool byProcessing);
  void ClearFailure();
  bool IsDisabled() const { return SizingState.Disabled != 0; }

  void SetPanel(ClPanel* panel);
  void SetProjectPanel(ClPanel* panel);
  St_LocusFilter* FindLocusFilter(const std::string& markerName) const;
  int CountMarkersWithQuality(int lowestQuality) const;
  bool IsAlleleCountValid() const;
  bool HasNoCheckPeaks() const;

  // The sample record of the project file and the sample's tagged edit-history sections.
  // Readers fail the reader (sticky) on a count the remaining bytes cannot hold.
  static ClByteWriter& WriteToStream(ClByteWriter& out, ClSample& sample);
  static ClByteReader& ReadFromStream(ClByteReader& in, ClSample& sample);
  // Returns the number of sections written; tags and positions list them.
  static int WriteEditHistory(ClByteWriter& out, ClSample& sample, std::vector<std::string>& tags,
                              std::vector<int32_t>& positions);
  // Reads the section of tag at position; an unknown tag is ignored. Returns 0.
  static int ReadEditHistory(ClByteReader& in, ClSample& sample, const char* tag, int32_t position);

  ClMatrixData RawData;
  ClSizeData SizeData;
  ClAlleleData AlleleData;
  ClPanel* Panel = nullptr;         // not owned
  ClPanel* ProjectPanel = nullptr;  // not owned
  ClSizeStandard* SizeStandard = nullptr;  // not owned
  ClSample* LadderSample = nullptr;        // not owned
  std::string PanelName;
  std::vector<St_Point> SizingPoints;  // (scan, size in tenths)
  int32_t ReferenceScan = -1;
  int32_t ReferenceWidth = -1;
  int32_t ProjectIndex = 0;
  std::string FilePath;
  std::string SampleName;
  std::string StatusMessage;
  std::string LoadError;  // why the last load failed, as the reader gave it; never stored
  // Why the last size call failed (None after one that succeeded); never stored.
  En_SizeMatchFailure SizeCallFailure = En_SizeMatchFailure::None;
  int16_t FailedSizeScore = 0;  // the score of that failed match
  // What the last size call's sizing quality rests on (the run line's reasons); score 0 when the
  // points were kept or set by hand and not assessed. Never stored.
  St_SizingQuality SizingAssessment;
  int16_t SizeMatchScore = 0;  // the match's own score behind it (ScoreSizeMatch); never stored
  // The sizing points were made under a size standard the project has since replaced by one of
  // another name or other enabled sizes: they are no calibration to keep. Never stored.
  bool SizedUnderOtherStandard = false;
  St_SampleInfo Info;
  St_SizingState SizingState;
  int32_t ListPosition = 0;
  St_GroupInfo GroupInfo;
  uint8_t AllelesCalled = 0;
  int8_t FileType = TraceFileNone;
};

// What the processing run's line tells of a sized sample whose size score is below 100: "size
// score 61; GS600 LIZ (60-600) fits these peaks better; 60, 100 bp not matched" (the reasons of
// its sizing quality, SizingQualityRemark), or for points kept from before, the enabled sizes
// they leave out. Empty at 100, without a size standard and after a failed call.
std::string SizingRemark(const ClSample& sample);

// Moves row i to row table[i] when the length matches the row count; false otherwise, and for
// a table that names one row twice (nothing is changed then).
bool ReorderRows(ClMatrix<float>& matrix, const int* table, int length);
void ScaleMatrix(ClMatrix<float>& matrix, float factor);

// The program-wide blank sample that views show when nothing is selected.
ClSample* GetBlankSample();

// Consecutive scans become (first, last) ranges; a repeated or lower number is skipped. With
// widen every range grows by one scan on each side. Returns the number of ranges.
int BuildSaturatedRanges(const std::vector<int32_t>& scans, std::vector<St_Point>& ranges, bool widen);

// A 4-byte count, then each code in 2 bytes. Returns the count.
int WriteU16List(ClByteWriter& out, const std::vector<uint16_t>& codes);

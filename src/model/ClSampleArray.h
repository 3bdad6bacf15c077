// ClSampleArray.h: the project's owning list of samples, kept at one dye count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/ClSample.h"
#include "model/FileNameGrouping.h"

class ClByteReader;
class ClByteWriter;
class ClLocus;
class ClPanel;
class ClSizeStandard;
class ProgressBase;
struct St_DataProcOptions;

// The sample order of the sort settings: negative when a comes first.
int CompareSamples(const ClSample& a, const ClSample& b);

class ClSampleArray : public ClPointerArray<ClSample> {
 public:
  ClSampleArray() = default;

  // A new sample loaded from path, appended; null (nothing appended) when the load failed,
  // with the reader's reason in reason when given.
  ClSample* LoadSample(const std::string& path, std::string* reason = nullptr);
  // Loads every path with progress lines ("<name>...Failed: <reason>" for a file that cannot
  // be read); status[i] becomes 1 for a kept sample, 0 otherwise.
  // Mixed dye counts are settled by the "Data Type Conflict" prompt. Returns the number of
  // samples added and kept, 0 after a cancel, -1 for a count below 1.
  int LoadFiles(const std::vector<std::string>& paths, std::vector<int>& status, ProgressBase* progress);
  // One sample per capillary of a SpectruMedix run; false when the run cannot be read.
  bool LoadSmrFile(const std::string& path);

  // Each sample's raw stage finds its valid range from its data.
  void EstimateStartPositions();
  void ScaleDyes(int stage, const float* factors);
  // Hands the project's panel to every sample (each may pick its sub-panel); returns the count.
  int SetPanel(ClPanel* panel);
  // Sorts by the sort settings (groups, disabled last, three criteria) and renumbers.
  void SortSamples();
  // Copies group i into sample i; false, nothing changed, when count differs from the samples.
  bool ApplyGroupInfo(const St_GroupInfo* const* groups, int count);
  // Groups the samples through the grouping library and sorts them; false when the library
  // cannot be had (logged under "Error") or grouped nothing.
  bool GroupByFileName(bool flag, const std::string& libraryPath = DefaultGroupingLibrary());
  // The enabled samples in list order; returns their number.
  int GetEnabledSamples(std::vector<ClSample*>& list) const;
  void RenumberSamples(int first);
  void SetTotalCount(int32_t count) { TotalCount = count; }

  // The whole analysis: raw processing, size call and allele call of every sample with a line
  // each, the calibration check, and the peak-filter workbook when switched on. False after a
  // cancel (only the samples this run reached lose their results) or when the run had to stop.
  bool ProcessAll(const St_DataProcOptions& options, ProgressBase* progress);
  void ResetAllAnalyses(bool keep);
  // The calibration check over list (all samples when null); outcomes gets one flag per sample.
  // Returns the number of samples whose sizing points moved.
  int CheckCalibration(const St_DataProcOptions& options, std::vector<bool>& outcomes, int method,
                       const std::vector<ClSample*>* list);
  // The plate check after a run's calibration check: each of the checked samples whose fragment
  // scans leave the straight line onto the plate's reference run (ChoosePlateReference over all
  // samples: the ladder, else the plate's majority) by more than 4 bp was sized on other
  // fragments than the rest of the plate. Its score falls to 84 at most, and it gets a line of
  // its own, "<file>...Sized on other fragments than the rest of the plate (size score 84; 250 bp
  // lies 7.0 bp off <reference>).", and an entry in the log. Then the plate's best run of 90 or
  // more by itself (ChoosePlateReference again, kVouchingReferenceScore) vouches for each checked
  // run that agrees with it and that only unexplained standard-dye peaks keep below its
  // vouchedScore (St_SizingQuality::vouchable, PlateKeepsPeakChoices): its score rises to that,
  // and its line is written again, "<file>...Completed (size score 90; 11 extra peaks in the
  // standard dye; sized as the rest of the plate).". Returns the number flagged.
  int CheckPlateSizing(const std::vector<ClSample*>& checked, int position, ProgressBase& progress);
  // Calls the alleles of list (all samples when null); false after a cancel.
  bool CallAlleles(const St_DataProcOptions& options, ProgressBase* progress, const uint8_t* dyeMask,
                   const std::vector<ClSample*>* list);
  // Brings samples added to a processed project to the others' state (nothing when the array
  // has not been processed yet). Always true.
  bool ProcessNewSamples(const St_DataProcOptions& options, int analysisType, const std::vector<ClSample*>& newSamples,
                         ProgressBase* progress);
  // Rebuilds the shown-peak lists of the samples from index first on; returns the count.
  int ApplyPanelToSamples(int first);
  // Every sample's peak table, each under a "Sample: <n>: <file name>" line.
  bool ExportAlleleText(std::ostream& out, const bool* dyeFlags, bool shownColumnsOnly, bool skipDeleted) const;
  // Fits standard to every sample and returns a representative one (null when none qualifies).
  ClSample* MatchSizeStandard(ClSizeStandard* standard, int dye, ProgressBase* progress);
  // Re-calls each marker in every sample of list; false, nothing done, without markers.
  bool CallMarkers(const St_DataProcOptions& options, ProgressBase* progress, const ClPointerArray<ClLocus>& markers,
                   const std::vector<ClSample*>* list);

  // The sample-array section of the project file. Always true; a reader that ran out of bytes
  // is left failed and the samples read so far stay in the array.
  bool SaveToStream(ClByteWriter& out, ProgressBase* progress);
  bool LoadFromStream(ClByteReader& in, ProgressBase* progress);
  // The same section as the project merge reads it from several files. ReadSampleCount reads
  // the header only, sets the processing state and returns the sample count (0 for a header cut
  // short or a negative count, the state then kept). ReadFromStream appends the section's
  // samples with their project index, adds their number to counter and leaves the dye count and
  // standard dye 0 for the caller to set; always true, a reader that ran out of bytes left failed.
  int32_t ReadSampleCount(ClByteReader& in);
  bool ReadFromStream(ClByteReader& in, int32_t& counter, int32_t projectIndex);

  int32_t ProcessingState = -1;  // -1 never held samples, 0 loaded, 3 processed or called
  int32_t TotalCount = 0;
  int32_t DyeCount = 0;
  int32_t StandardDye = 0;
  std::string SourcePath;

 protected:
  // The size call and the allele call (after an optional baseline step on the allele stage) of
  // one sample; an exception of any kind sets error and counts as a failed call.
  static bool CallSizesGuarded(ClSample& sample, const St_DataProcOptions& options, bool& error);
  // Ends the sample's line of a processing run: "Completed." or "Completed (<remark>)." when
  // called (SizingRemark), "Failed: size call, <why>." after a failed size call (also logged),
  // "Error occured" after an exception, "Failed." otherwise.
  static void EndSampleLine(ProgressBase& progress, const ClSample& sample, bool ok, bool error);
  static bool CallAllelesGuarded(ClSample& sample, const St_DataProcOptions& options, bool enhancedBaseline,
                                 bool baseline, bool& error);
  // After the calibration check: calls the alleles again of every moved sample whose size call
  // had succeeded, one progress line each between start and start + 10.
  static void RecallMovedSamples(const std::vector<ClSample*>& samples, const std::vector<bool>& moved,
                                 const std::vector<bool>& sized, int start, const St_DataProcOptions& options,
                                 ProgressBase& progress);
  void OnAdd(ClSample* item) override;
  void OnInsert(int index, ClSample* item) override;
  void OnRemove(int index, ClSample* item) override;
};

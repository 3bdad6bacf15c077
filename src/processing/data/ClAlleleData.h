// ClAlleleData.h - the allele-called stage of a sample: sized traces scaled to the intensity limit, with the called peaks and their lists.
#pragma once

#include "panels/St_Peak.h"
#include "processing/data/ClSizeData.h"

#include <array>
#include <cstdint>
#include <vector>

class ClPanel;
class ClLocus;
class ClCallTraces;
struct St_CallingContext;
struct St_DataProcOptions;

// The marker peak filters, in the order of ClAlleleData::FilteredPositions.
enum En_PeakFilter { FilterNPlusOne = 0, FilterNeighborPeak, FilterSeriesPeak, FilterHighLowPeak, FilterDiploid, PeakFilterCount };

class ClAlleleData : public ClSizeData {
 public:
  using PeakList = std::vector<St_AllelePeak*>;

  ClAlleleData() = default;
  // The data stage's clear (the size peaks stay), then both peak tables, every peak list and
  // the filter records are emptied and the panel is dropped; ExtraLists and ExtraFlag stay.
  void Clear() override;

  // Processing steps, each defined in the source of its own step.
  bool CallAlleles(ClPanel* panel, int standardDye, const std::vector<int>& standardSizes, const St_DataProcOptions& options, const unsigned char* dyeMask, const St_CallingContext* context = nullptr);
  // traces: the rows as prepared for this call (made here when null).
  bool CallDyePeaks(ClPanel* panel, int standardDye, const St_DataProcOptions& options, const unsigned char* dyeMask, const St_CallingContext* context = nullptr, ClCallTraces* traces = nullptr);
  int EstimateStandardPeakWindow(const std::vector<int>& standardTrace, const std::vector<int>& standardSizes);
  bool MeasureStandardPeakSigma(const float* standardRow, int points, const std::vector<int>& standardSizes, int window);
  bool BuildShapeCheckedPeakTable(ClPanel* panel, int standardDye, ClCallTraces* traces = nullptr);
  bool CallMarkerPeaks(ClLocus* marker, int standardDye, const St_DataProcOptions& options, const St_CallingContext* context = nullptr);
  bool CallLadderAlleles(ClPanel* ladderPanel, const std::vector<int>& standardSizes, int standardDye, const St_DataProcOptions& options, const St_CallingContext* context = nullptr);
  // One marker of a ladder called again bin by bin: its old peaks go, the other markers' stay.
  bool CallLadderMarker(const ClLocus* marker, const St_DataProcOptions& options, const St_CallingContext* context = nullptr);
  void MapSizeStandardPeaks(const ClSizeStandard* standard, int standardDye);
  int UpdatePeakLists(const St_CallingContext* context = nullptr);
  void RebuildMarkerPeakLists();
  // Clears this stage, then takes the sized stage's traces, range, records and a deep copy of
  // its size peaks and candidate list.
  void CopyFromSizeData(const ClSizeData& source);
  // The same, except that the traces are moved rather than copied: the source is left without
  // them (for a sized stage that is cleared next).
  void TakeFromSizeData(ClSizeData& source);

  ClPanel* Panel = nullptr;  // last panel used for marker calling, not owned
  St_AllelePeakTable AllelePeaks;             // owning: every peak of the sample
  PeakList ShownPeaks;                        // those that pass the display settings
  PeakList SizeStandardPeakMap;               // one per disabled size of the size standard
  std::vector<PeakList> MarkerPeaks;          // one list per marker of the panel
  std::vector<PeakList> MarkerPeaksKept;      // the same without deleted peaks
  St_AllelePeakTable ShapeCheckedPeaks;       // owning
  std::vector<PeakList> ShapeCheckedMarkerPeaks;
  float ReferenceSigma = 0.0f;  // median Gaussian sigma of the standard peaks, tenths
  // Per filter, per marker: the positions (tenths) the filter removed.
  std::array<std::vector<std::vector<int>>, PeakFilterCount> FilteredPositions;
  std::vector<std::vector<int>> ExtraLists[2];  // kept with the stage, used by no step here
  std::uint8_t ExtraFlag = 0;
};

// True for the fragment analysis types: 0 "Fragment (Animal)", 4 "Fragment (Plant)", 6 "HID".
bool IsFragmentAnalysisType(int analysisType);

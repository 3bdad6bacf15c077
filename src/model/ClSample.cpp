// ClSample.cpp: the sample's own operations; loading by file type lives in ClSample_load.cpp.
#include "model/ClSample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "model/CurrentProject.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"

// Keeps one sample's state consistent: its sizing block in the project file, its three data
// stages, its names, its status and its panel links. Write and Read must name the same fields in
// the same order and widths, because the block carries no tags. The stage methods all go through
// GetData, and the status setters change flag, message and cause together before marking the
// project modified. The quality queries walk the peak lists of AlleleData marker by marker.
void St_SizingState::Write(ClByteWriter& out) const {
  out.I16(Quality);
  out.U8(RefinedSizing);
  out.U8(StandardDye);
  out.Raw(Reserved4, sizeof Reserved4);
  out.U8(Disabled);
  out.U8(DisabledByProcessing);
  out.Raw(Mark, sizeof Mark);
  out.U8(AllelicLadder);
  out.U8(Reserved21);
  out.I16(RawMatchScore);
  out.U8(Confirmed);
  out.Raw(Reserved25, sizeof Reserved25);
}

void St_SizingState::Read(ClByteReader& in) {
  // The whole block is asked for first, so a short file leaves the fields untouched instead of
  // half filled. The widths below add up to it: 2+1+1+10+1+1+4+1+1+2+1+39 = 64.
  if (!in.CanRead(kImageSize)) {
    in.Fail();
    return;
  }
  Quality = in.I16();
  RefinedSizing = in.U8();
  StandardDye = in.U8();
  in.Bytes(Reserved4, sizeof Reserved4);
  Disabled = in.U8();
  DisabledByProcessing = in.U8();
  in.Bytes(Mark, sizeof Mark);
  AllelicLadder = in.U8();
  Reserved21 = in.U8();
  RawMatchScore = in.I16();
  Confirmed = in.U8();
  in.Bytes(Reserved25, sizeof Reserved25);
}

// Mark holds four characters and no closing zero, so it is compared by length; a string compare
// could run on into the next fields.
bool St_SizingState::HasMark() const { return std::memcmp(Mark, "SMPL", 4) == 0; }

ClSample::ClSample() = default;
ClSample::~ClSample() = default;

ClMatrixData* ClSample::GetData(int stage) {
  if (stage == StageSized) return &SizeData;
  if (stage == StageAlleles) return &AlleleData;
  return &RawData;
}

const ClMatrixData* ClSample::GetData(int stage) const {
  return const_cast<ClSample*>(this)->GetData(stage);
}

void ClSample::GetDataRange(int stage, int32_t& start, int32_t& end) const {
  const ClMatrixData* d = GetData(stage);
  start = d->StartScan;
  end = d->EndScan;
}

void ClSample::SetDataRange(int32_t start, int32_t /*end*/, int stage) {
  // With 1000 scans a start of 998 is kept, 999 becomes 0, and the end is 999. An empty stage gets
  // start 0 and end -1, a range without scans.
  ClMatrixData* d = GetData(stage);
  int32_t n = d->Data.GetColCount();
  d->StartScan = start < n - 1 ? start : 0;
  d->EndScan = n - 1;
}

void ClSample::ScaleDyes(int stage, const float* factors) { GetData(stage)->ScaleDyes(factors, kDyeCount); }

// The raw traces, the sizing points and the disabled flags survive. Quality -1 tells a reset
// sample from a new one, which has 0.
void ClSample::ResetAnalysis() {
  SizeData.Clear();
  AlleleData.Clear();
  SizingState.Quality = -1;
  SizingState.RawMatchScore = -1;
  SizingState.RefinedSizing = 0;
  // Only the first five of the ten reserved bytes are cleared; bytes 9-13 keep their values.
  std::memset(SizingState.Reserved4, 0, 5);  // bytes 4-8
}

std::string ClSample::GetFileName() const {
  // Any one of the three characters ends the folder part. For "runs/" the rest is empty, which
  // gives "Error".
  size_t cut = FilePath.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? FilePath : FilePath.substr(cut + 1);
  return name.empty() ? std::string("Error") : name;
}

std::string ClSample::GetSampleName() const {
  if (!SampleName.empty()) return SampleName;
  std::string name = GetFileName();
  size_t dot = name.find_last_of('.');
  // A name whose only dot comes first, such as ".fsa", is returned whole, since cutting there
  // would leave nothing. "A1.b.fsa" gives "A1.b".
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

// The old path is replaced, folder included, so GetFileName then returns the new name with ".fsa".
void ClSample::SetName(const std::string& name) {
  SampleName = name;
  FilePath = name + ".fsa";
}

int ClSample::GetSizingQualityLevel() const {
  int q = SizingState.Quality;
  if (q == -1) return -1;
  if (q < 85) return 0;
  if (q < 92) return 1;
  return 2;
}

// byProcessing records who disabled the sample: IsUserDisabled relies on it to tell a user's
// choice from a failed run.
void ClSample::SetFailure(const std::string& message, bool byProcessing) {
  SizingState.Disabled = 1;
  StatusMessage = message;
  SizingState.DisabledByProcessing = byProcessing ? 1 : 0;
  SetCurrentProjectModified(ChangeSampleStatus);
}

void ClSample::ClearFailure() {
  SizingState.Disabled = 0;
  StatusMessage.clear();
  SizingState.DisabledByProcessing = 0;
  SetCurrentProjectModified(ChangeSampleStatus);
}

// Panel, AlleleData.Panel and PanelName must agree, so change them here together. Null also
// empties the name.
void ClSample::SetPanel(ClPanel* panel) {
  Panel = panel;
  AlleleData.Panel = panel;
  PanelName = panel ? panel->PanelName : std::string();
}

void ClSample::SetProjectPanel(ClPanel* panel) {
  ProjectPanel = panel;
  if (!panel) return;
  // PanelName still holds the earlier choice here and must be read before SetPanel overwrites it.
  // When no sub-panel has that name, the sample falls back to the whole project panel.
  ClPanel* sub = PanelName.empty() ? nullptr : panel->FindSubPanel(PanelName);
  SetPanel(sub ? sub : panel);
}

St_LocusFilter* ClSample::FindLocusFilter(const std::string& markerName) const {
  if (!ProjectPanel) return nullptr;
  // The result points into the project panel's own locus, so a change through it reaches every
  // sample that shares the panel.
  for (ClLocus* locus : ProjectPanel->Loci.GetVector())
    if (locus && markerName == locus->MarkerTitle) return &locus->LocusFilter;
  return nullptr;
}

int ClSample::CountMarkersWithQuality(int lowestQuality) const {
  int count = 0;
  for (const auto& list : AlleleData.MarkerPeaks) {
    for (const St_AllelePeak* p : list) {
      int q = p->GetQuality();
      if (q != PeakNonRealPeak && q >= lowestQuality) {
        ++count;
        // One good peak is enough: markers are counted, not peaks.
        break;
      }
    }
  }
  return count;
}

bool ClSample::IsAlleleCountValid() const {
  for (const auto& list : AlleleData.MarkerPeaks) {
    // An empty marker has to be skipped, or its 0 non-real peaks would equal its 0 peaks and fail
    // the sample.
    if (list.empty()) continue;
    int pass = 0, nonReal = 0;
    for (const St_AllelePeak* p : list) {
      int q = p->GetQuality();
      pass += q == PeakPass;
      nonReal += q == PeakNonRealPeak;
    }
    // A marker may have at most two passing peaks, and at least one peak must be real: three
    // passes fail, as does a list of non-real peaks only.
    if (pass > 2 || nonReal == static_cast<int>(list.size())) return false;
  }
  return true;
}

bool ClSample::HasNoCheckPeaks() const {
  for (const auto& list : AlleleData.MarkerPeaks)
    for (const St_AllelePeak* p : list)
      if (p->GetQuality() == PeakCheck) return false;
  return true;
}

// Made on the first call and shared by all callers, who must not delete it.
ClSample* GetBlankSample() {
  static ClSample blank;
  return &blank;
}

// Scans 5, 6, 6, 7, 9 give (5,7) and (9,9). Widened they become (4,8) and (8,10): ranges that meet
// or overlap after widening are not merged.
int BuildSaturatedRanges(const std::vector<int32_t>& scans, std::vector<St_Point>& ranges, bool widen) {
  ranges.clear();
  for (int32_t s : scans) {
    if (!ranges.empty()) {
      St_Point& last = ranges.back();
      if (static_cast<int64_t>(s) == static_cast<int64_t>(last.y) + 1) {
        last.y = s;
        continue;
      }
      if (static_cast<int64_t>(s) <= static_cast<int64_t>(last.y) + 1) continue;
    }
    ranges.emplace_back(s, s);
  }
  // A file's list may hold any 32-bit value: the step is taken in 64 bits and held to the
  // type, so a range at either end neither overflows nor turns inside out.
  if (widen)
    for (St_Point& r : ranges) {
      r.x = static_cast<int32_t>(std::max<int64_t>(int64_t(r.x) - 1, INT32_MIN));
      r.y = static_cast<int32_t>(std::min<int64_t>(int64_t(r.y) + 1, INT32_MAX));
    }
  return static_cast<int>(ranges.size());
}

int WriteU16List(ClByteWriter& out, const std::vector<uint16_t>& codes) {
  out.U32(static_cast<uint32_t>(codes.size()));
  for (uint16_t c : codes) out.U16(c);
  return static_cast<int>(codes.size());
}

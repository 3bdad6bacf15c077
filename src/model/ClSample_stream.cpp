// ClSample_stream.cpp: a sample's record in the project file and its tagged edit history.
#include <algorithm>
#include <cstring>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/St_Peak.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/calling/TraceDataRecords.h"

namespace {

// Stores a sample in two parts: a fixed sequence of fields without tags, and a set of optional
// blocks whose four-letter tags and start positions are handed to the caller. ReadFromStream must
// take the fields in exactly the order WriteToStream puts them. ReadEditHistory then handles one
// block per call and adds it to the loaded sample, so the peaks must be in place before the PRSN
// and PUPS blocks are read. Read errors are kept in the reader's failed state, which callers have
// to check.
bool TagIs(const char* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

void WriteRanges(ClByteWriter& out, const std::vector<St_Point>& ranges) {
  out.U32(static_cast<uint32_t>(ranges.size()));
  for (const St_Point& r : ranges) {
    out.I32(r.x);
    out.I32(r.y);
  }
}

// A failed or zero count leaves the ranges as they were; any other count replaces them. Each range
// takes 8 bytes, so a count of 3 needs 24 bytes after the count itself.
void ReadRanges(ClByteReader& in, std::vector<St_Point>& ranges) {
  const uint32_t count = in.U32();
  if (in.Failed() || count == 0) return;
  // Checked before the allocation, as a damaged count could otherwise ask for billions of entries.
  if (!in.CanRead(count, 8)) {
    in.Fail();
    return;
  }
  ranges.assign(count, St_Point());
  for (St_Point& r : ranges) {
    r.x = in.I32();
    r.y = in.I32();
  }
}

// The older form: single saturated scans, turned into ranges widened by one scan.
void ReadSaturatedScans(ClByteReader& in, std::vector<St_Point>& ranges) {
  const uint32_t count = in.U32();
  if (in.Failed() || count == 0) return;
  if (!in.CanRead(count, 4)) {
    in.Fail();
    return;
  }
  std::vector<int32_t> scans(count);
  for (int32_t& s : scans) s = in.I32();
  BuildSaturatedRanges(scans, ranges, true);
}

// Empties codes first, because the PRSN loop reuses one vector and a peak must not inherit the
// codes of the peak before it.
bool ReadU16List(ClByteReader& in, std::vector<uint16_t>& codes) {
  const uint32_t count = in.U32();
  codes.clear();
  if (in.Failed()) return false;
  if (!in.CanRead(count, 2)) {
    in.Fail();
    return false;
  }
  codes.resize(count);
  for (uint16_t& c : codes) c = in.U16();
  return true;
}

// No count is stored: the reader takes one float for each entry of Offsets, so changing the number
// of entries would make existing blocks unreadable.
void WriteOffsets(ClByteWriter& out, const ClMatrixData& stage) {
  for (float v : stage.Offsets) out.F32(v);
}

// The stored matrix already holds the values with their offsets added, so the offsets are
// only recorded: adding them again would shift the traces on every reopen.
void ReadOffsets(ClByteReader& in, ClMatrixData& stage) {
  if (!in.CanRead(kStageDyeSlots, 4)) {
    in.Fail();
    return;
  }
  for (float& v : stage.Offsets) v = in.F32();
}

void WritePossiblePullUps(ClByteWriter& out, const std::vector<St_PossiblePullUp>& records) {
  out.U32(static_cast<uint32_t>(records.size()));
  for (const St_PossiblePullUp& r : records) {
    out.I32(r.Dye);
    out.I32(r.Position);
    out.I32(r.SourceDye);
    out.F32(r.Ratio);
  }
}

// Fills a local list and swaps it in only after a clean read, so a damaged block leaves the old
// records in place. A record is three integers and a float, 16 bytes.
void ReadPossiblePullUps(ClByteReader& in, std::vector<St_PossiblePullUp>& records) {
  const uint32_t count = in.U32();
  if (in.Failed()) return;
  if (!in.CanRead(count, 16)) {
    in.Fail();
    return;
  }
  std::vector<St_PossiblePullUp> read(count);
  for (St_PossiblePullUp& r : read) {
    r.Dye = in.I32();
    r.Position = in.I32();
    r.SourceDye = in.I32();
    r.Ratio = in.F32();
  }
  if (in.Ok()) records.swap(read);
}

// The source and ratio of each peak whose stored reasons name a close pull-up call, from the
// stage's records; the two come in separate tags, in either order, so both readers call this.
void FillPossiblePullUpDetails(ClAlleleData& stage) {
  // When PRSN is read before PUPS, its call ends here and the PUPS call fills the details. In the
  // other order the PRSN call does it, once the reasons are there.
  if (stage.PossiblePullUps.empty()) return;
  for (St_AllelePeak* peak : stage.AllelePeaks.GetVector())
    if (std::find(peak->QualityReasons.begin(), peak->QualityReasons.end(), uint16_t(ReasonPossiblePullup)) !=
        peak->QualityReasons.end())
      MarkPossiblePullUp(*peak, SizeToTenths(peak->Size), stage.PossiblePullUps);
}

// The text by which the sample's panel is found among the project panel's sub-panels.
std::string PanelReference(const ClSample& sample) {
  // The linked panel's key wins; the stored name serves when there is no panel or its key is
  // empty.
  if (sample.Panel && !sample.Panel->SubPanelKey.empty()) return sample.Panel->SubPanelKey;
  return sample.PanelName;
}

}  // namespace

// The order of the writes is the file format. Panel and size standard are stored by name only, as
// an empty string when the link is null.
ClByteWriter& ClSample::WriteToStream(ClByteWriter& out, ClSample& sample) {
  WriteShortString(out, sample.FilePath);
  WriteShortString(out, sample.StatusMessage);
  WriteShortString(out, sample.Panel ? sample.Panel->PanelName : std::string());
  WriteShortString(out, sample.SizeStandard ? sample.SizeStandard->GetName() : std::string());
  WriteMatrixData(out, sample.RawData);
  WriteSizeData(out, sample.SizeData);
  WriteAlleleData(out, sample.AlleleData);
  out.I32(static_cast<int32_t>(sample.SizingPoints.size()));
  for (const St_Point& p : sample.SizingPoints) {
    out.I32(p.x);
    out.I32(p.y);
  }
  // The mark must be set before the state is written: ReadFromStream goes on to read Info only if
  // HasMark accepts the state.
  std::memcpy(sample.SizingState.Mark, "SMPL", 4);
  sample.SizingState.Write(out);
  sample.Info.WriteToStream(out);
  return out;
}

// Success is read from the returned reader. On failure the sample keeps whatever was loaded up to
// that point.
ClByteReader& ClSample::ReadFromStream(ClByteReader& in, ClSample& sample) {
  // The two names are read only to move past them; skipping the reads would misplace every later
  // field.
  std::string ignored;
  ReadShortString(in, sample.FilePath);
  ReadShortString(in, sample.StatusMessage);
  ReadShortString(in, ignored);  // panel and size-standard links are set by the project
  ReadShortString(in, ignored);
  ReadMatrixData(in, sample.RawData);
  if (in.Ok()) ReadSizeData(in, sample.SizeData);
  if (in.Ok()) ReadAlleleData(in, sample.AlleleData);
  const int32_t points = in.I32();
  sample.SizingPoints.clear();
  // A zero or negative count leaves the list empty. Five points need 40 bytes.
  if (in.Ok() && points > 0) {
    if (!in.CanRead(uint64_t(points), 8)) {
      in.Fail();
      return in;
    }
    sample.SizingPoints.resize(points);
    for (St_Point& p : sample.SizingPoints) {
      p.x = in.I32();
      p.y = in.I32();
    }
  }
  sample.SizingState.Read(in);
  if (in.Failed()) return in;
  // A score of 0 is taken as not recorded, and Quality stands in for it.
  if (sample.SizingState.RawMatchScore == 0) sample.SizingState.RawMatchScore = sample.SizingState.Quality;
  // Without the mark the record ends at the sizing state, and reading Info would consume bytes
  // that belong to something else.
  if (sample.SizingState.HasMark()) sample.Info.ReadFromStream(in);
  sample.FileType = sample.DetectFileType();
  return in;
}

// Entry i of tags and entry i of positions describe the same block. SHFR, SHFA and MODF are
// written unconditionally, so a sample with a group and no other optional data returns 4.
int ClSample::WriteEditHistory(ClByteWriter& out, ClSample& sample, std::vector<std::string>& tags,
                               std::vector<int32_t>& positions) {
  tags.clear();
  positions.clear();
  // Must run before the block's first byte is written, since it records the current size as the
  // start. The tag goes only into the list, not into the stream.
  auto begin = [&](const char* tag) {
    tags.emplace_back(tag, 4);
    positions.push_back(static_cast<int32_t>(out.Size()));
  };
  if (sample.GroupInfo.group >= 0) {
    begin("GRUP");
    out.I32(sample.GroupInfo.group);
    out.I32(sample.GroupInfo.second);
    out.I32(sample.GroupInfo.third);
  }
  if (sample.SizingState.RefinedSizing) {
    begin("MBMP");
    out.I32(sample.ReferenceScan);
    out.I32(sample.ReferenceWidth);
  }
  const auto& peaks = sample.AlleleData.AllelePeaks.GetVector();
  // Counted beforehand because the number precedes the entries. With reasons on peaks 1 and 4
  // only, the block holds 2, then 1 and its codes, then 4 and its codes.
  int withReasons = 0;
  for (const St_AllelePeak* p : peaks)
    if (!p->QualityReasons.empty()) ++withReasons;
  if (withReasons > 0) {
    begin("PRSN");
    out.U16(static_cast<uint16_t>(withReasons));
    for (size_t i = 0; i < peaks.size(); ++i) {
      if (peaks[i]->QualityReasons.empty()) continue;
      // The index refers to the order of AllelePeaks, so the peaks must be loaded in the order
      // they were saved.
      out.U16(static_cast<uint16_t>(i));
      WriteU16List(out, peaks[i]->QualityReasons);
    }
  }
  if (!sample.AlleleData.PossiblePullUps.empty()) {
    begin("PUPS");
    WritePossiblePullUps(out, sample.AlleleData.PossiblePullUps);
  }
  begin("SHFR");
  WriteOffsets(out, sample.RawData);
  begin("SHFA");
  WriteOffsets(out, sample.AlleleData);
  if (!sample.RawData.SaturatedRanges.empty()) {
    begin("STRW");
    WriteRanges(out, sample.RawData.SaturatedRanges);
  }
  if (!sample.AlleleData.SaturatedRanges.empty()) {
    begin("STPR");
    WriteRanges(out, sample.AlleleData.SaturatedRanges);
  }
  if (!sample.PanelName.empty()) {
    begin("LREF");
    WriteShortString(out, PanelReference(sample));
  }
  begin("MODF");
  out.U8(sample.AllelesCalled);
  return static_cast<int>(tags.size());
}

// The result is 0 on every path; failure shows only in the reader. An unknown tag is passed over
// without an error.
int ClSample::ReadEditHistory(ClByteReader& in, ClSample& sample, const char* tag, int32_t position) {
  if (!tag || position < 0 || !in.Seek(static_cast<uint64_t>(position))) {
    in.Fail();
    return 0;
  }
  if (TagIs(tag, "SHFR")) {
    ReadOffsets(in, sample.RawData);
  } else if (TagIs(tag, "SHFA")) {
    ReadOffsets(in, sample.AlleleData);
  } else if (TagIs(tag, "GRUP")) {
    // Read into a local first, so a truncated block leaves the sample's group unchanged; MBMP and
    // MODF work the same way.
    St_GroupInfo group;
    group.group = in.I32();
    group.second = in.I32();
    group.third = in.I32();
    if (in.Ok()) sample.GroupInfo = group;
  } else if (TagIs(tag, "MBMP")) {
    const int32_t scan = in.I32();
    const int32_t width = in.I32();
    if (in.Ok()) {
      sample.ReferenceScan = scan;
      sample.ReferenceWidth = width;
    }
  } else if (TagIs(tag, "MODF")) {
    const uint8_t flag = in.U8();
    if (in.Ok()) sample.AllelesCalled = flag;
  } else if (TagIs(tag, "PRSN")) {
    const uint16_t count = in.U16();
    auto& peaks = sample.AlleleData.AllelePeaks.GetVector();
    std::vector<uint16_t> codes;
    for (uint16_t k = 0; k < count && in.Ok(); ++k) {
      const uint16_t index = in.U16();
      if (!ReadU16List(in, codes)) break;
      // An index beyond the list is dropped, but its codes were already read, so the next entry
      // still starts at the right place.
      if (index < peaks.size()) peaks[index]->QualityReasons = codes;
    }
    FillPossiblePullUpDetails(sample.AlleleData);
  } else if (TagIs(tag, "PUPS")) {
    ReadPossiblePullUps(in, sample.AlleleData.PossiblePullUps);
    FillPossiblePullUpDetails(sample.AlleleData);
  } else if (TagIs(tag, "STRW")) {
    ReadRanges(in, sample.RawData.SaturatedRanges);
  } else if (TagIs(tag, "STPR")) {
    ReadRanges(in, sample.AlleleData.SaturatedRanges);
  } else if (TagIs(tag, "SATR")) {
    // SATR and SATP are accepted for reading only; WriteEditHistory stores the same data as STRW
    // and STPR.
    ReadSaturatedScans(in, sample.RawData.SaturatedRanges);
  } else if (TagIs(tag, "SATP")) {
    ReadSaturatedScans(in, sample.AlleleData.SaturatedRanges);
  } else if (TagIs(tag, "LREF")) {
    // The project panel must be set beforehand, otherwise the block is ignored. An empty or
    // unmatched key selects the project panel itself.
    if (sample.ProjectPanel) {
      std::string key;
      ReadShortString(in, key);
      if (in.Ok()) {
        ClPanel* sub = key.empty() ? nullptr : sample.ProjectPanel->FindSubPanel(key);
        sample.SetPanel(sub ? sub : sample.ProjectPanel);
      }
    }
  }
  return 0;
}

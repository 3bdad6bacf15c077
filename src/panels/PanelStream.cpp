// PanelStream.cpp: the panel block of the project file, bins stored as the raw records of their layout.
#include <cstring>

#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/PanelValues.h"

char PanelStreamVersion[5] = "013a";

namespace {

uint16_t g_projectFileVersion = CurrentProjectFileVersion;

constexpr size_t kNameField = 64;
constexpr size_t kTitleField = 32;
constexpr size_t kCommentsField = 64;
constexpr size_t kFilterRecordSize = 36;
// A marker record without its comment field and bins; the least a stored marker takes.
constexpr size_t kMinLocusRecordSize = 32 + 4 + 1 + 4 + 4 + 4 + kFilterRecordSize + 4;
constexpr size_t kMinAlleleRecordSize = 72;
static_assert(kMinLocusRecordSize == 89);

template <size_t N>
void ReadField(ClByteReader& in, char (&field)[N], size_t width) {
  std::string text = in.FixedString(width);
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

void WriteFilter(ClByteWriter& out, const St_LocusFilter& f) {
  out.Zeros(4);
  for (int16_t v : {f.MinIntensity, f.HetroImbalancePer, f.StutterPer_N_L4, f.StutterPer_N_L8, f.StutterPer_N_R4,
                    f.LocalPercent, f.MinHeteroIntensity, f.HomoInconclusive, f.HeteroInconclusive})
    out.I16(v);
  out.Zeros(14);
}

void ReadFilter(ClByteReader& in, St_LocusFilter& f) {
  in.Skip(4);
  for (int16_t* v : {&f.MinIntensity, &f.HetroImbalancePer, &f.StutterPer_N_L4, &f.StutterPer_N_L8, &f.StutterPer_N_R4,
                     &f.LocalPercent, &f.MinHeteroIntensity, &f.HomoInconclusive, &f.HeteroInconclusive})
    *v = in.I16();
  in.Skip(14);
}

}  // namespace

uint16_t GetProjectFileVersion() { return g_projectFileVersion; }
void SetProjectFileVersion(uint16_t version) { g_projectFileVersion = version; }

size_t AlleleRecordSize(const char* tag) {
  if (std::memcmp(tag, "010a", 4) == 0) return 72;
  if (std::memcmp(tag, "011a", 4) == 0) return 88;
  if (std::memcmp(tag, "011b", 4) == 0) return 92;
  if (std::memcmp(tag, "012a", 4) == 0 || std::memcmp(tag, "012b", 4) == 0) return 96;
  return kAlleleRecordSize;
}

void WriteAlleleRecord(ClByteWriter& out, const St_Allele& b) {
  out.Zeros(4);
  out.FixedString(b.Label, sizeof b.Label);
  out.F32(b.DefSize);
  out.F32(b.Size);
  out.F32(b.Left_Binning);
  out.F32(b.Right_Binning);
  out.I32(b.AlleleReserved);
  out.FixedString(b.Comments, sizeof b.Comments);
  out.U16(b.AlleleReservedBlock.Value);
  out.Raw(b.AlleleReservedBlock.Reserved1, 6);
  out.U16(b.AlleleReservedBlock.Height);
  out.Raw(b.AlleleReservedBlock.Reserved2, 6);
  out.I32(b.Control);
  out.F32(b.Distance);
  out.F32(b.Recom_Freq);
  out.FixedString(b.Chrom_Pos, sizeof b.Chrom_Pos);
}

// Reads the record size of PanelStreamVersion; the fields beyond it keep their defaults.
void ReadAlleleRecord(ClByteReader& in, St_Allele& b) {
  const size_t size = AlleleRecordSize(PanelStreamVersion);
  // Copied out first: the stream may be a file read through a window, which has no bytes to view.
  uint8_t record[kAlleleRecordSize];  // the largest record size
  if (!in.Bytes(record, size)) return;  // fails the stream
  ClByteReader r(record, size, in.Order());
  r.Skip(4);
  ReadField(r, b.Label, 16);
  b.DefSize = r.F32();
  b.Size = r.F32();
  b.Left_Binning = r.F32();
  b.Right_Binning = r.F32();
  b.AlleleReserved = r.I32();
  ReadField(r, b.Comments, 32);
  if (size < 88) return;
  b.AlleleReservedBlock.Value = r.U16();
  r.Bytes(b.AlleleReservedBlock.Reserved1, 6);
  b.AlleleReservedBlock.Height = r.U16();
  r.Bytes(b.AlleleReservedBlock.Reserved2, 6);
  if (size < 92) return;
  b.Control = r.I32();
  if (size < 96) return;
  b.Distance = r.F32();
  if (size < kAlleleRecordSize) return;
  b.Recom_Freq = r.F32();
  ReadField(r, b.Chrom_Pos, 16);
}

void WriteLocusRecord(ClByteWriter& out, const ClLocus& m) {
  out.FixedString(m.MarkerTitle, kTitleField);
  out.I32(m.DyeIndex);
  out.U8(m.Enabled);
  out.I32(m.n_NucleotideRepeats);
  out.F32(m.LowerBoundary);
  out.F32(m.UpperBoundary);
  WriteFilter(out, m.LocusFilter);
  // Always the current project-file layout, comments included.
  out.FixedString(m.MarkerComments, kCommentsField);
  WriteLocusAlleles(out, m);
}

void WriteLocusAlleles(ClByteWriter& out, const ClLocus& m) {
  out.I32(m.GetCount());
  for (const St_Allele* b : m.GetVector()) WriteAlleleRecord(out, *b);
}

void ReadLocusRecord(ClByteReader& in, ClLocus& m) {
  ReadField(in, m.MarkerTitle, kTitleField);
  m.DyeIndex = in.I32();
  m.Enabled = in.U8();
  m.n_NucleotideRepeats = in.I32();
  m.LowerBoundary = in.F32();
  m.UpperBoundary = in.F32();
  ReadFilter(in, m.LocusFilter);
  if (GetProjectFileVersion() >= 290) ReadField(in, m.MarkerComments, kCommentsField);
  // Reading the bins clears the list, which unsets the boundaries; the stored ones are the
  // user's (moved in the panel editor) and come back, checked against the bins when sorted.
  const float lower = m.LowerBoundary, upper = m.UpperBoundary;
  ReadLocusAlleles(in, m);
  m.LowerBoundary = lower;
  m.UpperBoundary = upper;
  m.LocusFilter.locus = &m;
  for (St_Allele* b : m.GetVector()) b->owner = &m;
}

// Clearing the bins first also unsets the marker's boundaries.
void ReadLocusAlleles(ClByteReader& in, ClLocus& m) {
  m.Clear();
  const int32_t count = in.I32();
  if (in.Ok() && count >= 1 && !in.CanRead(static_cast<uint64_t>(count), kMinAlleleRecordSize)) in.Fail();
  for (int32_t k = 0; in.Ok() && k < count; ++k) ReadAlleleRecord(in, *m.AddNew());
}

void WritePanelStream(ClByteWriter& out, const ClPanel& p) {
  out.Raw(PanelFileVersion, 4);
  out.FixedString(p.PanelName.substr(0, kNameField - 1), kNameField);
  out.I32(p.n_Ploidy);
  out.U8(p.AnalysisType);
  out.Raw(p.Bases, 4);
  WritePanelLoci(out, p);
}

void WritePanelLoci(ClByteWriter& out, const ClPanel& p) {
  out.I32(p.Loci.GetCount());
  for (const ClLocus* m : p.Loci.GetVector()) WriteLocusRecord(out, *m);
}

void ReadPanelStream(ClByteReader& in, ClPanel& p) {
  std::vector<std::string> leftOut;
  ReadPanelStream(in, p, leftOut);
  if (!leftOut.empty())
    PanelMessageBox("Panel '" + p.PanelName + "' of the project: " + std::to_string(leftOut.size()) +
                        " values out of range left out: " + leftOut.front() + (leftOut.size() > 1 ? "; ..." : ""),
                    "Error", 0);
}

void ReadPanelStream(ClByteReader& in, ClPanel& p, std::vector<std::string>& leftOut) {
  char tag[4] = {};
  in.Bytes(tag, 4);
  std::memcpy(PanelStreamVersion, tag, 4);
  PanelStreamVersion[4] = 0;
  if (in.Failed() || (tag[0] == 0 && tag[1] == 0)) {
    p.SortLoci();
    return;
  }
  p.PanelName = in.FixedString(kNameField);
  p.n_Ploidy = in.I32();
  p.AnalysisType = in.U8();
  in.Bytes(p.Bases, 4);
  ReadPanelLoci(in, p);
  // Named before the sort, which recomputes the boundaries of a marker from its bins, those out
  // of range too; left out after it, so the markers keep the places the sort gives them as it
  // gave them to the writer: the project file's marker records follow those places.
  if (in.Ok()) DescribeValuesOutOfRange(p, leftOut);
  const St_GivenBoundaries given = leftOut.empty() ? St_GivenBoundaries() : BoundariesOf(p);
  p.SortLoci();
  if (!leftOut.empty()) LeaveOutValuesOutOfRange(p, given);
}

void ReadPanelLoci(ClByteReader& in, ClPanel& p) {
  p.Loci.Clear();
  const int32_t count = in.I32();
  if (in.Ok() && count >= 1 && !in.CanRead(static_cast<uint64_t>(count), kMinLocusRecordSize)) in.Fail();
  for (int32_t k = 0; in.Ok() && k < count; ++k) ReadLocusRecord(in, *p.Loci.AddNew());
}

void ClPanel::WriteToStream(ClByteWriter& out) { WritePanelStream(out, *this); }
void ClPanel::ReadFromStream(ClByteReader& in) { ReadPanelStream(in, *this); }
void ClPanel::ReadFromStream(ClByteReader& in, std::vector<std::string>& leftOut) { ReadPanelStream(in, *this, leftOut); }
void ClPanel::WriteLoci(ClByteWriter& out) { WritePanelLoci(out, *this); }
void ClPanel::ReadLoci(ClByteReader& in) { ReadPanelLoci(in, *this); }
void ClLocus::WriteToStream(ClByteWriter& out) { WriteLocusRecord(out, *this); }
void ClLocus::ReadFromStream(ClByteReader& in) { ReadLocusRecord(in, *this); }
void ClLocus::WriteAlleles(ClByteWriter& out) { WriteLocusAlleles(out, *this); }
void ClLocus::ReadAlleles(ClByteReader& in) { ReadLocusAlleles(in, *this); }

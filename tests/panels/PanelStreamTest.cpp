// PanelStreamTest.cpp: the panel block of the project file in every bin layout and project version.
#include <gtest/gtest.h>

#include <cstring>

#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"

namespace {

// The marker count is the last field of the header, so it sits at bytes 77 to 80, which the
// damaged-count test overwrites.
constexpr size_t kHeader = 81;        // tag .. marker count
// 85 bytes of marker fields and then 64 of comments. The bin count that follows takes four more
// bytes and is not part of this figure.
constexpr size_t kLocusHead = 149;    // marker record up to its bin count, comments included

// The values differ from what a fresh bin or marker holds, so a field the reader skips shows up as
// a default. The bins are added in descending size, yet the tests expect size 100 at index 0 after
// reading.
ClPanel OneMarker() {
  ClPanel p;
  p.PanelName = "Block";
  p.n_Ploidy = 4;
  p.AnalysisType = 1;
  std::memcpy(p.Bases, "ACGT", 4);
  ClLocus* m = p.Loci.AddNew();
  m->Reset("D5S818", 3, 1);
  m->n_NucleotideRepeats = 4;
  m->LocusFilter.StutterPer_N_L4 = 15;
  std::strcpy(m->MarkerComments, "note");
  m->SeriesPeakPercentage = 0.5f;  // a calling parameter: not in the block
  for (float size : {104.0f, 100.0f}) {
    St_Allele* b = m->AddNew();
    b->DefSize = b->Size = size;
    std::strcpy(b->Label, size < 102 ? "11" : "12");
    std::strcpy(b->Comments, "c");
    b->AlleleReservedBlock.Height = 900;
    b->Control = 2;
    b->Distance = 1.5f;
    b->Recom_Freq = 0.25f;
    std::strcpy(b->Chrom_Pos, "5q23");
  }
  m->LowerBoundary = 98.0f;  // a user boundary within the margin: kept by a save and reopen
  return p;
}

// The block as an older writer laid it out: another tag, shorter bin records, and without the
// marker comments before project version 290.
std::vector<uint8_t> OlderBlock(const ClPanel& p, const char* tag, size_t recordSize, bool comments) {
  // Today's writer supplies the bytes and the older layout is cut out of them. The offsets hold
  // for a panel of one marker only, since just the marker at index 0 is copied.
  ClByteWriter w(En_ByteOrder::Little);
  WritePanelStream(w, p);
  std::vector<uint8_t> in = w.Take();
  std::vector<uint8_t> out(in.begin(), in.begin() + kHeader);
  std::memcpy(out.data(), tag, 4);
  size_t at = kHeader;
  const int bins = p.Loci.GetAt(0)->GetCount();
  out.insert(out.end(), in.begin() + at, in.begin() + at + 85);
  if (comments) out.insert(out.end(), in.begin() + at + 85, in.begin() + at + 149);
  // The four bytes at 149 are the bin count. They are copied whether or not the 64 comment bytes
  // before them were left out.
  out.insert(out.end(), in.begin() + at + 149, in.begin() + at + 153);
  at += 153;
  // The source advances by a full current record while only the first recordSize bytes are kept,
  // so an older record is a prefix of the current one. A recordSize above kAlleleRecordSize would
  // run into the next bin or past the end.
  for (int k = 0; k < bins; ++k, at += kAlleleRecordSize)
    out.insert(out.end(), in.begin() + at, in.begin() + at + recordSize);
  return out;
}

struct VersionGuard {
  // The project version is global, and an ASSERT leaves the test early. Restoring it in the
  // destructor keeps an old version from reaching later tests on that path too.
  ~VersionGuard() { SetProjectFileVersion(CurrentProjectFileVersion); }
};

}  // namespace

TEST(PanelStream, RoundTripsTheCurrentLayout) {
  ClPanel p = OneMarker();
  ClByteWriter w(En_ByteOrder::Little);
  p.WriteToStream(w);
  // With the 116-byte records of the current tag this is 81 + 149 + 4 + 232 = 466 bytes.
  ASSERT_EQ(w.Size(), kHeader + kLocusHead + 4 + 2 * kAlleleRecordSize);
  EXPECT_EQ(std::memcmp(w.Bytes().data(), "013a", 4), 0);
  ClByteReader r(w.Bytes(), En_ByteOrder::Little);
  ClPanel back;
  back.ReadFromStream(r);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(back.PanelName, "Block");
  EXPECT_EQ(back.n_Ploidy, 4);
  EXPECT_EQ(back.AnalysisType, 1);
  EXPECT_EQ(std::string(back.Bases, 4), "ACGT");
  ClLocus* m = back.Loci.GetAt(0);
  EXPECT_STREQ(m->MarkerTitle, "D5S818");
  EXPECT_EQ(m->DyeIndex, 3);
  EXPECT_EQ(m->LocusFilter.StutterPer_N_L4, 15);
  // A pointer cannot come from the file, so the reader has to aim it at the marker it has just
  // built; the same goes for a bin's owner.
  EXPECT_EQ(m->LocusFilter.locus, m);
  EXPECT_STREQ(m->MarkerComments, "note");
  // The 0.5 set before writing is not stored, so the new marker's default remains.
  EXPECT_FLOAT_EQ(m->SeriesPeakPercentage, 0.87f);
  // The bin at 100 with a half width of 0.5 and a margin of 2 would give 97.5, so 98 shows that
  // the stored value was kept.
  EXPECT_FLOAT_EQ(m->LowerBoundary, 98.0f);
  // The last bin gives 104 + 0.5 + 2 = 106.5.
  EXPECT_FLOAT_EQ(m->UpperBoundary, 106.5f);  // unset when stored: rebuilt from the bins
  ASSERT_EQ(m->GetCount(), 2);
  St_Allele* b = m->GetAt(0);
  EXPECT_EQ(b->owner, m);
  EXPECT_STREQ(b->Label, "11");
  EXPECT_EQ(b->AlleleReservedBlock.Height, 900);
  EXPECT_EQ(b->Control, 2);
  EXPECT_FLOAT_EQ(b->Recom_Freq, 0.25f);
  EXPECT_STREQ(b->Chrom_Pos, "5q23");
}

TEST(PanelStream, ReadsEveryOlderLayoutAndProjectVersion) {
  struct Case {
    const char* tag;
    size_t recordSize;
    uint16_t projectVersion;
    // From here on, the values expected of a bin: those OneMarker set where the record is long
    // enough to hold the field, otherwise the defaults. 72 bytes hold none of them, 96 add
    // control, distance and height, and 116 add the recombination value and position.
    int control;
    float distance, recomFreq;
    uint16_t height;
    const char* chromPos;
  } cases[] = {
      {"010a", 72, 290, 0, 0.0f, -1.0f, 0, ""},
      {"012b", 96, 290, 2, 1.5f, -1.0f, 900, ""},
      {"013a", 116, 290, 2, 1.5f, 0.25f, 900, "5q23"},
      {"013a", 116, 289, 2, 1.5f, 0.25f, 900, "5q23"},
      {"010a", 72, 289, 0, 0.0f, -1.0f, 0, ""},
  };
  VersionGuard guard;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " in project version " + std::to_string(c.projectVersion));
    // The cutting needs the writer to include the comments whatever version is set: for the last
    // case 289 is still in force from the case before.
    std::vector<uint8_t> bytes = OlderBlock(OneMarker(), c.tag, c.recordSize, c.projectVersion >= 290);
    SetProjectFileVersion(c.projectVersion);
    ClByteReader r(bytes, En_ByteOrder::Little);
    ClPanel back;
    ReadPanelStream(r, back);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_STREQ(PanelStreamVersion, c.tag);
    ClLocus* m = back.Loci.GetAt(0);
    EXPECT_STREQ(m->MarkerComments, c.projectVersion >= 290 ? "note" : "");
    ASSERT_EQ(m->GetCount(), 2);
    St_Allele* b = m->GetAt(1);
    EXPECT_STREQ(b->Label, "12");
    EXPECT_FLOAT_EQ(b->Size, 104.0f);
    EXPECT_STREQ(b->Comments, "c");
    EXPECT_EQ(b->Control, c.control);
    EXPECT_FLOAT_EQ(b->Distance, c.distance);
    EXPECT_FLOAT_EQ(b->Recom_Freq, c.recomFreq);
    EXPECT_EQ(b->AlleleReservedBlock.Height, c.height);
    EXPECT_STREQ(b->Chrom_Pos, c.chromPos);
  }
}

TEST(PanelStream, EmptyAndDamagedBlocks) {
  {
    SCOPED_TRACE("four zero bytes: no panel, the panel keeps its content");
    const uint8_t zero[8] = {};
    ClByteReader r(zero, sizeof zero, En_ByteOrder::Little);
    ClPanel p = OneMarker();
    ReadPanelStream(r, p);
    // Only the four tag bytes are consumed, so whatever follows an absent panel in the stream can
    // still be read from the right place.
    EXPECT_EQ(r.Offset(), 4u);
    EXPECT_EQ(p.PanelName, "Block");
    EXPECT_EQ(p.Loci.GetCount(), 1);
  }
  ClByteWriter w(En_ByteOrder::Little);
  WritePanelStream(w, OneMarker());
  {
    SCOPED_TRACE("a block cut inside a bin fails the stream");
    std::vector<uint8_t> bytes = w.Bytes();
    // Ten bytes are fewer than one bin record, so the cut falls inside the last bin and everything
    // before it is complete.
    bytes.resize(bytes.size() - 10);
    ClByteReader r(bytes, En_ByteOrder::Little);
    ClPanel p;
    ReadPanelStream(r, p);
    EXPECT_FALSE(r.Ok());
  }
  {
    SCOPED_TRACE("a marker count far beyond the bytes reads no marker");
    std::vector<uint8_t> bytes = w.Bytes();
    // Little-endian ff ff ff 7f is 2147483647, the largest positive 32-bit count, so a
    // negative-number check alone would not catch it.
    bytes[77] = bytes[78] = bytes[79] = 0xff;
    bytes[80] = 0x7f;
    ClByteReader r(bytes, En_ByteOrder::Little);
    ClPanel p;
    ReadPanelStream(r, p);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(p.Loci.GetCount(), 0);
  }
}

// ClScfFile.cpp: SCF parsing over the whole file in memory; every count is checked against the
// bytes at its offset before an array is sized for it.
#include "tracefiles/ClScfFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/FileIO.h"
#include "tracefiles/ReadFailure.h"

namespace {

// Callers that do not want a reason pass a null pointer, so the text is dropped here and the
// failure paths need no check of their own.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The reader's position alone decides which bytes a field gets, so these reads must stay in file
// order. Together they take 4 + 8*4 + 4 + 4*4 + 18*4 = 128 bytes, which is kSize, and
// LoadFromBytes checks for that many before calling.
St_ScfHeader ReadHeader(ClByteReader& r) {
  St_ScfHeader h;
  r.Bytes(h.magic, 4);
  h.samples = r.U32();
  h.samplesOffset = r.U32();
  h.bases = r.U32();
  h.basesLeftClip = r.U32();
  h.basesRightClip = r.U32();
  h.basesOffset = r.U32();
  h.commentsSize = r.U32();
  h.commentsOffset = r.U32();
  r.Bytes(h.version, 4);
  h.sampleSize = r.U32();
  h.codeSet = r.U32();
  h.privateSize = r.U32();
  h.privateOffset = r.U32();
  for (uint32_t& w : h.spare) w = r.U32();
  return h;
}

// Mirrors ReadHeader field for field. A field moved in one has to move in the other, or a saved
// file loads with shifted values.
void WriteHeader(ClByteWriter& w, const St_ScfHeader& h) {
  w.Raw(h.magic, 4);
  for (uint32_t v : {h.samples, h.samplesOffset, h.bases, h.basesLeftClip, h.basesRightClip,
                     h.basesOffset, h.commentsSize, h.commentsOffset})
    w.U32(v);
  w.Raw(h.version, 4);
  for (uint32_t v : {h.sampleSize, h.codeSet, h.privateSize, h.privateOffset}) w.U32(v);
  for (uint32_t v : h.spare) w.U32(v);
}

// Letter case is ignored, so .SCF passes as well as .scf. The casts matter because tolower is
// undefined for negative values other than EOF, and a foreign file can hold bytes above 127 here.
bool MagicMatches(const char* m) {
  return m[0] == '.' && std::tolower(static_cast<unsigned char>(m[1])) == 's' &&
         std::tolower(static_cast<unsigned char>(m[2])) == 'c' &&
         std::tolower(static_cast<unsigned char>(m[3])) == 'f';
}

// A block of count elements of size bytes at offset; an empty block always fits.
bool Fits(const ClByteReader& file, uint64_t offset, uint64_t count, uint64_t size) {
  return count == 0 || file.CanReadAt(offset, count, size);
}

const uint8_t* At(const ClByteReader& file, uint64_t offset) { return file.Data() + offset; }

// The high byte comes first, so the bytes 0x01 0x02 load as 0x0102 whatever the byte order of the
// host.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Load32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Copies the elements as they lie in the file without swapping bytes, so T has to consist of
// single bytes with no padding. Wider values go through Load16 or Load32 instead. The range must
// have passed Fits beforehand.
template <class T>
void CopyBytes(Array<T>& dst, const ClByteReader& file, uint64_t offset, unsigned count) {
  dst.Resize(count);
  if (count) std::memcpy(dst.Data(), At(file, offset), size_t(count) * sizeof(T));
}

// Second-order delta coding in the width of T: 16-bit samples modulo 65536, and the 1-byte
// samples of a 3.00 file the same way modulo 256.
template <class T>
void DecodeDelta(T* x, unsigned n) {
  // p1 and p2 hold the last two decoded values, which is why the array can be decoded in place.
  // With 1-byte samples, the stored 10, 248, 1 become 10, then 248 + 20 - 0 = 268, which is 12
  // modulo 256, then 1 + 24 - 10 = 15.
  T p1 = 0, p2 = 0;
  for (unsigned i = 0; i < n; ++i) {
    T v = static_cast<T>(x[i] + 2 * p1 - p2);
    x[i] = v;
    p2 = p1;
    p1 = v;
  }
}

// The inverse of DecodeDelta: 10, 12, 15 gives 10, then 12 - 20 = -8, stored as 248 in one byte,
// then 15 - 24 + 10 = 1. The two elements before i are read again from x in their plain form, so
// out must not be the same array as x.
template <class T>
void EncodeDelta(const T* x, T* out, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    T a = i >= 1 ? x[i - 1] : 0, b = i >= 2 ? x[i - 2] : 0;
    out[i] = static_cast<T>(x[i] - 2 * a + b);
  }
}

// Element i, or zero past the end of a column shorter than the header says.
template <class T>
T ColumnAt(const Array<T>& array, unsigned i) {
  return i < array.Count() ? array.Data()[i] : T{};
}

}  // namespace

void DecodeDeltaDelta(Array<uint16_t>& samples) { DecodeDelta(samples.Data(), samples.Count()); }

// The two arrays must be different objects, since encoding in place would overwrite samples that
// the next two differences still need.
void EncodeDeltaDelta(Array<uint16_t>& out, const Array<uint16_t>& in) {
  if (out.Count() != in.Count()) out.Resize(in.Count());
  EncodeDelta(in.Data(), out.Data(), in.Count());
}

// The header's own version starts as zero bytes, so it is brought in line with version_ before a
// caller can look at it.
ClScfFile::ClScfFile() {
  std::memcpy(v3_.header.version, version_, 4);
}

// The header's sample size picks the array, and the index is checked against that array's own
// length rather than the header's count, because callers can resize the arrays through V3().
unsigned ClScfFile::Sample(int channel, unsigned i) const {
  if (channel < 0 || channel >= kChannels) return 0;
  if (v3_.header.sampleSize == 1)
    return i < v3_.samples1[channel].Count() ? v3_.samples1[channel].Data()[i] : 0;
  return i < v3_.samples2[channel].Count() ? v3_.samples2[channel].Data()[i] : 0;
}

bool ClScfFile::ResizeSamples(unsigned count, unsigned sampleSize) {
  // The size is checked before a channel is touched, so a refused call changes nothing.
  if (sampleSize != 1 && sampleSize != 2) return false;
  for (int c = 0; c < kChannels; ++c) {
    if (sampleSize == 1)
      v3_.samples1[c].Resize(count);
    else
      v3_.samples2[c].Resize(count);
  }
  v3_.header.samples = count;
  v3_.header.sampleSize = sampleSize;
  // The bases follow the four channels directly: 1000 samples of 2 bytes starting at 128 put them
  // at 128 + 8000 = 8128. BuildImage works this offset out again from the arrays.
  v3_.header.basesOffset = v3_.header.samplesOffset + count * sampleSize * 4;
  return true;
}

bool ClScfFile::LoadFromFile(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!FileIO::ReadAll(path, bytes, why)) {
    SetError(error, why);
    return false;
  }
  return LoadFromBytes(bytes, error);
}

// Checks run from the outside in: length, magic, an optional second header, sample size, then the
// extent of the four blocks. The two forms are replaced after these have passed, and ReadV3 or
// ReadV2 then reads without bounds checks of its own.
bool ClScfFile::LoadFromBytes(std::span<const uint8_t> bytes, std::string* error) {
  using namespace tracefiles;
  ClByteReader file(bytes, En_ByteOrder::Big);
  if (bytes.empty()) {
    SetError(error, EmptyFile());
    return false;
  }
  if (bytes.size() < St_ScfHeader::kSize) {
    // A start of the magic is a cut header; anything else is some other file.
    char magic[4] = {'.', 's', 'c', 'f'};
    // The bytes present overwrite the start of a complete magic, so a file holding just ".s" still
    // compares as ".scf" and is reported as truncated, while "ab" is reported as foreign.
    std::memcpy(magic, bytes.data(), std::min<size_t>(bytes.size(), 4));
    SetError(error, MagicMatches(magic) ? TruncatedAt(bytes.size(), "the SCF header", St_ScfHeader::kSize)
                                        : "not an SCF file");
    return false;
  }
  St_ScfHeader h = ReadHeader(file);
  if (!MagicMatches(h.magic)) {
    SetError(error, "not an SCF file");
    return false;
  }
  // This has to come before the second header is looked at, because that step may overwrite the
  // first character to choose the layout.
  std::memcpy(version_, h.version, 4);
  // Files whose samples live behind a second header in the private block. Only a private block
  // that holds a whole header with the SCF magic is one: a file without samples and with a
  // short private block of its own (which our writer puts behind the comments) is read as it is.
  if (h.privateOffset != 0 && h.privateSize >= St_ScfHeader::kSize && h.samples == 0) {
    if (!file.CanReadAt(h.privateOffset, St_ScfHeader::kSize)) {
      SetError(error,
               TruncatedAt(bytes.size(), "the SCF private header", EndOf(h.privateOffset, 1, St_ScfHeader::kSize)));
      return false;
    }
    ClByteReader inner = file.Sub(h.privateOffset, St_ScfHeader::kSize);
    const St_ScfHeader second = ReadHeader(inner);
    if (MagicMatches(second.magic)) {
      // The sample count and position are all that is taken from the second header. Sample size,
      // bases and comments stay those of the outer one, and the samples start right behind the
      // inner 128 bytes.
      h.samples = second.samples;
      h.samplesOffset = h.privateOffset + 128;
      // Sends the file to ReadV2 even if its outer header says 3.00, since the layout is chosen
      // below from this character.
      version_[0] = '2';
    }
  }
  if (h.sampleSize != 1 && h.sampleSize != 2) {
    SetError(error, "SCF sample size " + std::to_string(h.sampleSize) + " is neither 1 nor 2");
    return false;
  }
  // The counts are widened to 64 bits before multiplying. In 32 bits, 0x40000000 samples times 4
  // would wrap to 0 and pass as an empty block. A base takes 12 bytes in both layouts: 4 for the
  // peak, 4 probabilities, 1 character and 3 spare.
  const struct {
    const char* part;
    uint64_t offset, count, width;
  } blocks[] = {{"the SCF samples", h.samplesOffset, uint64_t(h.samples) * 4, h.sampleSize},
                {"the SCF bases", h.basesOffset, h.bases, 12},
                {"the SCF comments", h.commentsOffset, h.commentsSize, 1},
                {"the SCF private data", h.privateOffset, h.privateSize, 1}};
  for (const auto& block : blocks)
    if (!Fits(file, block.offset, block.count, block.width)) {
      SetError(error, TruncatedAt(bytes.size(), block.part, EndOf(block.offset, block.count, block.width)));
      return false;
    }
  // Both forms start afresh, so nothing from an earlier load remains. After a file read by
  // columns, the 2.00 form holds just the header.
  v2_ = St_ScfFile();
  v2_.header = h;
  v3_ = St_ScfFileV3();
  v3_.header = h;
  std::memcpy(v3_.header.version, version_, 4);
  // Any version from "3" on is read by columns and any before it interleaved, blank or unknown
  // ones too: every block lies where the header says and is checked against the file above,
  // and no later layout than 3 was ever published.
  const bool layout3 = static_cast<unsigned char>(version_[0]) >= '3' && h.samplesOffset != 0;
  if (layout3)
    ReadV3(file);
  else
    ReadV2(file);
  return true;
}

// Walks the file with one running offset, so the columns must be read in file order. With 100
// samples of 2 bytes at 128, the channels start at 128, 328, 528 and 728.
void ClScfFile::ReadV3(const ClByteReader& file) {
  const St_ScfHeader& h = v3_.header;
  const unsigned n = h.samples;
  uint64_t at = h.samplesOffset;
  for (int c = 0; c < kChannels; ++c) {
    if (h.sampleSize == 1) {
      CopyBytes(v3_.samples1[c], file, at, n);
      // The bytes just copied are still differences. Each channel is coded separately, so decoding
      // starts from zero again for every one.
      DecodeDelta(v3_.samples1[c].Data(), n);
      at += n;
    } else {
      Array<uint16_t>& ch = v3_.samples2[c];
      ch.Resize(n);
      const uint8_t* p = At(file, at);
      for (unsigned i = 0; i < n; ++i) ch.Data()[i] = Load16(p + size_t(i) * 2);
      DecodeDeltaDelta(ch);
      at += uint64_t(n) * 2;
    }
  }
  const unsigned b = h.bases;
  at = h.basesOffset;
  v3_.peakIndex.Resize(b);
  for (unsigned i = 0; i < b; ++i) v3_.peakIndex.Data()[i] = Load32(At(file, at + uint64_t(i) * 4));
  at += uint64_t(b) * 4;
  // The offset moves on by b after each probability column, leaving it at the base characters.
  // With 10 bases at 928, the peaks fill 928 to 967, the probabilities start at 968, 978, 988 and
  // 998, the characters at 1008 and the spare bytes at 1018.
  for (int c = 0; c < kChannels; ++c, at += b) CopyBytes(v3_.prob[c], file, at, b);
  CopyBytes(v3_.baseChars, file, at, b);
  at += b;
  CopyBytes(v3_.spareBases, file, at, b);
  CopyBytes(v3_.comments, file, h.commentsOffset, h.commentsSize);
  CopyBytes(v3_.privateData, file, h.privateOffset, h.privateSize);
}

// Fills the 2.00 form as the file has it and the column form beside it, so callers of V3() need
// not know which layout was loaded. The samples are plain values here and must not go through
// DecodeDelta.
void ClScfFile::ReadV2(const ClByteReader& file) {
  const St_ScfHeader& h = v2_.header;
  const unsigned n = h.samples;
  const uint8_t* p = At(file, h.samplesOffset);
  if (h.sampleSize == 1) {
    CopyBytes(v2_.samples1, file, h.samplesOffset, n);
    for (int c = 0; c < kChannels; ++c) v3_.samples1[c].Resize(n);
    // One sample point is four consecutive bytes in the order A, C, G, T, so the byte at i * 4 + c
    // belongs to channel c.
    for (unsigned i = 0; i < n; ++i)
      for (int c = 0; c < kChannels; ++c) v3_.samples1[c].Data()[i] = p[size_t(i) * 4 + c];
  } else {
    v2_.samples2.Resize(n);
    for (int c = 0; c < kChannels; ++c) v3_.samples2[c].Resize(n);
    for (unsigned i = 0; i < n; ++i) {
      const uint8_t* s = p + size_t(i) * 8;
      St_Samples2& point = v2_.samples2.Data()[i];
      point = {Load16(s), Load16(s + 2), Load16(s + 4), Load16(s + 6)};
      v3_.samples2[0].Data()[i] = point.A;
      v3_.samples2[1].Data()[i] = point.C;
      v3_.samples2[2].Data()[i] = point.G;
      v3_.samples2[3].Data()[i] = point.T;
    }
  }
  const unsigned b = h.bases;
  v2_.bases.Resize(b);
  v3_.peakIndex.Resize(b);
  for (int c = 0; c < kChannels; ++c) v3_.prob[c].Resize(b);
  v3_.baseChars.Resize(b);
  v3_.spareBases.Resize(b);
  for (unsigned i = 0; i < b; ++i) {
    // A record is unpacked by field rather than copied whole because the peak index is big-endian
    // in the file.
    const uint8_t* s = At(file, h.basesOffset + uint64_t(i) * 12);
    St_Base& base = v2_.bases.Data()[i];
    base.peakIndex = Load32(s);
    base.probA = s[4];
    base.probC = s[5];
    base.probG = s[6];
    base.probT = s[7];
    base.base = static_cast<char>(s[8]);
    std::memcpy(base.spare, s + 9, 3);
    v3_.peakIndex.Data()[i] = base.peakIndex;
    v3_.prob[0].Data()[i] = base.probA;
    v3_.prob[1].Data()[i] = base.probC;
    v3_.prob[2].Data()[i] = base.probG;
    v3_.prob[3].Data()[i] = base.probT;
    v3_.baseChars.Data()[i] = static_cast<uint8_t>(base.base);
  }
  CopyBytes(v2_.comments, file, h.commentsOffset, h.commentsSize);
  CopyBytes(v2_.privateData, file, h.privateOffset, h.privateSize);
  v3_.comments = v2_.comments;
  v3_.privateData = v2_.privateData;
}

// Recomputes the counts and offsets from the arrays, so callers may change those through V3()
// without updating the header. The results stay in the header after the call, which is why it is
// not const.
std::vector<uint8_t> ClScfFile::BuildImage() {
  St_ScfHeader& h = v3_.header;
  if (h.sampleSize != 1 && h.sampleSize != 2) return {};
  // The layout written is always 3.00, whatever version a loaded file had.
  std::memcpy(h.version, "3.00", 4);
  std::memcpy(h.magic, ".scf", 4);
  const int size = static_cast<int>(h.sampleSize);
  // Channel A sets the sample count for all four channels, just as its probability column sets the
  // number of bases below. Longer arrays are cut to that length.
  h.samples = size == 1 ? v3_.samples1[0].Count() : v3_.samples2[0].Count();
  h.samplesOffset = 128;
  h.bases = v3_.prob[0].Count();
  h.basesOffset = h.samples * h.sampleSize * 4 + 128;
  h.commentsSize = v3_.comments.Count();
  h.commentsOffset = h.bases * 12 + h.basesOffset;
  h.privateSize = v3_.privateData.Count();
  h.privateOffset = h.commentsOffset + h.commentsSize;
  const uint64_t total = 128 + uint64_t(h.samples) * h.sampleSize * 4 + uint64_t(h.bases) * 12 +
                         uint64_t(h.commentsSize) + h.privateSize;
  // The total was summed in 64 bits, whereas the offsets above may wrap. Each offset is a partial
  // sum of this total, so once it fits, none of them has wrapped.
  if (total > UINT32_MAX) return {};  // offsets are 32-bit

  ClByteWriter w(En_ByteOrder::Big);
  w.Reserve(size_t(h.privateOffset) + h.privateSize);
  WriteHeader(w, h);
  // Every column is written at the length the header states, so the offsets stay true even when
  // a caller left the arrays of unequal length.
  const unsigned n = h.samples;
  for (int c = 0; c < kChannels; ++c) {
    if (size == 1) {
      // A short channel is filled up before encoding, not after. A zero appended to the coded form
      // of 10, 12 would decode to 2 * 12 - 10 = 14 and continue the slope instead of giving a zero
      // sample.
      std::vector<uint8_t> in(n, 0), coded(n);
      const Array<uint8_t>& ch = v3_.samples1[c];
      std::copy(ch.Data(), ch.Data() + std::min(n, ch.Count()), in.data());
      EncodeDelta(in.data(), coded.data(), n);
      w.Raw(coded.data(), coded.size());
    } else {
      Array<uint16_t> in(n);
      const Array<uint16_t>& ch = v3_.samples2[c];
      std::copy(ch.Data(), ch.Data() + std::min(n, ch.Count()), in.Data());
      Array<uint16_t> coded;
      EncodeDeltaDelta(coded, in);
      // Written one value at a time so that the writer puts the high byte first; a raw copy would
      // carry the host's byte order into the file.
      for (unsigned i = 0; i < n; ++i) w.U16(coded.Data()[i]);
    }
  }
  const unsigned b = h.bases;
  for (unsigned i = 0; i < b; ++i) w.U32(ColumnAt(v3_.peakIndex, i));
  for (int c = 0; c < kChannels; ++c)
    for (unsigned i = 0; i < b; ++i) w.U8(ColumnAt(v3_.prob[c], i));
  for (unsigned i = 0; i < b; ++i) w.U8(ColumnAt(v3_.baseChars, i));
  for (unsigned i = 0; i < b; ++i) {
    if (i < v3_.spareBases.Count())
      w.Raw(v3_.spareBases.Data()[i].spare, 3);
    else
      w.Zeros(3);
  }
  // Comments and then private data, the order in which their offsets were worked out above.
  w.Raw(v3_.comments.Data(), v3_.comments.Count());
  w.Raw(v3_.privateData.Data(), v3_.privateData.Count());
  return w.Take();
}

// There are two kinds of failure. An unusable target sets error and falls through to the throw at
// the end, while an empty image or a failed write returns false from inside the last branch.
bool ClScfFile::SaveToFile(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "a.scf" has no parent path, and the folder checks below need a real
  // directory to look at.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  const auto failed = [error](std::string why) {
    if (error) *error = std::move(why);
  };
  // The overload with an error code is used so that a missing target, normal for a new file, does
  // not raise a filesystem exception.
  const fs::file_status status = fs::status(path, ec);
  if (path.empty()) failed("no file name");
  else if (!fs::is_directory(folder, ec)) failed("no folder '" + folder.string() + "'");
  else if (fs::exists(status) && !fs::is_regular_file(status)) failed("not a regular file '" + path + "'");
  else if (::access(folder.c_str(), W_OK) != 0) failed("folder '" + folder.string() + "' cannot be written");
  else {
    std::vector<uint8_t> image = BuildImage();
    if (image.empty()) {
      failed("no samples to write");
      return false;
    }
    std::string why;
    if (FileIO::WriteAtomically(path, image, why)) return true;
    failed(why);
    return false;
  }
  throw XFailedToOpen();
}

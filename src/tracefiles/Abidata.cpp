// Abidata.cpp: one pass over the directory of an in-memory ABIF/KV1 file; every item is located and
// bounds-checked against the file before a byte of it is read.
#include "tracefiles/Abidata.h"
#include "tracefiles/ReadFailure.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/FileIO.h"

namespace abif {

void PasString::Assign(const char* chars, size_t count) {
  count = std::min<size_t>(count, 255);
  std::memcpy(text, chars, count);
  text[count] = '\0';
  length = static_cast<uint8_t>(count);
}

void CString::Assign(const char* chars, size_t count) {
  count = std::min(count, kMaxChars);
  std::memcpy(text, chars, count);
  text[count] = '\0';
  length = static_cast<uint16_t>(count);
}

}  // namespace abif

namespace {

constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
         uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

uint32_t TagValue(const St_ABIRecord& rec) {
  return uint32_t(uint8_t(rec.tag[0])) << 24 | uint32_t(uint8_t(rec.tag[1])) << 16 |
         uint32_t(uint8_t(rec.tag[2])) << 8 | uint32_t(uint8_t(rec.tag[3]));
}

inline uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t Load32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

constexpr uint16_t kTypePString = 18;
constexpr uint16_t kTypeLong = 5;

// The bytes of count elements of width bytes, or null when they are not all there.
const uint8_t* ItemBytes(const ClByteReader& file, const St_ABIRecord& rec, uint64_t count,
                         uint64_t width) {
  uint64_t bytes = 0;
  if (!ClByteReader::CheckedMul(count, width, bytes)) return nullptr;
  if (rec.dataSize <= 4) return bytes <= 4 ? rec.inlineData : nullptr;
  if (!file.CanReadAt(rec.dataOffset, count, width)) return nullptr;
  return file.Data() + rec.dataOffset;
}

// Shared body of the fixed-width readers: bounds, then one store per element.
template <size_t Width, typename Store>
int ReadItems(const ClByteReader& file, const St_ABIRecord& rec, int max, Store store) {
  if (max < 0 || rec.elementCount > static_cast<uint32_t>(max)) return -2;
  const uint8_t* p = ItemBytes(file, rec, rec.elementCount, Width);
  if (!p) return -1;
  // The count is at most max here; bounding the loop by both says so to the compiler too, which
  // otherwise warns of a write past a one-element destination it cannot see is never reached.
  const uint32_t n = std::min(rec.elementCount, static_cast<uint32_t>(max));
  for (uint32_t i = 0; i < n; ++i) store(i, p + size_t(i) * Width);
  return static_cast<int>(n);
}

}  // namespace

bool St_ABIRecord::TagIs(const char (&name)[5]) const { return std::memcmp(tag, name, 4) == 0; }

St_ABIRecord ReadAbiRecord(const ClByteReader& file, uint64_t offset) {
  St_ABIRecord rec;
  if (!file.CanReadAt(offset, St_ABIRecord::kSize)) return rec;
  const uint8_t* p = file.Data() + offset;
  std::memcpy(rec.tag, p, 4);
  rec.number = static_cast<int32_t>(Load32(p + 4));
  rec.elementType = Load16(p + 8);
  rec.elementSize = Load16(p + 10);
  rec.elementCount = Load32(p + 12);
  rec.dataSize = Load32(p + 16);
  std::memcpy(rec.inlineData, p + 20, 4);
  rec.dataOffset = Load32(p + 20);
  rec.dataHandle = Load32(p + 24);
  return rec;
}

int ReadAbiBytes(const ClByteReader& file, const St_ABIRecord& rec, uint8_t* dst, int max) {
  return ReadItems<1>(file, rec, max, [&](uint32_t i, const uint8_t* p) { dst[i] = p[0]; });
}

int ReadAbiChars(const ClByteReader& file, const St_ABIRecord& rec, char* dst, int max) {
  return ReadItems<1>(file, rec, max,
                      [&](uint32_t i, const uint8_t* p) { dst[i] = static_cast<char>(p[0]); });
}

int ReadAbiShorts(const ClByteReader& file, const St_ABIRecord& rec, int16_t* dst, int max) {
  return ReadItems<2>(file, rec, max, [&](uint32_t i, const uint8_t* p) {
    dst[i] = static_cast<int16_t>(Load16(p));
  });
}

int ReadAbiLongs(const ClByteReader& file, const St_ABIRecord& rec, uint32_t* dst, int max) {
  return ReadItems<4>(file, rec, max, [&](uint32_t i, const uint8_t* p) { dst[i] = Load32(p); });
}

int ReadAbiFloats(const ClByteReader& file, const St_ABIRecord& rec, float* dst, int max) {
  return ReadItems<4>(file, rec, max, [&](uint32_t i, const uint8_t* p) {
    uint32_t bits = Load32(p);
    std::memcpy(&dst[i], &bits, 4);
  });
}

int ReadAbiDates(const ClByteReader& file, const St_ABIRecord& rec, St_ABIDate* dst, int max) {
  return ReadItems<4>(file, rec, max, [&](uint32_t i, const uint8_t* p) {
    dst[i].year = Load16(p);
    dst[i].month = p[2];
    dst[i].day = p[3];
  });
}

int ReadAbiTimes(const ClByteReader& file, const St_ABIRecord& rec, St_ABITime* dst, int max) {
  return ReadItems<4>(file, rec, max, [&](uint32_t i, const uint8_t* p) {
    dst[i].hour = p[0];
    dst[i].minute = p[1];
    dst[i].second = p[2];
    dst[i].hundredths = p[3];
  });
}

int ReadAbiPasString(const ClByteReader& file, const St_ABIRecord& rec, abif::PasString& dst) {
  if (rec.dataSize == 0) return -1;
  const uint8_t* p = ItemBytes(file, rec, 1, 1);
  if (!p) return -1;
  // The length byte may claim more than the item holds; the item's size wins.
  size_t n = std::min<size_t>(p[0], rec.dataSize - 1);
  p = ItemBytes(file, rec, n + 1, 1);
  if (!p) return -1;
  dst.Assign(reinterpret_cast<const char*>(p + 1), n);
  return dst.length;
}

int ReadAbiCString(const ClByteReader& file, const St_ABIRecord& rec, abif::CString& dst) {
  size_t skip = 0;
  size_t n = rec.elementCount;
  if (rec.elementType == kTypePString) {
    // Some 3130 files store User and similar texts as pStrings although cStrings are usual.
    if (n == 0) return -1;
    const uint8_t* p = ItemBytes(file, rec, 1, 1);
    if (!p) return -1;
    skip = 1;
    n = std::min<size_t>(p[0], n - 1);
  }
  n = std::min(n, abif::CString::kMaxChars);
  const uint8_t* p = ItemBytes(file, rec, skip + n, 1);
  if (!p) return -1;
  const char* chars = reinterpret_cast<const char*>(p + skip);
  const void* nul = std::memchr(chars, 0, n);
  if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - chars);
  dst.Assign(chars, n);
  return dst.length;
}

bool ReadAbiShortArray(const ClByteReader& file, const St_ABIRecord& rec,
                       std::vector<uint16_t>& dst) {
  const uint8_t* p = ItemBytes(file, rec, rec.elementCount, 2);
  if (!p) return false;
  dst.resize(rec.elementCount);
  for (uint32_t i = 0; i < rec.elementCount; ++i) dst[i] = Load16(p + size_t(i) * 2);
  return true;
}

bool ReadAbiFirstLast(const ClByteReader& file, const St_ABIRecord& rec,
                      std::pair<uint16_t, uint16_t>& dst) {
  if (rec.elementCount == 0) return false;
  const uint8_t* p = ItemBytes(file, rec, rec.elementCount, 2);
  if (!p) return false;
  dst = {Load16(p), Load16(p + size_t(rec.elementCount - 1) * 2)};
  return true;
}

int CompareAbiRecordNumber(const void* a, const void* b) {
  int32_t x = static_cast<const St_ABIRecord*>(a)->number;
  int32_t y = static_cast<const St_ABIRecord*>(b)->number;
  return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

// Signed 16-bit big-endian samples to floats, with the smallest and largest sample on the way
// (both start at the values passed in). This loop is most of the cost of reading a trace file,
// and the compiler leaves it scalar, so x86-64 converts eight samples per step.
void DecodeBigEndianShorts(const uint8_t* p, uint32_t n, float* out, int16_t& lowest, int16_t& highest) {
  uint32_t c = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    __m128i low = _mm_set1_epi16(lowest), high = _mm_set1_epi16(highest);
    for (; c + 8 <= n; c += 8) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * size_t(c)));
      v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));  // byte swap per sample
      low = _mm_min_epi16(low, v);
      high = _mm_max_epi16(high, v);
      const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);  // sign-extended
      const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
      _mm_storeu_ps(out + c, _mm_cvtepi32_ps(lo));
      _mm_storeu_ps(out + c + 4, _mm_cvtepi32_ps(hi));
    }
    alignas(16) int16_t lows[8], highs[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    lowest = *std::min_element(lows, lows + 8);
    highest = *std::max_element(highs, highs + 8);
  }
#endif
  for (; c < n; ++c) {
    const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(p[2 * c] << 8 | p[2 * c + 1]));
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    out[c] = static_cast<float>(v);
  }
}

}  // namespace

bool ReadAbiTraceMatrix(const ClByteReader& file, std::vector<St_ABIRecord>& records,
                        ClMatrix<float>& matrix, std::vector<St_ABIRowRange>* ranges) {
  std::stable_sort(records.begin(), records.end(),
                   [](const St_ABIRecord& a, const St_ABIRecord& b) { return a.number < b.number; });
  uint32_t columns = 0;
  uint64_t total = 0;
  std::vector<const uint8_t*> data(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    const St_ABIRecord& rec = records[r];
    if (rec.elementSize != 2) return false;
    data[r] = ItemBytes(file, rec, rec.elementCount, 2);
    if (!data[r]) return false;
    columns = std::max(columns, rec.elementCount);
    total += uint64_t(rec.elementCount) * 2;
  }
  // Each trace lies within the file, but several entries may point at one block: in a real file
  // every trace has bytes of its own, so together they fit in the file, and so do rows x columns
  // (the traces of one matrix are of about one length). Anything more is a damaged file that
  // would claim far more memory than its size.
  if (total > file.Size() || uint64_t(records.size()) * columns * 2 > 2 * uint64_t(file.Size())) return false;
  matrix.Resize(static_cast<int>(records.size()), static_cast<int>(columns));
  if (ranges) ranges->assign(records.size(), St_ABIRowRange{});
  for (size_t r = 0; r < records.size(); ++r) {
    float* row = matrix[static_cast<int>(r)];
    const uint8_t* p = data[r];
    uint32_t n = records[r].elementCount;
    // A padded row holds zeros too; an empty one counts as 0..0.
    int16_t lowest = n > 0 && n == columns ? INT16_MAX : 0;
    int16_t highest = n > 0 && n == columns ? INT16_MIN : 0;
    DecodeBigEndianShorts(p, n, row, lowest, highest);
    std::fill(row + n, row + columns, 0.0f);
    if (ranges) (*ranges)[r] = {lowest, highest, n};
  }
  return true;
}

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// ABIF 3.00 files (3500 .fsa and .hid) state a directory whose first entry's tag also starts a
// plain copy of the whole directory earlier in the file; in .hid files only that copy holds
// the traces as 16-bit values. Moves the offset to the lowest earlier occurrence.
uint64_t RepairDirectoryOffset(std::span<const uint8_t> bytes, uint64_t offset) {
  if (offset < 2 || offset > bytes.size() || bytes.size() - offset < 4) return offset;
  const uint8_t* key = bytes.data() + offset;
  // Positions 1 .. offset-1; a match may run into the stated directory itself.
  const void* hit = memmem(bytes.data() + 1, offset - 1 + 3, key, 4);
  return hit ? static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - bytes.data()) : offset;
}

// Why a trace matrix could not be read: the first trace that runs past the end of the file,
// else a damaged entry.
std::string TraceFailure(const ClByteReader& file, const std::vector<St_ABIRecord>& traces, const char* kind) {
  for (const St_ABIRecord& rec : traces) {
    const uint64_t end = tracefiles::EndOf(rec.dataOffset, rec.elementCount, 2);
    if (rec.elementSize == 2 && rec.dataSize > 4 && end > file.Size())
      return tracefiles::TruncatedAt(file.Size(), std::string("the ") + kind + " trace " + std::to_string(rec.number),
                                     end);
  }
  return std::string(kind) + " trace data missing or damaged";
}

int16_t SaturateToShort(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Fills info from one directory entry (the tag table of the information items).
void ReadInfoItem(const ClByteReader& file, const St_ABIRecord& rec, abif::St_ABIInfo& info,
                  const St_ABIReadTargets& targets, const St_ABIReadOptions& options) {
  auto listIndex = [&](size_t size) -> int64_t {
    int64_t i = int64_t(rec.number) - 1;
    return (i >= 0 && i < int64_t(size)) ? i : -1;
  };
  switch (TagValue(rec)) {
    case Tag("SpNm"): ReadAbiPasString(file, rec, info.sampleName); break;
    case Tag("TUBE"): ReadAbiPasString(file, rec, info.well); break;
    case Tag("CpEP"): ReadAbiBytes(file, rec, &info.capillaryEp, 1); break;
    case Tag("MCHN"): ReadAbiPasString(file, rec, info.instrument); break;
    case Tag("DyeB"): {
      char c = 0;
      if (ReadAbiChars(file, rec, &c, 1) == 1 && c == 'S')
        info.standardDye = static_cast<int16_t>(rec.number - 1);
      break;
    }
    case Tag("DyeN"): {
      int64_t i = listIndex(info.dyeNames.size());
      if (i >= 0) ReadAbiPasString(file, rec, info.dyeNames[size_t(i)]);
      break;
    }
    case Tag("StdF"): ReadAbiPasString(file, rec, info.sizeStandardFile); break;
    case Tag("APFN"): ReadAbiPasString(file, rec, info.analysisParamFile); break;
    case Tag("MODF"): ReadAbiPasString(file, rec, info.runModuleFile); break;
    case Tag("MODL"): {
      char model[1000];
      int n = ReadAbiChars(file, rec, model, 1000);
      if (n >= 1) info.model.assign(model, model + n);
      break;
    }
    case Tag("LANE"): ReadAbiShorts(file, rec, &info.lane, 1); break;
    case Tag("RUND"):
      if (rec.number == 1 || rec.number == 2) ReadAbiDates(file, rec, &info.runDate[rec.number - 1], 1);
      break;
    case Tag("RUNT"):
      if (rec.number == 1 || rec.number == 2) ReadAbiTimes(file, rec, &info.runTime[rec.number - 1], 1);
      break;
    case Tag("AOFF"): {
      int64_t i = listIndex(info.dyeOffsets.size());
      if (i >= 0) ReadAbiLongs(file, rec, &info.dyeOffsets[size_t(i)], 1);
      break;
    }
    case Tag("SCAN"): {
      // 3130/3730 files store the scan count as a 32-bit value; read it by its stored type.
      if (rec.elementType == kTypeLong || rec.elementSize == 4) {
        uint32_t v = 0;
        if (ReadAbiLongs(file, rec, &v, 1) == 1) info.scanCount = SaturateToShort(int32_t(v));
      } else {
        ReadAbiShorts(file, rec, &info.scanCount, 1);
      }
      break;
    }
    case Tag("CMNT"): {
      int64_t i = listIndex(info.comments.size());
      if (i >= 0) ReadAbiPasString(file, rec, info.comments[size_t(i)]);
      break;
    }
    case Tag("CTID"): ReadAbiCString(file, rec, info.containerId); break;
    case Tag("CTNM"): ReadAbiCString(file, rec, info.containerName); break;
    case Tag("CTOw"): ReadAbiCString(file, rec, info.containerOwner); break;
    case Tag("RunN"): ReadAbiCString(file, rec, info.runName); break;
    case Tag("User"): ReadAbiCString(file, rec, info.user); break;
    case Tag("RGNm"): ReadAbiCString(file, rec, info.resultsGroup); break;
    case Tag("PANL"): ReadAbiCString(file, rec, info.panel); break;
    case Tag("Satd"):
      if (options.readSaturation && targets.saturated &&
          ItemBytes(file, rec, rec.elementCount, 4)) {
        std::vector<uint32_t> values(rec.elementCount);
        if (ReadAbiLongs(file, rec, values.data(), int(std::min<uint32_t>(rec.elementCount, INT32_MAX))) ==
            int64_t(rec.elementCount))
          *targets.saturated = std::move(values);
      }
      break;
    default: break;
  }
}

}  // namespace

bool ReadAbiDirectory(std::span<const uint8_t> bytes, const St_ABIReadTargets& targets,
                      St_ABIReadOptions& options, std::string* error) {
  if (!targets.info) {
    SetError(error, "no information record given");
    return false;
  }
  using tracefiles::TruncatedAt;
  ClByteReader file(bytes, En_ByteOrder::Big);
  if (bytes.empty()) {
    SetError(error, tracefiles::EmptyFile());
    return false;
  }
  constexpr uint64_t kHeaderEnd = 6 + St_ABIRecord::kSize;
  // The signature, or as much of it as a cut file holds.
  auto startsWith = [&](const char* signature) {
    return std::memcmp(bytes.data(), signature, std::min<size_t>(bytes.size(), 4)) == 0;
  };
  const bool kv1 = startsWith("KV1F");
  if (!startsWith("ABIF") && !kv1) {
    SetError(error, "not an ABIF or KV1 file");
    return false;
  }
  if (!file.CanReadAt(0, kHeaderEnd)) {
    SetError(error, TruncatedAt(bytes.size(), "the ABIF header", kHeaderEnd));
    return false;
  }
  options.isKv1 = kv1 ? 1 : 0;
  const uint32_t traceTag = kv1 ? Tag("TRAC") : Tag("DATA");
  const uint16_t version = Load16(bytes.data() + 4);

  St_ABIRecord root = ReadAbiRecord(file, 6);
  if (!root.TagIs("tdir")) {
    SetError(error, "ABIF root entry is not 'tdir'");
    return false;
  }
  const uint32_t recordCount = root.elementCount;
  uint64_t dirOffset = root.dataOffset;
  if (version == 300) dirOffset = RepairDirectoryOffset(bytes, dirOffset);
  // The directory ends every file written whole; one past the end means a cut or foreign file.
  if (!file.CanReadAt(dirOffset, recordCount, St_ABIRecord::kSize)) {
    SetError(error, TruncatedAt(bytes.size(), "the ABIF directory",
                                tracefiles::EndOf(dirOffset, recordCount, St_ABIRecord::kSize)));
    return false;
  }

  abif::St_ABIInfo& info = *targets.info;
  bool dyeCountMet = false;
  std::vector<St_ABIRecord> rawList, analysedList;
  const St_ABIRecord* conditions[4] = {};
  St_ABIRecord conditionRecords[4];

  for (uint64_t i = 0; i < recordCount; ++i) {
    St_ABIRecord rec = ReadAbiRecord(file, dirOffset + St_ABIRecord::kSize * i);
    uint32_t tag = TagValue(rec);
    // The dye count decides the trace check, so it is taken whatever the switches say.
    if (tag == Tag("Dye#")) {
      int16_t n = 0;
      if (ReadAbiShorts(file, rec, &n, 1) == 1) {
        // Instruments record at most eight dyes; a count far beyond comes from a damaged file
        // and is refused before three tables of that many entries are made.
        if (n > kMaxAbiDyeCount) {
          SetError(error, "Dye# " + std::to_string(n) + " is more dyes than the " + std::to_string(kMaxAbiDyeCount) +
                              " a trace file may hold");
          return false;
        }
        info.dyeCount = n;
        dyeCountMet = true;
        if (n > 0) {
          info.dyeNames.resize(size_t(n));
          info.dyeOffsets.resize(size_t(n));
          info.comments.resize(size_t(n));
        }
      }
    } else if (options.readInfo) {
      ReadInfoItem(file, rec, info, targets, options);
    }
    if (tag == traceTag) {
      int32_t n = rec.number;
      if (n >= 5 && n <= 8) {
        conditionRecords[n - 5] = rec;
        conditions[n - 5] = &conditionRecords[n - 5];
      } else if ((n >= 0 && n <= 4) || n == 105 || n == 106) {
        rawList.push_back(rec);
      } else if ((n >= 9 && n <= 12) || n == 205 || n == 206) {
        analysedList.push_back(rec);
      }
    }
  }

  // Some Sanger files (no_smpl1.ab1) carry no Dye# at all; their traces give the dye count.
  if (!dyeCountMet && !rawList.empty()) info.dyeCount = static_cast<int16_t>(rawList.size());
  if (info.standardDye >= info.dyeCount) info.standardDye = static_cast<int16_t>(info.dyeCount - 1);

  if (int64_t(rawList.size()) > info.dyeCount || int64_t(analysedList.size()) > info.dyeCount) {
    SetError(error, "more traces than dyes");
    return false;
  }
  if (options.readRaw && targets.raw && !ReadAbiTraceMatrix(file, rawList, *targets.raw, targets.rawRanges)) {
    SetError(error, TraceFailure(file, rawList, "raw"));
    return false;
  }
  if (options.readAnalysed && targets.analysed &&
      !ReadAbiTraceMatrix(file, analysedList, *targets.analysed)) {
    SetError(error, TraceFailure(file, analysedList, "analysed"));
    return false;
  }

  const uint8_t switches[4] = {options.readVoltage, options.readCurrent, options.readPower,
                               options.readTemperature};
  std::vector<uint16_t>* series[4] = {targets.voltage, targets.current, targets.power,
                                      targets.temperature};
  std::pair<uint16_t, uint16_t>* pairs[4] = {&info.voltage, &info.current, &info.power,
                                             &info.temperature};
  for (int k = 0; k < 4; ++k) {
    if (!conditions[k]) continue;
    if (switches[k] && series[k]) {
      if (ReadAbiShortArray(file, *conditions[k], *series[k]) && series[k]->size() > 1)
        *pairs[k] = {series[k]->front(), series[k]->back()};
    } else {
      ReadAbiFirstLast(file, *conditions[k], *pairs[k]);
    }
  }
  return true;
}

namespace {

// One read buffer for every file of an import (one thread): a fresh one per file costs fresh
// pages. An unusually large file does not keep its memory.
FileIO::ByteBuffer& ReadBuffer() {
  static FileIO::ByteBuffer bytes;
  return bytes;
}

}  // namespace

void ReleaseAbiReadBuffer() { FileIO::ByteBuffer().swap(ReadBuffer()); }

std::span<const uint8_t> AbiReadBuffer() { return ReadBuffer(); }

bool ReadAbiDirectory(const std::string& path, const St_ABIReadTargets& targets,
                      St_ABIReadOptions& options, std::string* error) {
  FileIO::ByteBuffer& bytes = ReadBuffer();
  constexpr size_t kKeptBytes = size_t(16) << 20;
  std::string why;
  bool ok = FileIO::ReadAll(path, bytes, why);
  if (!ok) SetError(error, why);
  else ok = ReadAbiDirectory(bytes, targets, options, error);
  if (bytes.capacity() > kKeptBytes) FileIO::ByteBuffer().swap(bytes);
  return ok;
}

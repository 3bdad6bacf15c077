// Kv1_fileio.cpp: the file image is built in memory and written in one atomic step.
#include "tracefiles/Kv1_fileio.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "core/ClByteWriter.h"
#include "core/FileIO.h"
#include "core/ClLogManager.h"
#include "tracefiles/AbiDateTime.h"

namespace {

// The bytes are joined as unsigned values because shifting a set high bit into the sign of an int
// is best avoided; the final cast restores negative numbers.
int32_t Get32(const St_DirEntry& e, size_t at) {
  return static_cast<int32_t>(uint32_t(e[at]) << 24 | uint32_t(e[at + 1]) << 16 |
                              uint32_t(e[at + 2]) << 8 | uint32_t(e[at + 3]));
}

void Put32(St_DirEntry& e, size_t at, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  e[at] = uint8_t(v >> 24);
  e[at + 1] = uint8_t(v >> 16);
  e[at + 2] = uint8_t(v >> 8);
  e[at + 3] = uint8_t(v);
}

void Put16(St_DirEntry& e, size_t at, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  e[at] = uint8_t(v >> 8);
  e[at + 1] = uint8_t(v);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// Fills all 28 bytes: tag at 0, number at 4, type at 8, element size at 10, count at 12, data size
// at 16, offset at 20 and handle at 24. The getters and setters below rely on these positions. The
// array reference makes the compiler insist on a four-character tag plus its terminator, which is
// not copied.
void InitDirEntry(St_DirEntry& entry, const char (&tag)[5], int32_t number, int16_t type,
                  int16_t elementSize, int32_t count, int32_t dataSize, int32_t offsetOrData) {
  std::memcpy(entry.data(), tag, 4);
  Put32(entry, 4, number);
  Put16(entry, 8, type);
  Put16(entry, 10, elementSize);
  Put32(entry, 12, count);
  Put32(entry, 16, dataSize);
  Put32(entry, 20, offsetOrData);
  Put32(entry, 24, 0);
}

bool IsEmptyDirEntry(const St_DirEntry& e) {
  return DirEntryNumber(e) == 0 && DirEntryElementSize(e) == 0 && DirEntryCount(e) == 0 &&
         DirEntryDataSize(e) == 0 && DirEntryOffset(e) == 0;
}

int32_t DirEntryNumber(const St_DirEntry& e) { return Get32(e, 4); }
int16_t DirEntryElementSize(const St_DirEntry& e) { return static_cast<int16_t>(e[10] << 8 | e[11]); }
int32_t DirEntryCount(const St_DirEntry& e) { return Get32(e, 12); }
int32_t DirEntryDataSize(const St_DirEntry& e) { return Get32(e, 16); }
int32_t DirEntryOffset(const St_DirEntry& e) { return Get32(e, 20); }
void SetDirEntryCount(St_DirEntry& e, int32_t v) { if (v >= 1) Put32(e, 12, v); }
void SetDirEntryDataSize(St_DirEntry& e, int32_t v) { if (v >= 1) Put32(e, 16, v); }
void SetDirEntryOffset(St_DirEntry& e, int32_t v) { if (v >= 1) Put32(e, 20, v); }

void TraceToBytes(const std::vector<int16_t>& trace, std::vector<uint8_t>& bytes) {
  bytes.resize(trace.size() * 2);
  for (size_t i = 0; i < trace.size(); ++i) {
    auto v = static_cast<uint16_t>(trace[i]);
    bytes[2 * i] = uint8_t(v >> 8);
    bytes[2 * i + 1] = uint8_t(v);
  }
}

// For example, 2.5 gives floor(3.0) = 3 and -1.5 gives floor(-1.0) = -1. The sum is done in double
// because in float a value just under 0.5 could round up to 1.
int16_t Kv1SampleFromFloat(float value) {
  // Rounded half up on both sides of zero: truncating value + 0.5 would move every negative
  // whole number (a raw baseline of -1) one step toward zero. Clamped rather than wrapped, so a
  // saturated 40000 does not come back as a negative dip.
  double v = std::floor(double(value) + 0.5);
  // NaN fails both comparisons below and would reach the integer cast, whose result is then
  // undefined, so it is caught first.
  if (std::isnan(v)) return 0;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return static_cast<int16_t>(v);
}

int CL_DirEnList::Add(const St_DirEntry& entry, int32_t dataIndex) {
  if (IsEmptyDirEntry(entry)) return -1;
  items.push_back({entry, dataIndex});
  return static_cast<int>(items.size() - 1);
}

// The index returned is what a directory entry keeps as dataIndex. Blocks must therefore not be
// reordered or removed before WriteImage looks them up.
int CL_DataList::Add(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return -1;
  items.push_back({bytes, -1});
  return static_cast<int>(items.size() - 1);
}

// The root entry describes the directory itself, as 28-byte elements. Its count and size are
// filled in by BuildDirectory and its offset by WriteImage.
CL_ABI::CL_ABI() { InitDirEntry(root, "tdir", 1, 1023, 28, 0, 0, 0); }

void CL_ABI::SetAbifSignature() { std::memcpy(signature, "ABIF", 4); }

// Data blocks go out first so that their positions are known when the entries pointing to them are
// written. One trace of 100 samples with its 6 entries gives 200 bytes at 128, the directory at
// 328 and a total of 496.
bool CL_ABI::WriteImage(std::vector<uint8_t>& image) {
  if (IsEmpty() || dirs.items.empty()) return false;
  ClByteWriter w(En_ByteOrder::Big);
  size_t total = kHeaderSize + dirs.items.size() * St_DirEntry().size();
  for (const auto& block : data.items) total += block.bytes.size();
  // Offsets are signed 32-bit in the file.
  if (total > size_t(INT32_MAX)) return false;
  w.Reserve(total);
  w.Raw(signature, 4);
  w.U16(101);
  w.Raw(root.data(), root.size());
  // Signature, version and root take 4 + 2 + 28 = 34 bytes, and 94 zeros bring the header to the
  // 128 where the first block must start.
  w.Zeros(94);
  for (auto& block : data.items) {
    block.fileOffset = static_cast<int32_t>(w.Size());
    w.Raw(block.bytes.data(), block.bytes.size());
  }
  dirs.directoryOffset = static_cast<int32_t>(w.Size());
  for (auto& item : dirs.items) {
    // An entry of 4 bytes or less carries its data in the offset field, so writing an offset there
    // would destroy them.
    if (DirEntryDataSize(item.entry) > 4 && item.dataIndex >= 0 &&
        size_t(item.dataIndex) < data.items.size())
      SetDirEntryOffset(item.entry, data.items[size_t(item.dataIndex)].fileOffset);
    w.Raw(item.entry.data(), item.entry.size());
  }
  // The root was written before the directory's position was known. It starts at byte 6 and its
  // offset field is 20 bytes in, hence 26. The next line gives the copy in memory the same value.
  w.I32At(26, dirs.directoryOffset);
  Put32(root, 20, dirs.directoryOffset);
  image = w.Take();
  return true;
}

CL_ABIReader::CL_ABIReader(bool abif) : abifFlag(abif) {
  if (abif) abi.SetAbifSignature();
}

// Turns info.traces into entries and blocks inside abi, and has to run before SaveToFile. It
// appends without clearing, so a second call on the same object would list the traces twice.
bool CL_ABIReader::BuildDirectory() {
  const auto& traces = info.traces;
  if (traces.empty() || traces.size() > 5) return false;
  const size_t n = traces[0].size();
  for (const auto& t : traces)
    if (t.size() != n) return false;
  // The upper limit keeps the byte size, 2 * count, within a signed 32-bit field.
  if (n == 0 || n > size_t(INT32_MAX / 2)) return false;
  const char(&tag)[5] = abifFlag ? "DATA" : "TRAC";
  const auto count = static_cast<int32_t>(n);
  for (size_t i = 0; i < traces.size(); ++i) {
    std::vector<uint8_t> bytes;
    TraceToBytes(traces[i], bytes);
    const int32_t number = i == 4 ? 105 : static_cast<int32_t>(i + 1);
    St_DirEntry entry{};
    if (bytes.size() <= 4) {
      // One or two samples fit the offset field itself, as ABIF stores any small item.
      int32_t inlineData = 0;
      // The first byte goes to the top of the field: a single sample 0x0102 is stored as
      // 0x01020000.
      for (size_t k = 0; k < bytes.size(); ++k) inlineData |= int32_t(uint32_t(bytes[k]) << (24 - 8 * k));
      InitDirEntry(entry, tag, number, 4, 2, count, 2 * count, inlineData);
      abi.dirs.Add(entry, -1);
    } else {
      int block = abi.data.Add(bytes);
      InitDirEntry(entry, tag, number, 4, 2, count, 2 * count, 0);
      abi.dirs.Add(entry, block);
    }
  }
  St_DirEntry entry{};
  // The value is 2 bytes wide and so sits in the upper half of the field; four traces give
  // 0x00040000.
  InitDirEntry(entry, "Dye#", 1, 4, 2, 1, 2, static_cast<int32_t>(traces.size() << 16));
  abi.dirs.Add(entry, -1);

  St_ABIDate date;
  St_ABITime time;
  SplitTimeT(std::time(nullptr), date, time);
  const auto dateField = static_cast<int32_t>(uint32_t(date.year) << 16 | uint32_t(date.month) << 8 | date.day);
  // One byte per part, hour first: 14:05:09 with no hundredths packs to 0x0E050900.
  const auto timeField = static_cast<int32_t>(uint32_t(time.hour) << 24 | uint32_t(time.minute) << 16 |
                                              uint32_t(time.second) << 8 | time.hundredths);
  for (int32_t k = 1; k <= 2; ++k) {
    InitDirEntry(entry, "RUND", k, 10, 4, 1, 4, dateField);
    abi.dirs.Add(entry, -1);
  }
  for (int32_t k = 1; k <= 2; ++k) {
    InitDirEntry(entry, "RUNT", k, 11, 4, 1, 4, timeField);
    abi.dirs.Add(entry, -1);
  }
  const auto entries = static_cast<int32_t>(abi.dirs.items.size());
  // Set last, when the number of entries is final; an entry added later would not be counted in
  // the root.
  SetDirEntryCount(abi.root, entries);
  SetDirEntryDataSize(abi.root, 28 * entries);
  return true;
}

// Expects BuildDirectory to have succeeded. The image member is just a work buffer, emptied again
// after the write whether or not it worked.
bool CL_ABIReader::SaveToFile(const std::string& path, std::string* error) {
  image.clear();
  bool built = abi.WriteImage(image);
  if (!built) {
    SetError(error, "nothing to write");
    return false;
  }
  std::string why;
  bool ok = FileIO::WriteAtomically(path, image, why);
  image.clear();
  if (!ok) {
    // Every caller's failure is in the log with its reason, whether or not it shows one.
    LogMessageBox(("Cannot save KV1 file: " + why).c_str(), "Error", 0);
    SetError(error, why);
  }
  return ok;
}

bool WriteKv1File(const char* fileName, const std::vector<std::vector<int16_t>>& traces, bool abif,
                  std::string* error) {
  CL_ABIReader writer(abif);
  writer.info.traces = traces;
  if (!writer.BuildDirectory()) {
    SetError(error, "no traces, more than five, or traces of unequal length");
    return false;
  }
  // A null name becomes an empty path, because building a std::string from a null pointer is
  // undefined.
  return writer.SaveToFile(fileName ? fileName : "", error);
}

bool WriteKv1Matrix(const char* fileName, const ClMatrix<float>& matrix, bool abif,
                    std::string* error) {
  CL_ABIReader writer(abif);
  // Rows become traces of equal length by construction, so the length comparison in BuildDirectory
  // cannot fail for a matrix.
  writer.info.traces.resize(size_t(matrix.RowCount()));
  for (int r = 0; r < matrix.RowCount(); ++r) {
    auto& trace = writer.info.traces[size_t(r)];
    trace.resize(size_t(matrix.ColCount()));
    for (int c = 0; c < matrix.ColCount(); ++c) trace[size_t(c)] = Kv1SampleFromFloat(matrix.At(r, c));
  }
  if (!writer.BuildDirectory()) {
    SetError(error, "no traces, more than five, or traces of unequal length");
    return false;
  }
  return writer.SaveToFile(fileName ? fileName : "", error);
}

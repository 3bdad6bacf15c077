// Abidata.h: reads the directory, run information and traces of ABIF files and of our KV1 variant.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ClByteReader.h"
#include "core/ClMatrix.h"
#include "tracefiles/AbiDateTime.h"

// "abi" would clash with the C++ runtime's own namespace alias in <cxxabi.h>.
namespace abif {

// A length byte and up to 255 characters, always NUL-terminated.
struct PasString {
  uint8_t length = 0;
  char text[256] = {};

  void Assign(const char* chars, size_t count);
  std::string Str() const { return std::string(text, length); }
};

// Up to 1024 characters, always NUL-terminated. Longer items are cut at 1024; the length is
// 16 bits wide because a byte cannot count that far.
struct CString {
  static constexpr size_t kMaxChars = 1024;
  uint16_t length = 0;
  char text[kMaxChars + 1] = {};

  void Assign(const char* chars, size_t count);
  std::string Str() const { return std::string(text, length); }
};

// The run description of one trace file; items the file lacks keep these defaults.
struct St_ABIInfo {
  PasString sampleName;    // SpNm
  PasString well;          // TUBE
  int16_t lane = -1;       // LANE
  uint8_t capillaryEp = 0; // CpEP
  PasString instrument;    // MCHN
  int16_t dyeCount = 0;    // Dye#
  // DyeB marked "S"; 200 means none marked and becomes the last dye after the walk.
  int16_t standardDye = 200;
  std::vector<PasString> dyeNames;  // DyeN 1..n
  PasString sizeStandardFile;       // StdF
  PasString analysisParamFile;      // APFN
  PasString runModuleFile;          // MODF
  std::vector<char> model;          // MODL
  St_ABIDate runDate[2];            // RUND 1 start, 2 stop
  St_ABITime runTime[2];            // RUNT 1 start, 2 stop
  std::vector<uint32_t> dyeOffsets; // AOFF 1..n
  // SCAN, saturated at 32767; the trace length is the matrix's column count, not this.
  int16_t scanCount = 0;
  std::vector<PasString> comments;  // CMNT 1..n
  CString containerId;              // CTID
  CString containerName;            // CTNM
  CString containerOwner;           // CTOw
  CString runName;                  // RunN
  CString user;                     // User
  CString resultsGroup;             // RGNm
  CString panel;                    // PANL
  std::pair<uint16_t, uint16_t> voltage{0, 0};      // trace tag 5, first and last value
  std::pair<uint16_t, uint16_t> current{0, 0};      // 6
  std::pair<uint16_t, uint16_t> power{0, 0};        // 7
  std::pair<uint16_t, uint16_t> temperature{0, 0};  // 8
};

}  // namespace abif

// What to read. isKv1 is set by the reader from the signature, whatever the caller put there.
struct St_ABIReadOptions {
  uint8_t isKv1 = 0;
  uint8_t readInfo = 1;
  uint8_t readRaw = 1;
  uint8_t readAnalysed = 0;
  uint8_t readVoltage = 0;
  uint8_t readCurrent = 0;
  uint8_t readPower = 0;
  uint8_t readTemperature = 0;
  uint8_t readSaturation = 1;
};
static_assert(sizeof(St_ABIReadOptions) == 9);

// The smallest and the largest value of one decoded trace row, padding included.
struct St_ABIRowRange {
  int16_t lowest = 0;
  int16_t highest = 0;
  uint32_t length = 0;  // the trace's own values: the row is padded with zeros past them
};

// Where to put what was read. A target is used only when its switch is on and it is set; the
// information record is required.
struct St_ABIReadTargets {
  abif::St_ABIInfo* info = nullptr;
  ClMatrix<float>* raw = nullptr;
  ClMatrix<float>* analysed = nullptr;
  std::vector<uint16_t>* voltage = nullptr;
  std::vector<uint16_t>* current = nullptr;
  std::vector<uint16_t>* power = nullptr;
  std::vector<uint16_t>* temperature = nullptr;
  std::vector<uint32_t>* saturated = nullptr;
  // One range per raw row, taken while decoding so that a caller need not scan the rows again.
  std::vector<St_ABIRowRange>* rawRanges = nullptr;
};

// One 28-byte directory entry in host order. The offset field is converted only when the data
// do not fit inline (data size above 4); inlineData keeps the field's bytes as stored.
struct St_ABIRecord {
  static constexpr size_t kSize = 28;
  char tag[4] = {};
  int32_t number = 0;
  uint16_t elementType = 0;
  uint16_t elementSize = 0;
  uint32_t elementCount = 0;
  uint32_t dataSize = 0;
  uint32_t dataOffset = 0;
  uint8_t inlineData[4] = {};
  uint32_t dataHandle = 0;

  bool TagIs(const char (&name)[5]) const;
};

// Most dyes a trace file may hold: instruments record at most eight, so a count far beyond
// comes from a damaged file.
inline constexpr int kMaxAbiDyeCount = 64;

// Reads the entry at offset of file; a short read gives a zeroed entry that matches nothing.
St_ABIRecord ReadAbiRecord(const ClByteReader& file, uint64_t offset);

// Typed item readers over the file's bytes (offsets counted from the start of file). Each takes
// elements of its own width whatever type the entry declares, from the inline field when the
// data size is 4 or less. They return the element count, -2 when the entry holds more than max
// elements (destination untouched), -1 when the elements are not all in the file.
int ReadAbiBytes(const ClByteReader& file, const St_ABIRecord& rec, uint8_t* dst, int max);
int ReadAbiChars(const ClByteReader& file, const St_ABIRecord& rec, char* dst, int max);
int ReadAbiShorts(const ClByteReader& file, const St_ABIRecord& rec, int16_t* dst, int max);
int ReadAbiLongs(const ClByteReader& file, const St_ABIRecord& rec, uint32_t* dst, int max);
int ReadAbiFloats(const ClByteReader& file, const St_ABIRecord& rec, float* dst, int max);
int ReadAbiDates(const ClByteReader& file, const St_ABIRecord& rec, St_ABIDate* dst, int max);
int ReadAbiTimes(const ClByteReader& file, const St_ABIRecord& rec, St_ABITime* dst, int max);
// The text length, or -1 (destination untouched) when the item is not in the file.
int ReadAbiPasString(const ClByteReader& file, const St_ABIRecord& rec, abif::PasString& dst);
// Reads the item as characters cut at the first NUL and at 1024; an item stored as a pString
// (element type 18) has its length byte skipped.
int ReadAbiCString(const ClByteReader& file, const St_ABIRecord& rec, abif::CString& dst);

// All elements as unsigned 16-bit values; false (vector untouched) when they are not in the file.
bool ReadAbiShortArray(const ClByteReader& file, const St_ABIRecord& rec, std::vector<uint16_t>& dst);
// The first and the last element only; false when the entry is empty or either is missing.
bool ReadAbiFirstLast(const ClByteReader& file, const St_ABIRecord& rec,
                      std::pair<uint16_t, uint16_t>& dst);
// Sorts the records by number and fills one row per record with its signed 16-bit samples;
// shorter traces are padded with zeros. False, matrix and ranges untouched, when a trace is not
// 16-bit or not wholly in the file. ranges, when given, gets one entry per row.
bool ReadAbiTraceMatrix(const ClByteReader& file, std::vector<St_ABIRecord>& records,
                        ClMatrix<float>& matrix, std::vector<St_ABIRowRange>* ranges = nullptr);
// qsort-style order by record number.
int CompareAbiRecordNumber(const void* a, const void* b);

// Reads an ABIF or KV1 file: true when it was recognised and its traces fit its dye count
// (a dye count above 64 is refused as well). On false, error
// (when given) says why; a trace matrix is filled only on success.
bool ReadAbiDirectory(const std::string& path, const St_ABIReadTargets& targets,
                      St_ABIReadOptions& options, std::string* error = nullptr);
// The same over a file already in memory.
bool ReadAbiDirectory(std::span<const uint8_t> bytes, const St_ABIReadTargets& targets,
                      St_ABIReadOptions& options, std::string* error = nullptr);
// Reading by path keeps one file buffer for the next file; this frees it (after an import).
void ReleaseAbiReadBuffer();
// That buffer, holding the last file read by path.
std::span<const uint8_t> AbiReadBuffer();

// Kv1_fileio.h: writes traces as KV1 files (an ABIF container with signature "KV1F" and trace
// tag "TRAC"), or as plain ABIF with the ABIF flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "core/DyeTable.h"

using St_DirEntry = std::array<uint8_t, 28>;

// All fields big-endian; the data handle becomes 0. offsetOrData is the data offset, or the data
// themselves left-aligned when they take 4 bytes or less.
void InitDirEntry(St_DirEntry& entry, const char (&tag)[5], int32_t number, int16_t type,
                  int16_t elementSize, int32_t count, int32_t dataSize, int32_t offsetOrData);
// Number, element size, count, data size and offset all zero (tag and type not looked at).
bool IsEmptyDirEntry(const St_DirEntry& entry);
int32_t DirEntryNumber(const St_DirEntry& entry);
int16_t DirEntryElementSize(const St_DirEntry& entry);
int32_t DirEntryCount(const St_DirEntry& entry);
int32_t DirEntryDataSize(const St_DirEntry& entry);
int32_t DirEntryOffset(const St_DirEntry& entry);
// The three writers below leave the entry unchanged for a value below 1.
void SetDirEntryCount(St_DirEntry& entry, int32_t value);
void SetDirEntryDataSize(St_DirEntry& entry, int32_t value);
void SetDirEntryOffset(St_DirEntry& entry, int32_t value);
// Every sample as two bytes, high byte first.
void TraceToBytes(const std::vector<int16_t>& trace, std::vector<uint8_t>& bytes);
// A float sample as stored: rounded half up, clamped to the 16-bit range (NaN gives 0).
int16_t Kv1SampleFromFloat(float value);

class CL_DirEnList {
 public:
  struct ST_DirEnListItem {
    St_DirEntry entry{};
    int32_t dataIndex = -1;  // -1: the data are inline
  };
  // The new item's index, or -1 (nothing added) for an empty entry.
  int Add(const St_DirEntry& entry, int32_t dataIndex);
  std::vector<ST_DirEnListItem> items;
  int32_t directoryOffset = 0;
};

class CL_DataList {
 public:
  struct ST_DataListItem {
    std::vector<uint8_t> bytes;
    int32_t fileOffset = -1;  // -1 until placed
  };
  // The new block's index, or -1 (nothing added) for empty bytes.
  int Add(const std::vector<uint8_t>& bytes);
  std::vector<ST_DataListItem> items;
};

// Header, directory and data blocks of the file being built.
class CL_ABI {
 public:
  static constexpr size_t kHeaderSize = 128;
  CL_ABI();
  void SetAbifSignature();
  bool IsEmpty() const { return dirs.items.empty() && data.items.empty(); }
  // The whole file: header, data blocks from byte 128, then the directory. False when there is
  // nothing to write.
  bool WriteImage(std::vector<uint8_t>& image);

  char signature[4] = {'K', 'V', '1', 'F'};
  St_DirEntry root{};
  CL_DirEnList dirs;
  CL_DataList data;
};

struct CL_FSAInfoStruct {
  std::vector<std::vector<int16_t>> traces;  // one per dye, in dye order
  int standardDye = -1;  // marked with DyeB "S" in a file of six dyes; -1 none
};

class CL_ABIReader {
 public:
  explicit CL_ABIReader(bool abif);
  // Trace entries (1-4, the fifth and sixth as 105 and 106), Dye#, the DyeB marks of a six-dye
  // file's standard, and RUND/RUNT 1-2 of the present moment. False for no trace, more than six,
  // or traces of unequal length (each entry declares the first trace's length).
  bool BuildDirectory();
  // Serialises and writes all at once; false (error says why, an existing file untouched) when
  // there is nothing to write or the write fails.
  bool SaveToFile(const std::string& path, std::string* error = nullptr);

  std::vector<uint8_t> image;
  CL_ABI abi;
  bool abifFlag = false;
  CL_FSAInfoStruct info;
};

bool WriteKv1File(const char* fileName, const std::vector<std::vector<int16_t>>& traces, bool abif,
                  std::string* error = nullptr);
// One row per dye, one column per scan; samples converted with Kv1SampleFromFloat. standardDye
// (0-based) is marked in a file of six dyes.
bool WriteKv1Matrix(const char* fileName, const ClMatrix<float>& matrix, bool abif,
                    std::string* error = nullptr, int standardDye = -1);

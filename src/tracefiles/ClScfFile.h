// ClScfFile.h: reads SCF 2.00 and 3.00 traces into the 3.00 column form; writes 3.00 only.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "core/Array.h"

class ClByteReader;

struct St_Samples1 {
  uint8_t A = 0, C = 0, G = 0, T = 0;
};

struct St_Samples2 {
  uint16_t A = 0, C = 0, G = 0, T = 0;
};

// One called base of the interleaved 2.00 layout (12 bytes in the file).
struct St_Base {
  uint32_t peakIndex = 0;
  uint8_t probA = 0, probC = 0, probG = 0, probT = 0;
  char base = 0;
  uint8_t spare[3] = {};
};

struct St_ReservedBases {
  uint8_t spare[3] = {};
};

// The 128-byte header in host order; magic and version kept as characters.
struct St_ScfHeader {
  static constexpr size_t kSize = 128;
  char magic[4] = {'.', 's', 'c', 'f'};
  uint32_t samples = 0;
  uint32_t samplesOffset = 128;
  uint32_t bases = 0;
  uint32_t basesLeftClip = 0;
  uint32_t basesRightClip = 0;
  uint32_t basesOffset = 0;
  uint32_t commentsSize = 0;
  uint32_t commentsOffset = 0;
  char version[4] = {};
  uint32_t sampleSize = 0;
  uint32_t codeSet = 0;
  uint32_t privateSize = 0;
  uint32_t privateOffset = 0;
  uint32_t spare[18] = {};
};

// The 3.00 form that callers use: one array per channel (A, C, G, T) of the sample size in use,
// the bases split into columns. 1-byte samples of a 3.00 file are delta coded like 2-byte ones
// (modulo 256), as the published layout has it; 2.00 samples are never delta coded.
struct St_ScfFileV3 {
  St_ScfHeader header;
  Array<uint8_t> samples1[4];
  Array<uint16_t> samples2[4];
  Array<uint32_t> peakIndex;
  Array<uint8_t> prob[4];
  Array<uint8_t> baseChars;
  Array<St_ReservedBases> spareBases;
  Array<char> comments;
  Array<uint8_t> privateData;
};

// The 2.00 form as read from an interleaved file.
struct St_ScfFile {
  St_ScfHeader header;
  Array<St_Samples1> samples1;
  Array<St_Samples2> samples2;
  Array<St_Base> bases;
  Array<char> comments;
  Array<uint8_t> privateData;
};

class ClScfFile {
 public:
  // The file cannot be created (folder missing or not writable, target not a file).
  class XFailedToOpen : public std::exception {
   public:
    const char* what() const noexcept override { return "SCF file cannot be opened"; }
  };
  // A write fell short; SaveToFile reports it as false.
  class XFailedToSave : public std::exception {
   public:
    const char* what() const noexcept override { return "SCF file cannot be written"; }
  };

  static constexpr int kChannels = 4;

  ClScfFile();

  // False (error says why) for a foreign or truncated file, one whose counts and offsets point
  // past its end, or a sample size other than 1 or 2. Never throws for bad content.
  bool LoadFromFile(const std::string& path, std::string* error = nullptr);
  bool LoadFromBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // False for a sample size other than 1 and 2; otherwise sizes the four channels of that size.
  bool ResizeSamples(unsigned count, unsigned sampleSize);
  // Writes a 3.00 file all at once; false when the sample size is 0 or the write fails (the old
  // file, if any, is then left as it was). Throws XFailedToOpen when the file cannot be created.
  // Either way error, when given, says why.
  bool SaveToFile(const std::string& path, std::string* error = nullptr);
  // The 3.00 file image; empty when the sample size is 0.
  std::vector<uint8_t> BuildImage();

  St_ScfFileV3& V3() { return v3_; }
  const St_ScfFileV3& V3() const { return v3_; }
  const St_ScfFile& V2() const { return v2_; }
  std::string Version() const { return std::string(version_, 4); }
  unsigned SampleCount() const { return v3_.header.samples; }
  unsigned SampleSize() const { return v3_.header.sampleSize; }
  // Sample i of channel c (0 A, 1 C, 2 G, 3 T) of the size in use; 0 outside.
  unsigned Sample(int channel, unsigned i) const;

 private:
  // Both run after the header's counts and offsets were checked against the file.
  void ReadV3(const ClByteReader& file);
  void ReadV2(const ClByteReader& file);

  char version_[4] = {'3', '.', '0', '0'};
  St_ScfFileV3 v3_;
  St_ScfFile v2_;
};

// Second-order delta coding of 16-bit samples, all modulo 65536.
void DecodeDeltaDelta(Array<uint16_t>& samples);
void EncodeDeltaDelta(Array<uint16_t>& out, const Array<uint16_t>& in);

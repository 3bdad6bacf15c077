// ProjectFile.h: the fixed records of the project file: header, chunk header, directory entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ClByteReader;
class ClByteWriter;

inline constexpr uint16_t kProjectFileVersion = 291;
// A project holding a sample of six dyes: its sixth trace row and the counted forms of the
// sample's per-dye records (see ClSample_stream.cpp). A five-dye project stays 291, byte for
// byte, so that older builds keep reading every project they can read whole.
inline constexpr uint16_t kSixDyeProjectFileVersion = 292;
inline constexpr uint16_t kOldestRejectedVersion = 90;       // this and below are refused
inline constexpr uint16_t kLastVersionWithoutSmooth = 99;    // EnhancedSmooth cleared
inline constexpr uint16_t kLastVersionWithoutDisable = 286;  // disabled flags cleared
// The newest version this build reads. A newer file may hold sections this build would drop on
// its next save, so it is refused rather than opened as a current one.
inline constexpr uint16_t kNewestReadVersion = kSixDyeProjectFileVersion;

struct St_ProjectFileHeader {
  static constexpr size_t kSize = 132;

  char Magic[4] = {'K', 'F', 'P', 0};
  uint16_t Version = kProjectFileVersion;
  char ProgramVersion[4] = {};
  uint8_t Reserved10[6] = {};
  int32_t DirectoryOffset = 0;
  uint16_t Word20 = 0;
  uint8_t Reserved22[2] = {};
  int32_t MatrixFormat = 0;  // nonzero: trace matrices are 32-bit floats
  uint16_t LocaleId = 0;
  uint8_t Reserved30[102] = {};

  St_ProjectFileHeader();
  void Write(ClByteWriter& out) const;
  // False (reader failed) when fewer than 132 bytes remain.
  bool Read(ClByteReader& in);
  bool HasMagic() const;
  // Empty when this build reads the header's version; else the reason, for the log.
  std::string VersionRefusal() const;
};

// The message a user sees for a project whose version this build does not read.
std::string VersionRefusalMessage(const std::string& fileName, uint16_t version);

struct St_ProjectChunkHeader {
  static constexpr size_t kSize = 12;
  char Tag[4] = {'A', 'D', 'D', 0};
  int32_t Count = 0;
  int32_t Zero = 0;

  St_ProjectChunkHeader() = default;
};

struct St_ProjectDirEntry {
  static constexpr size_t kSize = 12;
  int32_t Owner = -1;  // -1 the project, else the sample index
  char Tag[4] = {};
  int32_t Value = 0;   // section position, or an inline value
};

// Header of the last project file read.
extern St_ProjectFileHeader LastProjectHeader;

// Low 16 bits of the writing user's locale; 1033 (US English) here.
uint16_t UserDefaultLocaleId();

// St_DataProcOptions.h: the processing options of a project, their 72-byte image and INI form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "panels/PanelDefaults.h"

class ClByteReader;
class ClByteWriter;
class ClIniFile;

// Which raw-data corrections run, over which scan range, the sizing method and the allele-call
// thresholds. Stored as a 72-byte little-endian image; its first 48 bytes are the allele-call
// part that calling receives as one unit. Fields without an INI key keep their defaults
// everywhere: nothing edits them, they only travel with the record.
struct St_DataProcOptions {
  static constexpr size_t kImageSize = 72;
  static constexpr size_t kAlleleCallSize = 48;

  // Allele-call part (image bytes 0..47).
  uint8_t AlleleCallParam1 = 0;
  uint8_t AlleleCallParam2 = 0;
  int16_t MaxIntensity = DefaultMaxIntensity;  // highest peak height taken into calling
  uint8_t AlleleCallParam3 = 1;
  uint8_t AlleleCallParam4 = 1;
  uint8_t AlleleCallParam5 = 12;
  uint8_t AlleleCallParam6 = 12;
  float AlleleCallParam7 = 30.0f;
  float RejectScore = 1.0f;               // score below it: "Undetermined"
  float ConfirmScore = 7.0f;              // "Pass" with a score below it: "Check"
  int16_t AutoCallAlleleRange = 1;        // nonzero: call over the whole sized range
  int16_t CallAlleleStart = 0;            // calling range start, bp
  int16_t CallAlleleEnd = 6000;           // calling range end, bp
  int16_t MinIntensity = 500;             // lowest peak height taken into calling
  int16_t PeakCountPercent = 1;           // outside-marker peak percentage (0..100)
  int16_t nNeighborPercentage = 20;       // neighbouring-peak threshold, percent
  uint8_t AlleleCallParam8 = 2;
  uint8_t AlleleCallParam9 = 1;
  uint8_t AlleleCallParam10 = 1;
  uint8_t AlleleCallParam11 = 1;
  float AlleleCallParam12 = 2.0f;
  float AlleleCallParam13 = 1.0f;
  int16_t AlleleCallParam14 = 20;
  int16_t AlleleCallParam15 = 5;

  // Raw-data part (image bytes 48..71).
  uint8_t AutoRawDataRange = 1;           // nonzero: detect each sample's valid scan range
  int32_t ValidDataStart = 0;             // first valid scan when not automatic
  int32_t ValidDataEnd = 10000;           // last valid scan when not automatic
  uint8_t DoSpikeRemoval = 1;
  uint8_t DoSaturateCorrect = 1;
  uint8_t DoSmooth = 1;
  int16_t SmoothStrength = 65;            // smoothing strength, percent; no editor changes it
  int16_t EnhancedSmooth = 0;             // nonzero: the enhanced smoothing variant
  uint8_t DoBaseline = 1;
  uint8_t DoPullup = 1;                   // refine the colour (pull-up) matrix
  int8_t SizeAlignMethod = 0;             // 0 local Southern, nonzero cubic spline

  bool operator==(const St_DataProcOptions&) const = default;

  // The 72-byte image, fill bytes zero.
  void WriteImage(ClByteWriter& out) const;
  // Reads 72 bytes. When fewer remain the reader is failed and the record left as it was.
  void ReadImage(ClByteReader& in);

  // The eight allele-call keys; missing keys take the INI defaults (range 60..600 bp).
  // Integers are stored by truncation to the field width. Always true.
  bool ReadAlleleCallOptions(const ClIniFile& ini, const std::string& section);
  bool WriteAlleleCallOptions(ClIniFile& ini, const std::string& section) const;
  // The ten raw-data keys, then the allele-call keys.
  bool ReadFromIni(const ClIniFile& ini, const std::string& section);
  bool WriteToIni(ClIniFile& ini, const std::string& section) const;
};

// The pull-up and diploid-filter switches kept next to the options. Only the first two are
// read anywhere; the others are carried and stored as they are.
struct DiploidFilterRecord {
  uint8_t EnhancedPullup = 1;   // nonzero: the enhanced pull-up step of raw-data processing
  uint8_t DoDiploidFilter = 1;  // nonzero: the diploid filter of allele calling
  uint8_t DiploidFlagA = 1;
  uint8_t DiploidFlagB = 1;
  uint8_t DiploidFlagC = 1;
  float DiploidRatioA = 0.5f;
  float DiploidRatioB = 0.7f;
  uint8_t DiploidFlagD = 1;
  float DiploidRatioC = 0.2f;
  float DiploidRatioD = 0.7f;

  bool operator==(const DiploidFilterRecord&) const = default;
};

// "EnhancedPullup" and "DoDiploidFilter"; missing keys read as true.
void ReadExtraProcessOptions(DiploidFilterRecord& record, const ClIniFile& ini,
                             const std::string& section);
void WriteExtraProcessOptions(const DiploidFilterRecord& record, ClIniFile& ini,
                              const std::string& section);

// St_Peak.h: the peak records from a detected peak to a called allele, their quality and blocks.
#pragma once

// Kept below the project code on purpose: marker building, trace processing and the project all
// hold these records, and only this folder is visible to all three. What needs the current
// project (the score thresholds) comes in through a source the project code installs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"

class ClByteReader;
class ClByteWriter;

// Dye indexes run 0..4: "Blue", "Green", "Yellow", "Red", "Orange".
inline constexpr int kDyeCount = 5;
inline constexpr const char* DyeColorNames[kDyeCount] = {"Blue", "Green", "Yellow", "Red",
                                                         "Orange"};
// The dye's name; empty for an index outside 0..4 (a foreign file may hold any value).
const char* DyeColorName(int dye);

// Stored quality code of a called peak and the result of the quality functions.
enum En_PeakQuality : std::uint8_t {
  PeakPass = 0,
  PeakCheck = 1,
  PeakUndetermined = 2,
  PeakUnknown = 3,
  PeakNonRealPeak = 4,
};
// "Pass" .. "Non-RealPeak"; empty for a code above 4, which only a damaged file can hold.
const char* PeakQualityName(int quality);

// Why a peak has its quality. Codes 1..13 come from allele calling; 0 is added on the fly.
enum En_QualityReason : std::uint16_t {
  ReasonLowScore = 0,
  ReasonOffLadder = 1,
  ReasonOutOfBin = 2,
  ReasonSaturationRepaired = 3,
  ReasonSaturationPullup = 4,
  ReasonBeyondPloidy = 5,
  ReasonBinConflict = 6,
  ReasonLowIntensity = 7,
  ReasonHighIntensity = 8,
  ReasonImbalance = 9,
  ReasonIHE = 10,
  ReasonIHO = 11,
  ReasonLO = 12,
  // A taller peak of another dye stands at its scan, and the run's own bleed-through neither
  // explains its height nor leaves it clearly its own.
  ReasonPossiblePullup = 13,
};
inline constexpr int kQualityReasonCount = 14;
// "LS", "OL", ... ("LO" for both 7 and 12, "PU" for 13); empty for a code outside 0..13.
const char* QualityReasonAbbreviation(int code);

struct St_AllelePeak;
// What the reviewer reads for one reason of a peak: the abbreviation, except for reason 13,
// which reads "possible pull-up from Yellow, 0.31 of its height" ("possible pull-up" when its
// source is not known).
std::string QualityReasonText(const St_AllelePeak& peak, int code);

struct St_Peak {
  std::int32_t Dye = -1;         // dye index
  std::int32_t SizeTenths = -1;  // apex: a scan in raw data, tenths of a bp in sized data
  std::int32_t Height = -1;
  std::int32_t Start = 0;  // left end, same unit as SizeTenths
  std::int32_t End = 0;
  std::int32_t Area = 0;
};

struct St_SizePeak : St_Peak {
  static constexpr std::size_t kCommentSize = 67;  // at most 66 characters and the terminator
  static constexpr std::size_t kBlockSize = 96;

  float Size = -1.0f;  // bp, -1.0 = not sized
  bool Deleted = false;
  char Comment[kCommentSize] = {};  // flag block in square brackets first, then free text
};

struct St_AllelePeakData : St_SizePeak {
  static constexpr std::size_t kNameSize = 32;  // at most 31 characters and the terminator
  static constexpr std::size_t kBlockSize = 172;

  char MarkerName[kNameSize] = {};  // empty = not in a marker
  char AlleleName[kNameSize] = {};  // empty = no allele
  float Difference = -1.0f;         // bp between the peak and its allele
  float Score = 0.0f;
  std::uint8_t Quality = PeakUnknown;  // stored En_PeakQuality
  bool Confirmed = false;
};

// A called peak with what lives only in memory: the reasons for its quality (they travel in
// the sample's edit history, not in the block) and the reference peak of the ratio columns.
struct St_AllelePeak : St_AllelePeakData {
  std::vector<std::uint16_t> QualityReasons;
  St_AllelePeak* RefPeak = nullptr;  // not owned; the tallest kept peak of the marker
  // With reason 13: the dye of the taller peak at its scan and its height over that one's; -1
  // when not known (a reason read without its record).
  std::int32_t PullUpSource = -1;
  float PullUpRatio = 0.0f;

  // Names longer than 31 characters are cut; null empties the field.
  void SetMarkerName(const char* name);
  void SetAlleleName(const char* name);
  // Changes the comment's "Deleted" / "Confirmed" flag only when the value changes, so the
  // flag block mirrors the two booleans.
  void SetDeleted(bool deleted);
  void SetConfirmed(bool confirmed);
  // Adds "Inserted" or "Edited"; false when the flag was there already or does not fit.
  bool AddEditNote(bool inserted);

  // Size with the decimals of the display setting.
  std::string GetSizeText() const;
  // The allele name, or the size text when the display settings ask for sizes or the allele is
  // an "OL" that is not to be marked.
  std::string GetLabel() const;
  bool IsCalled() const { return MarkerName[0] != 0 && AlleleName[0] != 0; }

  // Quality under the current project's thresholds; the stored code without a project.
  En_PeakQuality GetQuality() const;
  // Quality under the given thresholds (a stored "Non-RealPeak" is not kept here).
  En_PeakQuality GetQualityFor(float rejectScore, float confirmScore) const;
  // The stored reasons, with "LS" appended for a low score; the record is not changed.
  std::vector<std::uint16_t> GetQualityReasons() const;
  // Score below the current confirm threshold (7.0 without a project); NaN counts as low.
  bool IsLowScore() const;
};

class St_PeakTable : public ClPointerArray<St_Peak> {};
class St_SizePeakTable : public ClPointerArray<St_SizePeak> {};
class St_AllelePeakTable : public ClPointerArray<St_AllelePeak> {};

// The current project's score thresholds. The source returns false when no project is
// current; the project code installs it.
using PeakScoreThresholdsSource = bool (*)(float& rejectScore, float& confirmScore);
void SetPeakScoreThresholdsSource(PeakScoreThresholdsSource source);
// False, with the defaults 1.0 and 7.0, when no project is current.
bool CurrentPeakScoreThresholds(float& rejectScore, float& confirmScore);

// Little-endian blocks of the project file: 96 bytes per size peak, 172 per allele peak (the
// size-peak block, then the call). A block that does not fit in what remains fails the reader
// and leaves the record as it was. Texts are cut to their fields and always terminated.
ClByteWriter& WriteSizePeak(ClByteWriter& out, const St_SizePeak& peak);
ClByteReader& ReadSizePeak(ClByteReader& in, St_SizePeak& peak);
ClByteWriter& WriteAllelePeakData(ClByteWriter& out, const St_AllelePeak& peak);
// A position of 0 or less is rebuilt from the size, rounded to tenths.
ClByteReader& ReadAllelePeakData(ClByteReader& in, St_AllelePeak& peak);

// A signed 32-bit count, then the blocks. Readers clear the list first; a count of 0 or less
// gives an empty list, and a count the remaining bytes cannot hold fails the reader and leaves
// the list empty.
ClByteWriter& WriteSizePeaks(ClByteWriter& out, const St_SizePeakTable& peaks);
ClByteReader& ReadSizePeaks(ClByteReader& in, St_SizePeakTable& peaks);
ClByteWriter& WriteAllelePeaks(ClByteWriter& out, const St_AllelePeakTable& peaks);
ClByteReader& ReadAllelePeaks(ClByteReader& in, St_AllelePeakTable& peaks);

// Tenths of a base pair from a size in bp: the integer part of size x 10 + 0.5. A value that
// does not fit an int32 (NaN included) gives 0.
std::int32_t SizeToTenths(double size);

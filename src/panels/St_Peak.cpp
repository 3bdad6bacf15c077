// St_Peak.cpp: peak quality, flags and labels, names of the code tables and the project-file blocks.
#include "panels/St_Peak.h"

#include <cmath>
#include <cstring>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFragConfig.h"
#include "core/CommentFlags.h"
#include "core/TextUtils.h"

namespace {

// Block layout: 24 bytes of positions, size, deleted flag, comment; then the call.
static_assert(6 * sizeof(int32_t) + sizeof(float) + 1 + St_SizePeak::kCommentSize ==
              St_SizePeak::kBlockSize);
static_assert(St_SizePeak::kCommentSize == kCommentFieldSize);
// 96 + 2 x 32 + 8 + 2 + 2 = 172: the last two pairs are the quality and confirmed bytes, then two
// bytes written as zero.
static_assert(St_SizePeak::kBlockSize + 2 * St_AllelePeakData::kNameSize + 2 * sizeof(float) +
                  2 + 2 ==
              St_AllelePeakData::kBlockSize);

constexpr float kDefaultRejectScore = 1.0f;
constexpr float kDefaultConfirmScore = 7.0f;

// Null until a source is installed; CurrentPeakScoreThresholds then falls back to the defaults
// above.
PeakScoreThresholdsSource gThresholdsSource = nullptr;

constexpr const char* kQualityNames[] = {"Pass", "Check", "Undetermined", "Unknown",
                                         "Non-RealPeak"};
// Indexed by En_QualityReason, so the order must follow the enum. Raising kQualityReasonCount
// without adding a text here would leave a null pointer that QualityReasonText turns into a
// std::string.
constexpr const char* kReasonAbbreviations[kQualityReasonCount] = {
    "LS", "OL", "OB", "SR", "SP", "PL", "BC", "LO", "HI", "IMB", "IHE", "IHO", "LO", "PU"};

// Comparisons that let a NaN score count as below the threshold.
bool Below(float score, float threshold) { return !(score >= threshold); }

// Clearing the whole field first and copying at most size - 1 characters keeps the last byte 0, so
// the text is always terminated. Because of the clearing, text must not point into the field
// itself.
void CopyName(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::strncpy(field, text, size - 1);
}

// A fixed text field of the block: cut at the first NUL and at the field's capacity, so a
// field without a terminator in a damaged file still ends inside the record.
void ReadText(ClByteReader& in, char* field, size_t size) {
  std::string text = in.FixedString(size);
  CopyName(field, size, text.c_str());
}

// The search for the end stops at size - 1, so a field without a terminator is not read past its
// end and at most 31 characters of a name go out.
void WriteText(ClByteWriter& out, const char* field, size_t size) {
  out.FixedString(std::string_view(field, strnlen(field, size - 1)), size);
}

// Reads only when the whole block is there, so a short read leaves the record as it was.
void ReadSizeBlock(ClByteReader& in, St_SizePeak& peak) {
  // The order must match WriteSizePeak field by field; the blocks carry no tags that would reveal
  // a shift.
  peak.Dye = in.I32();
  peak.SizeTenths = in.I32();
  peak.Height = in.I32();
  peak.Start = in.I32();
  peak.End = in.I32();
  peak.Area = in.I32();
  peak.Size = in.F32();
  peak.Deleted = in.U8() != 0;
  ReadText(in, peak.Comment, St_SizePeak::kCommentSize);
}

// Shared by both list readers; BlockSize must be the number of bytes readOne consumes per record,
// or the check below would not cover the loop.
template <class Table, size_t BlockSize, class ReadOne>
ClByteReader& ReadCounted(ClByteReader& in, Table& peaks, ReadOne readOne) {
  peaks.Clear();
  int32_t count = in.I32();
  if (in.Failed() || count <= 0) return in;
  // Checked before any record is created, so a damaged count cannot make the table grow hugely. A
  // count of 3 allele peaks needs 3 x 172 = 516 bytes.
  if (!in.CanRead(static_cast<uint64_t>(count), BlockSize)) {
    in.Fail();
    return in;
  }
  for (int32_t i = 0; i < count && in.Ok(); ++i) readOne(in, *peaks.AddNew());
  return in;
}

}  // namespace

const char* DyeColorName(int dye) {
  return dye >= 0 && dye < kDyeCount ? DyeColorNames[dye] : "";
}

const char* PeakQualityName(int quality) {
  return quality >= 0 && quality <= PeakNonRealPeak ? kQualityNames[quality] : "";
}

const char* QualityReasonAbbreviation(int code) {
  return code >= 0 && code < kQualityReasonCount ? kReasonAbbreviations[code] : "";
}

void SetPeakScoreThresholdsSource(PeakScoreThresholdsSource source) {
  gThresholdsSource = source;
}

bool CurrentPeakScoreThresholds(float& rejectScore, float& confirmScore) {
  // A source that returns false may have touched the two outputs; the defaults overwrite them.
  if (gThresholdsSource && gThresholdsSource(rejectScore, confirmScore)) return true;
  rejectScore = kDefaultRejectScore;
  confirmScore = kDefaultConfirmScore;
  return false;
}

// 123.46 gives 1234.6 + 0.5 = 1235.1, so 1235. The cast cuts toward zero, so the -1.0 of an
// unsized peak gives -9.5 and then -9.
int32_t SizeToTenths(double size) {
  double tenths = size * 10.0 + 0.5;
  // The range is tested before the cast, which is undefined outside int32; the negated form also
  // catches NaN.
  if (!(tenths > -2147483648.0 && tenths < 2147483648.0)) return 0;
  return static_cast<int32_t>(tenths);
}

void St_AllelePeak::SetMarkerName(const char* name) { CopyName(MarkerName, kNameSize, name); }

void St_AllelePeak::SetAlleleName(const char* name) { CopyName(AlleleName, kNameSize, name); }

void St_AllelePeak::SetDeleted(bool deleted) {
  // Without a change the comment is not touched, so repeated calls cannot alter its flags.
  if (deleted == Deleted) return;
  Deleted = deleted;
  if (deleted)
    AddCommentFlag(Comment, "Deleted");
  else
    RemoveCommentFlag(Comment, "Deleted");
}

void St_AllelePeak::SetConfirmed(bool confirmed) {
  if (confirmed == Confirmed) return;
  Confirmed = confirmed;
  if (confirmed)
    AddCommentFlag(Comment, "Confirmed");
  else
    RemoveCommentFlag(Comment, "Confirmed");
}

bool St_AllelePeak::AddEditNote(bool inserted) {
  return AddCommentFlag(Comment, inserted ? "Inserted" : "Edited");
}

std::string St_AllelePeak::GetSizeText() const {
  return FormatFloatFixed(Size, FragConfig.DecimalPrecision);
}

std::string St_AllelePeak::GetLabel() const {
  // An allele named "OL" gives its name only while IsMarkOffAlleleOL is set; IsUseSizeForAllele
  // overrides both cases, and an empty name always falls back to the size.
  const bool useAllele = AlleleName[0] != 0 && !FragConfig.IsUseSizeForAllele &&
                         (FragConfig.IsMarkOffAlleleOL || std::strcmp(AlleleName, "OL") != 0);
  return useAllele ? std::string(AlleleName) : GetSizeText();
}

// The order matters: a confirmed peak passes whatever its score or stored code, and a non-real
// peak is settled before GetQualityFor, which could turn it into Undetermined. Without a project
// the default thresholds are not applied.
En_PeakQuality St_AllelePeak::GetQuality() const {
  if (Confirmed) return PeakPass;
  if (Quality == PeakNonRealPeak) return PeakNonRealPeak;
  float reject = 0, confirm = 0;
  if (!CurrentPeakScoreThresholds(reject, confirm)) return static_cast<En_PeakQuality>(Quality);
  return GetQualityFor(reject, confirm);
}

// With thresholds 1 and 7, a score of 0.5 gives Undetermined whatever the stored code, and a score
// of 5 turns a stored Pass into Check but leaves a stored Undetermined or Unknown alone. From 7 up
// the stored code stands.
En_PeakQuality St_AllelePeak::GetQualityFor(float rejectScore, float confirmScore) const {
  if (Confirmed) return PeakPass;
  if (Below(Score, rejectScore)) return PeakUndetermined;
  if (Below(Score, confirmScore) && Quality < PeakCheck) return PeakCheck;
  return static_cast<En_PeakQuality>(Quality);
}

// Unlike GetQuality, this uses the default thresholds when there is no project and ignores
// Confirmed, so a confirmed peak can still list a low score among its reasons.
bool St_AllelePeak::IsLowScore() const {
  float reject = 0, confirm = 0;
  CurrentPeakScoreThresholds(reject, confirm);
  return Below(Score, confirm);
}

std::string QualityReasonText(const St_AllelePeak& peak, int code) {
  if (code != ReasonPossiblePullup) return QualityReasonAbbreviation(code);
  // A PullUpSource of -1 yields an empty name, which selects the short text, as does a ratio that
  // is infinite or NaN.
  const char* source = DyeColorName(peak.PullUpSource);
  if (!*source || !std::isfinite(peak.PullUpRatio)) return "possible pull-up";
  return std::string("possible pull-up from ") + source + ", " + FormatFloatFixed(peak.PullUpRatio, 2) +
         " of its height";
}

// Works on a copy, so the low-score reason follows the thresholds current at each call and does
// not pile up in the record.
std::vector<uint16_t> St_AllelePeak::GetQualityReasons() const {
  std::vector<uint16_t> reasons = QualityReasons;
  if (IsLowScore()) reasons.push_back(ReasonLowScore);
  return reasons;
}

ClByteWriter& WriteSizePeak(ClByteWriter& out, const St_SizePeak& peak) {
  out.I32(peak.Dye);
  out.I32(peak.SizeTenths);
  out.I32(peak.Height);
  out.I32(peak.Start);
  out.I32(peak.End);
  out.I32(peak.Area);
  out.F32(peak.Size);
  out.U8(peak.Deleted ? 1 : 0);
  WriteText(out, peak.Comment, St_SizePeak::kCommentSize);
  return out;
}

ClByteReader& ReadSizePeak(ClByteReader& in, St_SizePeak& peak) {
  // The whole block is checked up front, so the field reads that follow cannot run out halfway and
  // leave a half-filled record.
  if (!in.CanRead(St_SizePeak::kBlockSize)) {
    in.Fail();
    return in;
  }
  ReadSizeBlock(in, peak);
  return in;
}

ClByteWriter& WriteAllelePeakData(ClByteWriter& out, const St_AllelePeak& peak) {
  WriteSizePeak(out, peak);
  WriteText(out, peak.MarkerName, St_AllelePeakData::kNameSize);
  WriteText(out, peak.AlleleName, St_AllelePeakData::kNameSize);
  out.F32(peak.Difference);
  out.F32(peak.Score);
  out.U8(peak.Quality);
  out.U8(peak.Confirmed ? 1 : 0);
  out.Zeros(2);
  return out;
}

// Fills only what the block holds: QualityReasons, RefPeak, PullUpSource and PullUpRatio keep the
// values they had before the call.
ClByteReader& ReadAllelePeakData(ClByteReader& in, St_AllelePeak& peak) {
  if (!in.CanRead(St_AllelePeakData::kBlockSize)) {
    in.Fail();
    return in;
  }
  ReadSizeBlock(in, peak);
  ReadText(in, peak.MarkerName, St_AllelePeakData::kNameSize);
  ReadText(in, peak.AlleleName, St_AllelePeakData::kNameSize);
  peak.Difference = in.F32();
  peak.Score = in.F32();
  peak.Quality = in.U8();
  peak.Confirmed = in.U8() != 0;
  in.Skip(2);
  // Runs after the block is read because it needs the Size just loaded; a stored position above 0
  // is kept even if it differs from the size.
  if (peak.SizeTenths <= 0) peak.SizeTenths = SizeToTenths(peak.Size);
  return in;
}

ClByteWriter& WriteSizePeaks(ClByteWriter& out, const St_SizePeakTable& peaks) {
  out.I32(peaks.GetCount());
  for (const St_SizePeak* peak : peaks.GetVector()) WriteSizePeak(out, *peak);
  return out;
}

ClByteReader& ReadSizePeaks(ClByteReader& in, St_SizePeakTable& peaks) {
  return ReadCounted<St_SizePeakTable, St_SizePeak::kBlockSize>(
      in, peaks, [](ClByteReader& r, St_SizePeak& p) { ReadSizePeak(r, p); });
}

ClByteWriter& WriteAllelePeaks(ClByteWriter& out, const St_AllelePeakTable& peaks) {
  out.I32(peaks.GetCount());
  for (const St_AllelePeak* peak : peaks.GetVector()) WriteAllelePeakData(out, *peak);
  return out;
}

ClByteReader& ReadAllelePeaks(ClByteReader& in, St_AllelePeakTable& peaks) {
  // The 172 bytes given here equal what ReadAllelePeakData checks and consumes for each record,
  // its two skipped bytes included.
  return ReadCounted<St_AllelePeakTable, St_AllelePeakData::kBlockSize>(
      in, peaks, [](ClByteReader& r, St_AllelePeak& p) { ReadAllelePeakData(r, p); });
}

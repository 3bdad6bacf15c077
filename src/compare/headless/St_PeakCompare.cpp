// St_PeakCompare.cpp: matching, the difference bits and the detail texts of one peak pair.
#include "compare/headless/St_PeakCompare.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/TextUtils.h"
#include "panels/St_Peak.h"

// Decides whether two peaks belong together and records how a pair differs. IsSamePeak does the
// matching; ComputeDifferences then tests each property of a pair and stores one bit per item in
// Differences. IsDifferent and GetDetail only read that stored set through the mask in Setting, so
// ComputeDifferences has to run before them, and again after a peak or a tolerance changes; a
// changed mask alone needs no new run. This label table, the cases of ValueText and the bits share
// one item numbering and must stay in step.
const char* const PeakCompareItemLabels[PeakCmpItemCount] = {
    "Marker", "Allele Name", "Dye",     "Size",    "Height",    "Differnece",
    "Area",   "Quality",     "Score",   "Deleted", "Confirmed", "Comments"};

namespace {

// The size bounds the comparison, so a field filled to its last byte without a terminator is not
// read past its end.
bool SameText(const char* a, const char* b, size_t size) { return std::strncmp(a, b, size) == 0; }

// A fraction as the whole percent the comparison works with (0.1 gives 10).
int PercentOf(float fraction) { return static_cast<int>(double(fraction) * 100.0 + 0.5); }

int Tenths(float value) { return static_cast<int>(double(value) * 10.0 + 0.5); }

// The score ratio is taken against project B. A B score of 0 has no ratio: the scores then
// differ exactly when A's is not 0 too.
bool HasScoreDifference(float a, float b, float tolerance) {
  if (b == 0.0f) return a != 0.0f;
  // With a tolerance of 0.1, A 1.2 against B 1.0 is 0.2 off and differs.
  return std::fabs(double(a) / double(b) - 1.0) > double(tolerance);
}

std::string DyeText(int dye) {
  const char* name = DyeColorName(dye);
  // A dye without a name is shown by its number, so the text is not left blank.
  return name[0] ? std::string(name) : std::to_string(dye);
}

std::string ValueText(const St_AllelePeak& p, int item) {
  switch (item) {
    // strnlen keeps the copy inside the fixed-size field even when no terminator is stored.
    case PeakCmpMarker: return std::string(p.MarkerName, strnlen(p.MarkerName, sizeof p.MarkerName));
    case PeakCmpAllele: return std::string(p.AlleleName, strnlen(p.AlleleName, sizeof p.AlleleName));
    case PeakCmpDye: return DyeText(p.Dye);
    case PeakCmpSize: return FormatFloatFixed(p.Size, 1);
    case PeakCmpHeight: return std::to_string(p.Height);
    case PeakCmpDifference: return FormatFloatFixed(p.Difference, 1);
    case PeakCmpArea: return std::to_string(p.Area);
    case PeakCmpQuality: return PeakQualityName(p.GetQuality());
    case PeakCmpScore: return FormatFloatFixed(p.Score, 1);
    case PeakCmpDeleted: return p.Deleted ? "1" : "0";
    case PeakCmpConfirmed: return p.Confirmed ? "1" : "0";
    case PeakCmpComments: return std::string(p.Comment, strnlen(p.Comment, sizeof p.Comment));
    default: return std::string();
  }
}

}  // namespace

int CompareSizeDistance(float a, float b, float tolerance) {
  // Both sides become whole ten-thousandths before they are compared. 100.2f minus 100.0f is about
  // 0.199997, which rounds to 2000, as does a tolerance of 0.2f, so the result is 0. Such a pair
  // neither matches by size in IsSamePeak nor gets the size bit in ComputeDifferences.
  const long long distance = std::llround(std::fabs(double(a) - double(b)) * 1e4);
  const long long limit = std::llround(double(tolerance) * 1e4);
  return distance < limit ? -1 : distance > limit ? 1 : 0;
}

bool IsSamePeak(const St_AllelePeak* a, const St_AllelePeak* b, const St_PeakCompareSetting& setting) {
  if (a == b) return true;
  if (!a || !b) return false;
  switch (setting.PeakIdenticalType) {
    case PeakIdentMarkerAllele:
      return SameText(a->MarkerName, b->MarkerName, sizeof a->MarkerName) && a->GetLabel() == b->GetLabel();
    case PeakIdentMarkerSize:
      return SameText(a->MarkerName, b->MarkerName, sizeof a->MarkerName) &&
             CompareSizeDistance(a->Size, b->Size, setting.MaxSizeDiff) < 0;
    default:
      return a->Dye == b->Dye && CompareSizeDistance(a->Size, b->Size, setting.MaxSizeDiff) < 0;
  }
}

bool HasRelativeDifference(int a, int b, int percent) {
  if (percent == 0) return b != a;
  // Relative to nothing: any change from 0 is a difference, none is not.
  if (a == 0) return b != 0;
  // Widened before the subtraction, since the difference of two ints, and still more its
  // hundredfold, can exceed an int.
  const long long change = std::llabs(static_cast<long long>(b) - a) * 100;
  // Integer division drops the fraction: from 1000 to 1109 is 10900 / 1000 = 10, not above 10
  // percent, while 1110 gives 11 and differs.
  return change / a > percent;
}

int St_PeakCompare::ComputeDifferences() {
  // Cleared ahead of the null test, so no bits of an earlier run survive on a pair that cannot be
  // compared.
  Differences = 0;
  if (!PeakA || !PeakB || !Setting) return -1;
  const St_AllelePeak& a = *PeakA;
  const St_AllelePeak& b = *PeakB;
  const St_PeakCompareSetting& s = *Setting;
  auto set = [this](int item, bool on) {
    if (on) Differences |= PeakCmpBit(item);
  };
  set(PeakCmpMarker, !SameText(a.MarkerName, b.MarkerName, sizeof a.MarkerName));
  set(PeakCmpAllele, a.GetLabel() != b.GetLabel());
  set(PeakCmpDye, a.Dye != b.Dye);
  set(PeakCmpSize, CompareSizeDistance(a.Size, b.Size, s.MaxSizeDiff) > 0);
  set(PeakCmpHeight, HasRelativeDifference(a.Height, b.Height, PercentOf(s.MaxHeightDiff)));
  set(PeakCmpDifference, Tenths(a.Difference) != Tenths(b.Difference));
  set(PeakCmpArea, HasRelativeDifference(a.Area, b.Area, PercentOf(s.MaxAreaDiff)));
  set(PeakCmpQuality, a.GetQuality() != b.GetQuality());
  set(PeakCmpScore, HasScoreDifference(a.Score, b.Score, s.MaxScoreDiff));
  set(PeakCmpDeleted, a.Deleted != b.Deleted);
  set(PeakCmpConfirmed, a.Confirmed != b.Confirmed);
  set(PeakCmpComments, !SameText(a.Comment, b.Comment, sizeof a.Comment));
  return 0;
}

int St_PeakCompare::IsDifferent() const {
  if (!PeakA || !PeakB) return -1;
  // Without a setting there is no mask, and a complete pair then reports 0.
  return Setting && (Differences & Setting->CompareItems) ? 1 : 0;
}

int St_PeakCompare::GetDye() const {
  if (PeakA) return PeakA->Dye;
  if (PeakB) return PeakB->Dye;
  return -1;
}

int St_PeakCompare::GetDetail(std::vector<std::string>& labels, std::vector<std::string>& valuesA,
                              std::vector<std::string>& valuesB, std::vector<bool>& flags) const {
  // No setting means an empty mask: the four lists are still cleared and the result is 0.
  const uint32_t mask = Setting ? Setting->CompareItems : 0;
  labels.clear();
  valuesA.clear();
  valuesB.clear();
  flags.clear();
  for (int item = 0; item < PeakCmpItemCount; ++item) {
    if (!(mask & PeakCmpBit(item))) continue;
    labels.push_back(PeakCompareItemLabels[item]);
    valuesA.push_back(PeakA ? ValueText(*PeakA, item) : std::string());
    valuesB.push_back(PeakB ? ValueText(*PeakB, item) : std::string());
    // The stored bit is copied, not worked out from the two texts, so values that print alike can
    // still be flagged.
    flags.push_back((Differences & PeakCmpBit(item)) != 0);
  }
  return static_cast<int>(labels.size());
}

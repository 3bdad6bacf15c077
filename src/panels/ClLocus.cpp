// ClLocus.cpp - marker construction, copying, bin hooks, boundaries, sorting and editing steps.
#include "panels/ClLocus.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "panels/PanelValues.h"

namespace {

// Truncation toward zero that stays defined for differences too large for an int (and NaN).
int TruncToInt(double v)
{
  if (std::isnan(v))
    return 0;
  // The range is tested before the cast because converting a double outside int's range is
  // undefined in C++. Infinities end at the nearest limit as well.
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Nearest integer with halves to even, independent of the floating-point rounding mode.
std::int32_t RoundHalfEven(double v)
{
  if (std::isnan(v))
    return 0;
  double r = std::floor(v);
  const double frac = v - r;
  // Halves go to the even neighbour: 2.5 has floor 2, which is even, and stays 2, while 3.5 has
  // floor 3 and becomes 4. For -2.5 the floor is -3, fmod gives -1, and the result is -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
    r += 1.0;
  return TruncToInt(r);
}

// At most 31 characters, the rest of the field zero.
void CopyName(char (&field)[32], const char* name)
{
  // Zeroing first supplies the terminator, since at most 31 bytes follow. It also means name must
  // not point into field, or it would be wiped before it is copied.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name, strnlen(name, sizeof field - 1));
}

} // namespace

ClLocus::ClLocus(const char* name, std::int32_t dye, std::uint8_t enabled)
{
  Reset(name, dye, enabled);
  LocusFilter.locus = this;
  CreationName = name ? name : "";
  AdjustBegin = LowerBoundary;
  ReservedValue = LowerBoundary;
}

ClLocus::ClLocus(const ClLocus& other) : ClPointerArray<St_Allele>()
{
  // Set before Assign, which saves this pointer and puts it back after copying the filter;
  // otherwise it would preserve a null.
  LocusFilter.locus = this;
  Assign(other);
}

ClLocus& ClLocus::operator=(const ClLocus& other)
{
  Assign(other);
  return *this;
}

void ClLocus::Assign(const ClLocus& other)
{
  // Reset would delete the bins about to be copied.
  if (&other == this)
    return;
  Reset(other.MarkerTitle, other.DyeIndex, other.Enabled);
  // The copies go in without OnAdd's sort after each bin, which made copying a marker of many
  // bins quadratic. One sort of the bins up to the last one of positive size leaves them as
  // those sorts did; the boundaries the sorts recomputed are copied below anyway.
  std::vector<St_Allele*>& bins = GetVector();
  // With the room reserved, push_back below has nothing to allocate, so a bin already released
  // from its unique_ptr cannot be lost to an exception.
  bins.reserve(other.GetVector().size());
  std::size_t sorted = 0;
  for (const St_Allele* bin : other.GetVector()) {
    auto copy = std::make_unique<St_Allele>(*bin);
    copy->owner = this;
    bins.push_back(copy.release());
    // Sizes 120, 110, 0 give sorted = 2: the first two change places and the 0 stays last. With
    // 120, 0, 110 it is 3, and the 0 moves to the front.
    if (bin->Size > 0.0f)
      sorted = bins.size();
  }
  if (sorted >= 2)
    std::qsort(bins.data(), sorted, sizeof(St_Allele*), CompareAllelesBySizeQ);
  LowerBoundary = other.LowerBoundary;
  UpperBoundary = other.UpperBoundary;
  n_NucleotideRepeats = other.n_NucleotideRepeats;
  AdjustPeakHeight = other.AdjustPeakHeight;
  AdjustBegin = other.AdjustBegin;
  DoPlusA = other.DoPlusA;
  PlusAMethod = other.PlusAMethod;
  ReservedValue = other.ReservedValue;
  PlusALeftRatio = other.PlusALeftRatio;
  PlusARightRatio = other.PlusARightRatio;
  MinIntensity = other.MinIntensity;
  MaxIntensity = other.MaxIntensity;
  TwoBpFilter = other.TwoBpFilter;
  TwoBpFilterLeftRatio = other.TwoBpFilterLeftRatio;
  TwoBpFilterRightRatio = other.TwoBpFilterRightRatio;
  SeriesPeakPercentage = other.SeriesPeakPercentage;
  // The structure assignment also copies the other marker's back-reference, so this marker's own
  // is kept aside and restored.
  ClLocus* const self = LocusFilter.locus;
  LocusFilter = other.LocusFilter;
  LocusFilter.locus = self;
  std::memcpy(MarkerComments, other.MarkerComments, sizeof MarkerComments);
  MarkerComments[sizeof MarkerComments - 1] = '\0';
}

void ClLocus::Reset(const char* name, std::int32_t dye, std::uint8_t enabled)
{
  Clear();
  // A caller may pass this marker's own title. CopyName would zero it before reading it, so that
  // case is left alone.
  if (name != nullptr && name != MarkerTitle)
    CopyName(MarkerTitle, name);
  DyeIndex = dye;
  Enabled = enabled;
}

void ClLocus::OnAdd(St_Allele* allele)
{
  if (allele == nullptr)
    return;
  allele->owner = this;
  if (allele->Size > 0.0f)
    SortAlleles();
}

void ClLocus::OnRemove(int, St_Allele*)
{
  // UpdateBoundaries ends at 0.0 or above, so removing bins one at a time does not return the
  // boundaries to the unset -1.0 as clearing the list does.
  UpdateBoundaries();
}

void ClLocus::OnClear()
{
  LowerBoundary = -1.0f;
  UpperBoundary = -1.0f;
}

void ClLocus::SortAlleles()
{
  std::vector<St_Allele*>& bins = GetVector();
  if (bins.size() >= 2)
    std::qsort(bins.data(), bins.size(), sizeof(St_Allele*), CompareAllelesBySizeQ);
  // Skipped for an empty marker, because UpdateBoundaries would turn unset boundaries of -1.0 into
  // 0.0.
  if (!bins.empty())
    UpdateBoundaries();
}

bool ClLocus::GetAlleleExtent(float& minLeft, float& maxRight) const
{
  minLeft = 1e6f;
  maxRight = 0.0f;
  for (const St_Allele* bin : GetVector()) {
    const float left = bin->Size - bin->Left_Binning;
    const float right = bin->Size + bin->Right_Binning;
    if (left < minLeft)
      minLeft = left;
    if (right > maxRight)
      maxRight = right;
  }
  // The comparison is strict: a lone bin at 100.0 with both widths 0 gives 100.0 twice and answers
  // false, so UpdatedBoundaries does not fit the boundaries to it.
  return minLeft < maxRight;
}

void ClLocus::UpdatedBoundaries(float& lower, float& upper) const
{
  lower = LowerBoundary;
  upper = UpperBoundary;
  float minLeft = 0.0f, maxRight = 0.0f;
  if (GetAlleleExtent(minLeft, maxRight)) {
    const float lowest = minLeft - LocusBoundaryMargin;
    // Anything under 0.1 counts as unset, including the 0.0 an empty marker was given, so the
    // first real bin places the boundary. With bins starting at 100.0, a lower boundary of 100.5
    // would cut into them and is moved out to 100.0 less the margin. The upper side mirrors this.
    if (!(lower >= 0.1f && lower <= minLeft && lower >= lowest))
      lower = lowest;
    const float highest = maxRight + LocusBoundaryMargin;
    if (!(upper >= 0.1f && upper >= maxRight && upper <= highest))
      upper = highest;
  }
  if (lower < 0.0f)
    lower = 0.0f;
  if (upper < 0.0f)
    upper = 0.0f;
  // A bin at the largest size a panel may give keeps its marker within it too.
  if (upper > float(kMaxPanelSizeBp))
    upper = float(kMaxPanelSizeBp);
}

void ClLocus::UpdateBoundaries()
{
  // The members serve as the outputs too. This works because UpdatedBoundaries copies each member
  // into its output first and from then on reads only the outputs.
  UpdatedBoundaries(LowerBoundary, UpperBoundary);
  if (AdjustBegin < LowerBoundary || AdjustBegin > UpperBoundary)
    AdjustBegin = LowerBoundary;
  // The second start value begins at the lower boundary, as AdjustBegin does; once set (or read
  // from a project file) it is only kept.
  if (ReservedValue < 0.0f)
    ReservedValue = LowerBoundary;
}

void ClLocus::GetBoundaries(float& lower, float& upper)
{
  UpdateBoundaries();
  lower = LowerBoundary;
  upper = UpperBoundary;
}

void ClLocus::GetBoundariesInTenths(std::int32_t& lower, std::int32_t& upper)
{
  float lo = 0.0f, hi = 0.0f;
  GetBoundaries(lo, hi);
  // Widening to double before multiplying keeps the product exact, so halves are real halves:
  // 100.25 gives 1002.5 and rounds to 1002, 100.75 gives 1007.5 and rounds to 1008.
  lower = RoundHalfEven(static_cast<double>(lo) * 10.0);
  upper = RoundHalfEven(static_cast<double>(hi) * 10.0);
}

void ClLocus::UpdatedBoundariesInTenths(std::int32_t& lower, std::int32_t& upper) const
{
  float lo = 0.0f, hi = 0.0f;
  UpdatedBoundaries(lo, hi);
  lower = RoundHalfEven(static_cast<double>(lo) * 10.0);
  upper = RoundHalfEven(static_cast<double>(hi) * 10.0);
}

void ClLocus::Shift(float offset)
{
  for (St_Allele* bin : GetVector()) {
    bin->Size += offset;
    bin->DefSize += offset;
  }
  // Moving the boundaries with the bins keeps their distances. A negative offset may take them
  // below 0.0 until the next UpdateBoundaries clamps them.
  LowerBoundary += offset;
  UpperBoundary += offset;
  AdjustBegin += offset;
}

void ClLocus::Scale(float factor, bool fromLower)
{
  std::vector<St_Allele*>& bins = GetVector();
  // New positions are worked out apart from the bins, so a refusal leaves nothing half changed.
  // With factor 1.5, a bin at 120 goes to 130 about a lower boundary of 100, and one at 180 goes
  // to 170 about an upper boundary of 200.
  std::vector<float> pos(bins.size());
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const float size = bins[i]->Size;
    pos[i] = fromLower ? (size - LowerBoundary) * factor + LowerBoundary
                       : UpperBoundary - (UpperBoundary - size) * factor;
  }
  // Neighbours are taken in list order, so the bins must already be ascending. Two bins 4.0 apart
  // with widths of 0.5 need a gap of 1.0; a factor of 0.2 leaves 0.8 and is refused. The negated
  // test refuses NaN as well.
  for (std::size_t i = 1; i < bins.size(); ++i)
    if (!(pos[i] - pos[i - 1] >= bins[i - 1]->Right_Binning + bins[i]->Left_Binning))
      return;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    bins[i]->Size = pos[i];
    // DefSize takes the new position outright, whereas Shift keeps any difference between it and
    // Size.
    bins[i]->DefSize = pos[i];
  }
  UpdateBoundaries();
}

void ClLocus::SetBinWidth(float width)
{
  for (St_Allele* bin : GetVector()) {
    bin->Left_Binning = width;
    bin->Right_Binning = width;
  }
}

int CompareAllelesBySize(const St_Allele& a, const St_Allele& b)
{
  return TruncToInt((a.Size - b.Size) * 100.0f);
}

int CompareLociByLowerBoundary(ClLocus& a, ClLocus& b)
{
  float aLower = 0.0f, aUpper = 0.0f, bLower = 0.0f, bUpper = 0.0f;
  // Reading may move a boundary, but a second reading with the same bins gives the same values, so
  // the order stays consistent throughout a sort.
  a.GetBoundaries(aLower, aUpper);
  b.GetBoundaries(bLower, bUpper);
  return TruncToInt((aLower - bLower) * 100.0f);
}

int CompareLociByDyeAndBoundary(ClLocus& a, ClLocus& b)
{
  if (a.DyeIndex != b.DyeIndex)
    return a.DyeIndex < b.DyeIndex ? -1 : 1;
  float aLower = 0.0f, aUpper = 0.0f, bLower = 0.0f, bUpper = 0.0f;
  a.GetBoundaries(aLower, aUpper);
  b.GetBoundaries(bLower, bUpper);
  // The scale is coarser than in CompareLociByLowerBoundary: lower boundaries 0.0625 apart give
  // 0.625 here and compare equal, but 6.25 there and compare as different.
  return TruncToInt((aLower - bLower) * 10.0f);
}

int CompareAllelesBySizeQ(const void* a, const void* b)
{
  // qsort passes the addresses of array elements, which are themselves pointers, hence the double
  // dereference.
  return CompareAllelesBySize(**static_cast<St_Allele* const*>(a), **static_cast<St_Allele* const*>(b));
}

int CompareLociByLowerBoundaryQ(const void* a, const void* b)
{
  return CompareLociByLowerBoundary(**static_cast<ClLocus* const*>(a), **static_cast<ClLocus* const*>(b));
}

int CompareLociByDyeAndBoundaryQ(const void* a, const void* b)
{
  return CompareLociByDyeAndBoundary(**static_cast<ClLocus* const*>(a), **static_cast<ClLocus* const*>(b));
}

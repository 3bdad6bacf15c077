// ClLocusTest.cpp - marker construction and copying, bin hooks, boundaries, sorting, shift and scale.
#include "panels/ClLocus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Builds small markers in memory and checks what bin changes do to order, boundaries and
// ownership. AddBin and MakeLocus set up a ClLocus, a test then calls one operation on it, and
// Sizes reads the bin positions back for comparison. Adding a bin of positive size sorts the bins
// and recomputes the boundaries, so a test sets its own boundaries after the bins are in. Most
// expected numbers follow from bin edges 0.5 either side of the size and a 2 bp margin beyond the
// outer edges.
St_Allele* AddBin(ClLocus& locus, float size, const char* label = "")
{
  auto* bin = new St_Allele;
  bin->Size = size;
  bin->DefSize = size;
  std::strncpy(bin->Label, label, sizeof bin->Label - 1);
  return locus.Add(bin);
}

ClLocus MakeLocus(const std::vector<float>& sizes, float lower = -1.0f, float upper = -1.0f)
{
  ClLocus locus("M", 0, 1);
  for (float s : sizes)
    AddBin(locus, s);
  // The boundaries must be set after the loop, because each positive bin added above recomputes
  // them; set earlier, the caller's values could be replaced. The default of -1 puts them back to
  // unset.
  locus.LowerBoundary = lower;
  locus.UpperBoundary = upper;
  return locus;
}

std::vector<float> Sizes(const ClLocus& locus)
{
  std::vector<float> out;
  for (const St_Allele* bin : locus.GetVector())
    out.push_back(bin->Size);
  return out;
}

} // namespace

TEST(ClLocus, NameIsCutToItsFieldAndNullGivesEmpty)
{
  const ClLocus unnamed;
  EXPECT_STREQ(unnamed.MarkerTitle, "");
  EXPECT_EQ(unnamed.CreationName, "");
  EXPECT_EQ(unnamed.LocusFilter.locus, &unnamed);
  EXPECT_EQ(unnamed.AdjustBegin, -1.0f);

  const std::string forty(40, 'x');
  const ClLocus named(forty.c_str(), 3, 1);
  // Of the 40 characters given, the title field keeps the first 31.
  EXPECT_EQ(std::string(named.MarkerTitle), forty.substr(0, 31));
  EXPECT_EQ(named.DyeIndex, 3);
  EXPECT_EQ(named.Enabled, 1);
}

TEST(ClLocus, AddingBinsSortsOnlyForPositiveSizes)
{
  ClLocus locus = MakeLocus({110.0f, 120.0f});
  locus.LowerBoundary = 105.0f;  // outside the margin, but only a sort recomputes it
  // A bin from AddNew has no positive size yet, so it stays last at index 2 and the 105.0 set
  // above survives.
  St_Allele* unset = locus.AddNew();
  EXPECT_EQ(unset->owner, &locus);
  EXPECT_EQ(locus.GetAt(2), unset);
  EXPECT_EQ(locus.LowerBoundary, 105.0f);

  locus.Remove(unset);
  AddBin(locus, 100.0f);
  EXPECT_EQ(Sizes(locus), (std::vector<float>{100.0f, 110.0f, 120.0f}));
  // The new bin at 100 has its lower edge at 99.5, less the 2 bp margin gives 97.5. The upper side
  // is 120 + 0.5 + 2 = 122.5.
  EXPECT_FLOAT_EQ(locus.LowerBoundary, 97.5f);
  EXPECT_FLOAT_EQ(locus.UpperBoundary, 122.5f);
}

TEST(ClLocus, ResetDeletesBinsAndUnsetsBoundaries)
{
  ClLocus locus = MakeLocus({100.0f, 110.0f});
  // A null name leaves the title as it was, while the dye index is still replaced.
  locus.Reset(nullptr, 2, 0);
  EXPECT_EQ(locus.GetCount(), 0);
  EXPECT_EQ(locus.LowerBoundary, -1.0f);
  EXPECT_EQ(locus.UpperBoundary, -1.0f);
  EXPECT_STREQ(locus.MarkerTitle, "M");
  EXPECT_EQ(locus.DyeIndex, 2);
}

TEST(ClLocus, CopiesAreDeepAndPointBackAtTheCopy)
{
  ClLocus source = MakeLocus({100.0f, 110.0f});
  std::strcpy(source.MarkerComments, "check stutter");
  source.LocusFilter.HetroImbalancePer = 42;
  source.LocusFilter.HomoInconclusive = 7;
  source.SeriesPeakPercentage = 0.5f;
  source.LowerBoundary = 98.0f;  // a user boundary the copy must keep
  source.UpperBoundary = 111.0f;

  ClLocus assigned;
  // Assign leaves the target's own CreationName alone, so the text set here has to survive the
  // copy.
  assigned.CreationName = "kept";
  assigned.Assign(source);
  const ClLocus constructed(source);
  // The cast gives both list elements the same pointer type, without which the type of the braced
  // list could not be deduced.
  for (const ClLocus* copy : {static_cast<const ClLocus*>(&assigned), &constructed}) {
    SCOPED_TRACE(copy == &assigned ? "Assign" : "copy constructor");
    EXPECT_STREQ(copy->MarkerComments, "check stutter");
    EXPECT_EQ(copy->LocusFilter.HetroImbalancePer, 42);
    EXPECT_EQ(copy->LocusFilter.HomoInconclusive, 7);
    EXPECT_EQ(copy->LocusFilter.locus, copy);
    EXPECT_EQ(copy->SeriesPeakPercentage, 0.5f);
    EXPECT_EQ(copy->LowerBoundary, 98.0f);
    EXPECT_EQ(copy->UpperBoundary, 111.0f);
    ASSERT_EQ(copy->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
      // Different bin pointers with equal sizes show that the copy holds bins of its own, and each
      // owner must name the copy, not the source.
      EXPECT_NE(copy->GetAt(i), source.GetAt(i));
      EXPECT_EQ(copy->GetAt(i)->owner, copy);
      EXPECT_EQ(copy->GetAt(i)->Size, source.GetAt(i)->Size);
    }
  }
  EXPECT_EQ(assigned.CreationName, "kept");
  EXPECT_EQ(constructed.CreationName, "");

  assigned.Assign(assigned);  // must not lose its own bins
  EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(ClLocus, CompareAllelesBySizeIgnoresHundredths)
{
  struct Row {
    const char* name;
    float a, b;
    int sign;
  };
  const Row rows[] = {
      {"within 0.01 bp", 100.004f, 100.0f, 0},
      {"0.02 bp larger", 100.02f, 100.0f, 1},
      {"smaller", 99.0f, 100.0f, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_Allele a, b;
    a.Size = row.a;
    b.Size = row.b;
    const int result = CompareAllelesBySize(a, b);
    // Only the sign of the comparison counts, so the result is reduced to -1, 0 or 1 before it is
    // checked.
    EXPECT_EQ((result > 0) - (result < 0), row.sign);
  }
}

// The second start value (stored in the project file's marker record) begins at the lower
// boundary like AdjustBegin; a value it already has is kept, inside the boundaries or not.
TEST(ClLocus, SecondStartValueBeginsAtTheLowerBoundary)
{
  ClLocus fresh = MakeLocus({100.0f, 110.0f}, -1.0f, -1.0f);
  float lower = 0.0f, upper = 0.0f;
  fresh.GetBoundaries(lower, upper);
  EXPECT_FLOAT_EQ(fresh.ReservedValue, 97.5f);
  EXPECT_FLOAT_EQ(fresh.ReservedValue, fresh.AdjustBegin);

  ClLocus restored = MakeLocus({100.0f, 110.0f}, -1.0f, -1.0f);
  // 50 lies far below the computed lower boundary of 97.5, yet it is kept because the value is
  // already set.
  restored.ReservedValue = 50.0f;
  restored.GetBoundaries(lower, upper);
  EXPECT_FLOAT_EQ(restored.ReservedValue, 50.0f);
}

TEST(ClLocus, UpdateBoundariesSnapsOnlyWhatLeavesTheMargin)
{
  // Bins at 100 and 110 with widths 0.5: edges 99.5 and 110.5, margin 2 bp.
  struct Row {
    const char* name;
    float lower, upper, adjustBegin;
    float wantLower, wantUpper, wantAdjust;
  };
  // A lower boundary may stay between 97.5 and 99.5 and an upper one between 110.5 and 112.5.
  // Outside that range it goes to the outer limit, so 99.8, which cuts into the first bin, becomes
  // 97.5. AdjustBegin falls back to the lower boundary when it is unset or past the upper one:
  // 111.5 against 111 becomes 98.
  const Row rows[] = {
      {"unset", -1.0f, -1.0f, -1.0f, 97.5f, 112.5f, 97.5f},
      {"user boundaries inside the margin", 98.0f, 111.0f, 100.0f, 98.0f, 111.0f, 100.0f},
      {"too far out", 96.0f, 113.0f, 100.0f, 97.5f, 112.5f, 100.0f},
      {"inside the outer bins", 99.8f, 110.2f, 100.0f, 97.5f, 112.5f, 100.0f},
      {"below 0.1", 0.05f, 112.0f, 100.0f, 97.5f, 112.0f, 100.0f},
      {"adjust begin beyond the upper boundary", 98.0f, 111.0f, 111.5f, 98.0f, 111.0f, 98.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClLocus locus = MakeLocus({100.0f, 110.0f}, row.lower, row.upper);
    locus.AdjustBegin = row.adjustBegin;
    float lower = 0.0f, upper = 0.0f;
    // The const form tells the same boundaries and leaves the marker as it was.
    static_cast<const ClLocus&>(locus).UpdatedBoundaries(lower, upper);
    EXPECT_FLOAT_EQ(lower, row.wantLower);
    EXPECT_FLOAT_EQ(upper, row.wantUpper);
    // Exact comparison is right here, since the const call must not touch these fields at all.
    EXPECT_EQ(locus.LowerBoundary, row.lower);
    EXPECT_EQ(locus.UpperBoundary, row.upper);
    EXPECT_EQ(locus.AdjustBegin, row.adjustBegin);
    locus.GetBoundaries(lower, upper);
    EXPECT_FLOAT_EQ(lower, row.wantLower);
    EXPECT_FLOAT_EQ(upper, row.wantUpper);
    EXPECT_FLOAT_EQ(locus.AdjustBegin, row.wantAdjust);
  }

  ClLocus empty;
  // Starting at 1 proves that a marker without bins really writes zeros to the outputs; they are
  // set to 1 again before the second call.
  float lower = 1.0f, upper = 1.0f;
  static_cast<const ClLocus&>(empty).UpdatedBoundaries(lower, upper);
  EXPECT_EQ(lower, 0.0f);
  EXPECT_EQ(upper, 0.0f);
  lower = upper = 1.0f;
  empty.GetBoundaries(lower, upper);
  EXPECT_EQ(lower, 0.0f);
  EXPECT_EQ(upper, 0.0f);
}

TEST(ClLocus, BoundariesInTenthsRoundHalvesToEvenFromTheFloat)
{
  // A bin at 99.5 leaves lower boundaries from 97.0 to 99.0 where the user put them.
  struct Row {
    const char* name;
    float lower;
    std::int32_t tenths;
  };
  // 97.25 gives 972.5 and goes to 972, 97.75 gives 977.5 and goes to 978. The float for 97.35 is
  // about 97.3499985, so ten times it is just under 973.5 and gives 973. Rounding that product to
  // float first would make it exactly 973.5, and the result 974.
  const Row rows[] = {
      {"half rounds down to even", 97.25f, 972},
      {"half rounds up to even", 97.75f, 978},
      {"float just below 97.35", 97.35f, 973},
      {"plain", 98.0f, 980},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClLocus locus = MakeLocus({99.5f}, row.lower, 100.5f);
    std::int32_t lower = 0, upper = 0;
    static_cast<const ClLocus&>(locus).UpdatedBoundariesInTenths(lower, upper);
    EXPECT_EQ(lower, row.tenths);
    EXPECT_EQ(upper, 1005);
    lower = upper = 0;
    locus.GetBoundariesInTenths(lower, upper);
    EXPECT_EQ(lower, row.tenths);
    EXPECT_EQ(upper, 1005);
  }
}

TEST(ClLocus, ScaleRefusesOverlappingBins)
{
  struct Row {
    const char* name;
    std::vector<float> sizes;
    float factor;
    bool fromLower;
    std::vector<float> want;
    float wantLower;
  };
  // A size moves to anchor + (size - anchor) * factor, with the anchor at 98 or 103. Doubling from
  // 98 takes 100 to 102 and 100.9 to 103.8, and the lower boundary follows to 102 - 2.5 = 99.5.
  // Halving would give 99 and 99.8, closer than the 1.0 two bins need, so nothing changes. A
  // factor of -1 would give 96 and 95, which is refused although the bins would not overlap.
  const Row rows[] = {
      {"doubling from the lower boundary", {100.0f, 100.9f}, 2.0f, true, {102.0f, 103.8f}, 99.5f},
      {"halving would overlap", {100.0f, 101.6f}, 0.5f, true, {100.0f, 101.6f}, 98.0f},
      {"doubling about the upper boundary", {100.0f, 100.9f}, 2.0f, false, {97.0f, 98.8f}, 94.5f},
      {"a negative factor reverses the order", {100.0f, 101.0f}, -1.0f, true, {100.0f, 101.0f}, 98.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClLocus locus = MakeLocus(row.sizes, 98.0f, 103.0f);
    locus.Scale(row.factor, row.fromLower);
    const std::vector<float> sizes = Sizes(locus);
    ASSERT_EQ(sizes.size(), row.want.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_NEAR(sizes[i], row.want[i], 1e-4);
      // DefSize has to equal Size exactly, whether the scaling was carried out or refused.
      EXPECT_EQ(locus.GetAt(static_cast<int>(i))->DefSize, sizes[i]);
    }
    EXPECT_NEAR(locus.LowerBoundary, row.wantLower, 1e-4);
  }
}

TEST(ClLocus, ShiftAndBinWidthLeaveBoundariesAlone)
{
  ClLocus locus = MakeLocus({100.0f, 110.0f}, 98.0f, 111.0f);
  locus.AdjustBegin = 99.0f;
  locus.Shift(1.5f);
  EXPECT_EQ(Sizes(locus), (std::vector<float>{101.5f, 111.5f}));
  EXPECT_EQ(locus.GetAt(0)->DefSize, 101.5f);
  // A shift carries both boundaries and AdjustBegin along by the same 1.5, so their distance to
  // the bins stays the same.
  EXPECT_EQ(locus.LowerBoundary, 99.5f);
  EXPECT_EQ(locus.UpperBoundary, 112.5f);
  EXPECT_EQ(locus.AdjustBegin, 100.5f);

  locus.SetBinWidth(1.25f);
  for (const St_Allele* bin : locus.GetVector()) {
    EXPECT_EQ(bin->Left_Binning, 1.25f);
    EXPECT_EQ(bin->Right_Binning, 1.25f);
  }
  // Widening moves the first bin's lower edge from 101.0 to 100.25, and the lower boundary stays
  // at 99.5.
  EXPECT_EQ(locus.LowerBoundary, 99.5f);
}

// ClLocus.h - one marker of a panel: the owning, size-sorted list of its bins, its size range and calling parameters.
#pragma once

#include "core/ClPointerArray.h"
#include "panels/St_Allele.h"

#include <cstdint>
#include <string>

class ClByteReader;
class ClByteWriter;
class ClLocus;

// The per-marker call filter. The allele calling and its editors read the nine values; the
// panel model only keeps and copies them.
struct St_LocusFilter {
  ClLocus* locus = nullptr;  // back-reference to the marker holding the record
  std::int16_t MinIntensity = 50;
  std::int16_t HetroImbalancePer = 60;
  std::int16_t StutterPer_N_L4 = 10;
  std::int16_t StutterPer_N_L8 = 1;
  std::int16_t StutterPer_N_R4 = 1;
  std::int16_t LocalPercent = 1;
  std::int16_t MinHeteroIntensity = 50;
  std::int16_t HomoInconclusive = 50;
  std::int16_t HeteroInconclusive = 50;
  std::uint8_t Reserved[14] = {};
};

// A marker in one dye and one size range (bp). Its bins are owned: removing one or clearing the
// list deletes them. Every bin added gets this marker as its owner, and a bin with a positive
// size re-sorts the list and recomputes the boundaries.
class ClLocus : public ClPointerArray<St_Allele> {
 public:
  // A null name gives an empty title and an empty creation name.
  explicit ClLocus(const char* name = nullptr, std::int32_t dye = 0, std::uint8_t enabled = 0);
  // Deep copies through Assign; the base copy would run the list's hooks before this class
  // exists and leave the copied bins pointing at the source.
  ClLocus(const ClLocus& other);
  ClLocus& operator=(const ClLocus& other);
  ~ClLocus() override = default;

  // This marker becomes a copy of the other: title, dye, enabled flag, copies of the bins, the
  // other's boundaries (even where adding the bins moved them), the calling parameters, the
  // nine filter values and the comments. The filter keeps pointing at this marker;
  // CreationName and the reserved fields stay as they were.
  virtual void Assign(const ClLocus& other);
  using ClPointerArray<St_Allele>::Assign;  // a stand-alone bin list

  // Deletes every bin (boundaries back to -1.0); a null name keeps the title, a longer one is
  // cut to 31 characters.
  void Reset(const char* name, std::int32_t dye, std::uint8_t enabled);

  // Bins ascending by size (not stable for sizes within 0.01 bp), then UpdateBoundaries when
  // there is a bin.
  void SortAlleles();

  // Outermost bin edges over all bins; false for a marker without bins (minLeft 1e6, maxRight 0).
  bool GetAlleleExtent(float& minLeft, float& maxRight) const;

  // Snaps a boundary that is unset or no longer within LocusBoundaryMargin outside the bins to
  // that margin; a boundary the user placed inside the margin stays. Negative boundaries end at
  // 0.0 (so a marker without bins reads 0.0, 0.0), and AdjustBegin outside them moves to the
  // lower one.
  void UpdateBoundaries();
  // The boundaries UpdateBoundaries would set, leaving the marker as it is.
  void UpdatedBoundaries(float& lower, float& upper) const;

  // UpdateBoundaries first, so reading can change them.
  void GetBoundaries(float& lower, float& upper);
  // The boundaries x 10 as doubles, halves rounded to even: the marker limits in tenths.
  void GetBoundariesInTenths(std::int32_t& lower, std::int32_t& upper);
  // The same from UpdatedBoundaries, leaving the marker as it is.
  void UpdatedBoundariesInTenths(std::int32_t& lower, std::int32_t& upper) const;

  // Moves every bin (Size and DefSize), both boundaries and AdjustBegin by offset bp; the
  // boundaries are not recomputed.
  void Shift(float offset);
  // Stretches the bin positions about the lower (fromLower) or the upper boundary. Refused
  // silently, with nothing changed, when two neighbouring bins would overlap.
  void Scale(float factor, bool fromLower);
  // Every bin's left and right width; the boundaries are not recomputed.
  void SetBinWidth(float width);

  // The marker piece of the project file (defined with the panel files).
  void WriteToStream(ClByteWriter& out);
  void ReadFromStream(ClByteReader& in);
  void WriteAlleles(ClByteWriter& out);
  void ReadAlleles(ClByteReader& in);

  char MarkerTitle[32] = {};  // at most 31 characters
  std::int32_t DyeIndex = 0;
  std::int32_t n_NucleotideRepeats = 2;
  float LowerBoundary = -1.0f;  // bp, -1.0 = unset
  float UpperBoundary = -1.0f;
  std::uint8_t Enabled = 0;
  std::string CreationName;  // no operation reads, copies or stores it
  St_LocusFilter LocusFilter;
  char MarkerComments[64] = {};  // at most 63 characters

  // Calling parameters, read by the allele calling and stored by the panel XML file.
  std::uint8_t AdjustPeakHeight = 1;
  float AdjustBegin = -1.0f;  // kept inside the boundaries by UpdateBoundaries
  std::uint8_t DoPlusA = 1;
  std::int32_t PlusAMethod = 2;
  float ReservedValue = -1.0f;  // the second start value: starts like AdjustBegin, kept in the project file's marker record (LOCU)
  float PlusALeftRatio = 0.7f;
  float PlusARightRatio = 0.7f;
  std::int32_t MinIntensity = 100;
  std::int32_t MaxIntensity = DefaultMaxIntensity;
  std::uint8_t TwoBpFilter = 1;
  float TwoBpFilterLeftRatio = 0.5f;
  float TwoBpFilterRightRatio = 0.7f;
  float SeriesPeakPercentage = 0.87f;
  std::int32_t ReservedInt = 0;   // neither interpreted nor stored
  std::uint8_t ReservedByte = 0;

 protected:
  void OnAdd(St_Allele* allele) override;
  void OnRemove(int index, St_Allele* allele) override;
  void OnClear() override;
};

// Comparators of the panel's sorts; the differences are truncated toward zero after scaling,
// so bins within 0.01 bp and markers of one dye within 0.1 bp compare equal. The marker
// comparators read the boundaries through GetBoundaries, which may recompute them.
int CompareAllelesBySize(const St_Allele& a, const St_Allele& b);
int CompareLociByLowerBoundary(ClLocus& a, ClLocus& b);
int CompareLociByDyeAndBoundary(ClLocus& a, ClLocus& b);

// The same comparators in the form the C run time's qsort takes over arrays of pointers.
int CompareAllelesBySizeQ(const void* a, const void* b);
int CompareLociByLowerBoundaryQ(const void* a, const void* b);
int CompareLociByDyeAndBoundaryQ(const void* a, const void* b);

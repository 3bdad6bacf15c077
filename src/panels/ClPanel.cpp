// ClPanel.cpp - panel copying, sorting, look-ups, naming and the panel editor's steps.
#include "panels/ClPanel.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

char UpperAscii(char c)
{
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text)
{
  std::string out(text);
  for (char& c : out)
    c = UpperAscii(c);
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i]))
      return false;
  return true;
}

} // namespace

ClPanel::ClPanel(const ClPanel& other)
{
  Assign(other);
}

ClPanel& ClPanel::operator=(const ClPanel& other)
{
  Assign(other);
  return *this;
}

ClPanel::ClPanel(ClPanel&& other) noexcept
{
  *this = std::move(other);
}

ClPanel& ClPanel::operator=(ClPanel&& other) noexcept
{
  // Without this test, clearing other's lists below would empty the panel itself.
  if (&other == this)
    return *this;
  Chemistry = std::move(other.Chemistry);
  Lot_Number = std::move(other.Lot_Number);
  PanelName = std::move(other.PanelName);
  n_Ploidy = other.n_Ploidy;
  AnalysisType = other.AnalysisType;
  std::memcpy(Bases, other.Bases, sizeof Bases);
  Original = other.Original;
  // The lists are exchanged and other's is then cleared, so the markers this panel held before do
  // not live on in the source. The moved markers keep their addresses, and so their bins' owner
  // pointers stay right.
  Loci.Swap(other.Loci);
  other.Loci.Clear();
  Reserved1 = other.Reserved1;
  SubPanelKey = std::move(other.SubPanelKey);
  SubPanels.Swap(other.SubPanels);
  other.SubPanels.Clear();
  Reserved2 = other.Reserved2;
  return *this;
}

void ClPanel::Assign(const ClPanel& other)
{
  if (&other == this)
    return;
  Chemistry = other.Chemistry;
  Lot_Number = other.Lot_Number;
  PanelName = other.PanelName;
  n_Ploidy = other.n_Ploidy;
  AnalysisType = other.AnalysisType;
  std::memcpy(Bases, other.Bases, sizeof Bases);
  Original = other.Original;
  Loci.Assign(other.Loci);
  Reserved1 = other.Reserved1;
  SubPanelKey = other.SubPanelKey;
  SubPanels.Assign(other.SubPanels);
  Reserved2 = other.Reserved2;
}

void ClPanel::SortLoci()
{
  std::vector<ClLocus*>& loci = Loci.GetVector();
  for (ClLocus* locus : loci)
    locus->SortAlleles();
  // Only the pointers are reordered; the markers stay where they are, so pointers to them remain
  // valid.
  if (loci.size() >= 2)
    std::qsort(loci.data(), loci.size(), sizeof(ClLocus*), CompareLociByDyeAndBoundaryQ);
}

// Fills list with pointers the panel still owns, ordered by lower boundary, and leaves the order
// of Loci alone. Comparing may update the markers' boundaries.
int ClPanel::GetLociOfDye(std::int32_t dye, std::vector<ClLocus*>& list)
{
  list.clear();
  for (ClLocus* locus : Loci.GetVector())
    if (locus->DyeIndex == dye)
      list.push_back(locus);
  if (list.size() >= 2)
    std::qsort(list.data(), list.size(), sizeof(ClLocus*), CompareLociByLowerBoundaryQ);
  return static_cast<int>(list.size());
}

void ClPanel::GetSizeRange(float& minLower, float& maxUpper)
{
  // A panel without markers returns these start values. A marker with no bins and unset boundaries
  // reads as 0.0 and pulls minLower down to 0.0.
  minLower = 1e10f;
  maxUpper = 0.0f;
  for (ClLocus* locus : Loci.GetVector()) {
    float lower = 0.0f, upper = 0.0f;
    locus->GetBoundaries(lower, upper);
    if (lower < minLower)
      minLower = lower;
    if (upper > maxUpper)
      maxUpper = upper;
  }
}

void ClPanel::SetBinWidth(float width)
{
  for (ClLocus* locus : Loci.GetVector())
    locus->SetBinWidth(width);
}

St_Allele* ClPanel::MoveAlleleToLocus(St_Allele* allele, const char* name)
{
  if (allele == nullptr || allele->owner == nullptr)
    return nullptr;
  ClLocus* owner = allele->owner;
  // This test is exact, while FindLocus ignores case. A name differing only in case can therefore
  // lead back to the owner, and the bin is then replaced by a copy within the same marker.
  if (name == nullptr || std::strcmp(owner->MarkerTitle, name) == 0)
    return allele;
  ClLocus* target = FindLocus(name, owner->DyeIndex);
  if (target == nullptr) {
    target = Loci.AddNew();
    target->Reset(name, owner->DyeIndex, 1);
  }
  // The copy must come first, because Remove deletes the bin. Callers have to go on with the
  // returned pointer, as the one they passed in is gone.
  St_Allele* copy = target->AddCopy(*allele);
  owner->Remove(allele);
  // This can delete the old owner, and it also drops other markers of the panel that have no bins.
  // The target holds the copy and so stays.
  RemoveEmptyLoci();
  return copy;
}

void ClPanel::RemoveEmptyLoci()
{
  // Collected first, because removing a marker changes the list being walked.
  std::vector<ClLocus*> empty;
  for (ClLocus* locus : Loci.GetVector())
    if (locus->GetCount() == 0)
      empty.push_back(locus);
  for (ClLocus* locus : empty)
    Loci.Remove(locus);
}

ClLocus* ClPanel::FindLocus(std::string_view name, std::int32_t dye)
{
  // A dye of -1 matches every dye; where several markers fit, the first in list order wins.
  for (ClLocus* locus : Loci.GetVector())
    if ((dye == -1 || locus->DyeIndex == dye) && EqualsIgnoringAsciiCase(locus->MarkerTitle, name))
      return locus;
  return nullptr;
}

ClPanel* ClPanel::FindSubPanel(std::string_view key)
{
  // Keys must match exactly, case included, and only the direct sub-panels are searched.
  for (ClPanel* sub : SubPanels.GetVector())
    if (sub->SubPanelKey == key)
      return sub;
  return nullptr;
}

std::string ClPanel::GetName(const char* fileName) const
{
  if (fileName == nullptr)
    return PanelName;
  // "/" as well as "\" and ":": paths on this system use it.
  std::string_view path(fileName);
  const std::size_t cut = path.find_last_of("\\:/");
  // ASCII upper case rather than the locale's, so a name never depends on the user's language.
  const std::string upper = UpperAscii(cut == std::string_view::npos ? path : path.substr(cut + 1));
  // The first kit name found anywhere in the file name wins, so the list's order matters where one
  // name contains another. The kit comes back in the list's own spelling; without a match the
  // whole upper-case file name is returned, extension included.
  for (const char* kit : PanelKitNames)
    if (upper.find(UpperAscii(kit)) != std::string::npos)
      return kit;
  return upper;
}

void ClPanel::GetNeighborLimits(ClLocus* locus, float& prevUpper, float& nextLower)
{
  prevUpper = -1.0f;
  nextLower = -1.0f;
  if (locus == nullptr)
    return;
  std::vector<ClLocus*> list;
  GetLociOfDye(locus->DyeIndex, list);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != locus)
      continue;
    // With two or more markers in the list, sorting has already run GetBoundaries on each, so the
    // neighbours' fields can be read directly. A side without a neighbour keeps -1.0.
    if (i > 0)
      prevUpper = list[i - 1]->UpperBoundary;
    if (i + 1 < list.size())
      nextLower = list[i + 1]->LowerBoundary;
    return;
  }
}

void ClPanel::GetAlleleNeighborLimits(St_Allele* allele, float& left, float& right)
{
  left = -1.0f;
  right = -1.0f;
  if (allele == nullptr || allele->owner == nullptr)
    return;
  ClLocus* locus = allele->owner;
  const std::vector<St_Allele*>& bins = locus->GetVector();
  std::size_t i = 0;
  while (i < bins.size() && bins[i] != allele)
    ++i;
  if (i == bins.size())
    return;
  // Relies on the bins being in ascending order, so that the adjacent entries are the nearest
  // bins.
  if (i > 0)
    left = bins[i - 1]->Size + bins[i - 1]->Right_Binning;
  if (i + 1 < bins.size())
    right = bins[i + 1]->Size - bins[i + 1]->Left_Binning;
  if (left >= 0.0f && right >= 0.0f)
    return;
  float prevUpper = -1.0f, nextLower = -1.0f;
  GetNeighborLimits(locus, prevUpper, nextLower);
  if (left < 0.0f) {
    left = prevUpper;
    // Keeps the bin's present distance from its marker's edge free. With the previous marker
    // ending at 150, this one starting at 160 and the bin's left edge at 163, the limit is 150 + 3
    // = 153.
    if (left > 0.0f)
      left += (allele->Size - allele->Left_Binning) - locus->LowerBoundary;
  }
  if (right < 0.0f) {
    right = nextLower;
    // The same on the right: with the next marker starting at 300, this one ending at 290 and the
    // bin's right edge at 286, the limit is 300 - 4 = 296.
    if (right > 0.0f)
      right -= locus->UpperBoundary - (allele->Size + allele->Right_Binning);
  }
}

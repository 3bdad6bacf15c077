// St_PeakSite.cpp: peak-site size, label, bin link, texts and order.
#include "panels/St_PeakSite.h"

#include <charconv>
#include <cstring>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "panels/ClLocus.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"

namespace {

std::string OneDecimal(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

}  // namespace

double St_PeakSite::GetSize() const { return Bin ? Bin->Size : Position * 0.1; }

std::string St_PeakSite::GetLabel() const {
  if (!Bin) return Label;
  return std::string(Bin->Label, strnlen(Bin->Label, sizeof Bin->Label));
}

void St_PeakSite::LinkToAllele(St_Allele* bin) {
  if (!bin) return;
  Bin = bin;
  if (bin->owner) {
    Marker = bin->owner;
    Dye = bin->owner->DyeIndex;
  }
  Position = SizeToTenths(bin->Size);
  Left = SizeToTenths(double(bin->Size) - bin->Left_Binning);
  Right = SizeToTenths(double(bin->Size) + bin->Right_Binning);
}

std::string St_PeakSite::GetPositionText() const {
  return FormatFloatFixed(Position * 0.1, FragConfig.DecimalPrecision);
}

// The second number is the right-hand distance, matching the first; the site keeps both ends.
std::string St_PeakSite::GetRangeText() const {
  return OneDecimal((double(Position) - Left) * 0.1) + " - " +
         OneDecimal((double(Right) - Position) * 0.1);
}

int ComparePeakSites(const St_PeakSite* const* a, const St_PeakSite* const* b) {
  const St_PeakSite& x = **a;
  const St_PeakSite& y = **b;
  if (x.Dye != y.Dye) return x.Dye < y.Dye ? -1 : 1;
  if (x.Position != y.Position) return x.Position < y.Position ? -1 : 1;
  return 0;
}

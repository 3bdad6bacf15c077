// AlleleInfoForm.cpp: the peak info dialog's field texts.
#include "alleles/headless/AlleleInfoForm.h"

#include <cstdio>

#include "charts/headless/DyeColors.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"

namespace {

// Turns one peak into display texts, copying names and comment as they stand and printing size and
// score to one decimal, so 123.46 reads 123.5.
std::string OneDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

AlleleInfoForm AlleleInfoForm::load(const ClSample* sample, const St_AllelePeak& peak) {
  AlleleInfoForm f;
  if (sample) f.sample = sample->GetFileName();
  f.dye = DyeColorName(peak.Dye);
  // A dye number outside the colour table gets colour 0 instead of an out-of-range read.
  f.dyeColor = peak.Dye >= 0 && peak.Dye < kDyeColorSlots ? DyeDrawColors[peak.Dye] : 0;
  f.size = OneDecimal(peak.Size);
  f.marker = peak.MarkerName;
  f.allele = peak.AlleleName;
  f.score = OneDecimal(peak.Score);
  f.comments = peak.Comment;
  return f;
}

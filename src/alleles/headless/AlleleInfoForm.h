// AlleleInfoForm.h: what "Alelle Peak Info" shows of one allele peak, field by field.
#pragma once

#include <cstdint>
#include <string>

class ClSample;
struct St_AllelePeak;

struct AlleleInfoForm {
  std::string sample;      // the sample's file name, also the field's hint
  std::string dye;         // the dye's name
  uint32_t dyeColor = 0;   // class-library colour of the dye's text (yellow is drawn black)
  std::string size;        // bp, one decimal
  std::string marker;
  std::string allele;
  std::string score;       // one decimal
  std::string comments;    // the whole comment field, also the field's hint

  // A null sample leaves its field empty.
  static AlleleInfoForm load(const ClSample* sample, const St_AllelePeak& peak);
};

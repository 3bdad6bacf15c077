// AlleleInfoFormTest.cpp: the peak info dialog's field texts and the dye's colour.
#include <gtest/gtest.h>

#include <cstring>

#include "alleles/headless/AlleleInfoForm.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"

namespace {

// Fills a peak by hand and compares each text of the form. Numbers are rounded to one decimal, so
// 123.46 reads "123.5" and 99.94 reads "99.9"; the comment is passed on unchanged, its bracketed
// tag included.
TEST(AlleleInfoForm, FieldsOfAPeak) {
  ClSample sample;
  sample.FilePath = "/runs/plate 7/A01_Positive.fsa";
  struct Case {
    const char* name;
    int dye;
    float size, score;
    const char *marker, *allele, *comment;
    const char *wantDye, *wantSize, *wantScore;
    // Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue.
    uint32_t wantColor;
  } cases[] = {
      {"yellow is written black", 2, 123.46f, 7.0f, "D8S1179", "13", "[<Edited>]stutter", "Yellow", "123.5", "7.0", 0x000000},
      {"blue", 0, 99.94f, 12.34f, "D3", "15", "", "Blue", "99.9", "12.3", 0xFF0000},
      {"orange", 4, 250.0f, 0.0f, "", "", "", "Orange", "250.0", "0.0", 0x0080FF},
      {"a dye index no dye has", 9, 1.0f, 1.0f, "", "", "", "", "1.0", "1.0", 0x000000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    St_AllelePeak p;
    p.Dye = k.dye;
    p.Size = k.size;
    p.Score = k.score;
    p.SetMarkerName(k.marker);
    p.SetAlleleName(k.allele);
    std::strcpy(p.Comment, k.comment);
    const AlleleInfoForm f = AlleleInfoForm::load(&sample, p);
    // Just the last part of the path is shown, even with a blank in the folder name.
    EXPECT_EQ(f.sample, "A01_Positive.fsa");
    EXPECT_EQ(f.dye, k.wantDye);
    EXPECT_EQ(f.dyeColor, k.wantColor);
    EXPECT_EQ(f.size, k.wantSize);
    EXPECT_EQ(f.score, k.wantScore);
    EXPECT_EQ(f.marker, k.marker);
    EXPECT_EQ(f.allele, k.allele);
    EXPECT_EQ(f.comments, k.comment);
  }
  // A null sample is accepted and leaves the sample text empty.
  EXPECT_EQ(AlleleInfoForm::load(nullptr, St_AllelePeak()).sample, "");
}

}  // namespace

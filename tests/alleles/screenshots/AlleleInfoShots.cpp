// AlleleInfoShots.cpp: a review picture of "Alelle Peak Info" for a yellow peak.
#include <gtest/gtest.h>

#include <cstring>

#include "alleles/TAlleleInfoDlg.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Pictures the peak information dialog for a sample and peak made by hand, so no plate is needed.
// AlleleInfoForm::load gathers the values, Fill shows them, and the picture must not be blank.
TEST(AlleleInfoShots, AYellowPeak) {
  ClSample sample;
  sample.FilePath = "/runs/Identifiler_Positive_Control.fsa";
  St_AllelePeak peak;
  peak.Dye = 2;
  peak.Size = 123.46f;
  peak.Score = 7.0f;
  peak.SetMarkerName("D19S433");
  peak.SetAlleleName("14");
  std::strcpy(peak.Comment, "[<Edited>]checked twice");
  TAlleleInfoDlg dialog;
  dialog.Fill(AlleleInfoForm::load(&sample, peak));
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(dialog, "alleles/allele_peak_info")));
}

}  // namespace

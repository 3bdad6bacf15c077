// AlleleFrequencyExportTest.cpp: the allele-frequency file of a merged panel, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "compare/CompareModel.h"
#include "compare/headless/AlleleFrequencyExport.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/UserMessages.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace cmptest;

namespace {

// Checks the text of an allele-frequency export and the save command around it. AddBins fills
// panels with markers of a chosen bin count, and FrequencyMerge puts four of them in a merged
// panel whose whole text is kExpected. The tests move outward: the file written from a panel and a
// sample count, the text alone, then the command with a faked save dialog and faked messages.
ClLocus* AddBins(ClPanel& panel, const char* name, int count) {
  auto* marker = new ClLocus(name, 0, 1);
  for (int i = 0; i < count; ++i) {
    auto* bin = new St_Allele();
    std::snprintf(bin->Label, sizeof bin->Label, "%d", 10 + i);
    bin->Size = bin->DefSize = 100.0f + 4.0f * float(i);
    marker->Add(bin);
  }
  panel.Loci.Add(marker);
  return marker;
}

// A merge of three samples (one disabled) whose merged panel has markers of 1, 2, 4 and no bins.
struct FrequencyMerge {
  ClMergeProjAnalysis merge;
  FrequencyMerge() {
    merge.SetMergedPanelName();
    AddBins(*merge.GetMergedPanel(), "One", 1);
    AddBins(*merge.GetMergedPanel(), "Two", 2);
    AddBins(*merge.GetMergedPanel(), "Four", 4);
    AddBins(*merge.GetMergedPanel(), "None", 0);
    for (int i = 0; i < 3; ++i) merge.Samples.AddNew();
    // The disabled sample stays in the count, so N in kExpected is 3 and not 2.
    Disable(*merge.Samples.GetAt(1));
  }
};

// Bins share equally, 1 divided by the marker's bin count, so four bins give 0.250000 each. A
// marker without bins keeps its MARKER and N lines.
const char* const kExpected =
    "POPULATION\tMixed Statistics\r\n\r\n"
    "PANELNAME\tSuperPanel_Created by Allotrace\r\n\r\n"
    "VERSION\t013a\r\n\r\n"
    "MARKER\tOne\r\n10\t1.000000\r\nN\t3\r\n\r\n"
    "MARKER\tTwo\r\n10\t0.500000\r\n11\t0.500000\r\nN\t3\r\n\r\n"
    "MARKER\tFour\r\n10\t0.250000\r\n11\t0.250000\r\n12\t0.250000\r\n13\t0.250000\r\nN\t3\r\n\r\n"
    "MARKER\tNone\r\nN\t3\r\n\r\n";

}  // namespace

TEST(AlleleFrequencyExport, FileIsByteExact) {
  FrequencyMerge m;
  testsupport::TempDir dir;
  const std::string path = dir / "af.xls";
  ASSERT_TRUE(ExportAlleleFrequency(path, *m.merge.GetMergedPanel(), m.merge.Samples.GetCount()));
  EXPECT_EQ(testsupport::ReadText(path), kExpected);
}

TEST(AlleleFrequencyExport, SingleAndUnevenCountsInSinglePrecision) {
  ClPanel panel;
  panel.PanelName = "P";
  AddBins(panel, "Three", 3);
  AddBins(panel, "Seven", 7);
  // The count of 0 reaches the N line but leaves the frequencies alone, which depend on the number
  // of bins.
  const std::string text = AlleleFrequencyText(panel, 0);
  EXPECT_NE(text.find("10\t0.333333\r\n"), std::string::npos);  // 1/3 in single precision
  EXPECT_NE(text.find("10\t0.142857\r\n"), std::string::npos);
  EXPECT_NE(text.find("N\t0\r\n"), std::string::npos);
}

TEST(AlleleFrequencyExport, CommandProposesTheNameAndReportsAFailedSave) {
  FrequencyMerge m;
  testsupport::TempDir dir;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());

  // Without a merge the command returns false before it asks for a file name.
  EXPECT_FALSE(RunAlleleFrequencyExport(nullptr));
  EXPECT_TRUE(fakes.files.saveCalls.empty());

  // A cancelled dialog also returns false, but without a message.
  fakes.files.cancelSave();
  EXPECT_FALSE(RunAlleleFrequencyExport(&m.merge));
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "AlleleFrequency_SuperPanel_Created by Allotrace");
  EXPECT_EQ(fakes.files.saveCalls[0].defaultExt, "xls");
  EXPECT_EQ(fakes.files.saveCalls[0].filter, "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT");
  EXPECT_TRUE(fakes.messages.calls.empty());

  fakes.files.answerSave(dir / "out.xls");
  EXPECT_TRUE(RunAlleleFrequencyExport(&m.merge));
  EXPECT_EQ(testsupport::ReadText(dir / "out.xls"), kExpected);
  EXPECT_TRUE(fakes.messages.calls.empty());

  // The folder does not exist, so the write fails after the dialog has given a name.
  fakes.files.answerSave(dir / "no such folder/out.xls");
  EXPECT_FALSE(RunAlleleFrequencyExport(&m.merge));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Failed to save file!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
}

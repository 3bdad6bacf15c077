// PanelTextFileTest.cpp: the old text form of a panel file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeLibraryPrompt.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "testsupport/TestSupport.h"

namespace {

ClPanel TwoMarkers() {
  ClPanel p;
  p.PanelName = "Old Kit";
  ClLocus* a = p.Loci.AddNew();
  a->Reset("vWA", 1, 1);
  a->n_NucleotideRepeats = 4;
  St_Allele* b = a->AddNew();
  b->DefSize = 150.0f;
  b->Size = 150.25f;
  b->Left_Binning = 0.4f;
  std::strcpy(b->Label, "14");
  b = a->AddNew();
  b->DefSize = b->Size = 154.0f;  // no label: written as NULL
  ClLocus* c = p.Loci.AddNew();
  c->Reset("TH 01", 0, 1);
  b = c->AddNew();
  b->DefSize = b->Size = 170.0f;
  std::strcpy(b->Label, "NULL");
  return p;
}

}  // namespace

TEST(PanelTextFile, WritesTheOldLayout) {
  ClPanel p;
  p.PanelName = "K";
  ClLocus* m = p.Loci.AddNew();
  m->Reset("M 1", 3, 1);
  St_Allele* b = m->AddNew();
  b->DefSize = b->Size = 100.5f;
  std::strcpy(b->Label, "a b");
  m->AddNew();
  EXPECT_EQ(BuildPanelText(p),
            "Corvanthiles_Panel\r\nK\r\n\r\nM_1\r\n3\t2\r\n"
            "100.500000\t100.500000\t0.500000\t0.500000\ta_b\r\n"
            "-1.000000\t-1.000000\t0.500000\t0.500000\tNULL\r\n\r\n");
  p.PanelName = std::string(1, ' ');
  testsupport::TempDir dir;
  EXPECT_FALSE(SavePanelTextFile(p, dir / "k.pnl"));
}

TEST(PanelTextFile, ReadsBackMarkersAndBins) {
  ClPanel p = TwoMarkers();
  testsupport::TempDir dir;
  ASSERT_TRUE(SavePanelFile(p, dir / "old.pnl"));
  ClPanel back;
  back.Loci.AddNew()->Reset("stale", 0, 0);
  ASSERT_TRUE(LoadPanelFile(back, dir / "old.pnl"));
  EXPECT_EQ(back.PanelName, "Old Kit");
  ASSERT_EQ(back.Loci.GetCount(), 2);
  ClLocus* th01 = back.Loci.GetAt(0);
  EXPECT_STREQ(th01->MarkerTitle, "TH_01");
  EXPECT_EQ(th01->DyeIndex, 0);
  EXPECT_STREQ(th01->GetAt(0)->Label, "");  // a bin actually labelled NULL reads back empty
  ClLocus* vwa = back.Loci.GetAt(1);
  EXPECT_EQ(vwa->Enabled, 1);
  EXPECT_EQ(vwa->n_NucleotideRepeats, 2);  // not stored
  ASSERT_EQ(vwa->GetCount(), 2);
  EXPECT_STREQ(vwa->GetAt(0)->Label, "14");
  EXPECT_FLOAT_EQ(vwa->GetAt(0)->Size, 150.25f);
  EXPECT_FLOAT_EQ(vwa->GetAt(0)->Left_Binning, 0.4f);
  EXPECT_STREQ(vwa->GetAt(1)->Label, "");
  EXPECT_FLOAT_EQ(vwa->LowerBoundary, 150.25f - 0.4f - 2.0f);
}

std::string OneNumberLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "1\n";
  return text;
}

TEST(PanelTextFile, ReadingEdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    const char* panelName;
    int markers;
    int binsOfFirst;
  } cases[] = {
      {"name on the header line", "Corvanthiles_Panel My Kit\nM\n0 1\n1 1 0.5 0.5 x\n", true, "My Kit", 1, 1},
      {"LF and CR line ends, empty lines", "\n\nCorvanthiles_Panel\r\rKit\rM\r0\t2\r1 1 .5 .5 a\r2 2 .5 .5 b\r", true, "Kit", 1, 2},
      {"a file ending inside a marker's bins", "Corvanthiles_Panel\nKit\n\nM\n0\t3\n100 100 0.5 0.5 a\n104 104", true,
       "Kit", 1, 2},
      {"a marker header without both numbers ends the reading", "Corvanthiles_Panel\nKit\n\nM\n0\t1\n1 1 1 1 a\nN\nx\n",
       true, "Kit", 1, 1},
      // A bin count beyond what the rest of the file can hold (a bin is five fields) is a damaged
      // file: refused at once, the panel as it was, instead of building bins for a minute.
      {"a huge bin count before a word", "Corvanthiles_Panel\nKit\n\nM\n0\t2147483647\nx\n", false, "unchanged", 1, 0},
      {"two billion bins of one number each", "Corvanthiles_Panel\nKit\n\nM\n0\t2000000000\n" + OneNumberLines(2000),
       false, "unchanged", 1, 0},
      {"a wrong header word", "Other_Panel\nKit\n", false, "unchanged", 1, 0},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(dir / "c.txt", c.text);
    ClPanel p;
    p.PanelName = "unchanged";
    p.Loci.AddNew();
    EXPECT_EQ(LoadPanelFile(p, dir / "c.txt"), c.ok);
    EXPECT_EQ(p.PanelName, c.panelName);
    ASSERT_EQ(p.Loci.GetCount(), c.markers);
    EXPECT_EQ(p.Loci.GetAt(0)->GetCount(), c.binsOfFirst);
  }
  ClPanel p;
  EXPECT_FALSE(LoadPanelFile(p, dir / "missing"));
}

// A file that cannot be taken is refused with its name and the reason, never silently; and a
// text the reader would refuse is never written.
TEST(PanelTextFile, RefusalsNameTheFile) {
  testsupport::TempDir dir;
  const std::string over = dir / "over.txt", fifo = dir / "fifo.txt", missing = dir / "missing.txt";
  testsupport::WriteText(over, "Corvanthiles_Panel\nKit\n" + std::string(kMaxTextPanelBytes, '\n'));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  } cases[] = {{"over the cap", over, "file larger than 8388608 bytes"},
               {"a FIFO", fifo, "not a regular file"},
               {"missing", missing, "No such file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageCapture notices;
    ClPanel p;
    EXPECT_FALSE(LoadPanelTextFile(p, c.path));
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0].rfind(c.path + ": ", 0), 0u) << notices.texts[0];
    EXPECT_NE(notices.texts[0].find(c.reason), std::string::npos) << notices.texts[0];
  }
  // 210,000 bins of some 44 bytes each: more text than the reader takes.
  ClPanel wide;
  wide.PanelName = "Wide";
  ClLocus* m = wide.Loci.AddNew();
  m->Reset("M", 0, 1);
  for (int b = 0; b < 210000; ++b) m->AddNew()->DefSize = 1.0f;
  MessageCapture notices;
  EXPECT_FALSE(SavePanelTextFile(wide, dir / "wide.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "wide.txt"));
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Cannot save panel file " + dir / "wide.txt"), std::string::npos);
}

// A text panel the reader takes reads back whole from the XML form the program keeps panels in:
// a marker named by a NUL or by control characters alone was taken, saved, and at the next
// start the XML reader refused the panel for it; a name ending in control characters lost them.
TEST(PanelTextFile, WhatIsReadComesBackFromTheSavedPanel) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> markers;  // as read, in file order
  } rows[] = {
      {"a NUL before a named marker", "Corvanthiles_Panel\nKit\n\n" + std::string(1, '\0') + "\n0 1\n100 100 1 1 a\nA\n1 1\n1 1 1 1 b\n",
       {"A"}},
      {"control characters about a name", "Corvanthiles_Panel\nKit\n\n\x01" "A\x02\n0 1\n100 100 1 1 a\n", {"A"}},
      {"a name past 31 characters that ends in a control character there",
       "Corvanthiles_Panel\nKit\n\n" + std::string(30, 'N') + "\x01" "Z\n0 1\n100 100 1 1 a\n", {std::string(30, 'N')}},
  };
  testsupport::TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::WriteText(dir / "in.txt", row.text);
    MessageCapture notices;
    ClPanel read;
    ASSERT_TRUE(LoadPanelFile(read, dir / "in.txt"));
    ASSERT_EQ(read.Loci.GetCount(), int(row.markers.size()));
    for (size_t i = 0; i < row.markers.size(); ++i) EXPECT_EQ(read.Loci.GetAt(int(i))->MarkerTitle, row.markers[i]);
    ASSERT_TRUE(SavePanelFile(read, dir / "KVPanel_Kit.xml"));
    notices.texts.clear();
    ClPanel again;
    ASSERT_TRUE(LoadPanelFile(again, dir / "KVPanel_Kit.xml"));
    EXPECT_TRUE(notices.texts.empty()) << notices.texts.front();
    ASSERT_EQ(again.Loci.GetCount(), read.Loci.GetCount());
    for (int i = 0; i < read.Loci.GetCount(); ++i) EXPECT_STREQ(again.Loci.GetAt(i)->MarkerTitle, read.Loci.GetAt(i)->MarkerTitle);
  }
}

// GrowingInputsTest.cpp: panel and size-standard files built to make the readers' cost grow
// faster than the file: each gives the right result, or a refusal that names the file and the
// reason. (Their times are measured in bench/bench_panel_files.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace {

// Bin i's size: 25,000 bins fit below the largest size a panel may give.
std::string BinSize(int i) { return std::to_string(50 + i * 0.375); }

std::string XmlBins(int count) {
  std::string x;
  // Descending, so the reader has to sort them.
  for (int i = count; i-- > 0;)
    x += "<Allele Label='" + std::to_string(i) + "' Size='" + BinSize(i) + "' DefSize='1'/>\n";
  return x;
}

std::string TextBins(int count, const std::string& widths) {
  std::string t;
  for (int i = count; i-- > 0;) t += BinSize(i) + " " + BinSize(i) + widths + "\n";
  return t;
}

// One marker whose bins are in ascending size, each pointing at the marker.
void ExpectOneSortedMarker(const ClPanel& p, int bins) {
  ASSERT_EQ(p.Loci.GetCount(), 1);
  const ClLocus* m = p.Loci.GetAt(0);
  ASSERT_EQ(m->GetCount(), bins);
  for (int i = 0; i < bins; ++i) {
    EXPECT_EQ(m->GetAt(i)->owner, m);
    if (i > 0 && m->GetAt(i - 1)->Size > m->GetAt(i)->Size) {
      ADD_FAILURE() << "bin " << i << " out of order";
      break;
    }
  }
}

}  // namespace

TEST(GrowingPanelInputs, ReadRightOrAreRefusedByFileAndReason) {
  struct Row {
    const char* name;
    const char* file;
    std::string text;
    bool ok;
    std::string message;  // after the file's path; empty: no notice
    std::function<void(const ClPanel&)> check;
  };
  const Row rows[] = {
      // Copying the read marker sorted its bins after every bin (8.6 s for these 450 KB).
      {"an XML panel of one marker with 25,000 bins", "Wide.xml",
       "<Panel><Loci><Locus><MarkerTitle>M</MarkerTitle>" + XmlBins(25000) + "</Locus></Loci></Panel>", true, "",
       [](const ClPanel& p) { ExpectOneSortedMarker(p, 25000); }},
      {"an old text panel of one marker with 25,000 bins", "Wide.txt",
       "Corvanthiles_Panel\nKit\n\nM\n0 25000\n" + TextBins(25000, " 0.2 0.2 L"), true, "",
       [](const ClPanel& p) { ExpectOneSortedMarker(p, 25000); }},
      // Bins of nine bytes ("1 1 1 1A") fit the file, although the count bound took ten per bin.
      {"an old text panel of compact bins", "Compact.txt", "Corvanthiles_Panel\nKit\n\nM\n0 3000\n" + [] {
         std::string t;
         for (int i = 0; i < 3000; ++i) t += "1 1 1 1A\n";
         return t;
       }(),
       true, "", [](const ClPanel& p) { ExpectOneSortedMarker(p, 3000); }},
      {"an old text panel whose bin count the file cannot hold", "Count.txt",
       "Corvanthiles_Panel\nKit\n\nD8\n0 5000\n" + TextBins(10, " 0.5 0.5 L"), false,
       ": marker 'D8' claims 5000 bins, more than the rest of the file can hold", nullptr},
      // A marker without a name can be neither called nor matched: it goes, with one message
      // naming its lines, and the named markers stay.
      {"an XML panel with a marker without a name", "Nameless.xml",
       "<Panel><Loci>\n<Locus><MarkerTitle>M</MarkerTitle></Locus>\n<Locus><DyeIndex>3</DyeIndex></Locus>\n"
       "</Loci></Panel>",
       true, ", line 3: a marker without a name (MarkerTitle) left out.",
       [](const ClPanel& p) {
         ASSERT_EQ(p.Loci.GetCount(), 1);
         EXPECT_STREQ(p.Loci.GetAt(0)->MarkerTitle, "M");
       }},
      {"an XML panel with two markers without a name among named ones", "TwoNameless.xml",
       "<Panel><Loci>\n<Locus><MarkerTitle>A</MarkerTitle></Locus>\n<Locus><DyeIndex>3</DyeIndex></Locus>\n"
       "<Locus><MarkerTitle>B</MarkerTitle></Locus>\n<Locus><MarkerTitle> </MarkerTitle></Locus>\n</Loci></Panel>",
       true, ", lines 3, 5: markers without a name (MarkerTitle) left out.",
       [](const ClPanel& p) {
         ASSERT_EQ(p.Loci.GetCount(), 2);
         std::set<std::string> names = {p.Loci.GetAt(0)->MarkerTitle, p.Loci.GetAt(1)->MarkerTitle};
         EXPECT_EQ(names, (std::set<std::string>{"A", "B"}));
       }},
      // Empty elements made markers of four bytes each: a file of nameless ones alone is no panel.
      {"an XML panel whose only marker has an empty title", "Blank.xml",
       "<Panel><Loci><Locus><MarkerTitle>  </MarkerTitle></Locus></Loci></Panel>", false,
       ": line 1: a marker without a name (MarkerTitle), and no other", nullptr},
      // One message naming every line: 59 KB for 9,999 of them. It names the first few and counts.
      {"an XML panel of 9,999 markers without a name and one with", "ManyNameless.xml",
       "<Panel><Loci>\n" + [] {
         std::string x;
         for (int i = 0; i < 9999; ++i) x += "<Locus><DyeIndex>1</DyeIndex></Locus>\n";
         return x;
       }() + "<Locus><MarkerTitle>M</MarkerTitle></Locus>\n</Loci></Panel>",
       true, ", lines 2, 3, 4, 5, 6 and 9994 more: 9999 markers without a name (MarkerTitle) left out.",
       [](const ClPanel& p) { ASSERT_EQ(p.Loci.GetCount(), 1); }},
      // A message a marker: a customised panel of 9,999 bad markers logged 9,999 entries at every
      // start. One message a file, naming the first few.
      {"an XML panel of 9,999 markers with a dye that is none and one good", "ManyBad.xml",
       "<Panel><Loci>\n" + [] {
         std::string x;
         for (int i = 0; i < 9999; ++i)
           x += "<Locus><MarkerTitle>B" + std::to_string(i) + "</MarkerTitle><DyeIndex>9</DyeIndex></Locus>\n";
         return x;
       }() + "<Locus><MarkerTitle>M</MarkerTitle></Locus>\n</Loci></Panel>",
       true,
       ", 9999 markers left out: line 2: DyeIndex 9 is not one of the dyes 1 to 5; marker 'B0'; line 3: DyeIndex 9 "
       "is not one of the dyes 1 to 5; marker 'B1'; line 4: DyeIndex 9 is not one of the dyes 1 to 5; marker 'B2'; "
       "line 5: DyeIndex 9 is not one of the dyes 1 to 5; marker 'B3'; line 6: DyeIndex 9 is not one of the dyes 1 "
       "to 5; marker 'B4'; and 9994 more.",
       [](const ClPanel& p) { ASSERT_EQ(p.Loci.GetCount(), 1); }},
      {"an XML panel of a bad marker and one without a name", "BadAndNameless.xml",
       "<Panel><Loci>\n<Locus><MarkerTitle>B</MarkerTitle><DyeIndex>9</DyeIndex></Locus>\n<Locus/>\n"
       "<Locus><MarkerTitle>M</MarkerTitle></Locus>\n</Loci></Panel>",
       true,
       ", line 2: DyeIndex 9 is not one of the dyes 1 to 5; marker 'B' left out; line 3: a marker without a name "
       "(MarkerTitle) left out.",
       [](const ClPanel& p) { ASSERT_EQ(p.Loci.GetCount(), 1); }},
      // A NUL as a text panel's marker name made a marker without a name that the import saved
      // and the next start refused with the whole panel. The text reader takes the XML rule.
      {"an old text panel whose only marker is named by a NUL", "Nul.txt",
       std::string("Corvanthiles_Panel\r_\n\0\n1\t1\t32", 29), false,
       ": line 2: a marker without a name (MarkerTitle), and no other; the panel is not read.", nullptr},
      {"an old text panel with a marker named by control characters among named ones", "Control.txt",
       "Corvanthiles_Panel\nKit\n\nA\n0 1\n100 100 1 1 a\n\x01\x02\n1 1\n120 120 1 1 b\nB\n2 1\n130 130 1 1 c\n",
       true, ", line 7: a marker without a name (MarkerTitle) left out.",
       [](const ClPanel& p) {
         ASSERT_EQ(p.Loci.GetCount(), 2);
         std::set<std::string> names = {p.Loci.GetAt(0)->MarkerTitle, p.Loci.GetAt(1)->MarkerTitle};
         EXPECT_EQ(names, (std::set<std::string>{"A", "B"}));
       }},
      // The text form counts dyes from 0; a dye the program does not have was taken and the
      // saved marker dropped at the next start.
      {"an old text panel with markers of dyes 5 and -1 among a good one", "Dyes.txt",
       "Corvanthiles_Panel\nKit\n\nA\n5 1\n100 100 1 1 a\nB\n-1 1\n120 120 1 1 b\nC\n4 1\n130 130 1 1 c\n", true,
       ", 2 markers left out: line 4: dye 5 is not one of the dyes 0 to 4; marker 'A'; line 7: dye -1 is not one of "
       "the dyes 0 to 4; marker 'B'.",
       [](const ClPanel& p) {
         ASSERT_EQ(p.Loci.GetCount(), 1);
         EXPECT_STREQ(p.Loci.GetAt(0)->MarkerTitle, "C");
         EXPECT_EQ(p.Loci.GetAt(0)->DyeIndex, 4);
       }},
      {"an old text panel of 9,999 nameless markers and one named", "ManyNul.txt",
       "Corvanthiles_Panel\nKit\n\n" + [] {
         std::string t;
         for (int i = 0; i < 9999; ++i) t += std::string(1, '\0') + "\n0 1\n100 100 1 1 a\n";
         return t;
       }() + "M\n0 1\n100 100 1 1 a\n",
       true, ", lines 4, 7, 10, 13, 16 and 9994 more: 9999 markers without a name (MarkerTitle) left out.",
       [](const ClPanel& p) { ASSERT_EQ(p.Loci.GetCount(), 1); }},
      {"an XML panel of 10,001 markers", "Many.xml",
       "<Panel><Loci>" + [] {
         std::string x;
         for (int i = 0; i <= 10000; ++i) x += "<Locus><MarkerTitle>M" + std::to_string(i) + "</MarkerTitle></Locus>";
         return x;
       }() + "</Loci></Panel>",
       false, ": 10001 markers, more than the 10000 a panel may hold", nullptr},
      {"an XML panel of 10,000 markers", "Most.xml",
       "<Panel><Loci>" + [] {
         std::string x;
         for (int i = 0; i < 10000; ++i) x += "<Locus><MarkerTitle>M" + std::to_string(i) + "</MarkerTitle></Locus>";
         return x;
       }() + "</Loci></Panel>",
       true, "", [](const ClPanel& p) { EXPECT_EQ(p.Loci.GetCount(), 10000); }},
  };
  testsupport::TempDir dir;
  // A row that fails stops there; the next rows still run.
  const auto check = [&dir](const Row& row) {
    const std::string path = dir / row.file;
    testsupport::WriteText(path, row.text);
    MessageCapture messages;
    ClPanel p;
    p.PanelName = "unchanged";
    ASSERT_EQ(LoadPanelFile(p, path), row.ok);
    if (row.message.empty()) {
      EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    } else {
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_NE(messages.texts[0].find(path + row.message), std::string::npos) << messages.texts[0];
    }
    if (row.ok)
      row.check(p);
    else
      EXPECT_EQ(p.PanelName, "unchanged");
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    check(row);
  }
}

// Each negative size was erased from five lists one at a time (10 s for 100,000 of them).
TEST(GrowingPanelInputs, NegativeSizesGoInOnePassKeepingTheirNeighbours) {
  std::string body;
  for (int i = 0; i < 100000; ++i)
    body += "<sizeStdDefinition>-" + std::to_string(i + 1) + "</sizeStdDefinition><sizeStdDefinition>" +
            std::to_string(i % 9000 + 50) + "</sizeStdDefinition><sizeStdFlag>0</sizeStdFlag><sizeStdFlag>" +
            std::to_string(i % 2) + "</sizeStdFlag><sizeStdComments>n</sizeStdComments><sizeStdComments>c" +
            std::to_string(i) + "</sizeStdComments>\n";
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "neg.xml", "<C><appVersion/><fileVersion>2</fileVersion><xmlSizeStandard>" + body +
                                              "</xmlSizeStandard></C>");
  MessageCapture messages;
  ClSizeStandard s;
  ASSERT_EQ(s.LoadFromFile(dir / "neg.xml"), 1);
  ASSERT_EQ(s.sizes.size(), 100000u);
  ASSERT_EQ(s.flags.size(), 100000u);
  ASSERT_EQ(s.comments.size(), 100000u);
  ASSERT_EQ(s.heights.size(), 100000u);
  ASSERT_EQ(s.widths.size(), 100000u);
  for (int i : {0, 1, 77777, 99999}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.sizes[size_t(i)], float(i % 9000 + 50));
    EXPECT_EQ(s.flags[size_t(i)], i % 2);
    EXPECT_EQ(s.comments[size_t(i)], "c" + std::to_string(i));
    EXPECT_EQ(s.heights[size_t(i)], 1000);
  }
  EXPECT_EQ(s.disabledIndices.size(), 50000u);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"The data in this file are not integrated, auto corrected."}));
}

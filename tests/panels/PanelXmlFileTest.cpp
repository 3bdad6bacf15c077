// PanelXmlFileTest.cpp: the panel XML file, its exact bytes and its lenient reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace {

ClPanel TemplatePanel() {
  ClPanel p;
  p.PanelName = "P&Q";
  p.Chemistry = "chem";
  p.Lot_Number = "lot 7";
  ClLocus* m = p.Loci.AddNew();
  m->Reset("D8<S>", 0, 1);
  m->n_NucleotideRepeats = 4;
  m->LowerBoundary = -1.0f;
  m->UpperBoundary = 97.46f;
  m->AdjustBegin = -1.0f;
  std::strcpy(m->MarkerComments, "mc");
  St_Allele* b = m->AddNew();
  std::strcpy(b->Label, "<x");
  b->DefSize = 100.0f;
  b->Size = 100.004f;
  b->Control = 1;
  b->Recom_Freq = -1.0f;
  b->AlleleReservedBlock.Height = 7;
  std::strcpy(b->Chrom_Pos, "1q");
  std::strcpy(b->Comments, "c'm");
  return p;
}

// The pieces go in as raw XML, so a caller must escape its own text. The version is deliberately
// not the current one, which the last test relies on, and head lands beside the panel's own
// fields, ahead of the markers.
std::string PanelFile(const std::string& loci, const std::string& head = "") {
  return "<?xml version=\"1.0\"?>\n<Panel><FileVersion>012a</FileVersion><PanelName> Kit </PanelName>" + head +
         "<Loci>" + loci + "</Loci></Panel>";
}

// Without a DyeIndex in the body the marker is still read, so cases about other fields can leave
// it out.
std::string Locus(const std::string& body) { return "<Locus><MarkerTitle>M</MarkerTitle>" + body + "</Locus>"; }

// A valid bin whose boundaries come to 97.5 and 102.5. Its label 9 identifies it when a damaged
// bin next to it is dropped.
const char* kBin = "<Allele Label='9' DefSize='100' Size='100' Left_Binning='0.5' Right_Binning='0.5'/>";

}  // namespace

TEST(PanelXmlFile, WritesTheTemplateByteForByte) {
  // Blanks before a line end are part of the format and differ from line to line. The long
  // fractions are floats printed to 15 significant digits: 0.87f is really 0.870000004768372 and
  // 0.7f is 0.699999988079071.
  const std::string expected =
      "<?xml version=\"1.0\"?> \r\n"
      "<Panel> \r\n"
      "    <Vendor>Allotrace</Vendor> \r\n"
      "    <FileVersion>013a</FileVersion> \r\n"
      "    <PanelName>P&amp;Q</PanelName> \r\n"
      "    <n_Ploidy>2</n_Ploidy> \r\n"
      "    <Chemistry>chem</Chemistry>\r\n"
      "    <Lot_Number>lot 7</Lot_Number>\r\n"
      "    <Fragment Enabled = '0'> </Fragment> \r\n"
      "    <Loci>\r\n"
      "        <Locus>\r\n"
      "        <MarkerTitle>D8&lt;S&gt;</MarkerTitle>\r\n"
      "        <DyeIndex>1</DyeIndex>\r\n"
      "        <n_NucleotideRepeats>4</n_NucleotideRepeats>\r\n"
      "        <Enabled>1</Enabled>\r\n"
      "        <LowerBoundary>-1.0</LowerBoundary>\r\n"
      "        <UpperBoundary>97.5</UpperBoundary>\r\n"
      "        <AdjustPeakHeight>1</AdjustPeakHeight>\r\n"
      "        <AdjustBegin>-1.0</AdjustBegin>\r\n"
      "        <SeriesPeakPercentage>0.870000004768372</SeriesPeakPercentage>\r\n"
      "        <DoPlusA>1</DoPlusA>\r\n"
      "        <PlusAMethod>2</PlusAMethod>\r\n"
      "        <PlusALeftRatio>0.699999988079071</PlusALeftRatio>\r\n"
      "        <PlusARightRatio>0.699999988079071</PlusARightRatio>\r\n"
      "        <MinIntensity>100</MinIntensity>\r\n"
      "        <MaxIntensity>32760</MaxIntensity>\r\n"
      "        <TwoBpFilter>1</TwoBpFilter>\r\n"
      "        <TwoBpFilterLeftRatio>0.5</TwoBpFilterLeftRatio>\r\n"
      "        <TwoBpFilterRightRatio>0.699999988079071</TwoBpFilterRightRatio>\r\n"
      "        <MarkerComments>mc</MarkerComments>\r\n"
      "        <LocusFilter \tMinIntensity = '50'\tHomoInconclusive = '50'\tMinHeteroIntensity = '50'"
      "\tHeteroInconclusive = '50'\tLocalPercent = '1'\tStutterPer_N_L4 = '10'\tStutterPer_N_L8 = '1'"
      "\tStutterPer_N_R4 = '1'\tHetroImbalancePer = '60'\t></LocusFilter>\r\n"
      "        <Allele \tLabel = '^x'\tDefSize = '100.00'\tSize = '100.00'\tLeft_Binning = '0.50'"
      "\tRight_Binning = '0.50'\tControl = '1'\tDistance = '0.00'\tChrom_Pos = '1q'\tRecom_Freq = '-1.00'"
      "\tHeight = '7'\tComments = 'c&apos;m'\t></Allele>\r\n"
      "        </Locus>\r\n"
      "    </Loci>\r\n"
      "</Panel> \r\n";
  EXPECT_EQ(BuildPanelXml(TemplatePanel()), expected);
}

// The caps of the readers and imports take the size of a save without building its text: the
// count must be the bytes the writer gives, for every kind of text and number.
TEST(PanelXmlFile, ItsSizeIsTheBytesItWrites) {
  // A row changes a fresh template panel, after the type and bases are set, so rows do not affect
  // each other.
  struct Row {
    const char* name;
    std::function<void(ClPanel&)> change;
  };
  const Row rows[] = {
      {"the template", [](ClPanel&) {}},
      {"no markers", [](ClPanel& p) { p.Loci.Clear(); }},
      {"every entity in every text",
       [](ClPanel& p) {
         // An entity makes the text longer than the field: < alone grows from one byte to four, so
         // counting characters would fall short.
         p.PanelName = p.Chemistry = p.Lot_Number = "&<>'\"x";
         ClLocus* m = p.Loci.GetAt(0);
         std::strcpy(m->MarkerTitle, "<&>");
         std::strcpy(m->MarkerComments, "'\"'");
         St_Allele* b = m->GetAt(0);
         // The label has its own rule for <, as the template shows with ^x, so its size cannot be
         // counted like that of the other texts.
         std::strcpy(b->Label, "<<&");
         std::strcpy(b->Chrom_Pos, ">'");
         std::strcpy(b->Comments, "\"&\"");
       }},
      {"a text ends at its first zero byte", [](ClPanel& p) { p.PanelName = std::string("ab\0&&&", 6); }},
      {"a label of \"<\" alone", [](ClPanel& p) { std::strcpy(p.Loci.GetAt(0)->GetAt(0)->Label, "<"); }},
      {"negative, zero, rounding and huge numbers",
       [](ClPanel& p) {
         ClLocus* m = p.Loci.GetAt(0);
         // The file holds the index plus one, so the text to be counted is -6.
         m->DyeIndex = -7;
         m->LowerBoundary = -0.0f;
         m->UpperBoundary = 3.4e38f;
         m->SeriesPeakPercentage = 1e-30f;
         m->LocusFilter.MinIntensity = -32768;
         St_Allele* b = m->GetAt(0);
         // Rounds to zero at two decimals, which leaves the sign as the thing to get right in the
         // count.
         b->DefSize = -0.001f;
         // The nearest float lies just below 9.995, so it rounds to 9.99; rounding up would give
         // 10.00, one byte more.
         b->Size = 9.995f;
         b->Distance = -0.0f;
         // Rounding carries into a new digit: 99.99999 is written as 100.00, six bytes, although
         // its whole part has two digits.
         b->Recom_Freq = 99.99999f;
         b->Left_Binning = -3.4e38f;
         // Written as a subtraction because 2147483648 does not fit an int, so its negation would
         // not be an int constant.
         b->Control = -2147483647 - 1;
         b->AlleleReservedBlock.Height = 65535;
       }},
      {"markers of many bins",
       [](ClPanel& p) {
         for (int k = 0; k < 3; ++k) {
           ClLocus* m = p.Loci.AddNew();
           m->Reset(("M" + std::to_string(k)).c_str(), k, 1);
           for (int i = 0; i < 500; ++i) {
             St_Allele* b = m->AddNew();
             // The sizes pass from two to three whole digits within a marker: for k = 0, bin 135
             // is 99.95 and bin 136 is 100.32. Labels likewise run from one to three digits, so a
             // fixed size per bin would be wrong.
             b->Size = b->DefSize = 50.0f + 0.37f * float(i * (k + 1));
             std::snprintf(b->Label, sizeof b->Label, "%d", i);
           }
         }
       }},
  };
  // The type decides which type element is written, so each row is counted under every one of
  // these values.
  for (uint8_t type : {0, 1, 2, 3, 4}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + ", type " + std::to_string(type));
      ClPanel p = TemplatePanel();
      p.AnalysisType = type;
      // Exactly four characters with no closing zero. The & needs an entity wherever the bases are
      // written.
      std::memcpy(p.Bases, "A-G&", 4);
      row.change(p);
      EXPECT_EQ(PanelXmlBytes(p), BuildPanelXml(p).size());
    }
  }
}

TEST(PanelXmlFile, ReadsBackWhatItWrote) {
  ClPanel p = TemplatePanel();
  // This and the two filter values below differ from the defaults of 2, 60 and 1, so a reader that
  // ignored them would be noticed.
  p.n_Ploidy = 4;
  ClLocus* m = p.Loci.GetAt(0);
  m->LocusFilter.HetroImbalancePer = 33;
  m->TwoBpFilter = 0;
  testsupport::TempDir dir;
  ASSERT_TRUE(p.SaveToFile((dir / "p.xml").c_str()));
  ClPanel back;
  ASSERT_TRUE(back.LoadFromFile((dir / "p.xml").c_str()));
  // The texts are compared because the file rounds: a size of 100.004 comes back as 100.00, so the
  // fields differ while both panels write the same bytes.
  EXPECT_EQ(BuildPanelXml(back), BuildPanelXml(p));
  // The file holds ^x, and the reader has to turn the mark back into <.
  EXPECT_STREQ(back.Loci.GetAt(0)->GetAt(0)->Label, "<x");
  // The filter must point to the marker of the panel that was read, not to the one that was saved.
  EXPECT_EQ(back.Loci.GetAt(0)->LocusFilter.locus, back.Loci.GetAt(0));
}

TEST(PanelXmlFile, TypesSurviveASaveAndReload) {
  struct Case {
    uint8_t type;
    const char* bases;
  } cases[] = {{0, ""}, {1, "ACGT"}, {2, "AC12"}, {4, ""}};
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    ClPanel p = TemplatePanel();
    p.AnalysisType = c.type;
    // Copies only the letters given, so for the types with an empty text the bases stay as a new
    // panel has them.
    std::memcpy(p.Bases, c.bases, std::strlen(c.bases));
    ASSERT_TRUE(SavePanelFile(p, dir / "t.xml"));
    ClPanel back;
    ASSERT_TRUE(LoadPanelFile(back, dir / "t.xml"));
    EXPECT_EQ(back.AnalysisType, c.type);
    // The explicit length is needed since four bases fill the array and leave no closing zero.
    EXPECT_EQ(std::string(back.Bases, 4), std::string(p.Bases, 4));
  }
}

TEST(PanelXmlFile, ReadingEdgeCases) {
  struct Case {
    const char* name;
    std::string file;
    // Runs on the loaded panel. An ASSERT inside it leaves only this function, which is enough to
    // keep the GetAt calls after it from running on a missing marker.
    std::function<void(ClPanel&)> check;
  };
  const Case cases[] = {
      {"any root name, element names in any case",
       "<Other><panelname>A</panelname><N_PLOIDY>3</N_PLOIDY><loci><LOCUS><markertitle>m</markertitle>"
       "<DYEINDEX>2</DYEINDEX></LOCUS></loci></Other>",
       [](ClPanel& p) {
         EXPECT_EQ(p.PanelName, "A");
         EXPECT_EQ(p.n_Ploidy, 3);
         ASSERT_EQ(p.Loci.GetCount(), 1);
         // The file counts dyes from 1 and the program from 0, so 2 is read as 1.
         EXPECT_EQ(p.Loci.GetAt(0)->DyeIndex, 1);
       }},
      {"attribute names must match exactly",
       PanelFile(Locus("<Allele label='L' Label='9' Size='100' DefSize='100'/>")),
       [](ClPanel& p) { EXPECT_STREQ(p.Loci.GetAt(0)->GetAt(0)->Label, "9"); }},
      {"SnapShot bases A-G", PanelFile("", "<SnapShot Enabled='1' Bases='A-G'/>"),
       [](ClPanel& p) {
         EXPECT_EQ(p.AnalysisType, 1);
         // The dash stands for an unused place and becomes a blank, and the missing fourth letter
         // is filled with a blank as well.
         EXPECT_EQ(std::string(p.Bases, 4), "A G ");
       }},
      {"type elements with Enabled 0 set nothing", PanelFile("", "<AFLP Enabled='0' Bases='ACGT'/>"),
       [](ClPanel& p) { EXPECT_EQ(p.AnalysisType, 0); }},
      // A dye the program does not have would index past its dye tables: the marker is dropped.
      {"dye index 0 in the file drops the marker", PanelFile(Locus("<DyeIndex>0</DyeIndex>")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetCount(), 0); }},
      {"dye index 7 drops the marker", PanelFile(Locus("<DyeIndex>7</DyeIndex>")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetCount(), 0); }},
      {"dye index 5 is the orange dye", PanelFile(Locus("<DyeIndex>5</DyeIndex>")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetAt(0)->DyeIndex, 4); }},
      {"dye index 6 is the purple dye", PanelFile(Locus("<DyeIndex>6</DyeIndex>")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetAt(0)->DyeIndex, 5); }},
      {"a bin whose size is no number is dropped, the others stay",
       PanelFile(Locus(std::string("<Allele Label='x' Size='abc'/>") + kBin)),
       [](ClPanel& p) {
         ASSERT_EQ(p.Loci.GetAt(0)->GetCount(), 1);
         EXPECT_STREQ(p.Loci.GetAt(0)->GetAt(0)->Label, "9");
       }},
      {"a marker with a bad boundary is dropped, the next one read",
       PanelFile(Locus("<LowerBoundary>n/a</LowerBoundary>") + "<Locus><MarkerTitle>N</MarkerTitle></Locus>"),
       [](ClPanel& p) {
         ASSERT_EQ(p.Loci.GetCount(), 1);
         EXPECT_STREQ(p.Loci.GetAt(0)->MarkerTitle, "N");
       }},
      {"a comment inside Loci is no marker", PanelFile("<!-- old -->" + Locus("")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetCount(), 1); }},
      {"bad values that keep their defaults",
       PanelFile(Locus("<Allele Label=' ^a ' Size='100' DefSize='100' Control='?' Height='x' Distance='-'/>"),
                 "<n_Ploidy>two</n_Ploidy><ORIGINAL>yes</ORIGINAL>"),
       [](ClPanel& p) {
         EXPECT_EQ(p.n_Ploidy, 2);
         EXPECT_EQ(p.Original, 0);
         St_Allele* b = p.Loci.GetAt(0)->GetAt(0);
         // The blanks around the label are removed first, then the leading ^ becomes <.
         EXPECT_STREQ(b->Label, "<a");
         EXPECT_EQ(b->Control, 0);
         EXPECT_EQ(b->AlleleReservedBlock.Height, 0);
       }},
      {"long texts are cut to their fields",
       PanelFile(Locus(std::string("<MarkerComments>") + std::string(80, 'c') + "</MarkerComments>" +
                       "<Allele Label='" + std::string(20, 'l') + "' Size='100' DefSize='100' Comments='" +
                       std::string(40, 'k') + "'/>")),
       [](ClPanel& p) {
         // Each text field keeps one place for the closing zero: 80 characters are cut to 63, 20
         // to 15 and 40 to 31.
         EXPECT_EQ(std::strlen(p.Loci.GetAt(0)->MarkerComments), 63u);
         EXPECT_EQ(std::strlen(p.Loci.GetAt(0)->GetAt(0)->Label), 15u);
         EXPECT_EQ(std::strlen(p.Loci.GetAt(0)->GetAt(0)->Comments), 31u);
       }},
      {"the filter's minimum is raised to the heterozygote minimum",
       PanelFile(Locus("<LocusFilter MinIntensity='40' MinHeteroIntensity='70'/>")),
       [](ClPanel& p) { EXPECT_EQ(p.Loci.GetAt(0)->LocusFilter.MinIntensity, 70); }},
      {"boundaries from the file that do not enclose the bins are recomputed",
       PanelFile(Locus(std::string("<LowerBoundary>90</LowerBoundary><UpperBoundary>100.2</UpperBoundary>") + kBin)),
       [](ClPanel& p) {
         // The bin reaches up to 100.5, beyond the stored upper boundary of 100.2. Both boundaries
         // are then rebuilt, even the lower one of 90 that did enclose it: 100 - 0.5 - 2 = 97.5
         // and 100 + 0.5 + 2 = 102.5.
         EXPECT_FLOAT_EQ(p.Loci.GetAt(0)->LowerBoundary, 97.5f);
         EXPECT_FLOAT_EQ(p.Loci.GetAt(0)->UpperBoundary, 102.5f);
       }},
  };
  testsupport::TempDir dir;
  // Takes the notices that dropped markers give. Their wording is checked in the test of refused
  // files, not here.
  MessageCapture messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(dir / "c.xml", c.file);
    ClPanel p;
    // Leaving out a marker or a bin does not fail the load, so every case must return true, even
    // those that end with no marker.
    ASSERT_TRUE(LoadPanelXmlFile(p, dir / "c.xml"));
    c.check(p);
  }
}

// A refused file and a marker left out say so, with the file's name, the line and the reason
// (a refused file said nothing; the dye index -2147483648 overflowed when made 0-based).
TEST(PanelXmlFile, RefusedFilesAndMarkersAreReportedByFileAndLine) {
  testsupport::TempDir dir;
  // The elements are never closed, and the third line is the last one with content, which is where
  // the error is reported.
  testsupport::WriteText(dir / "broken.xml", "<Panel>\n<Loci>\n<Locus>\n");
  testsupport::WriteText(dir / "noloci.xml", "<Panel><PanelName>Other</PanelName></Panel>");
  testsupport::WriteText(dir / "dye.xml", "<Panel>\n<Loci>\n<Locus><MarkerTitle>m</MarkerTitle>\n"
                                          "<DyeIndex>-2147483648</DyeIndex>\n</Locus>\n" + Locus(kBin) + "</Loci></Panel>");
  struct Case {
    const char* file;
    bool ok;
    std::string message;
  };
  const Case cases[] = {
      {"missing.xml", false, "File not exists! " + (dir / "missing.xml")},
      {"broken.xml", false, "Fail to open XML file! " + (dir / "broken.xml") + ": line 3: "},
      {"noloci.xml", false, "Fail to open XML file! " + (dir / "noloci.xml") + ": no panel with markers"},
      {"dye.xml", true,
       dir / "dye.xml" + ", line 4: DyeIndex -2147483648 is not one of the dyes 1 to 6; marker 'm' left out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MessageCapture messages;
    ClPanel p;
    EXPECT_EQ(LoadPanelXmlFile(p, dir / c.file), c.ok);
    ASSERT_EQ(messages.texts.size(), 1u);
    // Only the beginning is compared: for broken.xml the text after the line number is the
    // parser's own reason, which the test leaves open.
    EXPECT_EQ(messages.texts[0].substr(0, c.message.size()), c.message);
    if (c.ok) {
      ASSERT_EQ(p.Loci.GetCount(), 1);
      // The two titles differ only in case: m was left out and M stayed.
      EXPECT_STREQ(p.Loci.GetAt(0)->MarkerTitle, "M");
    }
  }
}

TEST(PanelXmlFile, AFailedReadKeepsThePanel) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "broken.xml", "<Panel><Loci><Locus>");
  // Well-formed, with a name of its own but no markers. A reader that filled the panel before
  // finding that out would leave the name Other behind.
  testsupport::WriteText(dir / "noloci.xml", "<Panel><PanelName>Other</PanelName></Panel>");
  MessageCapture messages;
  for (const char* file : {"missing.xml", "broken.xml", "noloci.xml"}) {
    SCOPED_TRACE(file);
    // A new panel for each file, so damage done by one failed read cannot hide in the next.
    ClPanel p = TemplatePanel();
    EXPECT_FALSE(LoadPanelXmlFile(p, dir / file));
    EXPECT_EQ(p.PanelName, "P&Q");
    EXPECT_EQ(p.Loci.GetCount(), 1);
  }
  // The file's version is not kept: saving again writes the current one.
  testsupport::WriteText(dir / "old.xml", PanelFile(Locus(kBin)));
  ClPanel p;
  ASSERT_TRUE(LoadPanelXmlFile(p, dir / "old.xml"));
  // The file just read declares 012a, so finding 013a shows that the version comes from the writer
  // and not from the panel.
  EXPECT_NE(BuildPanelXml(p).find("<FileVersion>013a</FileVersion>"), std::string::npos);
}

// ClGeneMapperImportTest.cpp: GeneMapper panel and bin exports read column by column.
#include "panels/ClGeneMapperImport.h"

#include <gtest/gtest.h>

#include "panels/ClPanel.h"
#include "testsupport/TestSupport.h"

namespace {

// Returns the first marker with exactly this name, or null. The pointer leads into the panel's own
// vector, so it is good only until the panels are read again.
const GMMarker* FindMarker(const GMPanel& p, const std::string& name) {
  for (const GMMarker& m : p.markers)
    if (m.name == name) return &m;
  return nullptr;
}

// Works like FindMarker, one level up: the result points into import.panels and doesn't survive
// another parse.
const GMPanel* FindPanel(const ClGeneMapperImport& import, const std::string& name) {
  for (const GMPanel& p : import.panels)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

// Columns are split at tabs alone and trimmed of blanks, so " 98.00" becomes "98.00". Empty
// columns must stay, because a column's meaning depends on its position, and a comma inside a
// column belongs to its text. Even an empty line yields one empty column.
TEST(GeneMapperColumns, SplitAtTabsKeepingEmptyColumnsAndCommas) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> columns;
  } cases[] = {
      {"control alleles stay one column", "D3S1358\tblue\t 98.00\t148.00\t\t14,15\t4",
       {"D3S1358", "blue", "98.00", "148.00", "", "14,15", "4"}},
      {"trailing tabs give empty columns", "Panel\tKit\t\t", {"Panel", "Kit", "", ""}},
      {"a line without tabs", "  Version GM  ", {"Version GM"}},
      {"an empty line", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitGeneMapperColumns(c.line), c.columns);
  }
  // CR, LF and CRLF each count as one line break. The CRLF after "b" therefore adds no empty line,
  // while the two LF after "c" do.
  EXPECT_EQ(SplitTextLines("a\rb\r\nc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

// The export layouts differ in which columns they have, so the parser can't rely on one fixed
// position for the repeat or the allele list. Each row is one marker line together with all that
// should be read from it.
TEST(GeneMapperPanels, MarkerLinesOfEveryExportLayout) {
  struct Case {
    const char* name;
    std::string line;  // one marker line under "Panel\tKit"
    // The colour name gives the index, whatever its letter case: blue 0, green 1, yellow 2, red 3,
    // orange 4. An unknown colour gives 0.
    int dye;
    float min, max;
    // A fraction is cut off, so 4.7 gives 4. A repeat that is "none" or below 1 gives 2.
    int repeat;
    // The control alleles, split at the comma: "8,9.3" gives "8" and "9.3". With a single allele
    // the second text stays empty, and a dash is kept as it stands.
    const char* text1;
    const char* text2;
    std::vector<std::string> ladder;  // the last column's alleles
  } cases[] = {
      {"GM v 3.0 with a single control allele", "TPOX\tyellow\t255.0\t303.0\t8\t4\t0.06\tnone\t6, 7, ", 2, 255, 303, 4, "8", "",
       {"6", "7"}},
      {"GM v 3.0 with an empty column after the maximum", "D13S317\tgreen\t205.65\t250.16\t\t11\t4\t0.080\tnone\t8, 9,",
       1, 205.65f, 250.16f, 4, "11", "", {"8", "9"}},
      {"an empty second column", "TH01\t\tblue\t150.01\t195.00\t8,9.3\t4\t0.06\tnone\t4, 5", 0, 150.01f, 195, 4, "8", "9.3",
       {"4", "5"}},
      {"GMID-X: no stutter column", "D3S1358\tblue\t90\t151\t17,18\t4\tnone\t9, 10", 0, 90, 151, 4, "17", "18", {"9", "10"}},
      {"GMID-X v 1.5: a quoted list after FALSE", "DYS570\tblue\t155\t219\t17\t4\tnone\tFALSE\t\"15, 16, 17, \"", 0, 155, 219, 4,
       "17", "", {"15", "16", "17"}},
      {"GM v 4.1 with a dash for the control", "AMEL\tblue\t80.0\t85.0\t-\t3\t0.0\tnone\tnone\tfalse\tX, Y", 0, 80, 85, 3, "-", "",
       {"X", "Y"}},
      {"GM v 4.1 without a list ends in false", "AMEL\tblue\t80.0\t85.0\t-\t3\t0.0\tnone\tnone\tfalse", 0, 80, 85, 3, "-", "", {}},
      {"a line ending at the stutter column has no list", "M\tblue\t1\t2\tX\t4\t0.06\t\t", 0, 1, 2, 4, "X", "", {}},
      {"a line ending in none has no list", "M\tblue\t1\t2\tX\t4\t0.06\tnone", 0, 1, 2, 4, "X", "", {}},
      {"repeat given as none", "M\tRed\t1\t2\tX, Y\tnone\tnone\tX", 3, 1, 2, 2, "X", "Y", {"X"}},
      {"repeat below 1", "M\tORANGE\t1\t2\tX\t0.5\tnone\tX", 4, 1, 2, 2, "X", "", {"X"}},
      {"repeat 0 and an unknown dye", "M\tpurple\t1\t2\tX\t0\tnone\tX", 0, 1, 2, 2, "X", "", {"X"}},
      {"fractional repeat truncated", "M\tgreen\t1\t2\tX\t4.7\tnone\tX", 1, 1, 2, 4, "X", "", {"X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClGeneMapperImport import;
    // The panel line is in lower case here, so its keyword must be matched in any letter case. The
    // version line before it is skipped.
    ASSERT_TRUE(import.ParsePanelText("Version\tGM\npanel\tKit\n" + c.line + "\n")) << import.error;
    ASSERT_EQ(import.panels.size(), 1u);
    ASSERT_EQ(import.panels[0].markers.size(), 1u);
    const GMMarker& m = import.panels[0].markers[0];
    EXPECT_EQ(m.dye, c.dye);
    EXPECT_FLOAT_EQ(m.minSize, c.min);
    EXPECT_FLOAT_EQ(m.maxSize2, c.max);
    EXPECT_EQ(m.repeat, c.repeat);
    EXPECT_EQ(m.text1, c.text1);
    EXPECT_EQ(m.text2, c.text2);
    // Quotes, blanks and a trailing comma are dropped from the list. A line that ends in "none",
    // "false" or an empty column has no list.
    EXPECT_EQ(m.ladder, c.ladder);
  }
}

// Lines that can't be markers are passed over without an error: comments, lines with too few
// columns, lines of empty columns, and marker lines before the first panel. A number that can't be
// read, in contrast, ends the parse with an error.
TEST(GeneMapperPanels, SkipsWhatIsNoMarkerAndStopsAtABadNumber) {
  ClGeneMapperImport import;
  ASSERT_TRUE(import.ParsePanelText(
      "#comment\tline\twith\tmany\tcolumns\tand\tmore\n"
      "Early\tblue\t1\t2\tX\t4\tnone\tbefore any panel\n"
      "Panel\t\tFirst\t\t\n"
      "Short\tblue\t1\t2\n"
      "\t\t\t\t\t\t\t\n"
      "Panel\tSecond\n"));
  ASSERT_EQ(import.panels.size(), 2u);
  // The name is taken from the first column after the keyword that isn't empty.
  EXPECT_EQ(import.panels[0].name, "First");
  EXPECT_TRUE(import.panels[0].markers.empty());

  EXPECT_FALSE(import.ParsePanelText("Panel\tA\nM\tblue\t1\t2\tX\t4\tnone\nN\tblue\tlow\t2\tX\t4\tnone\n"));
  EXPECT_FALSE(import.error.empty());
  // Two rules show here. The panels of the earlier parse are gone, and what was read before the
  // bad number "low", panel A with marker M, stays although the call returned false.
  ASSERT_EQ(import.panels.size(), 1u);
  EXPECT_EQ(import.panels[0].markers.size(), 1u);

  EXPECT_FALSE(import.ReadPanelFile(""));
  EXPECT_FALSE(import.ReadPanelFile("/nonexistent/panels.txt"));
  EXPECT_FALSE(import.error.empty());
}

// Bins attach to markers already read, so the panels must come first. Panel and marker names match
// in any letter case, "b" and "m1" finding B and M1. Bins under an unknown panel, an unknown
// marker or a panel without that marker are dropped, and the call still succeeds.
TEST(GeneMapperBins, AttachToTheMarkersOfTheNamedPanel) {
  ClGeneMapperImport import;
  ASSERT_TRUE(import.ParsePanelText("Panel\tA\nM1\tblue\t100\t120\tX\t4\tnone\nPanel\tB\nM1\tgreen\t100\t120\tX\t4\tnone\n"
                                    "Panel\tEmpty\n"));
  ASSERT_TRUE(import.ParseBinText(
      "Version\tGM v 3.0\n"
      "Panel Name\tb\r"
      "Marker Name\tm1\r"
      "10\t104.5\t0.4\t0.6\tvirtual\r"
      "11\t108\n"
      "Marker Name\tUnknown\n"
      "12\t112\t0.5\t0.5\n"
      "Panel Name\tNoSuchPanel\nMarker Name\tM1\n13\t116\t0.5\t0.5\n"
      "Panel Name\tEmpty\nMarker Name\tM1\n14\t116\t0.5\t0.5\n"));
  // Panel A has a marker of the same name, which must get nothing, as the bins belong to panel B.
  EXPECT_TRUE(import.panels[0].markers[0].bins.empty());
  // This reference leads into the import, so it is used up before the next bin text is parsed.
  const auto& bins = import.panels[1].markers[0].bins;
  ASSERT_EQ(bins.size(), 2u);
  EXPECT_EQ(bins[0].name, "10");
  EXPECT_FLOAT_EQ(bins[0].size2, 104.5f);
  EXPECT_FLOAT_EQ(bins[0].left, 0.4f);
  EXPECT_FLOAT_EQ(bins[0].right, 0.6f);
  // A line without widths takes the default width.
  EXPECT_FLOAT_EQ(bins[1].left, 0.5f);
  EXPECT_TRUE(bins[0].isVirtual);
  EXPECT_FALSE(bins[1].isVirtual);

  // A bad number stops the reading; the bins read so far stay.
  EXPECT_FALSE(import.ParseBinText("Panel Name\tA\nMarker Name\tM1\n1\t100\t0.5\t0.5\n2\tx\t0.5\t0.5\n3\t108\t0.5\t0.5\n"));
  EXPECT_EQ(import.panels[0].markers[0].bins.size(), 1u);
  // Reading another bin text first drops the bins of the one before, even on markers the new text
  // doesn't name, while the panels and markers stay.
  EXPECT_TRUE(import.panels[1].markers[0].bins.empty());
}

// Bins start at the marker's minimum and go up by its repeat, the maximum included, each named
// after its size.
TEST(GeneMapperBins, AutoBuildOneBinPerRepeat) {
  ClGeneMapperImport import;
  // A size that is no number at all refuses the file, as one out of range does.
  EXPECT_FALSE(import.ParsePanelText("Panel\tA\nNan\tblue\tnan\t100\tX\t4\tnone\n"));
  EXPECT_EQ(import.error, "line 2: boundary 'nan' is out of range (0 to 10000 bp) in marker 'Nan'");
  // The marker "Back" has its minimum above its maximum. That is no parse error; it just gets no
  // bins later.
  ASSERT_TRUE(import.ParsePanelText("Panel\tA\nM\tblue\t100\t120\tX\t4\tnone\nN\tblue\t100.5\t110.5\tX\t2\tnone\n"
                                    "Back\tblue\t120\t100\tX\t4\tnone\n"));
  ASSERT_TRUE(import.AutoBuildBins());
  std::vector<std::string> names;
  for (const GMBin& b : import.panels[0].markers[0].bins) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"100", "104", "108", "112", "116", "120"}));
  const auto& n = import.panels[0].markers[1].bins;
  // From 100.5 in steps of 2 the sixth bin lands exactly on the maximum: 100.5 + 5 * 2 = 110.5.
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[0].name, "100.5");
  EXPECT_EQ(n[1].name, "102.5");
  EXPECT_FLOAT_EQ(n[5].size, 110.5f);
  EXPECT_FLOAT_EQ(n[5].left, 0.5f);
  EXPECT_TRUE(import.panels[0].markers[2].bins.empty());
}

// Counts taken by hand from the files: panels, markers over all panels, and bins that attach.
TEST(GeneMapperFiles, EveryExportParsesWithItsCounts) {
  struct Case {
    const char* panels;
    const char* bins;
    // The bin count covers only bins that found their marker, so it can be lower than the number
    // of bin lines in the file.
    size_t panelCount, markerCount, binCount;
  } cases[] = {
      {"seqinr-abif/AmpFLSTR_Panels_v1.txt", "seqinr-abif/AmpFLSTR_Bins_v1.txt", 11, 106, 1819},
      {"seqinr-abif/NGM_Pa.txt", "seqinr-abif/NGM_Bins.txt", 21, 191, 3168},
      {"seqinr-abif/Promega_Panels_v1.txt", "seqinr-abif/Promega_Bins_v1.txt", 7, 37, 492},
      {"seqinr-abif/Prototype_PowerPlex_EP01_Pa.txt", "seqinr-abif/Prototype_PowerPlex_EP01_Bins.txt", 1, 16, 293},
      {"osiris/genemapper-panels/GenePrint_24_Panels_v1.0.txt", "osiris/genemapper-panels/GenePrint_24_Bins_v1.0.txt", 1, 24, 606},
      {"osiris/genemapper-panels/HID_COrDIS_Plus_Panels.txt", "osiris/genemapper-panels/HID_COrDIS_Plus_bins.txt", 1, 20, 273},
      {"osiris/genemapper-panels/Investigator24plexPanels.txt", "osiris/genemapper-panels/Investigator24plexBins.txt", 1, 25, 509},
      {"osiris/genemapper-panels/MRY_Prime_Kits_v1.1_Panels.txt",
       "osiris/genemapper-panels/MRY_Prime_Kits_v1.1_MRY_Prime_Bins_v1.1_bins.rev1.txt", 1, 27, 176},
      // The bin file names another panel ("NMI_2009_panel"), so no bin attaches.
      {"osiris/genemapper-panels/NMI01_Panels.txt", "osiris/genemapper-panels/NMI_2009_NMI_binset_bins.txt", 1, 1, 0},
      {"osiris/genemapper-panels/PowerPlex_Fusion_6C_Panels_IDX_v1.2.txt",
       "osiris/genemapper-panels/PowerPlex_Fusion_6C_Bins_IDX_v1.2.txt", 1, 27, 726},
      {"osiris/genemapper-panels/PowerPlex_Fusion_Panels_IDX_v1.0.txt",
       "osiris/genemapper-panels/PowerPlex_Fusion_Bins_IDX_v1.0.txt", 1, 24, 591},
      {"osiris/genemapper-panels/PowerPlex_S5_Panels.txt", "osiris/genemapper-panels/PowerPlex_S5_binset_bins.txt", 1, 5, 116},
      {"osiris/genemapper-panels/Yfiler_Plus_Panel_v3.txt", "osiris/genemapper-panels/Yfiler_Plus_Bins_v3.txt", 1, 25, 525},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels);
    ClGeneMapperImport import;
    ASSERT_TRUE(import.ReadPanelFile(testsupport::DataPath(c.panels))) << import.error;
    // The bin file is read second, since its bins need the markers of the panel file to attach to.
    ASSERT_TRUE(import.ReadBinFile(testsupport::DataPath(c.bins))) << import.error;
    size_t markers = 0, bins = 0, dyesMissing = 0;
    for (const GMPanel& p : import.panels)
      for (const GMMarker& m : p.markers) {
        ++markers;
        bins += m.bins.size();
        // Two is the value given when a file states no usable repeat, so nothing may be below it.
        EXPECT_GE(m.repeat, 2) << m.name;
        // The comparison adds 1 for a negative dye index and 0 otherwise.
        dyesMissing += m.dye < 0;
      }
    EXPECT_EQ(import.panels.size(), c.panelCount);
    EXPECT_EQ(markers, c.markerCount);
    EXPECT_EQ(bins, c.binCount);
    EXPECT_EQ(dyesMissing, 0u);
  }
}

TEST(GeneMapperFiles, IdentifilerHasItsSixteenMarkersDyesAndBins) {
  ClGeneMapperImport import;
  ASSERT_TRUE(import.ReadPanelFile(testsupport::DataPath("seqinr-abif/AmpFLSTR_Panels_v1.txt")));
  ASSERT_TRUE(import.ReadBinFile(testsupport::DataPath("seqinr-abif/AmpFLSTR_Bins_v1.txt")));
  const GMPanel* p = FindPanel(import, "Identifiler_v1");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->markers.size(), 16u);
  // One counter for each dye index from 0 to 4. The four counts checked below add up to 16, the
  // number of markers, so nothing is left for index 4.
  int perDye[5] = {};
  for (const GMMarker& m : p->markers) ++perDye[m.dye];
  EXPECT_EQ(perDye[0], 4);  // D8S1179 D21S11 D7S820 CSF1PO
  EXPECT_EQ(perDye[1], 5);  // D3S1358 TH01 D13S317 D16S539 D2S1338
  EXPECT_EQ(perDye[2], 4);  // D19S433 vWA TPOX D18S51
  EXPECT_EQ(perDye[3], 3);  // AMEL D5S818 FGA
  // One control allele must not shift the repeat column (4, not 2).
  EXPECT_EQ(FindMarker(*p, "D13S317")->repeat, 4);
  EXPECT_EQ(FindMarker(*p, "AMEL")->repeat, 9);

  struct Bin {
    const char* marker;
    const char* label;
    float size, left, right;
  } spot[] = {{"D8S1179", "7", 124.0f, 0.5f, 0.5f}, {"TH01", "5.3", 172.0f, 0.5f, 0.4f}, {"TH01", "6", 173.0f, 0.4f, 0.5f}};
  for (const Bin& b : spot) {
    SCOPED_TRACE(std::string(b.marker) + " " + b.label);
    const GMMarker* m = FindMarker(*p, b.marker);
    ASSERT_NE(m, nullptr);
    const GMBin* found = nullptr;
    for (const GMBin& bin : m->bins)
      if (bin.name == b.label) found = &bin;
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->size, b.size);
    EXPECT_FLOAT_EQ(found->left, b.left);
    EXPECT_FLOAT_EQ(found->right, b.right);
  }

  ClPanel panel;
  // The target panel starts with a locus of its own. Conversion must replace it, or there would be
  // 17 below, not 16.
  panel.Loci.AddNew();
  ConvertGeneMapperPanel(*p, panel);
  ASSERT_EQ(panel.Loci.GetCount(), 16);
  ClLocus* th01 = panel.FindLocus("TH01", 1);
  ASSERT_NE(th01, nullptr);
  EXPECT_EQ(th01->Enabled, 1);
  EXPECT_EQ(th01->n_NucleotideRepeats, 4);
  ASSERT_EQ(th01->GetCount(), static_cast<int>(FindMarker(*p, "TH01")->bins.size()));
  // The converted alleles must be in strictly rising order of size, which also rules out two of
  // the same size.
  for (int i = 1; i < th01->GetCount(); ++i) EXPECT_LT(th01->GetAt(i - 1)->Size, th01->GetAt(i)->Size);
  // Each allele points back to the locus that holds it, and that must be the locus inside the
  // panel, not a temporary one used while converting.
  EXPECT_EQ(th01->GetAt(0)->owner, th01);
}

// Values far beyond any trace (a repeat of 1e30, a size of 3e38) were cast to integers out of
// range; such a file is refused, the message naming the file and the line.
TEST(GeneMapperImport, OutOfRangeValuesRefuseTheFileByLine) {
  struct Case {
    const char* name;
    // "bins" stays empty when the panel file alone should be refused; "where" is the part of the
    // message that names the file and the line.
    std::string panels, bins, where;
  };
  const std::string header = "Version\tGM\nPanel\tKit\n";
  // Both 1e30 and 3e38 fit in a float, so reading them as numbers succeeds and only a range check
  // can refuse them.
  const Case cases[] = {
      {"a repeat of 1e30", header + "M\tblue\t100\t200\tX\t1e30\tnone\n", "", "panels.txt, line 3: repeat '1e30'"},
      {"a minimum size of 3e38", header + "M\tblue\t3e38\t200\tX\t4\tnone\n", "", "panels.txt, line 3: boundary '3e38' is out of range (0 to 10000 bp) in marker 'M'"},
      {"a bin size of 1e30", header + "M\tblue\t100\t200\tX\t4\tnone\n",
       "Panel Name\tKit\nMarker Name\tM\n100\t100\t0.5\t0.5\n104\t1e30\t0.5\t0.5\n", "bins.txt, line 4: bin size '1e30' is out of range (0 to 10000 bp) in marker 'M'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::WriteText(dir / "panels.txt", c.panels);
    ClGeneMapperImport import;
    bool ok = import.ReadPanelFile(dir / "panels.txt");
    // The bin file is read only after its panel file was accepted. If a panel file that should
    // fail were accepted, "ok" would stay true and the check below would report it.
    if (ok && !c.bins.empty()) {
      testsupport::WriteText(dir / "bins.txt", c.bins);
      ok = import.ReadBinFile(dir / "bins.txt");
    }
    EXPECT_FALSE(ok);
    // Searches for a part of the message, so a folder path before the file name does no harm.
    EXPECT_NE(import.error.find(c.where), std::string::npos) << import.error;
  }
}

// Each bin becomes a ladder allele (high) or a bin the ladder lacks (low): the panel line's list
// decides where it names any of the marker's bins, else the bin file's "virtual" flag; with
// neither, the bins convert with no height, as before.
TEST(GeneMapperImport, ConversionMarksTheLadderBins) {
  // Short names keep the table readable. A plain 0 in it is the third outcome: neither the list
  // nor the flag says anything about the marker's bins.
  constexpr std::uint16_t H = kLadderBinHeight, L = kNonLadderBinHeight;
  struct Case {
    const char* name;
    std::vector<std::string> ladder;
    std::vector<std::pair<const char*, bool>> bins;  // label, "virtual"
    // One expected height for each bin, in the same order as the bins.
    std::vector<std::uint16_t> heights;
  } cases[] = {
      {"the list alone", {"10", "11"}, {{"9", false}, {"10", false}, {"11", false}}, {L, H, H}},
      {"the flag alone", {}, {{"9", true}, {"10", false}, {"11", false}}, {L, H, H}},
      {"the list decides over the flag", {"10"}, {{"9", false}, {"10", true}, {"11", false}}, {L, H, L}},
      {"list names compared in any case", {"x", "Y"}, {{"X", false}, {"Y", false}}, {H, H}},
      {"a list naming no bin leaves the flag", {"1", "2"}, {{"X", true}, {"Y", false}}, {L, H}},
      {"a list naming no bin and no flag", {"1", "2"}, {{"X", false}, {"Y", false}}, {0, 0}},
      {"neither", {}, {{"9", false}, {"10", false}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GMPanel record;
    record.markers.emplace_back();
    // The reference stays valid because no further marker is added to the vector after this.
    GMMarker& m = record.markers.back();
    m.name = "M";
    m.dye = 0;
    m.repeat = 4;
    m.ladder = c.ladder;
    float size = 100.0f;
    for (auto [label, isVirtual] : c.bins) {
      GMBin bin;
      bin.name = label;
      // The size goes up before it is stored, so the bins lie at 104, 108, 112. Rising sizes keep
      // the converted alleles in the order of the table, which the comparison of heights relies
      // on.
      bin.size = bin.size2 = (size += 4.0f);
      bin.left = bin.right = 0.5f;
      bin.isVirtual = isVirtual;
      m.bins.push_back(bin);
    }
    ClPanel panel;
    ConvertGeneMapperPanel(record, panel);
    ASSERT_EQ(panel.Loci.GetCount(), 1);
    std::vector<std::uint16_t> heights;
    for (const St_Allele* b : panel.Loci.GetAt(0)->GetVector()) heights.push_back(b->AlleleReservedBlock.Height);
    EXPECT_EQ(heights, c.heights);
  }
}

// GenePrint 24 gives D8S1179 20 and D12S391 13 as real bins that its panel lines do not list:
// the list decides, so they convert as bins the ladder lacks, as every virtual bin does.
TEST(GeneMapperFiles, GenePrintBinsTheListLeavesOutAreNoLadderAlleles) {
  // Unlike the table of made-up markers above, this runs the whole path on a real export: read the
  // panels, attach the bins, convert, then look at single alleles.
  ClGeneMapperImport import;
  ASSERT_TRUE(import.ReadPanelFile(testsupport::DataPath("osiris/genemapper-panels/GenePrint_24_Panels_v1.0.txt")));
  ASSERT_TRUE(import.ReadBinFile(testsupport::DataPath("osiris/genemapper-panels/GenePrint_24_Bins_v1.0.txt")));
  ASSERT_EQ(import.panels.size(), 1u);
  ClPanel panel;
  ConvertGeneMapperPanel(import.panels[0], panel);
  struct Spot {
    const char* marker;
    const char* label;
    // The flag as parsed from the bin file and the height after conversion are separate facts.
    // D8S1179 20 isn't virtual and still gets the low height, because its panel line has a list
    // and leaves 20 out.
    bool isVirtual;
    std::uint16_t height;
  } spots[] = {{"D8S1179", "20", false, kNonLadderBinHeight}, {"D12S391", "13", false, kNonLadderBinHeight},
               {"D8S1179", "19", false, kLadderBinHeight}, {"D3S1358", "8", true, kNonLadderBinHeight},
               {"D3S1358", "9", false, kLadderBinHeight}, {"AMEL", "1", false, kLadderBinHeight}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(std::string(s.marker) + " " + s.label);
    const GMMarker* record = FindMarker(import.panels[0], s.marker);
    ASSERT_NE(record, nullptr);
    const GMBin* bin = nullptr;
    for (const GMBin& b : record->bins)
      if (b.name == s.label) bin = &b;
    ASSERT_NE(bin, nullptr);
    // The parsed bin is checked before the converted allele, so a failure shows whether the
    // reading or the conversion went wrong.
    EXPECT_EQ(bin->isVirtual, s.isVirtual);
    const ClLocus* m = panel.FindLocus(s.marker, -1);
    ASSERT_NE(m, nullptr);
    const St_Allele* converted = nullptr;
    // The expected label is a char pointer, so one side is made a std::string to compare the text
    // and not the addresses.
    for (const St_Allele* b : m->GetVector())
      if (std::string(b->Label) == s.label) converted = b;
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->AlleleReservedBlock.Height, s.height);
  }
}

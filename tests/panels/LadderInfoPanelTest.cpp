// LadderInfoPanelTest.cpp: kit panels made from a ladder description and the kit's sized ladder
// run: the alleles found among the peaks, the marker ranges, and the shipped GlobalFiler panel.
#include "LadderInfoPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/DyeTable.h"
#include "panels/ClGeneMapperImport.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/TestSupport.h"

namespace {

// Built from the ALLOTRACE_TEST_SOURCE path, so the shipped panel is found whatever folder the
// tests are started in, as long as that path is absolute.
const std::string kShippedGlobalFilerFolder = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources/Panel";

// low and high are sizes on the run, where the peaks are looked for. Each allele's number is on
// the description's own scale, and only the differences between them count: alleles at 100 to 112
// are found at 130 to 142. With repeat left at 0 the description gives no core repeat, and the
// panel's repeat comes from the allele spacing.
St_LadderLocus Locus(const std::string& name, int dye, float low, float high,
                     std::vector<std::pair<std::string, float>> alleles, int repeat = 0) {
  St_LadderLocus l;
  l.name = name;
  l.dye = dye;
  l.low = low;
  l.high = high;
  l.repeat = repeat;
  for (const auto& [allele, spacing] : alleles) l.alleles.push_back({allele, spacing});
  return l;
}

// Keeps the marker's own bin order, so comparing the result with a list checks the order of the
// bins as well as their sizes.
std::vector<float> BinSizes(const ClLocus& m) {
  std::vector<float> out;
  for (const St_Allele* b : m.GetVector()) out.push_back(b->Size);
  return out;
}

// The rows separate the ways a peak is ruled out. A peak at 121 is tall and inside 120 to 150, so
// only its 9 bp step to 130 excludes it. A peak of height 100 among ones near 1000 counts as a
// peak but not as an allele peak, which gives a different refusal from a missing one. Sizes may
// drift: steps of 4.1, 4.1, 3.05 and 1.05 still pass for 4, 4, 3 and 1.
TEST(LadderInfoPanel, AllelesAreFoundAmongThePeaksByTheirSteps) {
  // Spacings 100 .. 112 in 4 bp steps with a microvariant 1 bp below 12; on the run the locus
  // sits 30 bp higher.
  const St_LadderLocus str = Locus("STR", 0, 120, 150, {{"9", 100}, {"10", 104}, {"11", 108}, {"11.3", 111}, {"12", 112}});
  struct Row {
    const char* name;
    // Need not be in ascending size: the stutter row lists a peak at 126 after the one at 142.
    std::vector<St_LadderPeak> peaks;
    std::vector<float> bins;  // empty: refused
    // The start of the expected refusal. With 10 at 134 and 11 at 139 the step is 5 instead of 4,
    // so the message gives 1.00 bp; the next step, 2 instead of 3, is just as far off, but the
    // earlier pair is the one named.
    std::string error;
  } rows[] = {
      {"the alleles alone", {{130, 900}, {134, 1000}, {138, 950}, {141, 800}, {142, 1000}}, {130, 134, 138, 141, 142}, ""},
      // A neighbour's allele in an overlapping range and stutter a repeat below each allele.
      {"a neighbour's allele and stutter",
       {{121, 1000}, {126, 90}, {130, 900}, {134, 1000}, {138, 950}, {141, 800}, {142, 1000}, {130.0f - 4, 80}},
       {130, 134, 138, 141, 142}, ""},
      {"sizes drifting by a tenth a step",
       {{130, 900}, {134.1f, 1000}, {138.2f, 950}, {141.25f, 800}, {142.3f, 1000}}, {130, 134.1f, 138.2f, 141.25f, 142.3f}, ""},
      {"an allele missing", {{130, 900}, {134, 1000}, {141, 800}, {142, 1000}}, {}, "locus STR: 5 ladder alleles, 4 peaks"},
      {"an allele as low as stutter", {{130, 900}, {134, 1000}, {138, 100}, {141, 800}, {142, 1000}}, {},
       "locus STR: 5 ladder alleles, 4 allele peaks"},
      {"a step a bp off", {{130, 900}, {134, 1000}, {139, 950}, {141, 800}, {142, 1000}}, {},
       "locus STR: the peaks of 10 and 11 lie 1.00 bp off their spacing"},
      {"peaks outside the range only", {{110, 900}, {114, 1000}, {118, 950}, {151, 800}, {155, 1000}}, {},
       "locus STR: 5 ladder alleles, 0 peaks"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_LadderKit kit{"Kit", {str}};
    ClPanel panel;
    std::string error;
    // The outer list is indexed by dye, so this single entry holds the peaks of dye 0, the dye of
    // the locus.
    const bool ok = BuildLadderKitPanel(kit, {row.peaks}, panel, error);
    EXPECT_EQ(ok, !row.bins.empty());
    if (!ok) {
      // Only the beginning is compared, so the message may go on with further detail after the
      // expected text.
      EXPECT_EQ(error.substr(0, row.error.size()), row.error);
      continue;
    }
    ASSERT_EQ(panel.Loci.GetCount(), 1);
    const ClLocus& m = *panel.Loci.GetAt(0);
    EXPECT_EQ(BinSizes(m), row.bins);
    // The bin height is a constant, not the height of the peak the bin was made from.
    for (const St_Allele* b : m.GetVector()) EXPECT_EQ(b->AlleleReservedBlock.Height, kLadderBinHeight);
    // Taken from whole alleles such as 9 and 10, which lie 4 bp apart; the 1 bp step from 11.3 to
    // 12 must not be mistaken for the repeat.
    EXPECT_EQ(m.n_NucleotideRepeats, 4);
  }
}

TEST(LadderInfoPanel, MarkerRangesKeepTheirBinsAndMeetHalfway) {
  // A and B on one dye, their ranges overlapping (B's first peak lies in A's range), T with a
  // range narrower than its bins, AMEL on the sixth dye.
  St_LadderKit kit{"Kit",
                   {Locus("A", 1, 90, 110, {{"1", 10}, {"2", 13}}), Locus("B", 1, 105, 160, {{"7", 50}, {"8", 54}}),
                    Locus("AMEL", kSixthDye, 95, 135, {{"1", 20}, {"2", 26}}),
                    Locus("T", 2, 100, 103.5f, {{"5", 1}, {"6", 4}}, 3)}};
  // One list for each dye, found by the dye's index; the dyes without loci here keep an empty
  // list.
  LadderPeaksByDye peaks(kDyeCount);
  // The range of A, up to 110, also takes in B's first peak at 106.5. The steps settle it: 100 to
  // 103 is A's 3 bp, while 103 to 106.5 is half a base pair too long. B needs 4 bp and gets it
  // from 106.5 to 110.5.
  peaks[1] = {{100, 1000}, {103, 1000}, {106.5f, 1000}, {110.5f, 1000}};
  peaks[kSixthDye] = {{110, 1000}, {116, 1000}};
  peaks[2] = {{100.4f, 1000}, {103.4f, 1000}};
  ClPanel panel;
  std::string error;
  ASSERT_TRUE(BuildLadderKitPanel(kit, peaks, panel, error)) << error;
  const ClLocus* a = panel.FindLocus("A", -1);
  const ClLocus* b = panel.FindLocus("B", -1);
  const ClLocus* amel = panel.FindLocus("AMEL", -1);
  const ClLocus* t = panel.FindLocus("T", -1);
  ASSERT_TRUE(a && b && amel && t);
  EXPECT_EQ(BinSizes(*a), (std::vector<float>{100, 103}));
  EXPECT_EQ(BinSizes(*b), (std::vector<float>{106.5f, 110.5f}));
  // Within the margin of the bins; where A's (to 105.5) and B's (from 105) still overlap,
  // halfway between A's last bin (to 103.5) and B's first (from 106).
  EXPECT_FLOAT_EQ(a->LowerBoundary, 97.5f);
  // The margin is 2.5 bp beyond the outer bins' centres and a bin reaches 0.5 bp to each side. A
  // would end at 103 + 2.5 = 105.5, past B's start at 105, so both take (103.5 + 106) / 2 =
  // 104.75.
  EXPECT_FLOAT_EQ(a->UpperBoundary, 104.75f);
  EXPECT_FLOAT_EQ(b->LowerBoundary, 104.75f);
  EXPECT_FLOAT_EQ(b->UpperBoundary, 113.0f);
  // AdjustBegin has to follow the boundary when it is moved to the halfway point, not keep the 105
  // of the description.
  EXPECT_FLOAT_EQ(b->AdjustBegin, 104.75f);
  // A range narrower than the bins never cuts one.
  EXPECT_FLOAT_EQ(t->LowerBoundary, 99.9f);
  // The last bin is centred at 103.4 and ends at 103.9, beyond the described 103.5, so the bin's
  // edge wins over the range.
  EXPECT_FLOAT_EQ(t->UpperBoundary, 103.9f);
  EXPECT_EQ(t->n_NucleotideRepeats, 3) << "the description's core repeat";
  EXPECT_EQ(amel->DyeIndex, kSixthDye);
  ASSERT_EQ(amel->GetCount(), 2);
  // The description calls these alleles 1 and 2; for AMEL the panel labels them X and Y in that
  // order.
  EXPECT_STREQ(amel->GetAt(0)->Label, "X");
  EXPECT_STREQ(amel->GetAt(1)->Label, "Y");
  EXPECT_EQ(amel->n_NucleotideRepeats, 6) << "the spacing between the alleles one apart";

  // Loci of one dye whose bins overlap are refused.
  kit.loci[1] = Locus("B", 1, 102, 160, {{"7", 50}, {"8", 54}});
  // A's last bin now spans 102.5 to 103.5 and B's first 102.7 to 103.7, so no boundary between the
  // markers could leave both bins whole.
  peaks[1] = {{100, 1000}, {103, 1000}, {103.2f, 1000}, {107.2f, 1000}};
  EXPECT_FALSE(BuildLadderKitPanel(kit, peaks, panel, error));
  EXPECT_EQ(error, "loci A and B: their bins overlap");
}

// A locus names its kit channel, and the map turns that into the file channel the dye index is
// counted from, starting at 0. Kit channel 6 is file channel 5 and so dye 4, while kit channel 5
// becomes the sixth dye. Reading the kit channel directly would swap these two.
TEST(LadderInfoPanel, TheDescriptionIsReadWithItsChannelMap) {
  testsupport::TempDir dir;
  const std::string head =
      "<KitData><Kits><Set><Name>K</Name><FsaChannelMap>"
      "<Channel><KitChannelNumber>1</KitChannelNumber><fsaChannelNumber>1</fsaChannelNumber></Channel>"
      "<Channel><KitChannelNumber>5</KitChannelNumber><fsaChannelNumber>6</fsaChannelNumber></Channel>"
      "<Channel><KitChannelNumber>6</KitChannelNumber><fsaChannelNumber>5</fsaChannelNumber></Channel>"
      "</FsaChannelMap>";
  const std::string tail = "</Set></Kits></KitData>";
  // Allele 2 is written before allele 1 on purpose, so that the reader has to sort them by BP.
  const auto locus = [](const std::string& channel) {
    return "<Locus><Name>L" + channel + "</Name><Channel>" + channel +
           "</Channel><MinGridLSBasePair>80</MinGridLSBasePair><MaxGridLSBasePair>120</MaxGridLSBasePair>"
           "<LadderAlleles><Allele><Name>2</Name><BP>84</BP></Allele><Allele><Name>1</Name><BP>80</BP></Allele>"
           "</LadderAlleles></Locus>";
  };
  struct Row {
    const char* name;
    std::string text;
    // Held without the file's path, which the reader puts in front and the comparison below adds.
    std::string error;  // empty: read
  } rows[] = {
      {"kit channels 5 and 6 on file channels 6 and 5", head + locus("1") + locus("5") + locus("6") + tail, ""},
      {"a channel the map lacks", head + locus("3") + tail, "locus 'L3' is on a channel the channel map does not give"},
      {"no range", head + "<Locus><Name>X</Name><Channel>1</Channel></Locus>" + tail,
       "locus 'X' has no channel or no range on a run"},
      {"an allele without BP",
       head + "<Locus><Name>N</Name><Channel>1</Channel><MinGridLSBasePair>80</MinGridLSBasePair><MaxGridLSBasePair>120"
              "</MaxGridLSBasePair><LadderAlleles><Allele><Name>2</Name></Allele></LadderAlleles></Locus>" + tail,
       "an allele of 'N' has no BP"},
      {"no kit", "<KitData/>", "no kit with loci"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::WriteText(dir / "kit.xml", row.text);
    St_LadderKit kit;
    std::string error;
    ASSERT_EQ(ReadLadderInfo(dir / "kit.xml", kit, error), row.error.empty()) << error;
    if (!row.error.empty()) {
      EXPECT_EQ(error, dir / "kit.xml" + ": " + row.error);
      continue;
    }
    EXPECT_EQ(kit.name, "K");
    // The loci keep the order of the text, so the indices below stand for kit channels 1, 5 and 6.
    ASSERT_EQ(kit.loci.size(), 3u);
    EXPECT_EQ(kit.loci[0].dye, 0);
    EXPECT_EQ(kit.loci[1].dye, kSixthDye);
    EXPECT_EQ(kit.loci[2].dye, 4);
    EXPECT_EQ(kit.loci[0].alleles.front().name, "1") << "ascending by spacing";
  }
}

// The shipped GlobalFiler panel: its 24 loci on the dyes of the kit's channel map, one bin per
// ladder allele, every bin inside its marker's range and no two markers of one dye overlapping.
TEST(LadderInfoPanel, TheShippedGlobalFilerPanel) {
  MessageCapture quiet;
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((kShippedGlobalFilerFolder + "/GlobalFiler.xml").c_str()));
  EXPECT_EQ(panel.PanelName, "GlobalFiler");
  ASSERT_EQ(panel.Loci.GetCount(), 24);
  // The expected alleles come from the kit's ladder description, not from the panel, so a bin
  // missing from the panel or added to it shows up as a difference.
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/GlobalFiler_LadderInfo.xml");
  testsupport::Genotypes bins;
  std::map<std::string, int> dyes;
  size_t count = 0;
  for (const ClLocus* m : panel.Loci.GetVector()) {
    SCOPED_TRACE(m->MarkerTitle);
    dyes[m->MarkerTitle] = m->DyeIndex;
    for (const St_Allele* b : m->GetVector()) {
      bins[m->MarkerTitle].insert(b->Label);
      // Counts bins, not labels, so a label repeated within a marker would still change the total.
      ++count;
      EXPECT_GE(b->Size - b->Left_Binning, m->LowerBoundary) << b->Label;
      EXPECT_LE(b->Size + b->Right_Binning, m->UpperBoundary) << b->Label;
      EXPECT_EQ(b->AlleleReservedBlock.Height, kLadderBinHeight);
      EXPECT_TRUE(std::isfinite(b->Size) && b->Size > 0 && b->Size <= 10000) << b->Label;
    }
    for (const ClLocus* other : panel.Loci.GetVector())
      if (other != m && other->DyeIndex == m->DyeIndex) {
        // Ranges may touch, since neighbours that met halfway share one boundary value; only a
        // real overlap fails.
        EXPECT_TRUE(m->UpperBoundary <= other->LowerBoundary || other->UpperBoundary <= m->LowerBoundary)
            << "overlaps " << other->MarkerTitle;
      }
  }
  EXPECT_EQ(bins, kit);
  EXPECT_EQ(count, 343u);
  // Indices count from 0. No marker is on dye 4: the last four loci are on 5, the sixth dye. With
  // 24 markers read and 24 different names here, equality also means that no marker name occurs
  // twice.
  const std::map<std::string, int> expectedDyes = {
      {"D3S1358", 0}, {"vWA", 0},     {"D16S539", 0},  {"CSF1PO", 0},   {"TPOX", 0},     {"Yindel", 1},
      {"AMEL", 1},    {"D8S1179", 1}, {"D21S11", 1},   {"D18S51", 1},   {"DYS391", 1},   {"D2S441", 2},
      {"D19S433", 2}, {"TH01", 2},    {"FGA", 2},      {"D22S1045", 3}, {"D5S818", 3},   {"D13S317", 3},
      {"D7S820", 3},  {"SE33", 3},    {"D10S1248", 5}, {"D1S1656", 5},  {"D12S391", 5},  {"D2S1338", 5}};
  EXPECT_EQ(dyes, expectedDyes);
}

}  // namespace

// MarkerTableTest.cpp: the Marker Table in both layouts over the small plate: texts, cell
// records, widths, the completion of the calls, symbols and the allele fields.
#include <gtest/gtest.h>

#include "AlleleReportFixture.h"

namespace {

using reportfixture::Plate;
using Cells = std::vector<std::string>;
using St_AlleleCellData = ClAlleleReport::St_AlleleCellData;

TEST(MarkerTableHorizontal, OneRowPerSampleWithEachMarkersAllelesSideBySide) {
  Plate p;
  p.Build(StyleMarkerTable);
  ASSERT_EQ(p.m().rowCount(), 5);
  ASSERT_EQ(p.m().colCount(), 9);
  EXPECT_EQ(p.Row(0), (Cells{"", "", "D1", "", "", "D2", "", "G1", ""}));
  // A homozygote shows its allele twice; a single Undetermined allele is followed by "*".
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "10", "12", "", "20", "20", "7", "*"}));
  // "Disabled: " and "Ladder" stand in the first marker's first column only.
  EXPECT_EQ(p.Row(2), (Cells{"2", "B01.fsa", "Disabled: no size standard", "", "", "", "", "", ""}));
  EXPECT_EQ(p.Row(3), (Cells{"3", "C01.fsa", "Ladder", "", "", "", "", "", ""}));
  // A Pass allele before a Non-RealPeak is repeated in front; a blank marker gets the symbol.
  EXPECT_EQ(p.Row(4), (Cells{"4", "D01.fsa", "11", "11", "12", "**", "", "7", "8"}));
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 75, 75, 75, 75, 75, 75, 75}));
  EXPECT_EQ(p.m().fixedRows(), 1);
  EXPECT_EQ(p.m().fixedCols(), 2);
  EXPECT_EQ(p.report.headerCols, 2);
  // The confirmed, repaired G1 allele of D01 is drawn in italics.
  EXPECT_EQ(p.report.italicCells, (std::vector<std::pair<int, int>>{{7, 4}}));
}

TEST(MarkerTableHorizontal, CellRecords) {
  Plate p;
  p.Build(StyleMarkerTable);
  // Extra marker columns carry the marker's header record, without a text.
  const St_AlleleCellData* d2 = p.Cell(5, 0);
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->GetSample(), nullptr);
  EXPECT_EQ(d2->marker, p.Marker("D2"));
  EXPECT_EQ(d2->dye, 0);
  EXPECT_EQ(p.Cell(6, 0), d2);
  EXPECT_NE(p.Cell(3, 0), nullptr);
  EXPECT_EQ(p.Cell(3, 0)->marker, p.Marker("D1"));

  const St_AlleleCellData* row = p.Cell(0, 1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetSample(), p.a01);
  EXPECT_EQ(p.Cell(1, 1), row);
  EXPECT_EQ(row->peak, nullptr);
  EXPECT_EQ(row->dye, -1);

  const St_AlleleCellData* allele = p.Cell(2, 1);
  ASSERT_NE(allele, nullptr);
  EXPECT_EQ(allele->GetSample(), p.a01);
  ASSERT_NE(allele->peak, nullptr);
  EXPECT_STREQ(allele->peak->AlleleName, "10");
  EXPECT_EQ(allele->qualityIcon, 1);
  EXPECT_EQ(allele->marker, p.Marker("D1"));
  EXPECT_EQ(allele->dye, 0);
  EXPECT_EQ(allele->position, 1000);
  // The doubled homozygote: two records of the same peak.
  EXPECT_EQ(p.Cell(5, 1)->peak, p.Cell(6, 1)->peak);
  EXPECT_NE(p.Cell(5, 1), p.Cell(6, 1));
  EXPECT_EQ(p.Cell(8, 1), nullptr);  // "*"

  const St_AlleleCellData* disabled = p.Cell(2, 2);
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->GetSample(), p.b01);
  EXPECT_EQ(disabled->flag, 1);
  const St_AlleleCellData* ladder = p.Cell(2, 3);
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(ladder->GetSample(), p.c01);
  EXPECT_EQ(ladder->flag, 1);
  // A blank marker's cell names the sample and the marker.
  const St_AlleleCellData* blank = p.Cell(5, 4);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetSample(), p.d01);
  EXPECT_EQ(blank->marker, p.Marker("D2"));
  EXPECT_EQ(blank->peak, nullptr);
}

TEST(MarkerTableHorizontal, CompletionOfTwoCalls) {
  struct Case {
    const char* name;
    uint8_t first, second;  // stored qualities of D01's D1 peaks 11 and 12 (scores 9)
    Cells row;              // D01's row
  };
  const Case cases[] = {
      {"Pass then Non-RealPeak repeats the first in front", PeakPass, PeakNonRealPeak,
       {"4", "D01.fsa", "11", "11", "12", "**", "", "7", "8"}},
      {"Check then Non-RealPeak likewise", PeakCheck, PeakNonRealPeak, {"4", "D01.fsa", "11", "11", "12", "**", "", "7", "8"}},
      {"Non-RealPeak then Pass repeats the second", PeakNonRealPeak, PeakPass,
       {"4", "D01.fsa", "11", "12", "12", "**", "", "7", "8"}},
      // D1 is then two columns wide: no sample needs a third.
      {"two real calls stay", PeakPass, PeakCheck, {"4", "D01.fsa", "11", "12", "**", "", "7", "8"}},
      {"two Non-RealPeaks stay", PeakNonRealPeak, PeakNonRealPeak, {"4", "D01.fsa", "11", "12", "**", "", "7", "8"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.d01->AlleleData.ShownPeaks[0]->Quality = k.first;
    p.d01->AlleleData.ShownPeaks[1]->Quality = k.second;
    p.Build(StyleMarkerTable);
    EXPECT_EQ(p.Row(4), k.row);
  }
}

TEST(MarkerTableHorizontal, DiploidDoublingNeedsTheSettingAndPloidyTwo) {
  struct Case {
    const char* name;
    bool extend;
    int ploidy;
    Cells row;
  };
  const Case cases[] = {
      {"extended, diploid", true, 2, {"1", "A01.fsa", "10", "12", "", "20", "20", "7", "*"}},
      {"not extended", false, 2, {"1", "A01.fsa", "10", "12", "", "20", "7", "*"}},
      {"extended, triploid panel", true, 3, {"1", "A01.fsa", "10", "12", "", "20", "7", "*"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.config.FragmentOptions.Fragment_IsAutoExtendDiploid = k.extend;
    p.project.CurrentPanel->n_Ploidy = k.ploidy;
    p.Build(StyleMarkerTable);
    EXPECT_EQ(p.Row(1), k.row);
  }
}

TEST(MarkerTableHorizontal, OptionsAndFilters) {
  struct Case {
    const char* name;
    std::function<void(Plate&)> setup;
    Cells header, a01, d01;
  };
  const Case cases[] = {
      {"uncertain only: A01's passing D1 alleles give the symbol",
       [](Plate& p) { p.config.ShowUncertainOnly = true; },
       {"", "", "D1", "D2", "G1", ""},
       {"1", "A01.fsa", "**", "**", "7", "*"},
       {"4", "D01.fsa", "12", "**", "8", "*"}},
      {"no symbol for a blank marker",
       [](Plate& p) { p.config.ShowSymbolForBlankMarker = false; },
       {"", "", "D1", "", "", "D2", "", "G1", ""},
       {"1", "A01.fsa", "10", "12", "", "20", "20", "7", "*"},
       {"4", "D01.fsa", "11", "11", "12", "", "", "7", "8"}},
      {"sample names", [](Plate& p) { p.config.ShowSampleFileName = false; },
       {"", "", "D1", "", "", "D2", "", "G1", ""},
       {"1", "Sample A", "10", "12", "", "20", "20", "7", "*"},
       {"4", "Sample D", "11", "11", "12", "**", "", "7", "8"}},
      {"a marker from the tool bar", [](Plate& p) { p.report.markerFilter = p.Marker("G1"); },
       {"", "", "G1", ""},
       {"1", "A01.fsa", "7", "*"},
       {"4", "D01.fsa", "7", "8"}},
      {"the blue dye hidden", [](Plate& p) { p.viewer.dyes[0] = false; },
       {"", "", "G1", ""},
       {"1", "A01.fsa", "7", "*"},
       {"4", "D01.fsa", "7", "8"}},
      {"a SNaPshot project shows each label's base", [](Plate& p) { p.project.AnalysisType = 1; },
       {"", "", "D1", "", "", "D2", "", "G1", ""},
       {"1", "A01.fsa", "10(G)", "12(G)", "", "20(G)", "20(G)", "7(A)", "*"},
       {"4", "D01.fsa", "11(G)", "11(G)", "12(G)", "**", "", "7(A)", "8(A)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.report.viewer = &p.viewer;
    k.setup(p);
    p.Build(StyleMarkerTable);
    EXPECT_EQ(p.Row(0), k.header);
    EXPECT_EQ(p.Row(1), k.a01);
    EXPECT_EQ(p.Row(4), k.d01);
    // Whatever the markers, the disabled sample's text keeps the first marker column.
    EXPECT_EQ(p.m().cell(2, 2), "Disabled: no size standard");
  }
}

TEST(MarkerTableHorizontal, AFlaggedLadderThatIsNotTheProjectsOwnReadsLadderSample) {
  Plate p;
  p.c01->LadderSample = nullptr;
  p.c01->SizingState.AllelicLadder = 1;
  p.Build(StyleMarkerTable);
  EXPECT_EQ(p.Row(3), (Cells{"3", "C01.fsa", "Ladder Sample", "", "", "", "", "", ""}));
}

TEST(MarkerTableHorizontal, WithoutAPanelOnlyTheSampleColumnsAndOneEmptyColumn) {
  Plate p;
  p.project.SetPanel(nullptr);
  p.Build(StyleMarkerTable);
  EXPECT_EQ(p.m().colCount(), 3);
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", ""}));
  EXPECT_EQ(p.Row(2), (Cells{"2", "B01.fsa", ""}));
}

TEST(MarkerTableVertical, OneRowPerSampleAndMarkerWithNumberedAlleleColumns) {
  Plate p;
  p.Build(StyleMarkerTable, true);
  EXPECT_EQ(p.report.headerCols, 3);
  EXPECT_EQ(p.m().fixedCols(), 3);
  // The disabled sample and the project's ladder have no rows.
  ASSERT_EQ(p.m().rowCount(), 7);
  EXPECT_EQ(p.Row(0), (Cells{"", "Sample", "Marker", "Allele#1", "Allele#2"}));
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "D1", "10", "12"}));
  EXPECT_EQ(p.Row(2), (Cells{"2", "A01.fsa", "D2", "20", "20"}));
  // A single Undetermined allele is neither doubled nor starred here.
  EXPECT_EQ(p.Row(3), (Cells{"3", "A01.fsa", "G1", "7", ""}));
  // No Non-RealPeak completion in this layout.
  EXPECT_EQ(p.Row(4), (Cells{"4", "D01.fsa", "D1", "11", "12"}));
  // A blank diploid marker shows the symbol twice.
  EXPECT_EQ(p.Row(5), (Cells{"5", "D01.fsa", "D2", "**", "**"}));
  EXPECT_EQ(p.Row(6), (Cells{"6", "D01.fsa", "G1", "7", "8"}));
  EXPECT_EQ(p.Widths(), (std::vector<int>{35, 110, 64, 50, 50}));
  EXPECT_EQ(p.report.italicCells, (std::vector<std::pair<int, int>>{{3, 6}}));

  EXPECT_EQ(p.Cell(0, 1)->GetSample(), p.a01);
  EXPECT_EQ(p.Cell(0, 1), p.Cell(1, 3));  // one sample record for all the sample's rows
  EXPECT_EQ(p.Cell(2, 1)->marker, p.Marker("D1"));
  EXPECT_EQ(p.Cell(2, 1)->GetSample(), p.a01);
  EXPECT_STREQ(p.Cell(3, 1)->peak->AlleleName, "10");
  EXPECT_EQ(p.Cell(3, 1)->qualityIcon, 1);
  EXPECT_EQ(p.Cell(3, 5), p.Cell(2, 5));  // the symbols carry the marker record
}

TEST(MarkerTableVertical, HiddenExtraNamesKeepTheDisplayNumbers) {
  Plate p;
  p.config.HideExtraSampleName = true;
  p.Build(StyleMarkerTable, true);
  EXPECT_EQ(p.Column(0), (Cells{"", "1", "", "", "4", "", ""}));
  EXPECT_EQ(p.Column(1), (Cells{"Sample", "A01.fsa", "", "", "D01.fsa", "", ""}));
  // The rows without texts still name their sample.
  EXPECT_EQ(p.Cell(0, 5)->GetSample(), p.d01);
}

TEST(MarkerTableVertical, AlleleFieldsAndTheColumnWidth) {
  struct Case {
    const char* name;
    bool label, size, height, area, score;
    int analysisType;
    std::string text;  // A01's first D1 allele (100.0 bp, height 1000, area 10000, score 9)
    int width;
  };
  const Case cases[] = {
      {"label only", true, false, false, false, false, 0, "10", 50},
      {"every field", true, true, true, true, true, 0, "10 (100.0, 1000, 10000, 9)", 200},
      {"the area alone does not widen", true, false, false, true, false, 0, "10 (10000)", 50},
      {"without the label", false, true, false, false, false, 0, " (100.0)", 50},
      {"no field at all", false, false, false, false, false, 0, "", 0},
      {"SNaPshot base after the label", true, false, false, false, false, 1, "10 (G)", 50},
      {"SNaPshot base and size", true, true, false, false, false, 1, "10 (G, 100.0)", 100},
      {"no base without the label", false, true, false, false, false, 1, " (100.0)", 50},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p(k.analysisType);
    St_FragmentOptions& f = p.config.FragmentOptions;
    f.Fragment_IsShowAlleleName = k.label;
    f.Fragment_IsShowAlleleSize = k.size;
    f.Fragment_IsShowAlleleHeight = k.height;
    f.Fragment_IsShowAlleleArea = k.area;
    f.Fragment_isShowAlleleScore = k.score;
    p.Build(StyleMarkerTable, true);
    EXPECT_EQ(p.m().cell(3, 1), k.text);
    EXPECT_EQ(p.m().colWidth(3), k.width);
    EXPECT_EQ(p.m().colWidth(4), k.width);
  }
}

TEST(MarkerTableVertical, TheScoreRoundsHalfUpToOneDecimal) {
  struct Case {
    float score;
    const char* text;
  };
  const Case cases[] = {{9.0f, "9"}, {7.25f, "7.3"}, {7.5f, "7.5"}, {0.75f, "0.8"}, {0.25f, "0.3"}, {12.125f, "12.1"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Plate p;
    p.config.FragmentOptions.Fragment_IsShowAlleleName = false;
    p.config.FragmentOptions.Fragment_isShowAlleleScore = true;
    p.a01->AlleleData.ShownPeaks[0]->Score = k.score;
    p.Build(StyleMarkerTable, true);
    EXPECT_EQ(p.m().cell(3, 1), std::string(" (") + k.text + ")");
  }
}

TEST(MarkerTableVertical, ASymbolBeyondTheAlleleColumnsShowsOnceALaterRowAddsThem) {
  struct Case {
    const char* name;
    bool extend;
    std::vector<int> order;  // display order of the sample indexes
    Cells d01, a01;          // their D2 rows
  };
  const Case cases[] = {
      // D01 comes first with no allele column yet: its two symbols wait for A01's two D2 columns.
      {"symbols first", true, {3, 0}, {"1", "D01.fsa", "D2", "**", "**"}, {"2", "A01.fsa", "D2", "20", "20"}},
      // Without doubling A01 needs one column: D01's single symbol shows in it.
      {"one symbol, one column", false, {3, 0}, {"1", "D01.fsa", "D2", "**"}, {"2", "A01.fsa", "D2", "20"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate p;
    p.config.FragmentOptions.Fragment_IsAutoExtendDiploid = k.extend;
    p.report.markerFilter = p.Marker("D2");
    p.report.CollectProjectSamples();
    p.report.rowOrder = k.order;
    p.Build(StyleMarkerTable, true);
    EXPECT_EQ(p.Row(1), k.d01);
    EXPECT_EQ(p.Row(2), k.a01);
  }
  // D01 alone: no row adds a column, so of its two symbols only the one in the table's kept data
  // column shows.
  Plate p;
  p.report.markerFilter = p.Marker("D2");
  p.report.CollectProjectSamples();
  p.report.rowOrder = {3};
  p.Build(StyleMarkerTable, true);
  EXPECT_EQ(p.m().colCount(), 4);
  EXPECT_EQ(p.Row(1), (Cells{"1", "D01.fsa", "D2", "**"}));
}

TEST(MarkerTableVertical, UncertainOnlyShowsTheSymbolOnlyForAMarkerWithoutPeaks) {
  Plate p;
  p.config.ShowUncertainOnly = true;
  p.Build(StyleMarkerTable, true);
  EXPECT_EQ(p.Row(1), (Cells{"1", "A01.fsa", "D1", ""}));
  // The second symbol lies beyond the one allele column any row needs.
  EXPECT_EQ(p.Row(5), (Cells{"5", "D01.fsa", "D2", "**"}));
}

}  // namespace

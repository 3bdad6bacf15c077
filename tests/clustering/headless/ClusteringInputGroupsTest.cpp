// ClusteringInputGroupsTest.cpp: band keys and group values of the clustering input editor, its
// group file, and its commands with the buttons they leave enabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "core/UserMessages.h"
#include "clustering/ReportFileLines.h"
#include "clustering/headless/InputEditor.h"
#include "testsupport/TestSupport.h"
#include "ui/core/services.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using clustertest::Lines;
using clustertest::Row;
using clustertest::WriteLines;

// Marker table most tests load. D8 and TH01 each head two allele columns, so S1 reads 12, 13, 6
// and an empty cell, S2 reads 12, empty, 7 and 9.3. Together they give five band keys: D8_012,
// D8_013, TH01_06, TH01_07, TH01_09.3. S3 has a "Disabled:" text in place of alleles and does not
// become a sample to group. Changing a cell here shifts the expected keys, grid rows and file
// bytes further down.
const Lines kMarkerTable = {"Allele Report",
                            "Report Style: Marker Table",
                            "",
                            "\t\tD8\t\tTH01\t\t",
                            "1\tS1.fsa\t12\t13\t6\t\t",
                            "2\tS2.fsa\t12\t\t7\t9.3\t",
                            "3\tS3.fsa\tDisabled: no sizing\t"};

using Editor = clustertest::InputEditor;

// Serves two uses of the same struct: a cluster group, where Name is the group's name and Values
// its 0/1 column, and a ReportSamples entry, where Name is the report's path and Values the
// samples read from it.
St_RawFileGroup Group(const std::string& name, const Lines& values) {
  St_RawFileGroup g;
  g.Name = name;
  g.Values = values;
  return g;
}

}  // namespace

// A bin cell becomes "0" when it is Nil or holds just zeros and "$" signs, and "1" otherwise. So
// 0$0 gives 0, while 10 and even x give 1. The eight cells after the sample name give eight
// values, which keeps them in step with the bin columns.
TEST(ClusteringInputKeys, BinCellsAndRowValues) {
  EXPECT_EQ(ClClusteringInputModel::ParseRowValues("1\tS1.fsa\tNil\t0\t00\t$\t0$0\t1\t10\tx\t", " Bin Table"),
            (Lines{"0", "0", "0", "0", "0", "1", "1", "1"}));
  // The style text, with its leading space, picks how the row is read. A style that keeps no
  // alleles or bins in the sample's own row yields an empty list rather than an error, as does a
  // row without a ".fsa" name.
  struct Case {
    const char* name;
    const char* row;
    const char* style;
    Lines values;
  } cases[] = {
      {"marker table: an empty cell repeats the one before", "1\tS1.fsa\t12\t\t7\t9.3\t", " Marker Table",
       {"12", "12", "7", "9.3"}},
      {"marker table: right after the name it repeats the name", "1\tS1.fsa\t\t7\t", " Marker Table",
       {"S1.fsa", "7"}},
      {"group row: one value per character", "S1.fsa $ \t\t1\t0\t1\t", " Clustering Group", {"1", "0", "1"}},
      {"no file name: no values", "1\tS1\t12\t", " Marker Table", {}},
      {"other styles: no values", "1\tS1.fsa\t12\t", " Peak Table", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClClusteringInputModel::ParseRowValues(c.row, c.style), c.values);
  }
}

// The last argument is the number of values in the sample's row. It limits the names for a marker
// table, while the bin table and group file cases pass 0 and still get their full header.
TEST(ClusteringInputKeys, HeaderKeys) {
  EXPECT_EQ(ClClusteringInputModel::ParseHeaderKeys("\t\tD8\tD8\tTH01\t", " Bin Table", 0), (Lines{"D8", "D8", "TH01"}));
  EXPECT_EQ(ClClusteringInputModel::ParseHeaderKeys("Clustering Group1\t\tM\tN\t", " Clustering Group", 0),
            (Lines{"M", "N"}));
  // Each marker names every allele column it heads, up to one name beyond the count.
  EXPECT_EQ(ClClusteringInputModel::ParseHeaderKeys("\t\tD8\t\tTH01\t\t", " Marker Table", 4),
            (Lines{"D8", "D8", "TH01", "TH01"}));
  // With two values the list stops after three names: D8 covers its two columns, TH01 is the one
  // name beyond the count, and FGA is not reached.
  EXPECT_EQ(ClClusteringInputModel::ParseHeaderKeys("\t\tD8\t\tTH01\t\tFGA\t\t", " Marker Table", 2),
            (Lines{"D8", "D8", "TH01"}));
  // A peak table has its marker beside the allele in each peak row, so its header line yields no
  // keys.
  EXPECT_TRUE(ClClusteringInputModel::ParseHeaderKeys("\t\tD8\t", " Peak Table", 2).empty());
}

TEST(ClusteringInputKeys, BandKeys) {
  struct Case {
    const char* allele;
    const char* key;
  } cases[] = {{"95", "M_095"},   {"105", "M_105"},   {"9.5", "M_09.5"}, {"A12", "M_A12"}, {"100", "M_100"},
               {"99.9", "M_099.9"}, {".", "M_."},     {"1.2.3", "M_1.2.3"}, {"095", "M_0095"}};
  for (const Case& c : cases) EXPECT_EQ(BandKey("M", c.allele), c.key) << c.allele;
  // With padding switched off the allele is taken as written. Alleles that already carry their
  // zero need this, or 095 would turn into 0095 and match no other key.
  EXPECT_EQ(BandKey("M", "095", false), "M_095");
  // A number here is digits with at most one dot and at least one digit. So .5 counts, while a
  // lone dot, an empty text and 1a do not.
  struct Numeric {
    const char* text;
    bool numeric;
  } numbers[] = {{"12", true}, {"9.5", true}, {".5", true}, {".", false}, {"1.2.3", false}, {"", false}, {"1a", false}};
  for (const Numeric& n : numbers) EXPECT_EQ(IsNumericText(n.text), n.numeric) << n.text;
}

// Follows one key list through three samples of a group. Each call takes the list so far and
// returns it extended, and also appends that sample's own keys and values to SampleKeyValues, so
// the order of the calls matters.
TEST(ClusteringInputKeys, KeysSortByteWiseAndMerge) {
  ui::GridModel grid;
  ClClusteringInputModel m(grid);
  // The first sample's keys are sorted once (by character codes) with its repeats removed.
  Lines keys = m.AddAlleleKeys({"a", "B", "a", " "}, {"M", "M", "M", "M"}, {});
  // "B" comes before "a" because its character code is lower (66 against 97). The blank allele
  // makes no key.
  EXPECT_EQ(keys, (Lines{"M_B", "M_a"}));
  // The flag is what makes the first call sort and drop repeats. Once it is false, later calls
  // append.
  EXPECT_FALSE(m.FirstSampleOfGroup);
  // Later samples add the keys not present, in their own order; the group's keys are sorted
  // once all are in.
  keys = m.AddAlleleKeys({"C", "B", "0"}, {"M", "M", "M"}, keys);
  // M_B is already listed and is not added again. M_C and M_00 go to the end in the sample's
  // order, although M_00 would sort first.
  EXPECT_EQ(keys, (Lines{"M_B", "M_a", "M_C", "M_00"}));
  ASSERT_EQ(m.SampleKeyValues.size(), 2u);
  // The sample's own list still holds "a" twice and lacks the blank: a, B, a. Repeats are removed
  // from the group's key list, not from here.
  EXPECT_EQ(m.SampleKeyValues[0].size(), 3u);
  EXPECT_EQ(m.SampleKeyValues[0][0].Value, "1");
  // Bin keys carry the sample's bin values.
  keys = m.AddBinKeys("\t\t8\tA\t", {"0", "1"}, {"M", "M"}, keys);
  // The bin 8 has the value 0 and still adds its key. A key says that the band was looked at;
  // whether it was found is in the value checked below.
  EXPECT_EQ(keys, (Lines{"M_B", "M_a", "M_C", "M_00", "M_08", "M_A"}));
  EXPECT_EQ(m.SampleKeyValues[2][0].Key, "M_08");
  EXPECT_EQ(m.SampleKeyValues[2][0].Value, "0");
}

// The result has one value per key, in the order of the key list and not of the samples. M_1 is 0
// in the first sample and 1 in the second, which gives 1. M_2 is in no sample and gives 0, as does
// M_4, whose one entry is 0. M_9 is not in the key list and is left out.
TEST(ClusteringInputKeys, GroupValuesAreTheOrOfTheSamples) {
  const Lines keys = {"M_1", "M_2", "M_3", "M_4"};
  const std::vector<std::vector<St_FileValue>> samples = {{{"M_3", "1"}, {"M_1", "0"}},
                                                          {{"M_1", "1"}, {"M_4", "0"}},
                                                          {{"M_9", "1"}}};
  EXPECT_EQ(ClClusteringInputModel::GroupValues(samples, keys), (Lines{"1", "0", "1", "0"}));
  // A group without samples still gets a full column of zeros, so its length agrees with the other
  // groups.
  EXPECT_EQ(ClClusteringInputModel::GroupValues({}, keys), (Lines{"0", "0", "0", "0"}));
}

// For a peak table the answer is a range of line indexes, first$last, because one sample spans
// several lines. Sa1 starts at index 3 and Sb2 at index 8, so Sa1 gets 3$7. For the bin table and
// group file styles the answer is the sample's line itself, and "0" stands for no row.
TEST(ClusteringInputKeys, SampleRowsAndPeakRanges) {
  const Lines peak = {"Report Style: Peak Table",
                      "",
                      "\tSample\tAllele\tMarker\t",
                      "1\tSa1.fsa\t12\tD8\tBlue\t",
                      "\t\t13\tD8\tBlue\t",
                      "\t\tB\tBlue\t",
                      "\t\tR7\tD8\t",
                      "\t\t14\t",
                      "2\tSb2.fsa\t6\tTH01\t",
                      "3\tSc3.fsa\t7\tTH01\t"};
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sa1.fsa", 0, " Peak Table"), "3$7");
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sc3.fsa", 0, " Peak Table"), "0");  // the last line
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sb2.fsa", 0, " Peak Table"), "8$8");
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sb2.fsa", 0, " Bin Table"), peak[8]);
  // The search starts at the given index: Sb2 stands at 8, so a search from 9 does not find it.
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sb2.fsa", 9, " Bin Table"), "0");
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow(peak, "Sb2.fsa", 0, " Allele List"), "0");
  EXPECT_EQ(ClClusteringInputModel::FindSampleRow({"x\tG.fsa $ \t1\t"}, "G.fsa $ ", 0, " Clustering Group"),
            "x\tG.fsa $ \t1\t");
  // Dye rows (a first cell beginning with B, G, Y, O or R) and rows without a second cell add nothing.
  const St_VerticalReport rows = ClClusteringInputModel::ReadPeakRows(peak, 3, 7);
  EXPECT_EQ(rows.First, (Lines{"12", "13"}));
  EXPECT_EQ(rows.Second, (Lines{"D8", "D8"}));
}

// Runs the whole way from a report on disk to a group's sorted key list, once per style. In the
// bin table case Nil and 0$0 still name their keys. In the first case the empty cell repeats 12,
// which would give D8_012 twice if repeats were kept.
TEST(ClusteringInputKeys, CollectPerStyle) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    Lines file;
    Lines names;
    Lines keys;
  } cases[] = {
      {"marker table, a repeated allele stands once", kMarkerTable, {"S2.fsa"}, {"D8_012", "TH01_07", "TH01_09.3"}},
      {"marker table, two samples", kMarkerTable, {"S1.fsa", "S2.fsa"},
       {"D8_012", "D8_013", "TH01_06", "TH01_07", "TH01_09.3"}},
      {"bin table",
       {"Report Style: Bin Table", "", "\t\tD8\tD8\tTH01\t", "\t\t12\t13\t6\t", "1\tS1.fsa\t1\tNil\t0$0\t"},
       {"S1.fsa"},
       {"D8_012", "D8_013", "TH01_06"}},
      {"peak table",
       {"Report Style: Peak Table", "", "\tSample\tAllele\tMarker\t", "1\tSa1.fsa\t12\tD8\t", "\t\t13\tD8\t",
        "2\tSb2.fsa\t6\tTH01\t"},
       {"Sa1.fsa"},
       {"D8_012", "D8_013"}},
      {"allele list names no keys", {"Report Style: Allele List", "", "1\tS1.fsa\t12\t"}, {"S1.fsa"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::GridModel grid;
    ClClusteringInputModel m(grid);
    const std::string path = WriteLines(dir, "r.txt", c.file);
    // The model finds a sample's report through ReportSamples, so the path and its samples must be
    // set before the keys are collected.
    m.ReportSamples = {Group(path, c.names)};
    EXPECT_EQ(m.CollectGroupKeys(c.names), c.keys);
    // The flag is true again after a group, so that the next group's first sample is sorted and
    // freed of repeats as well.
    EXPECT_TRUE(m.FirstSampleOfGroup);
  }
}

// Each of the two samples ends up in a group of its own, and both are laid against the union of
// their keys. That is why S1 gets zeros for TH01_07 and TH01_09.3, which occur only in S2:
// clustering compares the groups position by position.
TEST(ClusteringInputGroups, TwoGroupsAlignToTheCommonKeys) {
  testsupport::TempDir dir;
  Editor e;
  e.model.AddFilePaths({WriteLines(dir, "m.txt", kMarkerTable)});
  ASSERT_EQ(e.model.GroupItems, (Lines{"S1.fsa", "S2.fsa"}));
  e.model.GroupEdit();
  EXPECT_TRUE(e.fakes.messages.calls.empty());
  ASSERT_EQ(e.model.ClusterGroups.size(), 2u);
  EXPECT_EQ(e.model.ClusterGroups[0].Name, "S1");
  EXPECT_EQ(e.model.ClusterGroups[0].Values, (Lines{"1", "1", "1", "0", "0"}));
  EXPECT_EQ(e.model.ClusterGroups[1].Name, "S2");
  EXPECT_EQ(e.model.ClusterGroups[1].Values, (Lines{"1", "0", "0", "1", "1"}));
  EXPECT_EQ(e.model.NameGroups, (std::vector<Lines>{{"S1.fsa"}, {"S2.fsa"}}));
  ASSERT_EQ(e.model.GroupKeyValues.size(), 2u);
  EXPECT_EQ(e.model.GroupKeyValues[0].size(), e.model.GroupKeyValues[1].size());
  // Three rows per group: title and markers, alleles, label head and values; column 1 empty.
  EXPECT_EQ(e.grid.rowCount(), 3 * 2 + 2);
  EXPECT_EQ(e.grid.colCount(), 5 + 2);
  EXPECT_EQ(Row(e.grid, 1), (Lines{"Clustering Group1", "", "D8", "D8", "TH01", "TH01", "TH01"}));
  EXPECT_EQ(Row(e.grid, 2), (Lines{"", "", "012", "013", "06", "07", "09.3"}));
  EXPECT_EQ(Row(e.grid, 3), (Lines{"S1.fsa $ ", "", "1", "1", "1", "0", "0"}));
  EXPECT_EQ(Row(e.grid, 4), (Lines{"Clustering Group2", "", "D8", "D8", "TH01", "TH01", "TH01"}));
  EXPECT_EQ(Row(e.grid, 6), (Lines{"S2.fsa $ ", "", "1", "0", "0", "1", "1"}));
  EXPECT_TRUE(Row(e.grid, 7).empty());
  // The file list is cleared, the reports' sample lists kept.
  EXPECT_TRUE(e.model.FileNames.empty());
  EXPECT_EQ(e.model.ReportSamples.size(), 1u);
}

TEST(ClusteringInputGroups, LabelsAndNames) {
  // A name of more than 4 characters that ends in " $ " keeps its end; a shorter one is added to.
  EXPECT_EQ(GroupLabel({"S1.fsa", "S2.fsa $ ", "a $ ", "ab $ "}), "S1.fsa $ S2.fsa $ a $  $ ab $ ");
  // The head is the first name with its " $ " end included. A label without that end has no head,
  // so the result is empty and not the whole text.
  EXPECT_EQ(GroupLabelHead("S1.fsa $ S2.fsa $ "), "S1.fsa $ ");
  EXPECT_EQ(GroupLabelHead("S1.fsa"), "");
  EXPECT_EQ(GroupNameOfLabel("S1.fsa $ S2.fsa $ "), "S1");
  EXPECT_EQ(GroupNameOfLabel("Pine.fsa $ "), "Pine");
  // Seven is the length of ".fsa $ ", the ending that is cut from a label's head to get the
  // group's name.
  EXPECT_EQ(DropLast("Pine.fsa $ ", 7), "Pine");
}

// A group file stores alleles that are already padded. If they were padded again on reading, 095
// would become M_0095, and the file's group would share no such key with the report it came from.
TEST(ClusteringInputGroups, GroupFileKeysAreTakenAsWritten) {
  testsupport::TempDir dir;
  const std::string bins = WriteLines(dir, "bins.txt",
                                      {"Report Style: Bin Table", "", "\t\tM\tM\t", "\t\t95\t105\t", "1\tS1.fsa\t1\tNil\t"});
  std::string groupFile;
  {
    Editor e;
    e.model.AddFilePaths({bins});
    e.model.GroupEdit();
    ASSERT_EQ(e.model.ClusterGroups.size(), 1u);
    EXPECT_EQ(Row(e.grid, 2), (Lines{"", "", "095", "105"}));
    groupFile = dir / "group.txt";
    ASSERT_TRUE(e.model.WriteGroupReport(groupFile));
  }
  ui::GridModel grid;
  ClClusteringInputModel m(grid);
  // The group file's sample carries the " $ " end and the report's does not. The two names differ,
  // so each is looked up in its own file.
  m.ReportSamples = {Group(groupFile, {"S1.fsa $ "}), Group(bins, {"S1.fsa"})};
  EXPECT_EQ(m.CollectGroupKeys({"S1.fsa $ "}), (Lines{"M_095", "M_105"}));
  // CollectGroupKeys was called by itself above. Its leftover sample values and the preview are
  // cleared by hand so that BuildGroups starts from an empty state.
  m.SampleKeyValues.clear();
  m.ResetPreview();
  // Both meet on the same keys: one common key list of two.
  m.BuildGroups({{"S1.fsa $ "}, {"S1.fsa"}});
  ASSERT_EQ(m.ClusterGroups.size(), 2u);
  // Bin 95 holds 1 and bin 105 holds Nil, hence 1 and 0. The same pair from the saved file and
  // from the report shows that saving lost nothing.
  EXPECT_EQ(m.ClusterGroups[0].Values, (Lines{"1", "0"}));
  EXPECT_EQ(m.ClusterGroups[1].Values, (Lines{"1", "0"}));
  EXPECT_EQ(m.ClusterGroups[0].Name, "S1");
}

// Takes one grouping through its whole life: text, save dialog, renaming, reading back, and
// clearing. The steps share the editor e and build on each other, so the order must stay.
TEST(ClusteringInputGroupFile, BytesSaveNamesAndReadingBack) {
  testsupport::TempDir dir;
  Editor e;
  e.model.AddFilePaths({WriteLines(dir, "m.txt", kMarkerTable)});
  e.model.GroupEdit();
  // Each cell is followed by a tab, the last one included, so an empty row of the seven-column
  // grid is seven tabs.
  const std::string tab7 = "\t\t\t\t\t\t\t";
  const std::string expected = "Report Style: Clustering Group\r\n" + tab7 + "\r\n" +
                               "Clustering Group1\t\tD8\tD8\tTH01\tTH01\tTH01\t\r\n"
                               "\t\t012\t013\t06\t07\t09.3\t\r\n"
                               "S1.fsa $ \t\t1\t1\t1\t0\t0\t\r\n"
                               "Clustering Group2\t\tD8\tD8\tTH01\tTH01\tTH01\t\r\n"
                               "\t\t012\t013\t06\t07\t09.3\t\r\n"
                               "S2.fsa $ \t\t1\t0\t0\t1\t1\t\r\n" +
                               tab7 + "\r\n";
  EXPECT_EQ(e.model.GroupReportText(), expected);

  // The dialog, the extension rule and the file itself.
  struct Case {
    const char* chosen;
    // ".txt" is added unless the name already ends in it in lower case, so result.TXT gets a
    // second ending. In a.b/result the dot belongs to the folder and does not count as an ending.
    const char* written;
  } cases[] = {{"result.TXT", "result.TXT.txt"}, {"result.txt", "result.txt"}, {"result", "result.txt"},
               {"a.b/result", "a.b/result.txt"}};
  std::filesystem::create_directory(dir / "a.b");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    e.fakes.files.answerSave(dir / c.chosen);
    e.model.SaveGroupReport();
    EXPECT_EQ(testsupport::ReadText(dir / c.written), expected);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "result.TXT"));
  // The specification is taken from the first of the four dialogs; at() throws if none was opened.
  const ui::FileDialogSpec& spec = e.fakes.files.saveCalls.at(0);
  EXPECT_EQ(spec.title, "Save Report to File");
  EXPECT_EQ(spec.filter, "Text File (*.txt)|*.TXT");
  EXPECT_EQ(spec.fileName, "Clustering Group Report");
  EXPECT_TRUE(e.fakes.messages.calls.empty());
  // Saving twice to one name overwrites it; cancel writes nothing.
  e.fakes.files.cancelSave();
  e.model.SaveGroupReport();
  // A file that cannot be written says so.
  e.fakes.files.answerSave(dir / "no/such/folder/x.txt");
  e.model.SaveGroupReport();
  // One message in total shows that the cancelled dialog before it was silent and that the failed
  // save reported itself once.
  ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(e.fakes.messages.calls[0].text, "Failed to save file!\nCannot create a temporary file for '" + dir /
                                              "no/such/folder/x.txt" + "': No such file or directory.");
  EXPECT_EQ(e.fakes.messages.calls[0].caption, "Error");

  // Named Pine, saved, and read back alone: ready groups and no "Group Edit".
  e.model.UseGroupIdentification([](const Lines& names) {
    EXPECT_EQ(names, (Lines{"S1", "S2"}));
    return Lines{"Pine.fsa $ ", "S2.fsa $ "};
  });
  EXPECT_EQ(e.model.ClusterGroups[0].Name, "Pine");
  // The label in the first group's value row must change along with the name, because the saved
  // text is made from the grid.
  EXPECT_EQ(e.grid.cell(0, 3), "Pine.fsa $ ");
  const std::string saved = dir / "pine.txt";
  ASSERT_TRUE(e.model.WriteGroupReport(saved));

  // A fresh editor, so that what it shows can have come from the file alone.
  Editor back;
  back.model.AddFilePaths({saved});
  EXPECT_TRUE(back.model.GroupFileLoaded);
  EXPECT_FALSE(back.model.Buttons.groupEdit);
  EXPECT_EQ(back.model.SampleNames, (Lines{"Pine.fsa $ ", "S2.fsa $ "}));
  ASSERT_EQ(back.model.ClusterGroups.size(), 2u);
  EXPECT_EQ(back.model.ClusterGroups[0].Name, "Pine");
  // The values came back without Group Edit. They match S1's original column, since renaming
  // leaves the values alone.
  EXPECT_EQ(back.model.ClusterGroups[0].Values, (Lines{"1", "1", "1", "0", "0"}));
  EXPECT_EQ(back.model.ClusterGroups[1].Name, "S2");
  EXPECT_EQ(back.model.ClusterGroups[1].Values, (Lines{"1", "0", "0", "1", "1"}));
  // The preview: kind, path, style, then the groups with their allele rows one column right.
  EXPECT_EQ(Row(back.grid, 4), (Lines{"Clustering Group1", "D8", "D8", "TH01", "TH01", "TH01"}));
  EXPECT_EQ(Row(back.grid, 5), (Lines{"", "012", "013", "06", "07", "09.3"}));
  EXPECT_EQ(Row(back.grid, 6), (Lines{"Pine.fsa $ ", "1", "1", "1", "0", "0"}));
  // Rows 1 to 3 hold the kind, path and style, so the first title is in row 4. A group takes three
  // rows with its values in the last, which puts the second group's values in row 4 + 3 + 2 = 9.
  EXPECT_EQ(back.model.GroupTitleRow(0), 4);
  EXPECT_EQ(back.model.GroupValueRow(1), 9);
  // Finish closes without a question: there are groups, and their names differ.
  EXPECT_TRUE(back.model.Finish());

  // With another file beside it the group file gives no ready groups.
  Editor mixed;
  mixed.model.AddFilePaths({saved, dir / "m.txt"});
  // The file's groups are aligned to its own keys, and m.txt brings samples that are not grouped
  // yet. All of them have to go through Group Edit, so its button is enabled.
  EXPECT_TRUE(mixed.model.ClusterGroups.empty());
  EXPECT_FALSE(mixed.model.GroupFileLoaded);
  EXPECT_TRUE(mixed.model.Buttons.groupEdit);

  // A cleared grid: the style line and three lines of five tabs.
  e.model.ClearAll();
  EXPECT_EQ(e.model.GroupReportText(),
            "Report Style: Clustering Group\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n");
}

// The report is saved as every other file is: the user's files beside it, its mode and its
// links are kept.
TEST(ClusteringInputGroupFile, SaveKeepsTheFilesAroundIt) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  Editor e;
  e.model.AddFilePaths({WriteLines(dir, "m.txt", kMarkerTable)});
  e.model.GroupEdit();
  const std::string report = e.model.GroupReportText();

  // A file of the user's under the old fixed temporary name stays as it was.
  testsupport::WriteText(dir / "g.txt.tmp", "mine");
  testsupport::WriteText(dir / "g.txt", "old");
  // Owner-only access is set on purpose. A newly created file usually gets wider permissions, so
  // the check below passes only if the old file's mode is carried over to the new content.
  fs::permissions(dir / "g.txt", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(e.model.WriteGroupReport(dir / "g.txt"));
  EXPECT_EQ(testsupport::ReadText(dir / "g.txt.tmp"), "mine");
  EXPECT_EQ(testsupport::ReadText(dir / "g.txt"), report);
  EXPECT_EQ(fs::status(dir / "g.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A link under that name does not send the report to the file it names.
  testsupport::WriteText(dir / "victim.txt", "victim");
  // Opening h.txt.tmp for writing would follow the link and overwrite victim.txt, which is why its
  // text is checked afterwards.
  fs::create_symlink(dir / "victim.txt", dir / "h.txt.tmp");
  ASSERT_TRUE(e.model.WriteGroupReport(dir / "h.txt"));
  EXPECT_EQ(testsupport::ReadText(dir / "victim.txt"), "victim");
  EXPECT_EQ(testsupport::ReadText(dir / "h.txt"), report);

  // A linked report stays a link; the file it names gets the report.
  testsupport::WriteText(dir / "real.txt", "old");
  // Renaming a finished file onto l.txt would replace the link itself and leave "old" in real.txt.
  // The link has to be resolved first, and both effects are checked.
  fs::create_symlink(dir / "real.txt", dir / "l.txt");
  ASSERT_TRUE(e.model.WriteGroupReport(dir / "l.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "l.txt"));
  EXPECT_EQ(testsupport::ReadText(dir / "real.txt"), report);
}

// The fake dialog's answer has to be set before AddFiles, which asks for it during the call.
TEST(ClusteringInputForm, AddingFiles) {
  testsupport::TempDir dir;
  Editor e;
  const std::string path = WriteLines(dir, "m.txt", kMarkerTable);
  e.fakes.files.answerOpen({path});
  e.model.AddFiles();
  const ui::FileDialogSpec& spec = e.fakes.files.openCalls.at(0);
  EXPECT_EQ(spec.filter, "Clustering Analysis File(*.txt)|*.TXT");
  EXPECT_TRUE(spec.multiSelect);
  EXPECT_TRUE(spec.mustExist);
  EXPECT_EQ(e.model.SampleNames, (Lines{"S1.fsa", "S2.fsa"}));
  // An already listed path adds nothing: the file is not read again.
  WriteLines(dir, "m.txt", {"Report Style: Marker Table", "", "\t\tD8\t", "1\tS9.fsa\t12\t"});
  e.fakes.files.answerOpen({path});
  e.model.AddFiles();
  EXPECT_EQ(e.model.FileNames, (Lines{path}));
  EXPECT_EQ(e.model.SampleNames, (Lines{"S1.fsa", "S2.fsa"}));
  // Cancel changes nothing.
  e.fakes.files.cancelOpen();
  e.model.AddFiles();
  EXPECT_EQ(e.model.FileNames, (Lines{path}));
  // The same file under another letter case is listed, and every file is read again, each
  // sample once.
  std::filesystem::create_symlink(path, dir / "M.TXT");
  e.model.AddFilePaths({dir / "M.TXT"});
  EXPECT_EQ(e.model.FileNames, (Lines{path, dir / "M.TXT"}));
  // S9 appears once for each of the two listed paths. The earlier S1 and S2 are gone because the
  // first path was read again too.
  EXPECT_EQ(e.model.SampleNames, (Lines{"S9.fsa", "S9.fsa"}));
  EXPECT_EQ(e.model.ReportSamples.size(), 2u);
  EXPECT_EQ(e.model.GroupItems, e.model.SampleNames);
}

TEST(ClusteringInputForm, GroupEditRefusals) {
  testsupport::TempDir dir;
  const std::string nil = WriteLines(dir, "bins.txt", {"Report Style: Bin Table", "", "\t\tM\tM\t", "\t\t95\t105\t",
                                                       "1\tS1.fsa\t1\tNil\t"});
  // The button states of an untouched editor. A refused Group Edit must leave the buttons like
  // this, so that the user can try again.
  const ClusteringInputButtons start;
  {
    SCOPED_TRACE("nothing loaded");
    Editor e;
    e.model.GroupEdit();
    ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
    EXPECT_EQ(e.fakes.messages.calls[0].text, "Please Load the Report Files !");
    EXPECT_EQ(e.model.Buttons, start);
    EXPECT_EQ(e.grid.rowCount(), 3);
  }
  {
    SCOPED_TRACE("Nil, then Cancel");
    Editor e;
    e.model.AddFilePaths({nil});
    // The text is made from the grid's cells, so comparing it before and after covers the whole
    // preview at once.
    const std::string before = e.model.GroupReportText();
    e.fakes.messages.answer(MsgBox::kIdCancel);
    e.model.GroupEdit();
    ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
    EXPECT_EQ(e.fakes.messages.calls[0].text, " There are \"Nil\" allele peaks in CA.\n Do you want to continue?");
    EXPECT_EQ(e.fakes.messages.calls[0].caption, "Attention");
    EXPECT_EQ(e.fakes.messages.calls[0].flags, MsgBox::kOkCancel | MsgBox::kIconWarning);
    EXPECT_EQ(e.model.GroupReportText(), before);
    EXPECT_TRUE(e.model.ClusterGroups.empty());
    EXPECT_EQ(e.model.Buttons, start);
    // OK goes on.
    e.model.GroupEdit();
    EXPECT_EQ(e.model.ClusterGroups.size(), 1u);
  }
  {
    SCOPED_TRACE("a missing library");
    Editor e;
    e.model.GroupingLibrary = "/nonexistent/libQuillgather.so";
    e.model.AddFilePaths({WriteLines(dir, "m.txt", kMarkerTable)});
    e.model.GroupEdit();
    ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
    EXPECT_EQ(e.fakes.messages.calls[0].text, "Failed to load DLL file '/nonexistent/libQuillgather.so'.");
    EXPECT_EQ(e.fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(e.model.Buttons, start);
    // The file list is normally cleared by grouping. Here it is kept, so the user need not add the
    // report again.
    EXPECT_EQ(e.model.FileNames.size(), 1u);
  }
  {
    SCOPED_TRACE("a report gone before grouping");
    Editor e;
    const std::string path = WriteLines(dir, "gone.txt", kMarkerTable);
    e.model.AddFilePaths({path});
    // Group Edit reads the reports from disk again, so a file removed after it was added makes it
    // fail midway. The error goes to the caller as an exception, not to a message box.
    std::filesystem::remove(path);
    EXPECT_THROW(e.model.GroupEdit(), EReportFileError);
    // Nothing half built: no groups, the files and the preview as they were.
    EXPECT_TRUE(e.model.ClusterGroups.empty());
    EXPECT_TRUE(e.model.GroupKeyValues.empty());
    EXPECT_EQ(e.model.FileNames, (Lines{path}));
    EXPECT_EQ(e.grid.cell(0, 1), "Marker Table File");
    // If the flag stayed false or old sample values remained, the next grouping would treat its
    // first sample as a later one and mix in values from the failed run.
    EXPECT_TRUE(e.model.FirstSampleOfGroup);
    EXPECT_TRUE(e.model.SampleKeyValues.empty());
    EXPECT_EQ(e.model.Buttons, start);
  }
}

TEST(ClusteringInputForm, FinishEdit) {
  const std::string same =
      "The same name files may be exist in your Groups, you may forgot to merge them. \nWould you want to continue?";
  const std::string none =
      "The Group Size is \"0\" (you may forget to use \"Group Edit\")\nWould you want to continue loading the Result "
      "into Clustering Analysis ?";
  // Three groups named S1 with values of different lengths. Merged, 1,0,0 and 0,0,1 give 1,0,1,
  // and the shorter 0,1 sets the second position, which makes 1,1,1. The merged group stands where
  // the first S1 stood, ahead of S2.
  const std::vector<St_RawFileGroup> twoS1 = {Group("S1", {"1", "0", "0"}), Group("S2", {"1", "1", "1"}),
                                              Group("S1", {"0", "0", "1"}), Group("S1", {"0", "1"})};
  struct Case {
    const char* name;
    std::vector<St_RawFileGroup> groups;
    bool merge;
    int answer;  // 0: no question expected
    std::string question;
    bool closes;
    std::vector<St_RawFileGroup> result;
  } cases[] = {
      {"no groups, OK", {}, false, MsgBox::kIdOk, none, true, {}},
      {"no groups, Cancel", {}, false, MsgBox::kIdCancel, none, false, {}},
      {"all names differ", {Group("a", {"1"}), Group("b", {"0"})}, false, 0, "", true,
       {Group("a", {"1"}), Group("b", {"0"})}},
      {"Merge ORs position-wise", twoS1, true, 0, "", true,
       {Group("S1", {"1", "1", "1"}), Group("S2", {"1", "1", "1"})}},
      {"Hold, OK hands both over", twoS1, false, MsgBox::kIdOk, same, true, twoS1},
      {"Hold, Cancel stays", twoS1, false, MsgBox::kIdCancel, same, false, twoS1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    // The groups are put in directly, so Finish is tested without reports or Group Edit.
    e.model.ClusterGroups = c.groups;
    e.model.MergeSameNames = c.merge;
    // An answer is set only where a question is expected. The other cases check that no message
    // appeared.
    if (c.answer) e.fakes.messages.answer(c.answer);
    EXPECT_EQ(e.model.Finish(), c.closes);
    if (c.answer) {
      ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
      EXPECT_EQ(e.fakes.messages.calls[0].text, c.question);
      EXPECT_EQ(e.fakes.messages.calls[0].caption, "Attention");
      EXPECT_EQ(e.fakes.messages.calls[0].flags, MsgBox::kOkCancel | MsgBox::kIconWarning);
    } else {
      EXPECT_TRUE(e.fakes.messages.calls.empty());
    }
    // This must stop the test when the sizes differ, since the loop below indexes both lists.
    ASSERT_EQ(e.model.ClusterGroups.size(), c.result.size());
    for (size_t i = 0; i < c.result.size(); ++i) {
      EXPECT_EQ(e.model.ClusterGroups[i].Name, c.result[i].Name);
      EXPECT_EQ(e.model.ClusterGroups[i].Values, c.result[i].Values);
    }
  }
}

TEST(ClusteringInputForm, NamingGroups) {
  Editor e;
  // No groups: the editor gets no names; its single empty name changes nothing.
  e.model.UseGroupIdentification([](const Lines& names) {
    EXPECT_TRUE(names.empty());
    return Lines{""};
  });
  EXPECT_TRUE(e.model.ClusterGroups.empty());
  e.model.ClusterGroups = {Group("a", {"1"}), Group("b", {"1"})};
  // An empty list stands for Cancel and leaves the names as they are.
  e.model.UseGroupIdentification([](const Lines&) { return Lines{}; });  // Cancel
  EXPECT_EQ(e.model.ClusterGroups[0].Name, "a");
  // Fewer labels than groups is allowed: the first group takes the one given, and b keeps its
  // name.
  e.model.UseGroupIdentification([](const Lines&) { return Lines{"Oak.fsa $ "}; });
  EXPECT_EQ(e.model.ClusterGroups[0].Name, "Oak");
  EXPECT_EQ(e.model.ClusterGroups[1].Name, "b");
  EXPECT_EQ(e.grid.cell(0, 3), "Oak.fsa $ ");
}

TEST(ClusteringInputForm, ButtonStatesAfterEachCommand) {
  testsupport::TempDir dir;
  Editor e;
  const std::string markers = WriteLines(dir, "m.txt", kMarkerTable);
  // Starts from the default button states and sets three of them, so a comparison also covers
  // whatever else the struct holds at its default.
  auto buttons = [](bool add, bool group, bool save) {
    ClusteringInputButtons b;
    b.addFiles = add;
    b.groupEdit = group;
    b.saveReport = save;
    return b;
  };
  EXPECT_EQ(e.model.Buttons, buttons(true, true, false));  // Empty
  e.model.AddFilePaths({markers});
  EXPECT_EQ(e.model.Buttons, buttons(true, true, false));  // Files loaded
  e.model.GroupEdit();
  EXPECT_EQ(e.model.Buttons, buttons(false, false, true));  // Grouped
  const std::string saved = dir / "g.txt";
  ASSERT_TRUE(e.model.WriteGroupReport(saved));
  e.model.ClearAll();
  EXPECT_EQ(e.model.Buttons, buttons(true, true, true));  // Empty again; Save stays enabled
  EXPECT_TRUE(e.model.ClusterGroups.empty());
  EXPECT_TRUE(e.model.ReportSamples.empty());
  EXPECT_EQ(e.grid.rowCount(), 3);
  e.model.AddFilePaths({saved});
  EXPECT_EQ(e.model.Buttons, buttons(true, false, true));  // a group file alone: its groups are ready
  // A second file takes away the ready groups of the group file, so Group Edit is needed and
  // enabled again.
  e.model.AddFilePaths({markers});
  EXPECT_EQ(e.model.Buttons, buttons(true, true, true));
}

// CellColor takes the column first and then the row. Before grouping, row 1 is the kind row;
// afterwards it is the first group's title, so the colour follows what the grid holds at the
// moment. Within a group the title's first cell and the value row are coloured, while the allele
// row is not.
TEST(ClusteringInputForm, PaintColours) {
  testsupport::TempDir dir;
  Editor e;
  e.model.AddFilePaths({WriteLines(dir, "m.txt", kMarkerTable)});
  EXPECT_EQ(e.model.CellColor(0, 1), (ui::Color{255, 162, 157}));  // the kind row
  EXPECT_EQ(e.model.CellColor(0, 2), std::nullopt);
  e.model.GroupEdit();
  EXPECT_EQ(e.model.CellColor(0, 1), (ui::Color{255, 255, 0}));  // group title
  EXPECT_EQ(e.model.CellColor(2, 1), std::nullopt);
  EXPECT_EQ(e.model.CellColor(0, 3), (ui::Color{192, 255, 144}));  // value rows, every cell
  // Row 6 is the value row of the second group, three rows below the first one's.
  EXPECT_EQ(e.model.CellColor(5, 6), (ui::Color{192, 255, 144}));
  EXPECT_EQ(e.model.CellColor(3, 2), std::nullopt);
  EXPECT_EQ(e.model.CellColor(0, 4), (ui::Color{255, 255, 0}));
}

// The group file holds a value for every group and every band key: 4,000 one-sample groups of a
// 102 kB report made 208 MB, and adding it back took 2,176 MB. Above kGroupFileWarningBytes Save
// Report says so and asks; No saves nothing.
TEST(ClusteringInputGroupFile, ALargeGroupFileAsksBeforeItIsSaved) {
  testsupport::TempDir dir;
  // Inside this test Row means this struct and hides the grid helper of the same name. An answer
  // of 0 means that no question is expected.
  struct Row {
    int samples;
    bool asked;
    int answer;
  } rows[] = {{400, false, 0}, {1000, true, MsgBox::kIdNo}, {1000, true, MsgBox::kIdYes}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.samples) + " one-sample groups, answer " + std::to_string(row.answer));
    std::string text = "Report Style: Marker Table\r\n\r\n\t\tMarker1\t\r\n";
    // Each sample has an allele of its own, so there are as many keys as groups and the file grows
    // with the square of the samples. Per group and key it holds "Marker1", a seven-digit allele
    // and one value, each with a tab: 8 + 8 + 2 = 18 bytes. That is about 2.9 MB for 400 samples
    // and 18 MB for 1000, on either side of the limit.
    for (int i = 1; i <= row.samples; ++i)
      text += std::to_string(i) + "\tS" + std::to_string(i) + ".fsa\t" + std::to_string(1000000 + i) + "\t\r\n";
    const std::string report = dir / "markers.txt", saved = dir / "groups.txt";
    testsupport::WriteText(report, text);
    // The rows share one folder. Without this the file saved for 400 samples would still be there
    // when the No row checks that nothing was written.
    std::filesystem::remove(saved);
    Editor e;
    e.model.AddFilePaths({report});
    e.model.GroupEdit();
    ASSERT_EQ(e.model.ClusterGroups.size(), size_t(row.samples));
    const uint64_t bytes = e.model.GroupReportBytes();
    EXPECT_EQ(bytes > ClClusteringInputModel::kGroupFileWarningBytes, row.asked) << bytes;
    if (row.answer) e.fakes.messages.answer(row.answer);
    // After No the save dialog is not opened, so no path is set for it. The count of save calls
    // below confirms that the question comes before the dialog.
    if (row.answer != MsgBox::kIdNo) e.fakes.files.answerSave(saved);
    e.model.SaveGroupReport();
    if (row.asked) {
      ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
      EXPECT_EQ(e.fakes.messages.calls[0].text,
                "The clustering group file will be " + std::to_string(bytes) +
                    " bytes: each of its 1000 groups holds a value for every one of its 1000 band keys, so it grows "
                    "with groups times keys, and adding it back takes some ten times its size.\nSave it anyway?");
      EXPECT_EQ(e.fakes.messages.calls[0].caption, "Attention");
      EXPECT_EQ(e.fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
    } else {
      EXPECT_TRUE(e.fakes.messages.calls.empty());
    }
    EXPECT_EQ(e.fakes.files.saveCalls.size(), row.answer == MsgBox::kIdNo ? 0u : 1u);
    if (row.answer == MsgBox::kIdNo) {
      EXPECT_FALSE(std::filesystem::exists(saved));
    } else {
      // The size is worked out before anything is written and must match the file to the byte,
      // since the user decides on that number.
      EXPECT_EQ(std::filesystem::file_size(saved), bytes);
    }
  }
}

// Samples without a band gave groups without keys, and a group file of empty rows that read back
// as other groups (a title row taken for a group). Group Edit says there is nothing to cluster.
TEST(ClusteringInputGroupFile, AGroupingWithoutBandKeysIsRefused) {
  testsupport::TempDir dir;
  Editor e;
  // Both rows end right after the sample name. They still count as samples and can be added, so
  // the refusal has to come from Group Edit.
  e.model.AddFilePaths({WriteLines(dir, "m.txt",
                                   {"Report Style: Marker Table", "", "\t\tD8\t", "1\tS1.fsa\t", "2\tS2.fsa\t"})});
  ASSERT_EQ(e.model.GroupItems.size(), 2u);
  e.model.GroupEdit();
  ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(e.fakes.messages.calls[0].text,
            "The samples of these groups show no band (no allele or bin in their reports): there is nothing to "
            "cluster them by.");
  EXPECT_TRUE(e.model.ClusterGroups.empty());
  // After a successful grouping this button is disabled. It stays enabled here because nothing was
  // grouped.
  EXPECT_TRUE(e.model.Buttons.groupEdit);
}

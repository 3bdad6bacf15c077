// ClusteringInputReaderTest.cpp: saved report files read into the clustering input editor's
// preview grid: lines, cells, styles, sample lists and the per-style arrangement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/ReportFileLines.h"
#include "clustering/headless/InputEditor.h"
#include "testsupport/TestSupport.h"

namespace {

using clustertest::Lines;
using clustertest::Row;
using clustertest::WriteLines;

// Writes small report files into a temporary directory, has them read, and compares the resulting
// lines, grid rows and sample lists with literal values. The first two tests call the text
// functions directly; the later ones mostly load through AddFilePaths and then look at the grid
// and the model's lists. A loaded file's kind, path and style line fill three rows from row 1 on,
// so the first file's own lines begin at row 4. The grid is declared before the model because the
// model is built from it. Loops build a new editor for each case, so no rows or samples carry
// over.
struct ReaderEditor {
  ui::GridModel grid;
  ClClusteringInputModel model{grid};
  void Load(const std::vector<std::string>& paths) { model.AddFilePaths(paths); }
};

// Four tests below share this table, so a changed cell changes their expectations too. S3.fsa is
// disabled: it counts among the report's samples but not among the sample names offered for
// grouping. The empty cell in the row of S2.fsa is dropped on reading, which puts its 7 in the
// column after 12.
const Lines kReaderMarkerTable = {"Allele Report",
                            "Report Style: Marker Table",
                            "",
                            "\t\tD8\t\tTH01\t\t",
                            "1\tS1.fsa\t12\t13\t6\t\t",
                            "2\tS2.fsa\t12\t\t7\t9.3\t",
                            "3\tS3.fsa\tDisabled: no sizing\t"};

}  // namespace

TEST(ClusteringInputText, LinesEndInCrLfOrLf) {
  testsupport::TempDir dir;
  for (bool crlf : {true, false}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    const std::string path = WriteLines(dir, crlf ? "a.txt" : "b.txt", {"one", "", "\ttwo\t"}, crlf);
    // The empty line in the middle is kept and tabs are not trimmed, while the end of the last
    // line does not add an empty fourth one.
    EXPECT_EQ(ReadListLines(path), (Lines{"one", "", "\ttwo\t"}));
  }
  testsupport::WriteText(dir / "c.txt", "last line without an end");
  EXPECT_EQ(ReadListLines(dir / "c.txt"), (Lines{"last line without an end"}));
  // A missing file must throw; an empty list would look like an empty report.
  EXPECT_THROW(ReadListLines(dir / "missing.txt"), EReportFileError);
}

TEST(ClusteringInputText, CellsNamesAndStyles) {
  // Empty cells vanish wherever they stand, so cells are counted by content and not by tab
  // position.
  EXPECT_EQ(LineCells("\t\tA\t\tB\t"), (Lines{"A", "B"}));
  EXPECT_EQ(LineCells("\t\t\t"), Lines{});
  struct NameRow {
    const char* text;
    bool trace;
  } names[] = {{"a.fsa", true},  {"a.FSA", true}, {"x.ScF", true},  {".fsa", false},
               {"a.fsa ", false}, {"a.ab1", false}, {"long name.scf", true}};
  // The extension matches in either case, needs a name in front of it and must end the text:
  // ".fsa" alone and "a.fsa " with its trailing blank both fail.
  for (const NameRow& r : names) EXPECT_EQ(IsTraceFileName(r.text), r.trace) << r.text;
  // The second argument is the least length: "a.fsa" has 5 characters and fails at 6, "ab.fsa" has
  // exactly 6 and passes.
  EXPECT_FALSE(IsTraceFileNameOf("a.fsa", 6));
  EXPECT_TRUE(IsTraceFileNameOf("ab.fsa", 6));

  struct StyleRow {
    const char* style;
    const char* kind;
  } styles[] = {{" Allele Count", "Allele Count File"}, {" Allele List", "Allele List File"},
                {" Bin Table", "Bin Table File"},       {" Marker Table", "Marker Table File"},
                {" Peak Table", "Peak Table File"},     {" Clustering Group", "Clustering Group File"},
                {"Bin Table", ""},                      {" bin table", ""},
                {" Bin Table ", ""}};
  // A style is compared whole, with the blank that follows the colon in the file. A missing or
  // extra blank or a different case gives the empty kind.
  for (const StyleRow& r : styles) EXPECT_EQ(KindOfStyle(r.style), r.kind) << "'" << r.style << "'";
  // The result is a zero-based index, so 1 is the second line; -1 means that no line fits, as with
  // the blank before the colon in the next check.
  EXPECT_EQ(FindStyleLine({"Allele Report", "Report Style: Bin Table"}), 1);
  EXPECT_EQ(FindStyleLine({"Report Style : Bin Table", "Style: x"}), -1);
  // The text is cut at the colon of "Report Style:", so a later colon stays part of the style.
  EXPECT_EQ(StyleOfLine("Report Style: Bin Table: x"), " Bin Table: x");
}

TEST(ClusteringInputReader, StyleLineMustMatchExactly) {
  testsupport::TempDir dir;
  ReaderEditor e;
  const std::string noBlank = WriteLines(dir, "a.txt", {"Report Style:Bin Table", "1\tS1.fsa\t1\t"});
  const std::string none = WriteLines(dir, "b.txt", {"no style here", "1\tS1.fsa\t1\t"});
  // The first file has a style line, but its style lacks the leading blank and so has no kind; the
  // second has no style line. Neither may leave a sample or a cell behind.
  e.Load({noBlank, none});
  EXPECT_TRUE(e.model.SampleNames.empty());
  EXPECT_TRUE(e.model.ReportSamples.empty());
  EXPECT_EQ(e.grid.rowCount(), 3);
  for (int r = 1; r < 3; ++r) EXPECT_TRUE(Row(e.grid, r).empty());
}

// A report saved in UTF-16 gave no sample and no word, and a file that is no report was skipped
// in silence. UTF-16 and a UTF-8 mark read as the plain file; the rest is refused with its reason.
TEST(ClusteringInputReader, EncodingsAndFilesThatAreNoReport) {
  testsupport::TempDir dir;
  std::string plain;
  for (const std::string& line : kReaderMarkerTable) plain += line + "\r\n";
  // Widens each byte to two by adding a zero byte, after it for little-endian and before it for
  // big-endian. This is valid UTF-16 only while the text is plain ASCII, as the marker table is.
  auto utf16 = [](const std::string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
      out += little ? c : '\0';
      out += little ? '\0' : c;
    }
    return out;
  };
  const std::string path = dir / "r.txt";
  // The UTF-32 text is built with an explicit length of 4 because its mark holds zero bytes, which
  // would end a C string early. That mark begins with the same two bytes as the UTF-16
  // little-endian one, so the reader must look at four bytes to tell them apart.
  struct Case {
    const char* name;
    std::string text;
    std::string said;  // the message, the refusal, or empty when read as the plain file
  } cases[] = {
      {"plain", plain, ""},
      {"a UTF-8 mark", "\xEF\xBB\xBF" + plain, ""},
      {"UTF-16 little-endian", utf16(plain, true), ""},
      {"UTF-16 big-endian", utf16(plain, false), ""},
      {"UTF-32", std::string("\xFF\xFE\0\0", 4) + plain,
       "Cannot read file \"" + path + "\": in UTF-32, which is not read (save it as UTF-8 or UTF-16)."},
      {"no style line", "Allele Report\r\n1\tS1.fsa\t12\r\n",
       "\"" + path + "\" is not read: no line of it begins with \"Report Style:\", so it is no saved report."},
      {"a style of none the clustering reads", "Report Style: Summary\r\n1\tS1.fsa\t12\r\n",
       "\"" + path + "\" is not read: its report style \" Summary\" is none of those the clustering reads (\" Allele "
       "Count\", \" Allele List\", \" Bin Table\", \" Marker Table\", \" Peak Table\", \" Clustering Group\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(path, c.text);
    // This editor is used in place of ReaderEditor because its fake services record the messages
    // shown.
    clustertest::InputEditor e;
    std::string said;
    try {
      e.model.AddFilePaths({path});
    } catch (const EReportFileError& error) {
      said = error.what();
    }
    // A refusal may arrive as an exception or as a message; both end up in the same string, and
    // the last message wins if there are both.
    if (!e.fakes.messages.calls.empty()) said = e.fakes.messages.calls.back().text;
    EXPECT_EQ(said, c.said);
    if (c.said.empty()) {
      EXPECT_EQ(e.model.SampleNames, (Lines{"S1.fsa", "S2.fsa"}));
    }
  }
}

TEST(ClusteringInputReader, CellsColumnsAndRows) {
  testsupport::TempDir dir;
  for (bool crlf : {true, false}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    ReaderEditor e;
    const std::string path = WriteLines(dir, crlf ? "crlf.txt" : "lf.txt",
                                        {"Report Style: Allele List", "", "\t\tA\t\tB", "", "\t\t", "x\t", "last"},
                                        crlf);
    e.Load({path});
    // Kind, path, style line, then the lines from the style line + 1 on.
    EXPECT_EQ(Row(e.grid, 1), (Lines{"Allele List File"}));
    EXPECT_EQ(Row(e.grid, 2), (Lines{path}));
    EXPECT_EQ(Row(e.grid, 3), (Lines{"Report Style: Allele List"}));
    // Leading tabs start in column 0; two tabs make one column step.
    EXPECT_EQ(Row(e.grid, 4), (Lines{"A", "B"}));
    // The empty and the tabs-only line leave their row to the next line.
    EXPECT_EQ(Row(e.grid, 5), (Lines{"x"}));
    EXPECT_EQ(Row(e.grid, 6), (Lines{"last"}));
    // Row 0, three heading rows and three lines with cells make 7; the three lines without cells
    // add nothing.
    EXPECT_EQ(e.grid.rowCount(), 7);
    // An allele list names no samples.
    EXPECT_TRUE(e.model.SampleNames.empty());
    EXPECT_TRUE(e.model.ReportSamples.empty());
  }
}

TEST(ClusteringInputReader, ColumnsGrowWithTheCells) {
  testsupport::TempDir dir;
  ReaderEditor e;
  e.Load({WriteLines(dir, "a.txt", {"Report Style: Allele List", "", "1\t2\t3\t4\t5\t6\t7\t", "a\tb"})});
  // The widest line sets the width: its trailing tab does not open an eighth column, and the
  // shorter line after it does not narrow the grid.
  EXPECT_EQ(e.grid.colCount(), 7);
  EXPECT_EQ(Row(e.grid, 4), (Lines{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST(ClusteringInputReader, SampleListsAndDisabledSamples) {
  testsupport::TempDir dir;
  ReaderEditor e;
  const std::string markers = WriteLines(dir, "m.txt", kReaderMarkerTable);
  const std::string shortName =
      WriteLines(dir, "p.txt", {"Report Style: Peak Table", "", "\tSample\t", "1\ta.FSA\t12\tD8\t", "\t\t13\tD8\t"});
  e.Load({markers, shortName});
  EXPECT_EQ(e.model.SampleNames, (Lines{"S1.fsa", "S2.fsa", "a.FSA"}));
  ASSERT_EQ(e.model.ReportSamples.size(), 2u);
  EXPECT_EQ(e.model.ReportSamples[0].Name, markers);
  // The per-report list keeps the disabled S3.fsa, which the joint list above leaves out.
  EXPECT_EQ(e.model.ReportSamples[0].Values, (Lines{"S1.fsa", "S2.fsa", "S3.fsa"}));
  EXPECT_EQ(e.model.ReportSamples[1].Values, (Lines{"a.FSA"}));
  EXPECT_EQ(e.model.GroupItems, e.model.SampleNames);
  // CurrentReport must be empty again after the load, with its samples handed over to
  // ReportSamples.
  EXPECT_TRUE(e.model.CurrentReport.Values.empty());
  EXPECT_TRUE(e.model.CurrentReport.Name.empty());
  // A 5-character name counts when reading, but the peak-table arrangement needs 6: the second
  // row of a.FSA is not moved.
  int row = -1;
  // Finds the sample by its name in column 1. The row stays -1 if it is not there, and the
  // assertion below then ends the test.
  for (int r = 0; r < e.grid.rowCount(); ++r)
    if (e.grid.cell(1, r) == "a.FSA") row = r;
  ASSERT_GT(row, 0);
  EXPECT_EQ(Row(e.grid, row + 1), (Lines{"13", "D8"}));
}

TEST(ClusteringInputReader, EnabledTest) {
  // The first non-empty cell after the name decides, and it must begin with "Disabled:" in that
  // case and with the colon. The same text behind a 12 does not disable the sample, nor does a
  // line that ends after the name.
  struct Case {
    const char* line;
    bool enabled;
  } cases[] = {{"1\tS1.fsa\tDisabled: x\t", false},
               {"1\tS1.fsa\t\t\tDisabled:\t", false},
               {"1\tS1.fsa\tDisabled\t", true},
               {"1\tS1.fsa\tdisabled: x\t", true},
               {"1\tS1.fsa\t12\tDisabled: x", true},
               {"1\tS1.fsa", true},
               {"1\tS1.fsa\t\t\t", true}};
  for (const Case& c : cases) {
    const std::string line = c.line;
    // The position passed is the one just past the name: "fsa" is found at 5, so 8. In the line
    // that ends with the name, 8 is also its length, so the end of the line must be accepted as a
    // start.
    EXPECT_EQ(ClClusteringInputModel::IsSampleEnabled(line, line.find("fsa") + 3), c.enabled) << c.line;
  }
}

TEST(ClusteringInputReader, ArrangementPerStyle) {
  testsupport::TempDir dir;
  // Leading empty cells are lost on reading, so header rows start in column 0 and have to move
  // right to stand over their values. In the wide bin table, five header cells would need seven
  // columns while no row has more than five cells, so they stay. The peak table's names have seven
  // characters to pass the six-character limit of that arrangement.
  struct Case {
    const char* name;
    Lines file;
    std::vector<Lines> rows;  // grid rows from row 4 on
  } cases[] = {
      {"marker table: the header moves two columns right",
       kReaderMarkerTable,
       {{"", "", "D8", "TH01"},
        {"1", "S1.fsa", "12", "13", "6"},
        {"2", "S2.fsa", "12", "7", "9.3"},
        {"3", "S3.fsa", "Disabled: no sizing"}}},
      {"bin table: both header rows move two columns right",
       {"Report Style: Bin Table", "", "\t\tD8\tD8\tTH01\t", "\t\t12\t13\t6\t", "1\tS1.fsa\t1\tNil\t0$0\t"},
       {{"", "", "D8", "D8", "TH01"}, {"", "", "12", "13", "6"}, {"1", "S1.fsa", "1", "Nil", "0$0"}}},
      {"bin table too wide to move stays",
       {"Report Style: Bin Table", "", "\t\tA\tB\tC\tD\tE\t", "\t\t1\t2\t3\t4\t5\t", "1\tS1.fsa\t1\t"},
       {{"A", "B", "C", "D", "E"}, {"1", "2", "3", "4", "5"}, {"1", "S1.fsa", "1"}}},
      {"peak table: further rows of a sample move to column 2, rows under a dye label to 3",
       {"Report Style: Peak Table", "", "\tSample\tAllele\tMarker\t", "1\tSa1.fsa\t12\tD8\tBlue\t",
        "\t\t13\tD8\tBlue\t", "2\tSb2.fsa\t120\tRed1\t", "\t\tRed1\t", "\t\t130\tRed1\t"},
       {{"Sample", "Allele", "Marker"},
        {"1", "Sa1.fsa", "12", "D8", "Blue"},
        {"", "", "13", "D8", "Blue"},
        {"2", "Sb2.fsa", "", "120", "Red1"},
        {"", "", "", "Red1"},
        {"", "", "130", "Red1"}}},
      {"allele list: nothing moves",
       {"Report Style: Allele List", "", "\t\tAL #1\t", "1\tS1.fsa\t12\t"},
       {{"AL #1"}, {"1", "S1.fsa", "12"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderEditor e;
    e.Load({WriteLines(dir, "f.txt", c.file)});
    // Row keeps leading empty cells but leaves off trailing ones, so the expected lists show how
    // far a row moved without being padded to the grid's width.
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(e.grid, 4 + int(i)), c.rows[i]) << "row " << 4 + i;
    // The count catches rows left over below the expected ones.
    EXPECT_EQ(e.grid.rowCount(), 4 + int(c.rows.size()));
  }
}

TEST(ClusteringInputReader, SecondFileStartsBelowTheFirst) {
  testsupport::TempDir dir;
  ReaderEditor e;
  const std::string a = WriteLines(dir, "a.txt", {"Report Style: Allele List", "", "x\t"});
  const std::string b = WriteLines(dir, "b.txt", {"Report Style: Allele Count", "", "y\t"});
  e.Load({a, b});
  EXPECT_EQ(Row(e.grid, 4), (Lines{"x"}));
  // The second file's kind stands directly below the first file's last row, with no empty row
  // between them.
  EXPECT_EQ(Row(e.grid, 5), (Lines{"Allele Count File"}));
  EXPECT_EQ(Row(e.grid, 6), (Lines{b}));
  EXPECT_EQ(Row(e.grid, 7), (Lines{"Report Style: Allele Count"}));
  EXPECT_EQ(Row(e.grid, 8), (Lines{"y"}));
}

TEST(ClusteringInputReader, UnreadableFileIsThrownOnWithEarlierFilesKept) {
  testsupport::TempDir dir;
  ReaderEditor e;
  const std::string a = WriteLines(dir, "a.txt", kReaderMarkerTable);
  // The paths are read in order, so the first report is already in the grid and the sample list
  // when the missing one throws; the checks below prove that it is not rolled back.
  EXPECT_THROW(e.Load({a, dir / "missing.txt"}), EReportFileError);
  EXPECT_EQ(e.grid.cell(0, 1), "Marker Table File");
  EXPECT_EQ(e.model.SampleNames, (Lines{"S1.fsa", "S2.fsa"}));
}

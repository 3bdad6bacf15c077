// PanelValuesTest.cpp: the one range rule for sizes, widths and boundaries, in every panel,
// bin and size-standard reader and in the panel writers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FakeLibraryPrompt.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "panels/PanelValues.h"
#include "testsupport/TestSupport.h"

namespace {

enum class Form { Xml, Text, SizeStandard, GeneMapper };

// The value the fields of each fixture hold unless a row replaces one.
std::string Field(const std::map<std::string, std::string>& values, const std::string& name, const char* fallback) {
  const auto found = values.find(name);
  return found == values.end() ? fallback : found->second;
}

// Each fixture puts the field the row names on a line of its own, given by the row.
std::string XmlPanel(const std::map<std::string, std::string>& v) {
  return "<?xml version=\"1.0\"?>\n"
         "<Panel><FileVersion>013a</FileVersion><PanelName>Kit</PanelName><Loci>\n"
         "<Locus><MarkerTitle>D8S1179</MarkerTitle><DyeIndex>1</DyeIndex>\n"
         "<LowerBoundary>" + Field(v, "lower", "120") + "</LowerBoundary>\n"
         "<UpperBoundary>" + Field(v, "upper", "180") + "</UpperBoundary>\n"
         "<Allele Label='12' DefSize='" + Field(v, "def", "130") + "' Size='" + Field(v, "size", "130.2") +
         "' Left_Binning='" + Field(v, "left", "0.5") + "' Right_Binning='" + Field(v, "right", "0.5") + "'/>\n"
         "</Locus></Loci></Panel>\n";
}

std::string TextPanel(const std::map<std::string, std::string>& v) {
  return "Corvanthiles_Panel\nKit\n\nD8S1179\n0\t2\n"
         "126\t126.1\t0.5\t0.5\t11\n" +
         Field(v, "def", "130") + "\t" + Field(v, "size", "130.2") + "\t" + Field(v, "left", "0.5") + "\t" +
         Field(v, "right", "0.5") + "\t12\n";
}

std::string SizeStandardFile(const std::map<std::string, std::string>& v) {
  return "<?xml version=\"1.0\"?>\n<SizeStandardContainer><appVersion>x</appVersion><fileVersion>2</fileVersion>"
         "<xmlSizeStandard><sizeStdDefinition>75</sizeStdDefinition>\n"
         "<sizeStdDefinition>" + Field(v, "standard", "100") + "</sizeStdDefinition>\n"
         "</xmlSizeStandard></SizeStandardContainer>\n";
}

std::string GeneMapperPanels(const std::map<std::string, std::string>& v) {
  return "Version\tGM\nPanel\tKit\nD8S1179\tblue\t" + Field(v, "lower", "120") + "\t" + Field(v, "upper", "180") +
         "\t12\t4\tnone\n";
}

std::string GeneMapperBins(const std::map<std::string, std::string>& v) {
  return "Panel Name\tKit\nMarker Name\tD8S1179\n126\t126\t0.5\t0.5\n12\t" + Field(v, "size", "130") + "\t" +
         Field(v, "left", "0.5") + "\t" + Field(v, "right", "0.5") + "\n";
}

// What a panel read must give: its marker, and a file it saves to (a bin at 10,000 bp gave its
// marker a boundary beyond, which no reader would take back).
std::string Kept(ClPanel& p, const testsupport::TempDir& dir, const MessageCapture& messages) {
  if (p.Loci.GetCount() != 1) return "marker lost";
  if (!SavePanelFile(p, dir / "saved.xml")) return messages.texts.empty() ? "save refused" : messages.texts.back();
  return "";
}

// Reads the fixture of form with one field replaced; the refusal text, empty when it is read.
std::string Read(Form form, const std::string& field, const std::string& text, const testsupport::TempDir& dir) {
  const std::map<std::string, std::string> values{{field, text}};
  MessageCapture messages;
  switch (form) {
    case Form::Xml: {
      testsupport::WriteText(dir / "p.xml", XmlPanel(values));
      ClPanel p;
      if (LoadPanelXmlFile(p, dir / "p.xml")) return Kept(p, dir, messages);
      break;
    }
    case Form::Text: {
      testsupport::WriteText(dir / "p.txt", TextPanel(values));
      ClPanel p;
      if (LoadPanelTextFile(p, dir / "p.txt")) return Kept(p, dir, messages);
      break;
    }
    case Form::SizeStandard: {
      testsupport::WriteText(dir / "s.xml", SizeStandardFile(values));
      ClSizeStandard s;
      if (s.LoadFromFile(dir / "s.xml") == 1) return "";
      break;
    }
    case Form::GeneMapper: {
      testsupport::WriteText(dir / "panels.txt", GeneMapperPanels(values));
      testsupport::WriteText(dir / "bins.txt", GeneMapperBins(values));
      ClGeneMapperImport import;
      if (import.ReadPanelFile(dir / "panels.txt") && import.ReadBinFile(dir / "bins.txt")) return "";
      return import.error;
    }
  }
  return messages.texts.empty() ? "refused without a word" : messages.texts.back();
}

}  // namespace

// Every reader refuses the whole file for a size, width or boundary that is not finite, negative
// or above 10,000 bp, naming the file, the line and the marker; the values shipped panels and the
// program's own writers use (widths of 0, -1 for a value not set, up to 10,000 bp) are read. Before,
// an inf bin of D8S1179 took the peaks of its neighbours without a word.
TEST(PanelValues, EveryReaderRefusesAValueOutOfRangeWithFileLineAndMarker) {
  struct Where {
    Form form;
    const char* field;
    const char* kind;    // as the refusal names the value
    const char* prefix;  // before the line: "Fail to open XML file! <file>: " or "<file>: "
    const char* file;
    int line;
    const char* after;   // after the refusal
  };
  const Where places[] = {
      {Form::Xml, "def", "bin size", "Fail to open XML file! ", "p.xml", 6, " in marker 'D8S1179'"},
      {Form::Xml, "size", "bin size", "Fail to open XML file! ", "p.xml", 6, " in marker 'D8S1179'"},
      {Form::Xml, "left", "bin width", "Fail to open XML file! ", "p.xml", 6, " in marker 'D8S1179'"},
      {Form::Xml, "right", "bin width", "Fail to open XML file! ", "p.xml", 6, " in marker 'D8S1179'"},
      {Form::Xml, "lower", "boundary", "Fail to open XML file! ", "p.xml", 4, " in marker 'D8S1179'"},
      {Form::Xml, "upper", "boundary", "Fail to open XML file! ", "p.xml", 5, " in marker 'D8S1179'"},
      {Form::Text, "def", "bin size", "", "p.txt", 7, " in marker 'D8S1179'; the panel is not read."},
      {Form::Text, "size", "bin size", "", "p.txt", 7, " in marker 'D8S1179'; the panel is not read."},
      {Form::Text, "left", "bin width", "", "p.txt", 7, " in marker 'D8S1179'; the panel is not read."},
      {Form::Text, "right", "bin width", "", "p.txt", 7, " in marker 'D8S1179'; the panel is not read."},
      {Form::SizeStandard, "standard", "size", "Fail to open XML file! ", "s.xml", 3, ""},
      {Form::GeneMapper, "lower", "boundary", "", "panels.txt", 3, " in marker 'D8S1179'"},
      {Form::GeneMapper, "upper", "boundary", "", "panels.txt", 3, " in marker 'D8S1179'"},
      {Form::GeneMapper, "size", "bin size", "", "bins.txt", 4, " in marker 'D8S1179'"},
      {Form::GeneMapper, "left", "bin width", "", "bins.txt", 4, " in marker 'D8S1179'"},
      {Form::GeneMapper, "right", "bin width", "", "bins.txt", 4, " in marker 'D8S1179'"},
  };
  // Which values each kind takes: 1e39 reads as inf in a float; -1 marks a size or boundary not
  // set; a standard's negative sizes are dropped as they always were.
  struct Value {
    const char* text;
    bool size, width, boundary, standard;
  };
  const Value values[] = {
      {"inf", false, false, false, false},    {"-inf", false, false, false, false},
      {"1e39", false, false, false, false},   {"nan", false, false, false, false},
      {"1e30", false, false, false, false},   {"10000.5", false, false, false, false},
      {"-0.5", false, false, false, true},    {"-5", false, false, false, true},
      {"-1", true, false, true, true},        {"0", true, true, true, true},
      {"10000", true, true, true, true},      {"212.5", true, true, true, true},
  };
  testsupport::TempDir dir;
  for (const Where& w : places) {
    for (const Value& v : values) {
      SCOPED_TRACE(std::string(w.file) + " " + w.field + " = " + v.text);
      const std::string kind = w.kind;
      const bool legal = kind == "bin size"    ? v.size
                         : kind == "bin width" ? v.width
                         : kind == "boundary"  ? v.boundary
                                               : v.standard;
      const std::string got = Read(w.form, w.field, v.text, dir);
      if (legal) {
        EXPECT_EQ(got, "");
        continue;
      }
      const std::string file = w.form == Form::GeneMapper ? dir / w.file + ", " : dir / w.file + ": ";
      EXPECT_EQ(got, w.prefix + file + "line " + std::to_string(w.line) + ": " + kind + " '" + v.text +
                         "' is out of range (0 to 10000 bp)" + w.after);
    }
  }
}

// Neither writer puts such a value in a file, which every reader would refuse at the next start
// (the XML writer wrote inf back); the file there stays as it was.
TEST(PanelValues, TheWritersRefuseAPanelHoldingAValueOutOfRange) {
  struct Row {
    const char* name;
    void (*plant)(ClLocus&);
    const char* why;
    bool xmlOnly = false;  // the text form has no boundaries
  } rows[] = {
      {"an inf bin", [](ClLocus& m) { m.GetAt(0)->Size = INFINITY; },
       "marker 'D8S1179', bin '12': bin size 'inf' is out of range (0 to 10000 bp)"},
      {"a nan width", [](ClLocus& m) { m.GetAt(0)->Right_Binning = NAN; },
       "marker 'D8S1179', bin '12': bin width 'nan' is out of range (0 to 10000 bp)"},
      {"a negative bin size", [](ClLocus& m) { m.GetAt(0)->DefSize = -3.0f; },
       "marker 'D8S1179', bin '12': bin size '-3' is out of range (0 to 10000 bp)"},
      {"a marker without bins, its boundary 1e30",
       [](ClLocus& m) {
         m.Clear();
         m.UpperBoundary = 1e30f;
       },
       "marker 'D8S1179': boundary '1e+30' is out of range (0 to 10000 bp)", true},
  };
  testsupport::TempDir dir;
  for (const char* file : {"k.xml", "k.txt"}) {
    const std::string path = dir / file;
    testsupport::WriteText(path, "before");
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(file) + ": " + row.name);
      if (row.xmlOnly && std::string(file) == "k.txt") continue;
      ClPanel p;
      p.PanelName = "Kit";
      ClLocus* m = p.Loci.AddNew();
      m->Reset("D8S1179", 0, 1);
      St_Allele* b = m->AddNew();
      b->DefSize = b->Size = 130.0f;
      std::strcpy(b->Label, "12");
      row.plant(*m);
      MessageCapture messages;
      EXPECT_FALSE(SavePanelFile(p, path));
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_EQ(messages.texts[0], "Cannot save panel file " + path + ": " + row.why);
      EXPECT_EQ(testsupport::ReadText(path), "before");
    }
  }
}

// GeneMapperPanelImportTest.cpp: what an import takes is on disk and comes back at the next start,
// at the edge of each cap the panel readers keep; what they would refuse is not taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/headless/GeneMapperPanelImport.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/XmlFileLoad.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A record of markers x bins, every bin named "1".
GMPanel Record(const std::string& name, int markers, int bins) {
  GMPanel record;
  record.name = name;
  record.selected = 1;
  for (int m = 0; m < markers; ++m) {
    GMMarker marker;
    marker.name = "M" + std::to_string(m);
    marker.dye = m % 5;
    marker.repeat = 2;
    marker.minSize = 50;
    marker.maxSize = 500;
    for (int b = 0; b < bins; ++b) {
      GMBin bin;
      bin.name = "1";
      bin.size = bin.size2 = 100.0f + float(b % 100);  // every size of one length
      bin.left = bin.right = 0.5f;
      marker.bins.push_back(bin);
    }
    record.markers.push_back(std::move(marker));
  }
  return record;
}

uint64_t XmlBytesOf(const GMPanel& record) {
  ClPanel panel;
  ConvertGeneMapperPanel(record, panel);
  panel.PanelName = record.name;
  return PanelXmlBytes(panel);
}

// The record grown to exactly bytes of XML by longer bin names (up to the 15 a label holds).
GMPanel RecordOfXmlBytes(const std::string& name, uint64_t bytes) {
  const int markers = 1000;
  GMPanel record = Record(name, markers, 1);
  const uint64_t perBin = XmlBytesOf(Record(name, 1, 2)) - XmlBytesOf(Record(name, 1, 1));
  const int bins = int((bytes - XmlBytesOf(record)) / perBin / markers) + 1;
  record = Record(name, markers, bins);
  const uint64_t base = XmlBytesOf(record);
  if (base > bytes) return record;
  uint64_t missing = bytes - base;
  for (GMMarker& m : record.markers)
    for (GMBin& b : m.bins) {
      const uint64_t add = std::min<uint64_t>(missing, 14);
      b.name += std::string(size_t(add), 'a');
      missing -= add;
    }
  return record;
}

class ImportEdgeTest : public ::testing::Test {
 protected:
  testsupport::TempDir program, data;
  std::string custom = data / "Customized Panel";
  std::vector<std::string> notices;
  void SetUp() override {
    fs::create_directories(custom);
    SetPanelMessageSink([this](const std::string& text, const std::string&, int) { notices.push_back(text); });
    Load();
  }
  void TearDown() override {
    SetPanelMessageSink(nullptr);
    ClPanelManager::LoadLibraries("/nonexistent", data.Path());
  }
  int Load() { return ClPanelManager::LoadLibraries(program.Path(), data.Path()); }
  size_t FilesInCustom() const { return size_t(std::distance(fs::directory_iterator(custom), {})); }
};

}  // namespace

// Import, save, start again: the panel there is the panel imported; one past a cap is refused
// at once, with nothing on disk and nothing left in the library.
TEST_F(ImportEdgeTest, AnImportedPanelIsThereAtTheNextStartOrRefusedAtOnce) {
  struct Row {
    const char* name;
    GMPanel record;
    bool taken;
    const char* reason;  // in the refusal notice
  };
  const Row rows[] = {
      {"10,000 markers", Record("Markers_10000", kMaxPanelMarkers, 1), true, ""},
      {"10,001 markers", Record("Markers_10001", kMaxPanelMarkers + 1, 1), false,
       "10001 markers, more than the 10000 a panel may hold"},
      {"XML at the reader's cap", RecordOfXmlBytes("Xml_At_Cap", paneltext::kMaxXmlBytes), true, ""},
      {"XML one byte over", RecordOfXmlBytes("Xml_Over_Cap", paneltext::kMaxXmlBytes + 1), false,
       "bytes, more than the 67108864 a panel file may hold"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    notices.clear();
    const size_t filesBefore = FilesInCustom();
    const int libraryBefore = CustomizedPanelLibrary.panels.GetCount();
    std::vector<std::string> failed;
    const std::vector<ClPanel*> saved = ImportGeneMapperPanels({row.record}, &failed);
    if (!row.taken) {
      EXPECT_TRUE(saved.empty());
      EXPECT_EQ(failed, std::vector<std::string>{row.record.name});
      EXPECT_EQ(FilesInCustom(), filesBefore);
      EXPECT_EQ(CustomizedPanelLibrary.panels.GetCount(), libraryBefore);
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find(row.reason), std::string::npos) << notices[0];
      continue;
    }
    ASSERT_EQ(saved.size(), 1u) << (notices.empty() ? std::string() : notices.front());
    EXPECT_TRUE(failed.empty());
    const std::string written = BuildPanelXml(*saved[0]);
    Load();
    const ClPanel* reread = ClPanelManager::FindPanel(row.record.name);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(BuildPanelXml(*reread), written);
    EXPECT_TRUE(notices.empty()) << notices.front();
  }
}

// An old text panel is taken into the library as XML: up to the text reader's cap it comes back
// at the next start; one byte more is refused with the file named.
TEST_F(ImportEdgeTest, AnImportedTextPanelIsThereAtTheNextStart) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over ? "one byte over the text cap" : "at the text cap");
    notices.clear();
    const std::string name = over ? "TextOver" : "TextAtCap";
    std::string text = "Corvanthiles_Panel\r\n" + name + "\r\n\r\n";
    const std::string bin = "1.000000\t1.000000\t0.200000\t0.200000\tL\r\n";
    const size_t bins = (kMaxTextPanelBytes - text.size() - 64) / bin.size();
    text += "M\r\n0\t" + std::to_string(bins) + "\r\n";
    for (size_t b = 0; b < bins; ++b) text += bin;
    text += std::string(kMaxTextPanelBytes - text.size() + (over ? 1 : 0), '\n');
    ASSERT_EQ(text.size(), kMaxTextPanelBytes + (over ? 1 : 0));
    const std::string path = program / (name + ".txt");
    testsupport::WriteText(path, text);
    ClPanel* imported = ClPanelManager::ImportPanel(path);
    if (over) {
      EXPECT_EQ(imported, nullptr);
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find(path + ": file larger than"), std::string::npos) << notices[0];
      continue;
    }
    ASSERT_NE(imported, nullptr);
    const std::string written = BuildPanelXml(*imported);
    ASSERT_EQ(imported->Loci.GetAt(0)->GetCount(), int(bins));
    Load();
    const ClPanel* reread = ClPanelManager::FindPanel("Customized_" + name);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(BuildPanelXml(*reread), written);
    EXPECT_TRUE(notices.empty()) << notices.front();
  }
}

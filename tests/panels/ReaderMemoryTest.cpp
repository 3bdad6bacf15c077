// ReaderMemoryTest.cpp: what the panel readers allocate for files built to make them grow:
// never more than 20 times the file plus a fixed 16 MB. This source holds the program's
// counting operator new; the counter is only read around each call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace {

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The XML reader's DOM is allocated through pugixml's hooks: counted as well while it is set.
struct CountedPugiMemory {
  CountedPugiMemory() { pugi::set_memory_management_functions(testsupport::CountedMalloc, testsupport::CountedFree); }
  ~CountedPugiMemory() { pugi::set_memory_management_functions(std::malloc, std::free); }
};

}  // namespace

// Each row is refused, naming the file and the reason, within the bound. Before, the markers of
// the empty XML elements and of the one-line text markers took about 290 bytes each (669 and
// 786 MB), building bins for 500 wide markers made 5,000,000 bins (886 MB), and the bins of the
// XML and text panels were all built (152 and 202 MB) though their saves could not be read back.
TEST(PanelReaderMemory, HostileFilesAreRefusedWithinTwentyTimesTheirSize) {
  struct Row {
    const char* name;
    const char* file;
    std::string text;
    // Runs the reader; the message it gives back (or sent as a notice) goes to message.
    std::function<bool(const std::string& path, std::string& message)> read;
    std::string reason;  // follows the file's name in the message
  };
  const auto panelFile = [](const std::string& path, std::string& message) {
    MessageCapture notices;
    ClPanel panel;
    const bool ok = LoadPanelFile(panel, path);
    for (const std::string& t : notices.texts) message += t;
    return ok;
  };
  const Row rows[] = {
      {"an XML panel of 1,000,000 empty markers", "KVPanel_Empty.xml", "<Panel><Loci>" + Repeat("<L/>", 1000000) + "</Loci></Panel>",
       panelFile, ": 1000000 markers, more than the 10000 a panel may hold"},
      {"an old text panel of 1,300,000 one-line markers", "Many.txt",
       "Corvanthiles_Panel\nKit\n\n" + Repeat("M\n0 0\n", 1300000), panelFile,
       ": more than 10000 markers, more than a panel may hold"},
      {"an XML panel of 400,000 one-attribute bins", "KVPanel_Bins.xml",
       "<Panel><Loci><Locus><MarkerTitle>M</MarkerTitle>" + Repeat("<Allele Size=\"1\"/>", 400000) +
           "</Locus></Loci></Panel>",
       panelFile, ": 400000 bins, more than a panel file of 67108864 bytes holds"},
      {"an old text panel of 790,000 compact bins", "Bins.txt",
       "Corvanthiles_Panel\nKit\n\nM\n0 790000\n" + Repeat("1 1 1 1A\n", 790000), panelFile,
       ": 790000 bins, more than a panel file of 67108864 bytes holds"},
      {"GeneMapper bins built for 500 markers over 0..10000 bp", "panels.txt",
       "Version\tGM v 3.0\nPanel\tWide\n" + Repeat("M\tblue\t0\t10000\tX\t2\tnone\n", 500),
       [](const std::string& path, std::string& message) {
         ClGeneMapperImport import;
         bool ok = import.ReadPanelFile(path) && import.AutoBuildBins();
         message = import.error;
         for (const GMPanel& record : import.panels) {
           ClPanel panel;
           ConvertGeneMapperPanel(record, panel);
         }
         return ok;
       },
       ", building bins gives 2500500 bins, more than the 50000 an import takes"},
  };
  testsupport::TempDir dir;
  CountedPugiMemory counted;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir / row.file;
    testsupport::WriteText(path, row.text);
    std::string message;
    bool ok = true;
    long long peak = 0;
    {
      testsupport::PeakHeapBytes heap;
      ok = row.read(path, message);
      peak = heap.Bytes();
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find(path + row.reason), std::string::npos) << message;
    EXPECT_LT(peak, 20LL * static_cast<long long>(row.text.size()) + (16LL << 20)) << "file of " << row.text.size();
  }
}

// Panels near the cap are read, within the same bound, at two sizes four times apart. Counting
// the size of their save used to build each marker's XML (221 MB for the 2.7 MB text panel of
// 300,000 bins, 258 MB for the 5.4 MB XML panel), and the read panel was copied into place.
TEST(PanelReaderMemory, PanelsNearTheCapAreReadWithinTwentyTimesTheirSize) {
  struct Row {
    const char* name;
    const char* file;
    std::string head, bin, tail;
  };
  const Row rows[] = {
      {"an old text panel of one marker", "Wide.txt", "Corvanthiles_Panel\nKit\n\nM\n0 %d\n", "1 1 1 1A\n", ""},
      {"an XML panel of one marker", "KVPanel_Wide.xml", "<Panel><Loci><Locus><MarkerTitle>M</MarkerTitle>",
       "<Allele Size=\"1\"/>", "</Locus></Loci></Panel>"},
  };
  testsupport::TempDir dir;
  CountedPugiMemory counted;
  for (const Row& row : rows) {
    for (int bins : {75000, 300000}) {
      SCOPED_TRACE(std::string(row.name) + " with " + std::to_string(bins) + " bins");
      std::string head = row.head;
      if (const size_t at = head.find("%d"); at != std::string::npos) head.replace(at, 2, std::to_string(bins));
      const std::string text = head + Repeat(row.bin, size_t(bins)) + row.tail;
      const std::string path = dir / row.file;
      testsupport::WriteText(path, text);
      MessageCapture notices;
      bool ok = false;
      long long peak = 0;
      int read = 0;
      {
        testsupport::PeakHeapBytes heap;
        ClPanel panel;
        ok = LoadPanelFile(panel, path);
        read = panel.Loci.GetCount() == 1 ? panel.Loci.GetAt(0)->GetCount() : -1;
        peak = heap.Bytes();
      }
      EXPECT_TRUE(ok);
      EXPECT_TRUE(notices.texts.empty()) << notices.texts.front();
      EXPECT_EQ(read, bins);
      EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
    }
  }
}

// PanelFuzzTest.cpp: damaged copies of an old text panel are refused with a notice naming the
// file, or read as a panel whose saved XML form gives it back whole at the next start.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "FakeLibraryPrompt.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "panels/PanelValues.h"
#include "testsupport/TestSupport.h"

namespace {

// Four markers of three bins, one marker of each of the first four dyes.
ClPanel GoodPanel() {
  ClPanel p;
  p.PanelName = "Kit";
  for (int m = 0; m < 4; ++m) {
    ClLocus* locus = p.Loci.AddNew();
    locus->Reset(("M" + std::to_string(m)).c_str(), m, 1);
    for (int k = 0; k < 3; ++k) {
      St_Allele* bin = locus->AddNew();
      bin->DefSize = bin->Size = 100.0f + 10.0f * float(m) + float(k);
      const std::string label = std::to_string(10 + k);
      label.copy(bin->Label, sizeof bin->Label - 1);
    }
    locus->UpdateBoundaries();
  }
  return p;
}

std::string GoodTextPanel() { return BuildPanelText(GoodPanel()); }

}  // namespace

// An import reads a text panel and keeps it as XML: what the text reader took and the XML
// reader then dropped (a marker named by a NUL, a dye the program does not have) was lost at
// the next start without a word.
TEST(PanelFuzz, DamagedTextPanels) {
  const std::string good = GoodTextPanel();
  // Bytes a damaged file carries where a name, a dye, a count or a size stood.
  const char kBytes[] = {'\0', '\x01', '\x7f', ' ', '\t', '\n', '-', '9', '7', '.', 'e'};
  std::mt19937 rng(81);
  testsupport::TempDir dir;
  const std::string path = dir / "in.txt", saved = dir / "KVPanel_Kit.xml";
  int read = 0, refused = 0;
  for (int k = 0; k < 300; ++k) {
    SCOPED_TRACE("mutant " + std::to_string(k));
    std::string text = good;
    if (k < 30) {
      text.resize(good.size() * size_t(k) / 30);
    } else {
      const int changes = 1 + int(rng() % 6);
      for (int c = 0; c < changes; ++c)
        text[rng() % text.size()] = rng() % 3 == 0 ? char(rng()) : kBytes[rng() % sizeof kBytes];
    }
    testsupport::WriteText(path, text);
    MessageCapture notices;
    ClPanel panel;
    if (!LoadPanelFile(panel, path)) {
      ++refused;
      // A file that is not a text panel at all is left to the caller to name.
      if (text.rfind("Corvanthiles_Panel", 0) == 0 && !std::isgraph(static_cast<unsigned char>(text[18]))) {
        EXPECT_FALSE(notices.texts.empty()) << text;
      }
      for (const std::string& notice : notices.texts) EXPECT_NE(notice.find(path), std::string::npos) << notice;
      continue;
    }
    ++read;
    if (!SavePanelFile(panel, saved)) {
      EXPECT_FALSE(notices.texts.empty()) << "a save refused says so";
      continue;
    }
    notices.texts.clear();
    ClPanel again;
    ASSERT_TRUE(LoadPanelFile(again, saved));
    EXPECT_TRUE(notices.texts.empty()) << notices.texts.front();
    ASSERT_EQ(again.Loci.GetCount(), panel.Loci.GetCount());
    for (int i = 0; i < panel.Loci.GetCount(); ++i) {
      const ClLocus* was = panel.Loci.GetAt(i);
      const ClLocus* is = again.Loci.GetAt(i);
      EXPECT_STREQ(is->MarkerTitle, was->MarkerTitle);
      EXPECT_EQ(is->DyeIndex, was->DyeIndex) << was->MarkerTitle;
      EXPECT_EQ(is->GetCount(), was->GetCount()) << was->MarkerTitle;
    }
  }
  // Both outcomes occur, so the mutants reach past the first checks.
  EXPECT_GT(read, 50);
  EXPECT_GT(refused, 10);
}

// Numbers a damaged or hostile panel carries where a size, a width or a boundary stood: each
// panel that reads holds only values in range, saves, and reads back; each refused one says
// why with the file's name. An inf or 1e39 bin was read without a word and took the peaks of
// the other markers.
TEST(PanelFuzz, NumbersOutOfRangeInPanels) {
  const char* const kNumbers[] = {"inf", "-inf", "+inf", "INF", "nan", "NaN", "-nan", "1e39", "3.5e38", "1e30",
                                  "-5",  "-1",   "-0",   "0",   "1e-45", "10000", "10000.01", "99999", "0x10", "1e"};
  const ClPanel good = GoodPanel();
  const std::regex number("[0-9]+\\.[0-9]+");
  std::mt19937 rng(90);
  testsupport::TempDir dir;
  int read = 0, refused = 0;
  for (const char* form : {"xml", "txt"}) {
    const std::string text = std::string(form) == "xml" ? BuildPanelXml(good) : BuildPanelText(good);
    // Where the sizes, widths and boundaries stand (the numbers with decimals).
    std::vector<std::pair<size_t, size_t>> places;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
      places.emplace_back(size_t(it->position()), size_t(it->length()));
    ASSERT_GT(places.size(), 40u);
    const std::string path = dir / (std::string("in.") + form), saved = dir / "KVPanel_Kit.xml";
    for (int k = 0; k < 200; ++k) {
      SCOPED_TRACE(std::string(form) + " mutant " + std::to_string(k));
      std::string mutant = text;
      // From the last place back, so that the earlier places stay where they were.
      std::vector<size_t> chosen;
      for (int c = 0, n = 1 + int(rng() % 3); c < n; ++c) chosen.push_back(rng() % places.size());
      std::sort(chosen.rbegin(), chosen.rend());
      chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
      for (size_t c : chosen) mutant.replace(places[c].first, places[c].second, kNumbers[rng() % std::size(kNumbers)]);
      testsupport::WriteText(path, mutant);
      MessageCapture notices;
      ClPanel panel;
      if (!LoadPanelFile(panel, path)) {
        ++refused;
        ASSERT_FALSE(notices.texts.empty()) << mutant;
        EXPECT_NE(notices.texts.back().find(path), std::string::npos) << notices.texts.back();
        continue;
      }
      ++read;
      std::string why;
      EXPECT_TRUE(PanelValuesFit(panel, why)) << why;
      ASSERT_TRUE(SavePanelFile(panel, saved)) << (notices.texts.empty() ? "" : notices.texts.back());
      ClPanel again;
      EXPECT_TRUE(LoadPanelFile(again, saved));
      EXPECT_EQ(again.Loci.GetCount(), panel.Loci.GetCount());
    }
  }
  EXPECT_GT(read, 20);
  EXPECT_GT(refused, 100);
}

// Panels saved with a byte order mark or in UTF-16, then damaged: a byte changed (a lone
// surrogate, a mark, a zero, a letter outside ASCII) or the file cut at any byte. Each one that
// reads holds values in range, saves and reads back; each refused one names its file. Before,
// a text panel so saved was refused without a word and an XML one in UTF-16 read as no panel.
TEST(PanelFuzz, MarkedAndUtf16PanelsDamaged) {
  const auto utf16 = [](const std::string& text, bool little, bool mark) {
    std::string out = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (const char c : text) {
      out += little ? c : '\0';
      out += little ? '\0' : c;
    }
    return out;
  };
  const char kBytes[] = {'\0', '\xD8', '\xDC', '\xFF', '\xFE', '\xEF', '\xBB', '\xBF', '\xE9', '\n', '<', '9'};
  const ClPanel good = GoodPanel();
  std::mt19937 rng(97);
  testsupport::TempDir dir;
  int read = 0, refused = 0;
  for (const char* form : {"xml", "txt"}) {
    const std::string text = std::string(form) == "xml" ? BuildPanelXml(good) : BuildPanelText(good);
    const std::string encoded[] = {"\xEF\xBB\xBF" + text, utf16(text, true, true), utf16(text, false, true),
                                   utf16(text, true, false)};
    const std::string path = dir / (std::string("in.") + form), saved = dir / "KVPanel_Kit.xml";
    for (int k = 0; k < 240; ++k) {
      SCOPED_TRACE(std::string(form) + " mutant " + std::to_string(k));
      std::string mutant = encoded[size_t(k) % std::size(encoded)];
      if (k % 5 == 0) {
        mutant.resize(rng() % mutant.size());
      } else {
        for (int c = 0, n = 1 + int(rng() % 3); c < n; ++c) {
          // Mostly in the first lines, where the marks, the header and the names stand.
          const size_t at = rng() % (c == 0 ? std::min<size_t>(mutant.size(), 200) : mutant.size());
          mutant[at] = rng() % 4 == 0 ? char(rng()) : kBytes[rng() % sizeof kBytes];
        }
      }
      testsupport::WriteText(path, mutant);
      MessageCapture notices;
      ClPanel panel;
      if (!LoadPanelFile(panel, path)) {
        ++refused;
        ASSERT_FALSE(notices.texts.empty()) << "refused without a word";
        EXPECT_NE(notices.texts.back().find(path), std::string::npos) << notices.texts.back();
        continue;
      }
      ++read;
      std::string why;
      EXPECT_TRUE(PanelValuesFit(panel, why)) << why;
      if (!SavePanelFile(panel, saved)) {
        EXPECT_FALSE(notices.texts.empty()) << "a save refused says so";
        continue;
      }
      notices.texts.clear();
      ClPanel again;
      ASSERT_TRUE(LoadPanelFile(again, saved)) << (notices.texts.empty() ? "" : notices.texts.back());
      ASSERT_EQ(again.Loci.GetCount(), panel.Loci.GetCount());
      for (int i = 0; i < panel.Loci.GetCount(); ++i) {
        EXPECT_STREQ(again.Loci.GetAt(i)->MarkerTitle, panel.Loci.GetAt(i)->MarkerTitle);
        EXPECT_EQ(again.Loci.GetAt(i)->GetCount(), panel.Loci.GetAt(i)->GetCount());
      }
    }
  }
  EXPECT_GT(read, 60);
  EXPECT_GT(refused, 60);
}

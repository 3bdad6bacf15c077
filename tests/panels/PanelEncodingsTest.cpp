// PanelEncodingsTest.cpp: panel, size-standard and GeneMapper files saved with a byte order mark
// or in UTF-16 read as the plain file does; what cannot be read is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FakeLibraryPrompt.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string Utf16(const std::string& text, bool little, bool mark) {
  std::string out = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (const char c : text) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

ClPanel Kit() {
  ClPanel p;
  p.PanelName = "Kit";
  ClLocus* m = p.Loci.AddNew();
  m->Reset("D8S1179", 0, 1);
  for (const float size : {128.0f, 132.0f}) {
    St_Allele* b = m->AddNew();
    b->DefSize = b->Size = size;
  }
  return p;
}

// What each form read: a text for comparing, or the refusal.
struct Form {
  const char* name;
  const char* file;
  std::string plain;
  std::function<std::string(const std::string& path)> read;
};

std::string PanelRead(const std::string& path) {
  MessageCapture notices;
  ClPanel p;
  if (!LoadPanelFile(p, path)) return "refused: " + (notices.texts.empty() ? std::string() : notices.texts.back());
  return p.PanelName + " " + std::to_string(p.Loci.GetCount()) + " " + std::to_string(p.Loci.GetAt(0)->GetCount());
}

}  // namespace

// A text panel with a UTF-8 mark or in UTF-16 was refused with no reason; an XML panel in UTF-16
// was "Could not determine tag type"; a GeneMapper file in UTF-16 gave no panel and no error.
TEST(PanelEncodings, MarksAndUtf16ReadAsThePlainFileAndUtf32IsRefusedByName) {
  testsupport::TempDir dir;
  const Form forms[] = {
      {"text panel", "p.txt", BuildPanelText(Kit()), PanelRead},
      {"XML panel", "p.xml", BuildPanelXml(Kit()), PanelRead},
      {"size standard", "s.xml",
       "<?xml version=\"1.0\"?>\n<SizeStandardContainer><appVersion>x</appVersion><fileVersion>2</fileVersion>"
       "<xmlSizeStandard><sizeStdDefinition>75</sizeStdDefinition>\n<sizeStdDefinition>100</sizeStdDefinition>\n"
       "</xmlSizeStandard></SizeStandardContainer>\n",
       [](const std::string& path) {
         MessageCapture notices;
         ClSizeStandard s;
         if (s.LoadFromFile(path) != 1) return "refused: " + (notices.texts.empty() ? std::string() : notices.texts.back());
         return std::to_string(s.sizes.size()) + " sizes";
       }},
      {"GeneMapper panels", "gm.txt", "Version\tGM\r\nPanel\tKit\r\nD8S1179\tblue\t120\t180\t12\t4\tnone\r\n",
       [](const std::string& path) {
         ClGeneMapperImport import;
         if (!import.ReadPanelFile(path)) return "refused: " + import.error;
         return std::to_string(import.panels.size()) + " panels, " + std::to_string(import.panels[0].markers.size()) +
                " markers";
       }},
  };
  struct Encoding {
    const char* name;
    std::function<std::string(const std::string&)> encode;
    bool read;
  } encodings[] = {
      {"a UTF-8 mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }, true},
      {"UTF-16 little-endian", [](const std::string& t) { return Utf16(t, true, true); }, true},
      {"UTF-16 big-endian", [](const std::string& t) { return Utf16(t, false, true); }, true},
      {"UTF-16 without a mark", [](const std::string& t) { return Utf16(t, true, false); }, true},
      {"UTF-32", [](const std::string& t) { return std::string("\xFF\xFE\0\0", 4) + t; }, false},
  };
  for (const Form& form : forms) {
    const std::string path = dir / form.file;
    testsupport::WriteText(path, form.plain);
    const std::string plain = form.read(path);
    ASSERT_EQ(plain.rfind("refused", 0), std::string::npos) << form.name << ": " << plain;
    for (const Encoding& encoding : encodings) {
      SCOPED_TRACE(std::string(form.name) + " with " + encoding.name);
      testsupport::WriteText(path, encoding.encode(form.plain));
      const std::string got = form.read(path);
      if (encoding.read) {
        EXPECT_EQ(got, plain);
      } else {
        EXPECT_EQ(got.rfind("refused: ", 0), 0u) << got;
        EXPECT_NE(got.find(path), std::string::npos) << got;
        EXPECT_NE(got.find("in UTF-32, which is not read (save it as UTF-8 or UTF-16)"), std::string::npos) << got;
      }
    }
  }
}

// Each import that is refused says why: before, a text panel the reader did not take, a panel
// whose name cannot name its file and a GeneMapper file of no panel said nothing.
TEST(PanelEncodings, EveryRefusedImportSaysWhy) {
  testsupport::TempDir program, data, dir;
  fs::create_directories(data / "Customized Panel");
  ClPanelManager::LoadLibraries(program.Path(), data.Path());
  MessageCapture quiet;
  auto import = [&](const std::string& name, const std::string& text) {
    testsupport::WriteText(dir / name, text);
    std::string why;
    const ClPanel* panel = ClPanelManager::ImportPanel(dir / name, &why);
    return panel ? "imported " + panel->PanelName : "refused: " + why;
  };
  ClPanel named = Kit();
  named.PanelName = std::string(222, 'N');  // "KVPanel_Customized_" and ".xml": 245 bytes
  EXPECT_EQ(import("ok.xml", BuildPanelXml(named)), "imported Customized_" + named.PanelName);
  named.PanelName = std::string(233, 'L');
  EXPECT_EQ(import("long.xml", BuildPanelXml(named)),
            "refused: " + dir / "long.xml" +
                ": the panel's name has 233 characters: its file name would have 256 bytes, more than the 255 a file "
                "name may have; the panel is not imported.");
  EXPECT_EQ(import("other.txt", "Some_Other_File\nKit\n"),
            "refused: " + dir / "other.txt" +
                ": not a panel file: it does not begin with \"Corvanthiles_Panel\"; the panel is not read.");
  ClGeneMapperImport gm;
  testsupport::WriteText(dir / "none.txt", "Version\tGM\r\n# no panel\r\n");
  EXPECT_FALSE(gm.ReadPanelFile(dir / "none.txt"));
  EXPECT_EQ(gm.error, dir / "none.txt" + ", no panel in it: no line begins with \"Panel\" and a tab");
  ClPanelManager::LoadLibraries("/nonexistent", data.Path());
}

// WriterRefusalsTest.cpp: every file writer refuses a folder, a FIFO or a device where its file
// goes, and says why in the message or log line it gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ClLogManager.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Kv1_fileio.h"

namespace {

std::vector<std::string>& Logged() {
  static std::vector<std::string> texts;
  return texts;
}

void Record(const char* text, const char*) { Logged().push_back(text ? text : ""); }
int RecordShown(const std::string& text, const std::string&, int) {
  Logged().push_back(text);
  return 0;
}

}  // namespace

// KV1, both panel forms and the size standard returned false without a log line; the project and
// SCF writers said only "Cannot create project file!" and "Can't save the scf files to the
// directory!".
TEST(WriterRefusals, EachWriterSaysWhyItsTargetCannotBeWritten) {
  testsupport::ScopedHome home;
  testsupport::TempDir dir;
  ClSample sample;
  ASSERT_TRUE(sample.LoadFromFile(testsupport::DataPath("biopython-abi/test.fsa")));
  ClPanel panel;
  panel.PanelName = "Kit";
  ClLocus* m = panel.Loci.AddNew();
  m->Reset("M", 0, 1);
  m->AddNew()->Size = 100.0f;
  ClSizeStandard standard;
  ClProject project;
  struct Writer {
    const char* name;
    const char* extension;
    std::function<bool(const std::string&)> save;
    const char* says;  // what the message begins with
  } writers[] = {
      {"project", ".KVF", [&](const std::string& p) { return project.SaveToFile(p, nullptr); },
       "Cannot create project file! "},
      {"SCF export", ".scf", [&](const std::string& p) { return sample.ExportScf(p, nullptr, 0); },
       "Can't save the scf files to the directory!\n"},
      {"KV1 export", ".kv1", [&](const std::string& p) { return sample.ExportKv1(p, false); }, "Cannot save KV1 file: "},
      {"XML panel", ".xml", [&](const std::string& p) { return SavePanelFile(panel, p); }, "Cannot save panel file "},
      {"text panel", ".txt", [&](const std::string& p) { return SavePanelFile(panel, p); }, "Cannot save panel file "},
      {"size standard", ".xml", [&](const std::string& p) { return standard.SaveToXmlFile(p); },
       "Cannot save size standard file "},
  };
  struct Target {
    const char* name;
    std::function<std::string(const std::string& extension)> make;
    bool device;
  } targets[] = {
      {"a folder",
       [&](const std::string& ext) {
         std::filesystem::create_directory(dir / ("folder" + ext));
         return dir / ("folder" + ext);
       },
       false},
      {"a FIFO",
       [&](const std::string& ext) {
         const std::string path = dir / ("fifo" + ext);
         ::mkfifo(path.c_str(), 0600);
         return path;
       },
       false},
      {"a device that is always full", [](const std::string&) { return std::string("/dev/full"); }, true},
  };
  const LogMessageBoxHook previous = SetLogMessageBoxHook(Record);
  const MessageBoxHook shown = SetMessageBoxHook(RecordShown);
  for (const Writer& writer : writers)
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(writer.name) + " to " + target.name);
      const std::string path = target.make(writer.extension);
      Logged().clear();
      EXPECT_FALSE(writer.save(path));
      bool said = false;
      for (const std::string& text : Logged())
        said = said || (text.rfind(writer.says, 0) == 0 && text.find(" a regular file '" + path + "'") != std::string::npos);
      EXPECT_TRUE(said) << (Logged().empty() ? std::string("nothing logged") : Logged().back());
      // Nothing took the place of what was there.
      std::error_code ec;
      EXPECT_EQ(std::filesystem::is_character_file(path, ec), target.device);
    }
  SetLogMessageBoxHook(previous);
  SetMessageBoxHook(shown);
}

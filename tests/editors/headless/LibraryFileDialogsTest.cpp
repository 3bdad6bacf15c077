// LibraryFileDialogsTest.cpp: the import and export file dialogs of the panel and size-standard
// managers: what they ask for, and what a cancel gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/headless/LibraryFileDialogs.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

struct LibraryFileDialogs : ::testing::Test {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
};

TEST_F(LibraryFileDialogs, ImportAsksForSeveralExistingXmlFilesAndACancelGivesNone) {
  fakes.files.answerOpen({"/data/a.xml", "/data/b.xml"});
  const ui::FileDialogResult chosen = AskImportFiles("Size Standard (*.XML)|*.XML", "/program");
  EXPECT_TRUE(chosen.ok);
  EXPECT_EQ(chosen.files, (std::vector<std::string>{"/data/a.xml", "/data/b.xml"}));
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  const ui::FileDialogSpec& spec = fakes.files.openCalls[0];
  EXPECT_EQ(spec.filter, "Size Standard (*.XML)|*.XML");
  EXPECT_EQ(spec.defaultExt, "XML");
  EXPECT_EQ(spec.initialDir, "/program");
  EXPECT_TRUE(spec.multiSelect);
  EXPECT_TRUE(spec.mustExist);
  EXPECT_FALSE(spec.overwritePrompt);

  fakes.files.cancelOpen();
  EXPECT_FALSE(AskImportFiles("Panel Template(*.XML)|*.XML", "").ok);
}

TEST_F(LibraryFileDialogs, ExportOffersTheNameAsksBeforeOverwritingAndACancelGivesNoFile) {
  fakes.files.answerSave("/out/Maize.xml");
  EXPECT_EQ(AskExportFile("Panel File (*.XML)|*.XML", "Maize"), "/out/Maize.xml");
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  const ui::FileDialogSpec& spec = fakes.files.saveCalls[0];
  EXPECT_EQ(spec.filter, "Panel File (*.XML)|*.XML");
  EXPECT_EQ(spec.defaultExt, "XML");
  EXPECT_EQ(spec.fileName, "Maize");
  EXPECT_TRUE(spec.overwritePrompt);
  EXPECT_FALSE(spec.multiSelect);

  fakes.files.cancelSave();
  EXPECT_EQ(AskExportFile("Panel File (*.XML)|*.XML", "Maize"), "");
}

}  // namespace

// ClPanelManagerTest.cpp: loading, adding, saving, deleting and importing in the two panel libraries.
#include "panels/ClPanelManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FakeLibraryPrompt.h"
#include "panels/PanelFiles.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs ClPanelManager against temporary folders and checks both the two global libraries and the
// files on disk. SetUp writes two loadable shipped panels and three customised ones, and a test
// calls Load before it works on them. In each library the panels and fileNames lists run in
// parallel, so an index found in one is valid in the other. Questions about name clashes go to a
// FakeLibraryPrompt, which a test creates just for the calls that need it.
class PanelLibraryTest : public ::testing::Test {
 protected:
  MessageCapture quiet;
  testsupport::TempDir program, data, elsewhere;
  // These two paths are built from the temporary folders, so they must be declared after them:
  // members are initialised in declaration order.
  std::string shipped = program / "Panel";
  std::string custom = data / "Customized Panel";

  void SetUp() override {
    fs::create_directories(shipped);
    fs::create_directories(custom);
    // The names are written out of order on purpose: a.xml has to come first after loading,
    // although b.xml was written first.
    Write(shipped + "/b.xml", "Identifiler_v1");
    Write(shipped + "/a.xml", "COfiler_v1");
    Write(custom + "/KVPanel_Identifiler_v1.xml", "Identifiler_v1");
    Write(custom + "/KVPanel_ABC.xml", "ABC");
    Write(custom + "/KVPanel_Customized_ABC.xml", "Customized_ABC");
    // Neither this broken XML nor the text file below adds to the count of two shipped panels.
    testsupport::WriteText(shipped + "/broken.xml", "<Panel><Loci>");
    testsupport::WriteText(shipped + "/old.txt", "Corvanthiles_Panel\nText\n");
  }
  // The libraries are globals that outlive the fixture, so they are loaded again from a program
  // folder that does not exist while the temporary folders are still there.
  void TearDown() override { ClPanelManager::LoadLibraries("/nonexistent", data.Path()); }

  static void Write(const std::string& path, const std::string& name) {
    ClPanel p;
    p.PanelName = name;
    ClLocus* m = p.Loci.AddNew();
    m->Reset("M", 0, 1);
    St_Allele* b = m->AddNew();
    b->DefSize = b->Size = 100.0f;
    // A failed ASSERT only leaves Write, not the test that called it.
    ASSERT_TRUE(SavePanelFile(p, path));
  }
  // The result counts the standard panels alone; CustomCount gives the customised ones.
  int Load() { return ClPanelManager::LoadLibraries(program.Path(), data.Path()); }
  static int CustomCount() { return CustomizedPanelLibrary.panels.GetCount(); }
};

}  // namespace

TEST_F(PanelLibraryTest, LoadsBothFoldersAndFindsShippedPanelsFirst) {
  EXPECT_EQ(Load(), 2);
  EXPECT_EQ(StandardPanelLibrary.panels.GetAt(0)->PanelName, "COfiler_v1");
  EXPECT_EQ(*StandardPanelLibrary.fileNames.GetAt(0), shipped + "/a.xml");
  EXPECT_EQ(CustomCount(), 3);
  EXPECT_EQ(CustomizedPanelLibrary.fileNames.GetCount(), 3);
  // Letter case is ignored, and the name exists in both libraries, so this also shows that the
  // shipped panel wins.
  EXPECT_EQ(ClPanelManager::FindPanel("identifiler_V1"), StandardPanelLibrary.panels.GetAt(1));
  // Part of a name is enough here. Both shipped names contain "filer_v", and the first in the list
  // is returned. An empty string, though part of any name, finds nothing.
  EXPECT_EQ(ClPanelManager::FindStandardPanel("filer_v"), StandardPanelLibrary.panels.GetAt(0));
  EXPECT_EQ(ClPanelManager::FindStandardPanel(""), nullptr);
  EXPECT_EQ(ClPanelManager::FindStandardPanel("ABC"), nullptr);
}

TEST_F(PanelLibraryTest, AddAsksForAnotherNameOnAClash) {
  Load();
  {
    SCOPED_TRACE("a free name is used unchanged and writes no file");
    // The blocks of this test build on each other: the panel added here is what "fresh" clashes
    // with further down.
    ClPanel* p = ClPanelManager::AddPanel("Fresh");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PanelName, "Fresh");
    EXPECT_EQ(*CustomizedPanelLibrary.fileNames.GetAt(CustomCount() - 1), custom + "/KVPanel_Fresh.xml");
    EXPECT_FALSE(fs::exists(custom + "/KVPanel_Fresh.xml"));
  }
  {
    SCOPED_TRACE("Customized_ABC: asked as ABC, ABC again repeats the question");
    FakeLibraryPrompt prompt;
    prompt.answers = {En_PromptAnswer::Yes, En_PromptAnswer::Yes};
    // The answer "ABC" gets the prefix back and clashes again as Customized_ABC, so a second
    // question follows. "XYZ" then becomes Customized_XYZ, which is free.
    prompt.inputs = {"ABC", "XYZ"};
    ClPanel* p = ClPanelManager::AddPanel("Customized_ABC");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PanelName, "Customized_XYZ");
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0], "Panel Name: Panel 'ABC' already exists!\nDo you want to input a new name?");
    EXPECT_EQ(prompt.initialInputs, (std::vector<std::string>{"ABC", "ABC"}));
  }
  {
    SCOPED_TRACE("letter case alone is a clash; the prefix comes off only at the start");
    FakeLibraryPrompt prompt;
    prompt.answers = {En_PromptAnswer::No};
    EXPECT_EQ(ClPanelManager::AddPanel("fresh"), nullptr);
    EXPECT_EQ(prompt.questions[0], "Panel Name: Panel 'fresh' already exists!\nDo you want to input a new name?");
    // Renaming the panel in memory is enough to cause a clash, so names are compared with the
    // loaded panels, not with the files.
    CustomizedPanelLibrary.panels.GetAt(2)->PanelName = "XCustomized_Q";
    prompt.answers = {En_PromptAnswer::No};
    EXPECT_EQ(ClPanelManager::AddPanel("XCustomized_Q"), nullptr);
    EXPECT_NE(prompt.questions[1].find("'XCustomized_Q'"), std::string::npos);
  }
  {
    SCOPED_TRACE("cancelled input, or no prompt at all");
    FakeLibraryPrompt prompt;
    // Yes without any prepared input stands for a cancelled entry, and no panel is added.
    prompt.answers = {En_PromptAnswer::Yes};
    EXPECT_EQ(ClPanelManager::AddPanel("ABC"), nullptr);
  }
  // The fake prompt went out of scope with the block above, so the clash cannot be put to anyone
  // and the call gives null.
  EXPECT_EQ(ClPanelManager::AddPanel("ABC"), nullptr);
}

TEST_F(PanelLibraryTest, SavingARenamedPanelMovesItsFile) {
  Load();
  ClPanel* abc = ClPanelManager::FindPanel("ABC");
  abc->PanelName = "Renamed";
  // Saving writes KVPanel_Renamed.xml and removes the file under the old name, so a reload does
  // not bring the panel back twice.
  ASSERT_TRUE(ClPanelManager::SavePanel(abc));
  EXPECT_FALSE(fs::exists(custom + "/KVPanel_ABC.xml"));
  EXPECT_TRUE(fs::exists(custom + "/KVPanel_Renamed.xml"));
  // Renamed onto a name whose file exists, a panel keeps its own file.
  ClPanel* other = ClPanelManager::FindPanel("Customized_ABC");
  // Moving to KVPanel_Renamed.xml would overwrite the panel saved just above.
  other->PanelName = "Renamed";
  ASSERT_TRUE(ClPanelManager::SavePanel(other));
  EXPECT_TRUE(fs::exists(custom + "/KVPanel_Customized_ABC.xml"));
  EXPECT_FALSE(ClPanelManager::SavePanel(StandardPanelLibrary.panels.GetAt(0)));
}

TEST_F(PanelLibraryTest, DeletesCustomisedPanelsOnly) {
  Load();
  // The file is made read-only first, because deleting must work for such files too.
  fs::permissions(custom + "/KVPanel_ABC.xml", fs::perms::owner_read);
  ASSERT_TRUE(ClPanelManager::DeletePanel(ClPanelManager::FindPanel("ABC")));
  EXPECT_FALSE(fs::exists(custom + "/KVPanel_ABC.xml"));
  EXPECT_EQ(CustomCount(), 2);
  // The file name has to go together with the panel, or later indexes would point at the wrong
  // file.
  EXPECT_EQ(CustomizedPanelLibrary.fileNames.GetCount(), 2);
  // A panel that belongs to neither library is refused, just like a shipped one.
  ClPanel outside;
  EXPECT_FALSE(ClPanelManager::DeletePanel(&outside));
  EXPECT_FALSE(ClPanelManager::DeletePanel(StandardPanelLibrary.panels.GetAt(0)));
  EXPECT_EQ(StandardPanelLibrary.panels.GetCount(), 2);
}

TEST_F(PanelLibraryTest, ImportGivesACustomisedName) {
  Load();
  Write(elsewhere / "in.xml", "My Panel/2");
  ClPanel* p = ClPanelManager::ImportPanel(elsewhere / "in.xml");
  ASSERT_NE(p, nullptr);
  // The space and the slash both become underscores, then the prefix is put in front. Unlike
  // AddPanel, an import writes its file at once.
  EXPECT_EQ(p->PanelName, "Customized_My_Panel_2");
  EXPECT_EQ(p->Loci.GetCount(), 1);
  EXPECT_TRUE(fs::exists(custom + "/KVPanel_Customized_My_Panel_2.xml"));

  // A clash asks; the name given then gets the prefix.
  FakeLibraryPrompt prompt;
  prompt.answers = {En_PromptAnswer::Yes};
  prompt.inputs = {"Second"};
  ClPanel* q = ClPanelManager::ImportPanel(elsewhere / "in.xml");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->PanelName, "Customized_Second");
  EXPECT_EQ(ClPanelManager::ImportPanel(elsewhere / "missing.xml"), nullptr);
}

TEST_F(PanelLibraryTest, NamesNeverLeadOutOfTheCustomisedFolder) {
  Load();
  // The last name holds a zero character, so its length is given explicitly; otherwise the string
  // would end after "n".
  for (std::string name : std::vector<std::string>{"../../escape", "a/b", "..", "x\\..\\y", std::string("n\0b", 3)}) {
    SCOPED_TRACE(name);
    ClPanel* p = ClPanelManager::AddPanel(name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fs::path(*CustomizedPanelLibrary.fileNames.GetAt(CustomCount() - 1)).parent_path(), fs::path(custom));
    ASSERT_TRUE(ClPanelManager::SavePanel(p));
  }
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(data.Path())) files += e.is_regular_file();
  // Three files come from SetUp and five from the loop. A name that led out of the data folder, or
  // two names that shared one file, would make the count smaller.
  EXPECT_EQ(files, 3u + 5u);
}

// Without a known home folder there is no customised library, and nothing is written anywhere.
TEST_F(PanelLibraryTest, UnknownFoldersGiveEmptyLibraries) {
  EXPECT_EQ(ClPanelManager::LoadLibraries("", ""), 0);
  EXPECT_EQ(CustomCount(), 0);
  EXPECT_EQ(ClPanelManager::GetPanelFileName("X"), "");
  EXPECT_EQ(ClPanelManager::AddPanel("X"), nullptr);
}

TEST_F(PanelLibraryTest, DownloadedStandardPanelsStandInForTheShippedOnesWhenThereAreAny) {
  const std::string downloaded = data / "Panel";
  EXPECT_EQ(ClPanelManager::DownloadedPanelFolder(data.Path()), downloaded);
  struct Row {
    const char* name;
    bool makeFolder;
    const char* file;  // written into the downloaded folder, or null
    bool fromDownloaded;
  } rows[] = {
      {"no downloaded folder", false, nullptr, false},
      {"an empty downloaded folder", true, nullptr, false},
      {"a folder without panel files", true, "notes.txt", false},
      {"a downloaded panel", true, "KVPanel_Lab.xml", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts without the downloaded folder, so nothing from the row before can affect it.
    fs::remove_all(downloaded);
    if (row.makeFolder) fs::create_directories(downloaded);
    // Write puts a complete panel into notes.txt as well, so it is the file name, not the content,
    // that keeps it from counting.
    if (row.file) Write(downloaded + "/" + row.file, "Lab");
    const int count = Load();
    EXPECT_EQ(ClPanelManager::StandardFolder(), row.fromDownloaded ? downloaded : shipped);
    // One downloaded panel replaces both shipped ones instead of joining them, so the count is 1
    // and not 3.
    EXPECT_EQ(count, row.fromDownloaded ? 1 : 2);
    EXPECT_EQ(ClPanelManager::FindStandardPanel("Lab") != nullptr, row.fromDownloaded);
    EXPECT_EQ(CustomCount(), 3);
  }
}

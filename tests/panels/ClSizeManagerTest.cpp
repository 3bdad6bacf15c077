// ClSizeManagerTest.cpp: loading, adding, renaming and deleting in the two size-standard libraries.
#include "panels/ClSizeManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A program folder with shipped standards and a data home with customised ones.
class SizeLibraryTest : public ::testing::Test {
 protected:
  // Loading the broken files produces notices, which this member catches. As the first member it
  // is destroyed last, and so it also covers the reload in TearDown.
  MessageCapture quiet;
  testsupport::TempDir program, data;
  // Both paths are built from the temporary folders, which must therefore be declared before them,
  // since members are initialised in order of declaration.
  std::string shipped = program / "SizeStd";
  std::string custom = data / "Customized SizeStd";

  void SetUp() override {
    fs::create_directories(shipped);
    fs::create_directories(custom);
    // File names and standard names sort in opposite ways here: b.xml holds GS500 LIZ and a.xml
    // holds ILS 600. The order in the library thus shows which of the two it follows.
    Write(shipped + "/b.xml", "GS500 LIZ", {35, 50});
    Write(shipped + "/a.xml", "ILS 600", {60});
    // This name also exists among the shipped standards, with two sizes instead of one, so the
    // number of sizes tells which library a look-up used.
    Write(custom + "/KVSize_GS500 LIZ.xml", "GS500 LIZ", {75});
    Write(custom + "/KVSize_Mine.xml", "Mine", {100});
    Write(custom + "/z_copy.xml", "Mine", {200});
    // Neither a broken file nor one that reads only in part may become a selectable standard.
    testsupport::WriteText(shipped + "/broken.xml", "<SizeStandardContainer>");
    // The root has four children here, one more than the reader accepts, although the version and
    // the standard's element are both present.
    testsupport::WriteText(shipped + "/partial.xml",
                           "<R><a/><b/><fileVersion>2</fileVersion><xmlSizeStandard/></R>");
    testsupport::WriteText(shipped + "/notes.txt", "not a standard");
  }
  // The libraries are static and outlive the fixture. This reload still runs while the temporary
  // folders exist, and each test starts by loading its own state again.
  void TearDown() override { ClSizeManager::LoadLibraries("/nonexistent", data.Path()); }

  static void Write(const std::string& path, const std::string& name, std::vector<float> sizes) {
    ClSizeStandard s;
    s.name = name;
    s.sizes = std::move(sizes);
    // There is one flag for each size. With lists of different lengths the reader would correct
    // the file and send a notice.
    s.flags.assign(s.sizes.size(), 1);
    ASSERT_TRUE(s.SaveToFile(path));
  }
  int Load() { return ClSizeManager::LoadLibraries(program.Path(), data.Path()); }
  static ClSizeManager& Custom() { return ClSizeManager::CustomizedLibrary(); }
};

}  // namespace

TEST_F(SizeLibraryTest, LoadsBothFoldersInFileNameOrderAndLeavesFailedFilesOut) {
  EXPECT_EQ(Load(), 2);
  // The variable hides the namespace only for plain uses of the name. Before a double colon the
  // compiler looks only for namespaces, types and templates, so std::vector further down still
  // works.
  const auto& std = ClSizeManager::StandardLibrary();
  EXPECT_EQ(std.standards.GetAt(0)->name, "ILS 600");
  // The files list runs parallel to the standards: the path at an index belongs to the standard at
  // the same index.
  EXPECT_EQ(*std.files.GetAt(0), shipped + "/a.xml");
  EXPECT_EQ(Custom().standards.GetCount(), 3);
  EXPECT_EQ(Custom().files.GetCount(), 3);
  // Shipped library first; names compare case-sensitively; of two customised files with one
  // name the first in file-name order wins.
  EXPECT_EQ(ClSizeManager::FindSizeStandard("GS500 LIZ")->sizes.size(), 2u);
  EXPECT_EQ(ClSizeManager::FindSizeStandard("gs500 liz"), nullptr);
  EXPECT_EQ(ClSizeManager::FindSizeStandard("Mine")->sizes, (std::vector<float>{100}));
}

TEST_F(SizeLibraryTest, AddAsksAboutAClashingName) {
  // The blocks below share this loaded state and the folder on disk, so what one of them adds is
  // still there for the next.
  Load();
  {
    SCOPED_TRACE("No, then a new name: a new standard whose saved file carries that name");
    FakeLibraryPrompt prompt;
    prompt.answers = {En_PromptAnswer::No};
    prompt.inputs = {"N"};
    std::string name = "ILS 600";
    ClSizeStandard* s = ClSizeManager::AddSizeStandard(name);
    ASSERT_NE(s, nullptr);
    // The name is passed by reference and comes back as the one finally chosen, so a caller must
    // read it again after the call.
    EXPECT_EQ(name, "N");
    // One question is enough because the new name N does not clash with anything.
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0],
              "Size Name: Size standard 'ILS 600' already exists!\nDo you want to replace it?\nClick 'No' to input a new name");
    s->sizes = {1};
    s->flags = {1};
    ASSERT_TRUE(ClSizeManager::SaveSizeStandard(s));
    EXPECT_TRUE(fs::exists(custom + "/KVSize_N.xml"));
  }
  {
    SCOPED_TRACE("Yes returns the existing standard, here a shipped one");
    FakeLibraryPrompt prompt;
    prompt.answers = {En_PromptAnswer::Yes};
    std::string name = "ILS 600";
    // The object already in the shipped library is returned, not a customised copy. That is why
    // saving it is refused in the next line.
    EXPECT_EQ(ClSizeManager::AddSizeStandard(name), ClSizeManager::StandardLibrary().standards.GetAt(0));
    EXPECT_FALSE(ClSizeManager::SaveSizeStandard(ClSizeManager::StandardLibrary().standards.GetAt(0)));
  }
  {
    SCOPED_TRACE("the prefix comes off only at the start of the name");
    Write(custom + "/p.xml", "Customized_Mine", {1});
    Write(custom + "/q.xml", "ACustomized_Mine", {1});
    // The two files were written behind the library's back and become known only through another
    // load.
    Load();
    FakeLibraryPrompt prompt;
    // One answer is queued for each of the two calls. A cancelled question gives a null standard,
    // and only the text of the question matters here.
    prompt.answers = {En_PromptAnswer::Cancel, En_PromptAnswer::Cancel};
    std::string name = "Customized_Mine";
    EXPECT_EQ(ClSizeManager::AddSizeStandard(name), nullptr);
    name = "ACustomized_Mine";
    EXPECT_EQ(ClSizeManager::AddSizeStandard(name), nullptr);
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_NE(prompt.questions[0].find("'Mine'"), std::string::npos);
    EXPECT_NE(prompt.questions[1].find("'ACustomized_Mine'"), std::string::npos);
  }
  {
    SCOPED_TRACE("an empty new name or no prompt at all declines");
    FakeLibraryPrompt prompt;
    prompt.answers = {En_PromptAnswer::No};
    prompt.inputs = {""};
    std::string name = "Mine";
    EXPECT_EQ(ClSizeManager::AddSizeStandard(name), nullptr);
  }
  // The scripted prompt was uninstalled at the end of the block above. With nobody to ask, a clash
  // counts as declined and the existing standard is not replaced.
  std::string name = "Mine";
  EXPECT_EQ(ClSizeManager::AddSizeStandard(name), nullptr);
}

TEST_F(SizeLibraryTest, SavingARenamedStandardMovesItsFile) {
  Load();
  ClSizeStandard* mine = ClSizeManager::FindSizeStandard("Mine");
  // The new name exists only in memory until the standard is saved. Saving then writes the file
  // under the new name and removes the old one.
  mine->name = "Renamed";
  ASSERT_TRUE(ClSizeManager::SaveSizeStandard(mine));
  EXPECT_FALSE(fs::exists(custom + "/KVSize_Mine.xml"));
  EXPECT_TRUE(fs::exists(custom + "/KVSize_Renamed.xml"));
  // The path is updated in place, so index 1 still matches the standard at index 1.
  EXPECT_EQ(*Custom().files.GetAt(1), custom + "/KVSize_Renamed.xml");

  // The second "Mine" renamed onto a name whose file exists keeps its own file.
  ClSizeStandard* copy = Custom().standards.GetAt(2);
  copy->name = "Renamed";
  ASSERT_TRUE(ClSizeManager::SaveSizeStandard(copy));
  EXPECT_TRUE(fs::exists(custom + "/z_copy.xml"));
  ClSizeStandard back;
  // Reading 100 and not 200 shows that the second standard did not overwrite the file of the first
  // one, even though both now carry the same name.
  ASSERT_EQ(back.LoadFromFile(custom + "/KVSize_Renamed.xml"), 1);
  EXPECT_EQ(back.sizes, (std::vector<float>{100}));
}

TEST_F(SizeLibraryTest, DeletesCustomisedStandardsOnly) {
  Load();
  // A read-only file can refuse to be deleted on Windows, so the test makes sure that this
  // attribute does not get in the way.
  fs::permissions(custom + "/KVSize_Mine.xml", fs::perms::owner_read);
  ClSizeStandard* mine = ClSizeManager::FindSizeStandard("Mine");
  ASSERT_TRUE(ClSizeManager::DeleteSizeStandard(mine));
  EXPECT_FALSE(fs::exists(custom + "/KVSize_Mine.xml"));
  // The standard and its path must go together, or the two parallel lists would no longer match.
  EXPECT_EQ(Custom().standards.GetCount(), 2);
  EXPECT_EQ(Custom().files.GetCount(), 2);

  EXPECT_FALSE(ClSizeManager::DeleteSizeStandard(ClSizeManager::StandardLibrary().standards.GetAt(0)));
  EXPECT_EQ(ClSizeManager::StandardLibrary().standards.GetCount(), 2);

  // A standard whose file is already gone is removed all the same.
  fs::remove(*Custom().files.GetAt(0));
  EXPECT_TRUE(ClSizeManager::DeleteSizeStandard(Custom().standards.GetAt(0)));
}

TEST_F(SizeLibraryTest, NamesNeverLeadOutOfTheCustomisedFolder) {
  Load();
  // The length is given for the last name because a string built from the bare literal would end
  // at the embedded null. The loop variable is a copy, since AddSizeStandard may change the name
  // it is given.
  for (std::string name : std::vector<std::string>{"../../escape", "a/b", "..", "x\\..\\y", std::string("nul\0byte", 8)}) {
    SCOPED_TRACE(name);
    std::string path = ClSizeManager::GetFileName(name);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(custom));
    ClSizeStandard* s = ClSizeManager::AddSizeStandard(name);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(ClSizeManager::SaveSizeStandard(s));
  }
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(data.Path())) files += e.is_regular_file();
  // Three files come from SetUp and each of the five names adds one. A lower count would mean that
  // two names were mapped to the same file and one overwrote the other.
  EXPECT_EQ(files, 3u + 5u);
  EXPECT_FALSE(fs::exists(program / "escape.xml"));
}

// Without a known home folder there is no customised library, and nothing is written anywhere.
TEST_F(SizeLibraryTest, UnknownFoldersGiveEmptyLibraries) {
  EXPECT_EQ(ClSizeManager::LoadLibraries("", ""), 0);
  EXPECT_EQ(Custom().standards.GetCount(), 0);
  std::string name = "X";
  // No name clashes in an empty library, so the null result comes from the lack of a folder and
  // not from a declined question.
  EXPECT_EQ(ClSizeManager::AddSizeStandard(name), nullptr);
}

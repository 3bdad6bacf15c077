// SystemHelpersTest.cpp: wait cursor, per-user folders, guarded folder deletion, Office versions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/AppFolders.h"
#include "core/RunCursorSetup.h"
#include "core/SystemHelpers.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Collects each cursor the hook reports, in order. It is a global so that the hook lambda can
// reach it without a capture.
std::vector<int16_t> gShown;

TEST(RunCursorSetup, NestedGuardsRestoreTheOuterStartCursorAlsoOnException) {
  gShown.clear();
  SetScreenCursor(crArrow);
  // Installed after the arrow is set, so the record starts with the outer guard.
  ScreenCursorHook old = SetScreenCursorHook([](int16_t c) { gShown.push_back(c); });
  try {
    __RunCursorSetup outer;
    {
      __RunCursorSetup inner;
      EXPECT_EQ(GetScreenCursor(), crHourGlass);
    }
    EXPECT_EQ(GetScreenCursor(), crHourGlass);
    // Thrown while the outer guard is alive: unwinding destroys it before the handler runs.
    throw std::runtime_error("load failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetScreenCursor(), crArrow);
  // The four entries are the outer guard's start, the inner guard's start, the inner guard's end,
  // which restores the hourglass it found, and the outer guard's end.
  EXPECT_EQ(gShown, (std::vector<int16_t>{crHourGlass, crHourGlass, crHourGlass, crArrow}));
  // The previous hook goes back first, so the final reset of the cursor is not recorded.
  SetScreenCursorHook(old);
  SetScreenCursor(crDefault);
}

TEST(SystemHelpers, PerUserFoldersAreCreatedUnderTheHome) {
  testsupport::ScopedHome home;
  const std::string settings = GetUserDataFolder();
  EXPECT_EQ(settings, home.ConfigHome() + "/Corvanthiles/Allotrace/");
  EXPECT_TRUE(fs::is_directory(settings));

  const std::string images = MakeLocalAppDataFolder("Allotrace", "GenoImage", "", "");
  EXPECT_EQ(images, home.DataHome() + "/Allotrace/GenoImage/");
  EXPECT_TRUE(fs::is_directory(images));
  // Empty parts are skipped and leave no doubled slash.
  EXPECT_EQ(MakeLocalAppDataFolder("", "", "x"), home.DataHome() + "/x/");

  // The last of these climbs out: "a/.." is back at the start and the second ".." goes above it. A
  // refused part gives an empty path.
  for (const char* bad : {"..", ".", "a/../../b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(MakeLocalAppDataFolder("Allotrace", bad), "");
  }
}

// Without a base folder the answer must be empty. A path built on an empty base would start at the
// file system root, and a later deletion would work from there.
TEST(SystemHelpers, NoHomeGivesEmptyFoldersNotTheRoot) {
  testsupport::ScopedEnv home("HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
  EXPECT_EQ(GetUserDataFolder(), "");
  EXPECT_EQ(MakeLocalAppDataFolder("Allotrace"), "");
  EXPECT_FALSE(DeleteFolderTree("/tmp/anything/here"));
}

class DeleteFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home_ member is constructed before SetUp runs, so this path lies in the temporary home.
    data_ = AppFolders::DataHome();
    fs::create_directories(data_ + "/Panel/sub/deeper");
    testsupport::WriteText(data_ + "/Panel/a.xml", "a");
    testsupport::WriteText(data_ + "/Panel/.hidden", "h");
    testsupport::WriteText(data_ + "/Panel/sub/b.xml", "b");
    testsupport::WriteText(data_ + "/Panel/sub/deeper/c.xml", "c");
    testsupport::WriteText(outside_ / "keep.txt", "precious");
  }

  testsupport::ScopedHome home_;
  testsupport::TempDir outside_;
  std::string data_;
};

// Both deletion functions must refuse each path, and the checks after the loop confirm that
// nothing was removed on the way to returning false.
TEST_F(DeleteFolderTest, RefusesEverythingOutsideTheProgramsOwnFolders) {
  struct Row {
    const char* name;
    std::string path;
  } rows[] = {
      {"empty", ""},
      {"drive-root length", "/a/"},
      {"a foreign folder", outside_.Path()},
      {"the data home itself", data_},
      {"the settings folder itself", AppFolders::SettingsFolder()},
      {"dot-dot out of the data home", data_ + "/Panel/../../../.."},
      {"relative", "Panel"},
      {"sibling with the root as prefix", data_ + "X/Panel"},
  };
  // This folder exists, so its refusal cannot come from a missing path. Its name begins with the
  // characters of the data home, which a plain comparison of prefixes would accept.
  fs::create_directories(data_ + "X/Panel");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(DeleteFolderTree(row.path));
    EXPECT_FALSE(DeleteFolderFiles(row.path, true));
  }
  EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));
  EXPECT_TRUE(fs::exists(data_ + "/Panel/a.xml"));
  EXPECT_TRUE(fs::exists(data_ + "X/Panel"));
}

// The links sit inside the allowed folder but lead out of it, so a check of the path text alone
// would let the deletion reach the outside files.
TEST_F(DeleteFolderTest, NeverFollowsSymbolicLinks) {
  fs::create_directory_symlink(outside_.Path(), data_ + "/Panel/link");
  fs::create_directory_symlink(outside_.Path(), data_ + "/Linked");
  EXPECT_FALSE(DeleteFolderTree(data_ + "/Linked"));          // the target itself
  EXPECT_FALSE(DeleteFolderFiles(data_ + "/Linked/", false));
  EXPECT_FALSE(DeleteFolderTree(data_ + "/Linked/inner"));    // a path through a link
  EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));

  EXPECT_TRUE(DeleteFolderFiles(data_ + "/Panel/", true));  // the link inside is removed as a link
  // symlink_status examines the link itself and not the folder it leads to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data_ + "/Panel/link")));
  EXPECT_TRUE(fs::exists(outside_ / "keep.txt"));
}

TEST_F(DeleteFolderTest, FilesOnlyOrWithSubfolders) {
  EXPECT_TRUE(DeleteFolderFiles(data_ + "/Panel/", false));
  EXPECT_FALSE(fs::exists(data_ + "/Panel/a.xml"));
  EXPECT_FALSE(fs::exists(data_ + "/Panel/.hidden"));  // emptying takes hidden files too
  EXPECT_TRUE(fs::exists(data_ + "/Panel/sub/b.xml"));
  // The path is accepted with or without its closing slash. Subfolders go this time, but the
  // folder itself stays.
  EXPECT_TRUE(DeleteFolderFiles(data_ + "/Panel", true));
  EXPECT_FALSE(fs::exists(data_ + "/Panel/sub"));
  EXPECT_TRUE(fs::is_directory(data_ + "/Panel"));
}

TEST_F(DeleteFolderTest, TreeDeletionKeepsDotNamesAndRemovesReadOnlyFiles) {
  chmod((data_ + "/Panel/sub/b.xml").c_str(), 0444);
  // A false result can follow a partial deletion: the subfolder is gone although the call reports
  // failure. DeleteFolderFiles differs, as it takes hidden files too.
  EXPECT_FALSE(DeleteFolderTree(data_ + "/Panel"));  // .hidden stays, so Panel stays
  EXPECT_TRUE(fs::exists(data_ + "/Panel/.hidden"));
  EXPECT_FALSE(fs::exists(data_ + "/Panel/sub"));
  fs::remove(data_ + "/Panel/.hidden");
  EXPECT_TRUE(DeleteFolderTree(data_ + "/Panel/"));
  EXPECT_FALSE(fs::exists(data_ + "/Panel"));
  // Deleting a folder that does not exist counts as failure, not as success.
  EXPECT_FALSE(DeleteFolderTree(data_ + "/Panel"));  // gone already

  const std::string images = MakeLocalAppDataFolder("Allotrace", "GenoImage");
  testsupport::WriteText(images + "s1.bmp", "x");
  EXPECT_TRUE(DeleteFolderFiles(images, false));
  EXPECT_FALSE(fs::exists(images + "s1.bmp"));
}

TEST(SystemHelpers, OfficeVersionTexts) {
  struct Row {
    const char* text;
    bool atLeast12;
  } rows[] = {{"Excel.Application.12", true}, {"Excel.Application.16", true},
              {"Word.Application.11", false}, {"", false},
              {"Excel.Application", false},   {"excel.application.9", false}};
  for (const Row& row : rows) {
    // The number after the last dot decides, so a text without one gives false, as does the empty
    // text.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(IsOfficeVersion12OrLater(row.text), row.atLeast12);
  }
  EXPECT_FALSE(GetOfficeVersions(true));
  EXPECT_FALSE(GetOfficeVersions(false));
  EXPECT_EQ(GetSettingsLocaleId(), 1033);
}

}  // namespace

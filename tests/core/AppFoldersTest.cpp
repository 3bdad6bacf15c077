// AppFoldersTest.cpp: the XDG mapping and the program folder of build and installed layouts.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppFolders.h"
#include "testsupport/TestSupport.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;

// Checks which folders come out of the environment variables, and how the program folder is chosen
// and overridden. The tests change the environment, a temporary folder tree and the stored program
// folder.
TEST(AppFolders, MapsTheWindowsFoldersToXdg) {
  // A trailing slash is dropped ("/c/" gives "/c"), and the first absolute entry of the list is
  // used, so "rel:/y" gives "/y".
  struct Row {
    const char* name;
    const char* home;
    const char* config;
    const char* data;
    const char* dirs;
    std::string roaming, local, common;
  } rows[] = {
      {"defaults from HOME", "/h", nullptr, nullptr, nullptr, "/h/.config", "/h/.local/share", "/etc/xdg"},
      {"xdg variables", "/h", "/c/", "/d", "/x:/y", "/c", "/d", "/x"},
      {"relative values are ignored", "/h", "rel", "rel", "rel:/y", "/h/.config", "/h/.local/share", "/y"},
      {"no home", nullptr, nullptr, nullptr, "", "", "", "/etc/xdg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A null value takes the constructor without a value, keeping unset apart from empty.
    auto set = [](const char* n, const char* v) {
      return v ? std::make_unique<ScopedEnv>(n, v) : std::make_unique<ScopedEnv>(n);
    };
    // The guards are held in named variables so that they last until the checks of this row are
    // done.
    auto a = set("HOME", row.home), b = set("XDG_CONFIG_HOME", row.config),
         c = set("XDG_DATA_HOME", row.data), d = set("XDG_CONFIG_DIRS", row.dirs);
    EXPECT_EQ(AppFolders::RoamingAppData(), row.roaming);
    EXPECT_EQ(AppFolders::LocalAppData(), row.local);
    EXPECT_EQ(AppFolders::CommonAppData(), row.common);
    // Without a home the result stays empty instead of becoming a path from the root.
    EXPECT_EQ(AppFolders::SettingsFolder(), row.roaming.empty() ? "" : row.roaming + "/Corvanthiles/Allotrace");
  }
}

TEST(AppFolders, ProgramFolderOfBuildTreeAndInstall) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "usr/lib/Allotrace");
  // The share folder does not exist yet, so the given folder itself is returned; once it is
  // created, the same call leads there.
  EXPECT_EQ(AppFolders::ProgramFolderFor(dir / "usr/lib/Allotrace"), dir / "usr/lib/Allotrace");
  fs::create_directories(dir / "usr/share/allotrace");
  EXPECT_EQ(AppFolders::ProgramFolderFor(dir / "usr/lib/Allotrace"), dir / "usr/share/allotrace");
  EXPECT_EQ(AppFolders::ProgramFolderFor(dir / "build/Allotrace/"), dir / "build/Allotrace");

  AppFolders::SetProgramFolder(dir / "x/");
  EXPECT_EQ(AppFolders::ProgramFolder(), dir / "x");
  // An empty path drops the override and goes back to the folder derived from the executable.
  AppFolders::SetProgramFolder("");
  EXPECT_EQ(AppFolders::ProgramFolder(), AppFolders::ProgramFolderFor(AppFolders::ExecutableFolder()));
}

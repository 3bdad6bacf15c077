// test_tidewash.cpp: runs the real tidewash binary from folders named after products.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// Every settings file any product row could name, relative to the temporary root.
const std::vector<std::string> kAllFiles = {
    "roam/Corvanthiles/Allotrace/Allotrace.ini",
    "roam/Corvanthiles/Allotrace/CommentsTemplate.ini",
    "roam/Corvanthiles/Allotrace/codis.ini",
    "roam/Corvanthiles/Allotrace/Other.ini",
    "roam/Corvanthiles/Brindlecote/Brindlecote.ini",
    "roam/Corvanthiles/Brindlecote/Drumlane.ini",
    "roam/Corvanthiles/Brindlecote/Fenmoral.ini",
    "roam/Corvanthiles/Brindlecote/CommentsTemplate.ini",
    "roam/Corvanthiles/Brindlecote/codis.ini",
    "roam/Corvanthiles/Kestrova/Kestrova.ini",
    "roam/Corvanthiles/Wenlockry/Wenlockry.ini",
    "local/Corvanthiles/Tollbarrow/Kestrova.ini",
    "local/Corvanthiles/Tollbarrow/codis.ini",
    "common/Corvanthiles/Pellucine/Pellucine.ini",
    "common/Corvanthiles/Config/ZELK_ClientConfig.ini",
    "common/Corvanthiles/Config/BRASK_ClientConfig.ini",
    "common/Corvanthiles/Config/VELTA_ClientConfig.ini",
    "common/Corvanthiles/Config/SAFFROLE_ClientConfig.ini",
    "common/Corvanthiles/Config/GRISTMERE_ClientConfig.ini",
};

// An exitCode of -1 means that the run did not end in a normal exit, so it can't pass for a
// success.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// A temporary root with all of kAllFiles in it and the environment pointing there, so the tool
// under test works on these files and not on the user's own. Run() starts the tool as a child
// process, which inherits these variables.
class Sandbox {
 public:
  Sandbox()
      : home_("HOME", dir_ / "home"),
        roam_("XDG_CONFIG_HOME", dir_ / "roam"),
        local_("XDG_DATA_HOME", dir_ / "local"),
        common_("XDG_CONFIG_DIRS", dir_ / "common"),
        platform_("QT_QPA_PLATFORM", "offscreen"),
        autoclose_("TIDEWASH_AUTOCLOSE_MS", "50") {
    for (const std::string& f : kAllFiles) Create(f);
  }

  std::string Path(const std::string& rel) const { return dir_ / rel; }

  void Create(const std::string& rel) const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    WriteText(Path(rel), "[SETTING]\r\n");
  }

  // Names the files of kAllFiles that are gone. Comparing this set for equality catches a file
  // deleted by mistake as well as one left behind. symlink_status looks at the entry itself, so a
  // link whose target is gone still counts as present.
  std::set<std::string> Missing() const {
    std::set<std::string> missing;
    for (const std::string& f : kAllFiles)
      if (!fs::exists(fs::symlink_status(Path(f)))) missing.insert(f);
    return missing;
  }

  // Places a copy of the binary in toolFolder and runs it from there, since the folder's name is
  // what selects the product. The path is relative to the temporary root.
  RunResult Run(const std::string& toolFolder, const std::string& args = "") const {
    fs::path folder = Path(toolFolder);
    fs::create_directories(folder);
    fs::path tool = folder / "tidewash";
    // A second run in the same sandbox finds the copy already there, and copy_file would fail on
    // an existing target.
    if (!fs::exists(tool)) fs::copy_file(TIDEWASH_BINARY, tool);
    std::string out = Path("out.txt");
    std::string cmd = "'";
    // The paths are quoted for the shell but args is not, so "x Wise" arrives as two arguments and
    // an empty string as none. Only standard output is kept for comparison.
    cmd.append(tool.string()).append("' ").append(args).append(" > '").append(out).append("' 2>/dev/null");
    RunResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadText(out);
    return r;
  }

 private:
  // Declared before the environment members because their values are built from it; it is also
  // destroyed after them.
  TempDir dir_;
  ScopedEnv home_, roam_, local_, common_, platform_, autoclose_;
};

// The whole expected output, compared exactly: caption, colon, text and one newline.
const std::string kMessage = "Information: Default Values Reset Successfully!\n";

}  // namespace

// Each row names a tool folder, its arguments, the exact set of files that must disappear and
// whether the message is printed.
TEST(Tidewash, DeletesTheFilesOfTheProductItsFolderNames) {
  struct Row {
    const char* name;
    const char* toolFolder;
    const char* args;
    std::set<std::string> deleted;
    bool message;
  };
  // Rows with two product words in the path check precedence: "Kestrova/Drumlane" must delete
  // Drumlane.ini and leave both Kestrova.ini files alone. The rows with an empty set still expect
  // the success message, as finding nothing to delete is no error.
  const Row rows[] = {
      {"allotrace", "opt/Allotrace", "",
       {"roam/Corvanthiles/Allotrace/Allotrace.ini", "roam/Corvanthiles/Allotrace/CommentsTemplate.ini",
        "roam/Corvanthiles/Allotrace/codis.ini"},
       true},
      {"brindlecote with its client config", "opt/Brindlecote/bin", "",
       {"roam/Corvanthiles/Brindlecote/Brindlecote.ini", "roam/Corvanthiles/Brindlecote/CommentsTemplate.ini",
        "roam/Corvanthiles/Brindlecote/codis.ini", "common/Corvanthiles/Config/BRASK_ClientConfig.ini"},
       true},
      {"drumlane wins over kestrova", "Kestrova/Drumlane", "",
       {"roam/Corvanthiles/Brindlecote/Drumlane.ini", "roam/Corvanthiles/Brindlecote/CommentsTemplate.ini",
        "roam/Corvanthiles/Brindlecote/codis.ini", "common/Corvanthiles/Config/BRASK_ClientConfig.ini"},
       true},
      {"oxtallow lives in the local folder", "opt/Oxtallow", "",
       {"local/Corvanthiles/Tollbarrow/Kestrova.ini", "local/Corvanthiles/Tollbarrow/codis.ini"}, true},
      {"saffrole", "opt/Saffrole", "",
       {"roam/Corvanthiles/Brindlecote/Fenmoral.ini", "roam/Corvanthiles/Brindlecote/CommentsTemplate.ini",
        "roam/Corvanthiles/Brindlecote/codis.ini", "common/Corvanthiles/Config/SAFFROLE_ClientConfig.ini"},
       true},
      {"gristmere before saffrole", "Saffrole/Gristmere", "",
       {"roam/Corvanthiles/Brindlecote/Fenmoral.ini", "roam/Corvanthiles/Brindlecote/CommentsTemplate.ini",
        "roam/Corvanthiles/Brindlecote/codis.ini", "common/Corvanthiles/Config/GRISTMERE_ClientConfig.ini"},
       true},
      {"pellucine uses the common folder", "opt/Pellucine", "",
       {"common/Corvanthiles/Pellucine/Pellucine.ini", "common/Corvanthiles/Config/VELTA_ClientConfig.ini"}, true},
      {"lower-case word matches nothing", "opt/allotrace", "", {}, true},
      {"no product word", "opt/tools", "", {}, true},
      {"Wise shows nothing", "opt/Allotrace", "Wise",
       {"roam/Corvanthiles/Allotrace/Allotrace.ini", "roam/Corvanthiles/Allotrace/CommentsTemplate.ini",
        "roam/Corvanthiles/Allotrace/codis.ini"},
       false},
      {"wise in lower case still shows", "opt/Allotrace", "wise",
       {"roam/Corvanthiles/Allotrace/Allotrace.ini", "roam/Corvanthiles/Allotrace/CommentsTemplate.ini",
        "roam/Corvanthiles/Allotrace/codis.ini"},
       true},
      {"Wise as second argument still shows", "opt/Allotrace", "x Wise",
       {"roam/Corvanthiles/Allotrace/Allotrace.ini", "roam/Corvanthiles/Allotrace/CommentsTemplate.ini",
        "roam/Corvanthiles/Allotrace/codis.ini"},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh sandbox for each row, so that files deleted for one product don't count towards the
    // next.
    Sandbox box;
    RunResult r = box.Run(row.toolFolder, row.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(box.Missing(), row.deleted);
    EXPECT_EQ(r.output, row.message ? kMessage : std::string());

    // A second run finds nothing more to delete and says the same.
    RunResult again = box.Run(row.toolFolder, row.args);
    EXPECT_EQ(again.exitCode, 0);
    // Nothing is recreated between the runs, so the set must be the same as before.
    EXPECT_EQ(box.Missing(), row.deleted);
    EXPECT_EQ(again.output, r.output);
  }
}

// Covers three cases in one sandbox: a link in place of a file, a folder in place of a file, and a
// link in place of the product folder. The outside files carry names that the tool deletes, so
// following a link would show.
TEST(Tidewash, NeverFollowsLinksOutOfItsFolders) {
  Sandbox box;
  TempDir outside;
  WriteText(outside / "Allotrace.ini", "keep");
  WriteText(outside / "codis.ini", "keep");
  // The settings file is a link to a file elsewhere: the link goes, the target stays.
  fs::remove(box.Path("roam/Corvanthiles/Allotrace/Allotrace.ini"));
  // The regular file had to be removed first, as create_symlink fails on an existing path.
  fs::create_symlink(outside / "Allotrace.ini", box.Path("roam/Corvanthiles/Allotrace/Allotrace.ini"));
  // codis.ini is a folder: folders are never deleted.
  fs::remove(box.Path("roam/Corvanthiles/Allotrace/codis.ini"));
  // The folder is empty, so a plain remove would succeed on it; that it survives shows that the
  // tool tells folders from files.
  fs::create_directory(box.Path("roam/Corvanthiles/Allotrace/codis.ini"));

  RunResult r = box.Run("opt/Allotrace", "Wise");
  EXPECT_EQ(r.exitCode, 0);
  // Looks at the link itself. A plain exists() follows it, and would also be false if the target
  // had been deleted and the link left behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(box.Path("roam/Corvanthiles/Allotrace/Allotrace.ini"))));
  EXPECT_EQ(ReadText(outside / "Allotrace.ini"), "keep");
  EXPECT_TRUE(fs::is_directory(box.Path("roam/Corvanthiles/Allotrace/codis.ini")));

  // The product folder itself is a link to another place: nothing there is touched.
  fs::remove_all(box.Path("roam/Corvanthiles/Allotrace"));
  // Through this link the tool's usual paths lead to the two outside files, which must both keep
  // their text.
  fs::create_directory_symlink(outside.Path(), box.Path("roam/Corvanthiles/Allotrace"));
  r = box.Run("opt/Allotrace", "Wise");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadText(outside / "Allotrace.ini"), "keep");
  EXPECT_EQ(ReadText(outside / "codis.ini"), "keep");
}

// Uses Brindlecote because its files lie in two places, the roaming folder and the common one, so
// one can be unknown while the other still works.
TEST(Tidewash, MissingHomeSkipsOnlyThoseFolders) {
  Sandbox box;
  // Declared after box so that they act on top of the values the sandbox has set. XDG_CONFIG_DIRS
  // is left alone, which is why the common folder is still found.
  ScopedEnv noHome("HOME"), noRoam("XDG_CONFIG_HOME");
  RunResult r = box.Run("opt/Brindlecote", "Wise");
  EXPECT_EQ(r.exitCode, 0);
  // Roaming folder unknown: its files stay; the common client config still goes.
  EXPECT_EQ(box.Missing(), std::set<std::string>{"common/Corvanthiles/Config/BRASK_ClientConfig.ini"});
}

// FileIOTest.cpp: capped reads and all-or-nothing writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "core/ClByteReader.h"
#include "core/ClFileSource.h"
#include "core/FileIO.h"
#include "testsupport/TestSupport.h"

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

TEST(FileIO, ReadsWholeFilesAndRefusesOversizedOnes) {
  TempDir dir;
  WriteText(dir / "a.bin", std::string("abc\0def", 7));
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(FileIO::ReadAll(dir / "a.bin", bytes, error));
  EXPECT_EQ(bytes.size(), 7u);
  EXPECT_FALSE(FileIO::ReadAll(dir / "a.bin", bytes, error, 6));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find("larger"), std::string::npos);
  EXPECT_FALSE(FileIO::ReadAll(dir / "missing", bytes, error));
  EXPECT_FALSE(FileIO::ReadAll(dir.Path(), bytes, error));  // a folder
}

// The kernel copies a file several times slower into a target a few bytes past a page start
// (where the heap puts large blocks) on some machines: read buffers start on a page, fresh or
// kept from file to file, small or with the large-page hint.
TEST(FileIO, ReadBuffersStartOnAPage) {
  TempDir dir;
  FileIO::ByteBuffer kept;
  for (size_t size : {size_t(1), size_t(4095), size_t(300) << 10, size_t(5) << 20, size_t(100)}) {
    SCOPED_TRACE(size);
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = char('a' + i % 26);
    WriteText(dir / "f.bin", text);
    FileIO::ByteBuffer fresh;
    std::string error;
    for (FileIO::ByteBuffer* bytes : {&fresh, &kept}) {
      ASSERT_TRUE(FileIO::ReadAll(dir / "f.bin", *bytes, error)) << error;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes->data()) % FileIO::kReadBufferAlignment, 0u);
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
    // A reader's window over the file is such a buffer too.
    ClFileSource file;
    ASSERT_TRUE(file.Open(dir / "f.bin", error)) << error;
    ClByteReader in(file, En_ByteOrder::Little);
    EXPECT_EQ(in.U8(), uint8_t('a'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(file.Window().data()) % FileIO::kReadBufferAlignment, 0u);
  }
}

TEST(FileIO, AtomicWriteReplacesOrLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir / "project.KFP";
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(path, std::string_view("first"), error)) << error;
  ASSERT_TRUE(FileIO::WriteAtomically(path, std::string_view("second"), error)) << error;
  EXPECT_EQ(ReadText(path), "second");

  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    ::chmod(dir.Path().c_str(), 0500);
    EXPECT_FALSE(FileIO::WriteAtomically(path, std::string_view("third"), error));
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadText(path), "second");
  }
  // A target that is a folder cannot be replaced; no temporary file is left behind.
  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(FileIO::WriteAtomically(dir / "sub", std::string_view("x"), error));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(FileIO::WriteAtomically(dir / "no/such/folder/f", std::string_view("x"), error));
}

TEST(FileIO, StreamedFileReplacesOnlyWhenCommittedWhole) {
  TempDir dir;
  const std::string path = dir / "image.bin";
  WriteText(path, "old");
  const auto bytes = [](std::string_view text) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  std::string error;
  {
    FileIO::AtomicFile file;  // dropped without a commit
    ASSERT_TRUE(file.Open(path, error)) << error;
    EXPECT_TRUE(file.Append(bytes("new")));
  }
  {
    FileIO::AtomicFile file;  // a patch past the end fails the whole file
    ASSERT_TRUE(file.Open(path, error));
    EXPECT_TRUE(file.Append(bytes("abc")));
    EXPECT_FALSE(file.WriteAt(2, bytes("xy")));
    EXPECT_FALSE(file.Append(bytes("d")));
    EXPECT_FALSE(file.Commit(error));
  }
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
  FileIO::AtomicFile file;
  ASSERT_TRUE(file.Open(path, error));
  EXPECT_TRUE(file.Append(bytes("0000")));
  EXPECT_TRUE(file.Append(bytes("tail")));
  EXPECT_TRUE(file.WriteAt(1, bytes("12")));
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(ReadText(path), "0120tail");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIO, RefusesToReplaceWhatIsNotARegularFile) {
  // A device or folder at the target is never renamed over.
  std::string error;
  EXPECT_FALSE(FileIO::WriteAtomically("/dev/null", std::string_view("x"), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A FIFO named like a data file blocked the reader in open (no writer ever comes); it is
// refused as what it is.
TEST(FileIO, AFifoIsRefusedWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir / "panel.xml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(FileIO::ReadAll(fifo, bytes, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A save killed part-way leaves its hidden temporary file; the next save of the same target
// removes such leftovers and nothing else: not a user's hidden copy that merely looks like one
// (".plate.KFP.backup" has six letters after the name too), not those of other targets, and not
// the file of a save still running. The saved file has the usual mode under the umask, which
// the save leaves as it was.
TEST(FileIO, ASaveRemovesTheLeftoversOfKilledSavesOfItsTarget) {
  TempDir dir;
  for (const char* name : {".plate.KFP.aB3xY9.allotrace-tmp", ".plate.KFP.Zz0000.allotrace-tmp", ".plate.KFP.backup",
                           ".plate.KFP.aB3xY9", ".other.KFP.aB3xY9.allotrace-tmp", ".plate.KFP.aB3.allotrace-tmp",
                           ".plate.KFP.tmp", "plate.KFP.aB3xY9"})
    WriteText(dir / name, "left");
  std::filesystem::create_directory(dir / ".plate.KFP.Folder.allotrace-tmp");
  const mode_t before = ::umask(027);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("new"), error)) << error;
  EXPECT_EQ(::umask(before), 027);
  EXPECT_EQ(NamesIn(dir.Path()),
            (std::vector<std::string>{".other.KFP.aB3xY9.allotrace-tmp", ".plate.KFP.Folder.allotrace-tmp",
                                      ".plate.KFP.aB3.allotrace-tmp", ".plate.KFP.aB3xY9", ".plate.KFP.backup",
                                      ".plate.KFP.tmp", "plate.KFP", "plate.KFP.aB3xY9"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "plate.KFP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  SCOPED_TRACE("a save still running keeps its file through another save and an open");
  FileIO::AtomicFile running;
  ASSERT_TRUE(running.Open(dir / "plate.KFP", error)) << error;
  ASSERT_TRUE(running.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("late"), 4)));
  ASSERT_TRUE(FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("other"), error)) << error;
  FileIO::RemoveStaleTemporaries(dir / "plate.KFP");
  EXPECT_TRUE(running.Commit(error)) << error;
  EXPECT_EQ(ReadText(dir / "plate.KFP"), "late");
}

// Every save listed its whole folder for leftovers, so N saves into one folder cost N x N (an
// import of 4,000 panels: 18.7 s). A save lists its folder once a process and takes what that
// listing found for its target; an open of a project still lists the folder at once.
TEST(FileIO, ASaveListsItsFolderOnceAProcess) {
  TempDir dir;
  for (const char* name : {".a.KFP.aB3xY9.allotrace-tmp", ".b.KFP.Zz0000.allotrace-tmp"}) WriteText(dir / name, "left");
  std::string error;
  struct Step {
    const char* name;
    const char* save;           // the target saved, or null for an open's clean-up of a.KFP
    const char* leftBefore;     // a leftover put there before the step, or null
    std::vector<std::string> after;
  } steps[] = {
      {"the first save lists the folder and takes its own leftovers", "a.KFP", nullptr,
       {".b.KFP.Zz0000.allotrace-tmp", "a.KFP"}},
      {"a later save of another target takes what that listing found for it", "b.KFP",
       ".a.KFP.Qq1111.allotrace-tmp", {".a.KFP.Qq1111.allotrace-tmp", "a.KFP", "b.KFP"}},
      {"a save does not list the folder again", "a.KFP", nullptr, {".a.KFP.Qq1111.allotrace-tmp", "a.KFP", "b.KFP"}},
      {"an open lists it at once", nullptr, nullptr, {"a.KFP", "b.KFP"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.leftBefore) WriteText(dir / step.leftBefore, "left by a program killed since");
    if (step.save)
      ASSERT_TRUE(FileIO::WriteAtomically(dir / step.save, std::string_view("new"), error)) << error;
    else
      FileIO::RemoveStaleTemporaries(dir / "a.KFP");
    EXPECT_EQ(NamesIn(dir.Path()), step.after);
  }
}

// A save replaces the file by a new one; the new one keeps the mode the user gave the old one,
// and its group where this user may set it.
TEST(FileIO, AReplacedFileKeepsItsModeAndGroup) {
  gid_t otherGroup = ::getegid();
  if (::geteuid() == 0) {
    otherGroup = ::getegid() + 1;
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t g : groups)
      if (g != ::getegid()) otherGroup = g;
  }
  struct Row {
    const char* name;
    mode_t mode;
    bool otherGroup;
  } rows[] = {
      {"private", 0600, false},
      {"group may read", 0640, false},
      {"read-only for all", 0444, false},
      {"executable", 0755, false},
      {"shared with a group of its own", 0660, true},
  };
  const mode_t before = ::umask(022);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string path = dir / "plate.KFP";
    WriteText(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
    const gid_t group = row.otherGroup ? otherGroup : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
    std::string error;
    ASSERT_TRUE(FileIO::WriteAtomically(path, std::string_view("new"), error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, row.mode);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(ReadText(path), "new");
  }
  ::umask(before);
}

// A project reached through a symbolic link is saved into the file the link names; the link
// stays a link.
TEST(FileIO, ASaveThroughALinkWritesItsTarget) {
  TempDir dir;
  std::filesystem::create_directories(dir / "real");
  WriteText(dir / "real/plate.KFP", "old");
  std::filesystem::create_symlink(dir / "real/plate.KFP", dir / "plate.KFP");
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("new"), error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "plate.KFP"));
  EXPECT_EQ(ReadText(dir / "real/plate.KFP"), "new");
}

// A save writes a new file and renames it over the name it saves to, so another hard link to the
// old file keeps the old content: the link does not follow the save.
TEST(FileIO, AHardLinkKeepsTheOldContent) {
  TempDir dir;
  WriteText(dir / "plate.KFP", "old");
  ASSERT_EQ(::link((dir / "plate.KFP").c_str(), (dir / "other name.KFP").c_str()), 0);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("new"), error)) << error;
  EXPECT_EQ(ReadText(dir / "plate.KFP"), "new");
  EXPECT_EQ(ReadText(dir / "other name.KFP"), "old");
  struct stat saved {}, other {};
  ASSERT_EQ(::stat((dir / "plate.KFP").c_str(), &saved), 0);
  ASSERT_EQ(::stat((dir / "other name.KFP").c_str(), &other), 0);
  EXPECT_EQ(saved.st_nlink, 1u);
  EXPECT_EQ(other.st_nlink, 1u);
}

// A link whose file is missing gets that file, however the chain of links is written; the links
// stay. A chain that never ends is refused as a loop, and nothing is written.
TEST(FileIO, ASaveThroughADanglingLinkCreatesItsTargetAndALoopIsNamed) {
  namespace fs = std::filesystem;
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    const char* written;                                     // empty: a loop
  } rows[] = {
      {"absolute", {{"plate.KFP", "@/real/plate.KFP"}}, "real/plate.KFP"},
      {"relative", {{"plate.KFP", "real/plate.KFP"}}, "real/plate.KFP"},
      {"relative from a link in a folder",
       {{"plate.KFP", "real/link.KFP"}, {"real/link.KFP", "../real/plate.KFP"}},
       "real/plate.KFP"},
      {"a link to itself", {{"plate.KFP", "plate.KFP"}}, ""},
      {"two links naming each other", {{"plate.KFP", "real/b.KFP"}, {"real/b.KFP", "../plate.KFP"}}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    fs::create_directories(dir / "real");
    for (const auto& [link, named] : row.links)
      fs::create_symlink(named[0] == '@' ? dir.Path() + named.substr(1) : named, dir / link);
    std::string error;
    const bool saved = FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("new"), error);
    for (const auto& link : row.links) EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
    if (*row.written) {
      ASSERT_TRUE(saved) << error;
      EXPECT_EQ(ReadText(dir / row.written), "new");
      EXPECT_EQ(NamesIn(dir / "real").size(), row.links.size());  // the file, and the links there
    } else {
      EXPECT_FALSE(saved);
      EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
      EXPECT_NE(error.find(dir / "plate.KFP"), std::string::npos) << error;
      EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"plate.KFP", "real"}));
    }
  }
}

// The temporary name adds 22 bytes to the target's: a project named with 234 to 255 bytes was
// refused ("Cannot create project file!"). Every legal name saves, and a long name's leftovers
// are still its own to clean up.
TEST(FileIO, EveryLegalNameSavesAndItsLeftoversAreItsOwn) {
  struct Row {
    const char* name;
    std::string file;
  };
  const std::string accented = "\xc3\xa9";  // two bytes a character
  const Row rows[] = {
      {"233 bytes, the longest with the whole name in the temporary", std::string(229, 'a') + ".KFP"},
      {"234 bytes", std::string(230, 'a') + ".KFP"},
      {"255 bytes", std::string(251, 'b') + ".KFP"},
      {"255 bytes of two-byte characters and one", [&] {
         std::string s = "c";
         for (int i = 0; i < 125; ++i) s += accented;
         return s + ".KFP";
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_LE(row.file.size(), 255u);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(FileIO::WriteAtomically(dir / row.file, std::string_view("saved"), error)) << error;
    EXPECT_EQ(ReadText(dir / row.file), "saved");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{row.file});
  }
  // What a killed save of the long name left goes at the next open, and a save of a name that
  // starts the same keeps it.
  TempDir dir;
  const std::string longName = std::string(251, 'b') + ".KFP", other = std::string(251, 'b') + ".KVF";
  std::string error;
  {
    FileIO::AtomicFile killed;
    ASSERT_TRUE(killed.Open(dir / longName, error)) << error;
    const std::vector<std::string> during = NamesIn(dir.Path());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_LE(during[0].size(), 255u);
    // A copy stands for the file a killed save leaves: the running one removes its own.
    std::filesystem::copy_file(dir / during[0], dir / (during[0].substr(0, during[0].size() - 20) + "Zz0000.allotrace-tmp"));
  }
  ASSERT_EQ(NamesIn(dir.Path()).size(), 1u);
  ASSERT_TRUE(FileIO::WriteAtomically(dir / other, std::string_view("other"), error)) << error;
  EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
  FileIO::RemoveStaleTemporaries(dir / longName);
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{other});
}

// FileIOTest.cpp: capped reads and all-or-nothing writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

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

// A save killed part-way leaves its hidden temporary file; the next save of the same target
// removes such leftovers and nothing else. The saved file has the usual mode under the umask,
// which the save leaves as it was.
TEST(FileIO, ASaveRemovesTheLeftoversOfKilledSavesOfItsTarget) {
  TempDir dir;
  for (const char* name : {".plate.KFP.aB3xY9", ".plate.KFP.Zz0000", ".other.KFP.aB3xY9", ".plate.KFP.tmp", "plate.KFP.aB3xY9"})
    WriteText(dir / name, "left");
  const mode_t before = ::umask(027);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(dir / "plate.KFP", std::string_view("new"), error)) << error;
  EXPECT_EQ(::umask(before), 027);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".other.KFP.aB3xY9", ".plate.KFP.tmp", "plate.KFP", "plate.KFP.aB3xY9"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "plate.KFP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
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

// ClFileSourceTest.cpp: reads in place from the descriptor opened, whatever happens to the path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ClByteReader.h"
#include "core/ClFileSource.h"
#include "core/FileIO.h"
#include "testsupport/TestSupport.h"

namespace clfilesourcetest {

std::string Read(ClFileSource& file, uint64_t offset, size_t count) {
  std::string text(count, '\0');
  text.resize(file.ReadAt(offset, text.data(), count));
  return text;
}

}  // namespace clfilesourcetest

// A save renames a new file over the path: the open file is still the one read. A file cut in
// place delivers less than its size said, and a reader over it fails.
TEST(ClFileSource, ReadsTheOpenedFileThroughRenamesAndFailsWhenItIsCut) {
  using clfilesourcetest::Read;
  testsupport::TempDir dir;
  const std::string path = dir / "plate.kfp";
  testsupport::WriteText(path, "0123456789abcdef");
  ClFileSource file;
  std::string error;
  ASSERT_TRUE(file.Open(path, error)) << error;
  EXPECT_EQ(file.Size(), 16u);
  EXPECT_EQ(Read(file, 10, 4), "abcd");
  EXPECT_EQ(Read(file, 14, 10), "ef");  // short at the end
  EXPECT_EQ(Read(file, 20, 1), "");

  ASSERT_TRUE(FileIO::WriteAtomically(path, std::string_view("replaced"), error)) << error;
  EXPECT_EQ(Read(file, 0, 4), "0123");

  ClFileSource cut;
  testsupport::WriteText(path, "0123456789abcdef");
  ASSERT_TRUE(cut.Open(path, error));
  ASSERT_EQ(::truncate(path.c_str(), 6), 0);
  EXPECT_EQ(Read(cut, 4, 4), "45");
  ClByteReader r(cut, En_ByteOrder::Little);
  EXPECT_EQ(r.Size(), 16u);
  ASSERT_TRUE(r.Seek(4));
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Offset(), 4u);

  EXPECT_FALSE(cut.Open(dir / "missing.kfp", error));
  EXPECT_FALSE(cut.IsOpen());
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(cut.Open(dir.Path(), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

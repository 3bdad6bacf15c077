// ImageFileFilterTest.cpp: the save-dialog filter of the image formats and the folder picker.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "charts/headless/BrowseForFolder.h"
#include "charts/headless/ImageFileFilter.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Also notes the folder each picker started on.
class StartRecordingFiles : public ui::testing::FakeFiles {
 public:
  // Notes the start folder, then passes the call to the base fake, which still gives the scripted
  // answer and fills folderCalls, so both records stay in step.
  std::optional<std::string> browseForFolder(const std::string& title, const std::string& startDir) override {
    starts.push_back(startDir);
    return FakeFiles::browseForFolder(title, startDir);
  }
  std::vector<std::string> starts;
};

// The string is compared whole, so a changed order, caption or mask fails. The constants are
// pinned beside it because they count the same entries from zero: 1 is JPEG, the second caption
// and mask pair.
TEST(GetImageFileFilter, ListsTheFormatsInCodeOrderWithStarredMasks) {
  EXPECT_EQ(GetImageFileFilter(), "PNG file(.png)|*.png|JPEG file(.jpg)|*.jpg|BMP file(.bmp)|*.bmp");
  EXPECT_EQ(ImageFormatPng, 0);
  EXPECT_EQ(ImageFormatJpeg, 1);
  EXPECT_EQ(ImageFormatBmp, 2);
}

TEST(BrowseForFolder, ChosenFolderOrPathLeftAlone) {
  struct Row {
    const char* name;
    std::string start;
    std::optional<std::string> answer;
    bool ok;
    std::string path;
  };
  const Row rows[] = {
      {"OK gives the chosen folder", "/data/runs", std::string("/data/runs/plate7"), true, "/data/runs/plate7"},
      {"cancel leaves the path", "/data/runs", std::nullopt, false, "/data/runs"},
      {"an empty start path preselects nothing", "", std::string("/home/lab"), true, "/home/lab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Fresh fakes for each row, because the call lists are compared whole and a call left from an
    // earlier row would show up as a second entry.
    ui::testing::FakeServices fakes;
    StartRecordingFiles files;
    ui::Services services = fakes.services();
    // The recorder must be put in before the scope takes the services. It is declared before the
    // scope, so it is destroyed after it and the pointer stays good while the scope lives.
    services.files = &files;
    ui::ScopedServices scope(services);
    files.answerFolder(row.answer);
    std::string path = row.start;
    EXPECT_EQ(BrowseForFolder("Select Folder", path), row.ok);
    EXPECT_EQ(path, row.path);
    ASSERT_EQ(files.folderCalls, std::vector<std::string>{"Select Folder"});
    EXPECT_EQ(files.starts, std::vector<std::string>{row.start}) << "started on the given folder";
  }
}

}  // namespace

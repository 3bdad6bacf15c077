// ServiceConnectionTest.cpp: the database connection check of "Upload Projects to Database": its
// lines for a host that answers and one that does not, and the upload of the listed project
// files after it. The real host cut and probe are tried through the main window.
#include <gtest/gtest.h>

#include <functional>

#include "model/ClProject.h"
#include "shell/headless/ProjectUpload.h"
#include "shell/headless/ServiceConnection.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace {

// A shown form of any address: the check itself does not cut addresses.
std::function<std::string(const std::string&)> ShowAs(const std::string& text) {
  return [text](const std::string&) { return text; };
}

TEST(ServiceConnection, LinesTellTheShownAddressAndTheOutcome) {
  struct Row {
    const char* name;
    bool connects;
    bool cuts;
    std::vector<std::string> lines;
  } rows[] = {
      {"connected", true, true, {"Check connection to http://host:8080/", "Connect to database!...Completed."}},
      {"refused", false, true, {"Check connection to http://host:8080/", "Can't connect to database!...Failed."}},
      {"no way to cut the address shows none of it", false, false,
       {"Check connection to ", "Can't connect to database!...Failed."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::FakeProgress progress;
    std::string asked;
    St_ConnectionCheck check;
    if (row.cuts) check.shownAddress = ShowAs("http://host:8080/");
    check.connect = [&](const std::string& address) {
      asked = address;
      return row.connects;
    };
    EXPECT_EQ(CheckServiceConnection(progress, "http://u:secret@host:8080/x/y", check), row.connects);
    EXPECT_EQ(progress.lines, row.lines);
    EXPECT_EQ(asked, "http://u:secret@host:8080/x/y") << "the probe gets the whole address";
  }
}

TEST(ProjectUpload, NothingIsReadWhenTheServiceCannotBeReached) {
  testsupport::FakeProgress progress;
  std::unique_ptr<ClProject> project;
  EXPECT_FALSE(UploadProjectFiles({"/nowhere/a.KVF"}, "http://host/", {ShowAs("http://host/"), [](const std::string&) { return false; }},
                                  progress, project));
  EXPECT_EQ(progress.lines,
            (std::vector<std::string>{"Check connection to http://host/", "Can't connect to database!...Failed."}));
  EXPECT_EQ(project, nullptr);
}

TEST(ProjectUpload, AFileThatCannotBeReadOrUploadedFailsItsLineAndTheNextIsTried) {
  testsupport::ScopedHome home;
  const std::string saved = home.Home() + "/one.KVF";
  {
    ClProject source;
    std::vector<int> status;
    ASSERT_TRUE(source.ImportSampleFiles({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")},
                                         status, nullptr));
    ASSERT_TRUE(source.SaveToFile(saved, nullptr));
  }
  testsupport::FakeProgress progress;
  std::unique_ptr<ClProject> project;
  EXPECT_TRUE(UploadProjectFiles({home.Home() + "/missing.KVF", "", saved}, "http://host/",
                                 {ShowAs("http://host/"), [](const std::string&) { return true; }}, progress, project));
  EXPECT_EQ(progress.lines, (std::vector<std::string>{
                                "Check connection to http://host/",
                                "Connect to database!...Completed.",
                                "Load Project: missing.KVF",
                                "Fail to open project file: missing.KVF...Failed.",
                                "Load Project: one.KVF",
                                "Load Project Successfully!",
                                "There is no panel in the project!...Failed.",
                            }));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Samples.GetCount(), 1) << "the last file read stays";
}

}  // namespace

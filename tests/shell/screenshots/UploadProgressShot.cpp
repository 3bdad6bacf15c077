// UploadProgressShot.cpp: the progress window after a Submit of the database client, one sample
// with a marker the service did not take.
#include <gtest/gtest.h>

#include "model/ClProject.h"
#include "shell/ShellTestSupport.h"
#include "shell/TProgressDlg.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "testsupport/ui/screenshot.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/Submit2DatabaseForm.h"

using UploadProgressShot = shelltest::ShellFixture;

// Submits three made-up samples to a scripted local service that answers one of them with a
// nonzero code, then captures the progress window that Submit filled. The service, the launch and
// the image producer must be in place before Submit runs.
TEST_F(UploadProgressShot, LocusMissing) {
  testsupport::ScriptedService service({.images = [](const std::vector<testsupport::GenoImageCopy>& in) {
    testsupport::ServiceReply reply;
    // Plate7_B01 gets 1 as its second code, while Plate7_A01 and Plate7_C01 get three zeros.
    reply.codes = in.at(0).sampleID == "Plate7_B01" ? std::vector<int>{0, 1, 0} : std::vector<int>{0, 0, 0};
    return reply;
  }});
  testsupport::ScopedLaunch launch(service.Url());
  testsupport::ShortTimeouts timeouts;
  SetGenoImageProducer([](const ClSample&, const ClLocus&, std::vector<uint8_t>& bmp) {
    bmp = testsupport::TinyBmp(4, 4, 200);
    return true;
  });
  ClProject project;
  testsupport::CalledSamples set({"D8S1179", "D21S11", "D7S820"});
  // Each sample has calls for two of the three markers; D7S820 is left without one.
  for (const char* name : {"Plate7_A01", "Plate7_B01", "Plate7_C01"})
    set.Add(std::string("/runs/") + name + ".fsa", name, {{"D8S1179", "13", 140}, {"D21S11", "30", 210}});
  set.MoveInto(project);
  project.FilePath = "/lab/plate7.kfp";
  TProgressDlg progress;
  Submit2DatabaseForm form(project);
  ClSubmitOperations uploads;
  // One refused sample makes the whole Submit return false. EXPECT lets the test go on to the
  // reset and the screenshot.
  EXPECT_FALSE(form.Submit(progress, ConnectionProbe(), uploads));
  // The producer is set outside the fixture's objects, so it would outlast this test if not
  // cleared.
  SetGenoImageProducer(nullptr);
  const std::string path = ui::testing::shot(progress, "upload/progress_locus_missing", 560, 340);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path));
}

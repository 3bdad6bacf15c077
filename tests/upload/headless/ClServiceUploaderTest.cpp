// ClServiceUploaderTest.cpp: the project's batch upload reaches the service through the client
// installed at start.
#include <gtest/gtest.h>

#include "model/ClProject.h"
#include "model/DatabaseUpload.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClServiceUploader.h"
#include "upload/headless/GenoImageHook.h"

// A whole project upload runs against a scripted service in two stages: one genotype call for the
// accepted samples, then image calls for those whose genotype got code 0. The image producer and
// the database client are process-wide hooks, so both are in place before the upload starts and
// are cleared at the end. Codes answer samples by position, which makes A a success and B a
// refusal, and the progress lines show how that outcome steers the image stage.
TEST(ClServiceUploader, ProjectUploadSendsGenotypesThenImagesOfTheAcceptedSamples) {
  testsupport::ScopedHome home;
  InstallDatabaseClient();
  ASSERT_NE(DatabaseUploader(), nullptr);
  SetGenoImageProducer([](const ClSample&, const ClLocus&, std::vector<uint8_t>& bmp) {
    bmp = testsupport::TinyBmp(1, 1, 9);
    return true;
  });
  testsupport::ScriptedService service({.genotypes = [](const std::vector<testsupport::GenotypeCopy>&) {
    testsupport::ServiceReply r;
    // Two codes for three samples are enough, because C never enters the request.
    r.codes = {0, 2};
    return r;
  }});
  testsupport::ScopedLaunch launch(service.Url());
  testsupport::ShortTimeouts timeouts;
  ClProject project;
  testsupport::CalledSamples set({"D1", "D2"});
  set.Add("/r/A.fsa", "A", {{"D1", "12", 150}});
  set.Add("/r/B.fsa", "B", {{"D1", "13", 154}});
  set.Add("/r/C.fsa", "C", {{"D1", "12", 150, 900, 9000, PeakCheck}});  // left out, logged
  set.MoveInto(project);
  project.FilePath = "/lab/run.kfp";
  testsupport::FakeProgress progress;
  EXPECT_TRUE(project.UploadToDatabase(&progress));
  const auto genotypes = service.GenotypeCalls();
  ASSERT_EQ(genotypes.size(), 1u);
  ASSERT_EQ(genotypes[0].size(), 2u);
  EXPECT_EQ(genotypes[0][0].sampleID, "A");
  EXPECT_EQ(genotypes[0][1].sampleID, "B");
  const auto images = service.ImageCalls();
  ASSERT_EQ(images.size(), 1u);
  // Two images although A has a peak in D1 only: the images follow the panel's markers, D1 and D2,
  // not the called peaks.
  ASSERT_EQ(images[0].size(), 2u);
  EXPECT_EQ(images[0][0].sampleID, "A");
  EXPECT_EQ(progress.lines, (std::vector<std::string>{
                                "Submiting Genotypes...",
                                "A...Completed.",
                                "B...Failed. Return code = 2, msg = The sample already exists.",
                                "1 samples uploaded successfully.  1 samples uploaded failed.",
                                "Submiting GenoImage...",
                                "A...Completed.",
                                "B...The genotype submitted failed!",
                                "1 Samples GenoImage uploaded successfully. 1 Samples GenoImage uploaded failed.",
                                "Submiting Data Completely!",
                            }));
  // Both hooks outlive the test body, so they are reset here to keep later tests from inheriting
  // them.
  SetGenoImageProducer(nullptr);
  SetDatabaseUploader(nullptr);
}

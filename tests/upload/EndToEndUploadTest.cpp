// EndToEndUploadTest.cpp: the real Identifiler plate through the engine to the generated service:
// the panel download at start, Submit in the dialog on the saved project, and the batch upload
// of the saved project file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "core/AppFolders.h"
#include "core/ClLogManager.h"
#include "model/ClProject.h"
#include "model/DatabaseUpload.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/ClServiceUploader.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/PanelSynchronizer.h"
#include "upload/headless/Submit2DatabaseForm.h"
#include "upload/headless/UploadProgress.h"

namespace fs = std::filesystem;
using testsupport::ScriptedService;

namespace {

// Stands in for the allele chart's drawing: a picture naming sample and marker, as a bitmap file.
bool DrawMarkerImage(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& bmp) {
  // The 160 by 60 size is what the test later expects of each picture the service received, so the
  // two must change together.
  QImage image(160, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawText(image.rect(), Qt::AlignCenter,
                   QString::fromStdString(sample.GetSampleName() + " " + marker.MarkerTitle));
  // Painting is ended before the image is encoded, so the saved bytes hold the finished drawing.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // On a failed encoding bmp is left as the caller passed it; it is filled only once the whole
  // file is in the buffer.
  if (!image.save(&buffer, "BMP")) return false;
  bmp.assign(bytes.begin(), bytes.end());
  return true;
}

// Directory iteration has no fixed order, so the paths are sorted to give the project the same
// sample order on every run.
std::vector<std::string> PlateFiles() {
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(testsupport::DataPath("osiris/identifiler-3100"))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// One project goes through the whole chain: its panel is fetched from the scripted service, the
// plate is run and saved, and the samples are sent twice, first from the dialog and then from the
// reopened file. Both uploads are held against the same list of expected sample ids, so the later
// stages depend on the state the earlier ones leave.
TEST(EndToEndUpload, RealPlateFromPanelDownloadToSubmitAndBatchUpload) {
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
  const std::string shippedIdentifiler = std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml";
  // Whatever the two arguments are, the reply holds one panel with the text of the shipped file.
  // The path is captured by reference, so its string has to be declared before the service and
  // outlive it.
  ScriptedService service({.panels = [&shippedIdentifiler](const std::string&, const std::string&) {
    testsupport::ServiceReply reply;
    testsupport::PanelReply panel;
    panel.name = "Identifiler_v1";
    panel.contents = testsupport::ReadText(shippedIdentifiler);
    reply.panels.push_back(panel);
    return reply;
  }});
  ASSERT_NE(service.Port(), 0);
  testsupport::ScopedLaunch launch(service.Url(), "alice", "s3cret", "human");
  testsupport::ShortTimeouts timeouts(5);
  InstallDatabaseClient();
  SetGenoImageProducer(DrawMarkerImage);

  // Start: the panels of the species come down.
  ClPanelManager::LoadLibraries();
  // Synchronizing comes after the libraries are loaded, and afterwards the standard folder must be
  // the downloaded one. The panel looked up next therefore belongs to the library as it stands
  // after the download.
  const int result = SynchronizeServicePanels();
  EXPECT_EQ(result, kSyncPanelsDone);
  EXPECT_EQ(ClPanelManager::StandardFolder(), ClPanelManager::DownloadedPanelFolder(AppFolders::DataHome()));
  ClPanel* identifiler = ClPanelManager::FindStandardPanel("Identifiler_v1");
  ASSERT_NE(identifiler, nullptr);
  EXPECT_EQ(identifiler->Loci.GetCount(), 16);

  // Open Data and Run on the eleven files with the downloaded panel, moved onto the run's ladder.
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClProject project;
  // The current project is a pointer to this local object; it is cleared again before the second
  // project is loaded.
  SetCurrentProject(&project);
  std::vector<int> status;
  testsupport::FakeProgress run;
  ASSERT_TRUE(project.ImportSampleFiles(PlateFiles(), status, &run));
  ASSERT_EQ(project.Samples.GetCount(), 11);
  project.SetSizeStandard(&standard);
  project.SetPanel(identifiler);
  // Starts at -1 so that a plate without the ladder file stops at the assertion instead of passing
  // a wrong index on.
  int ladder = -1;
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == "Identifiler_LADDER.fsa") ladder = i;
  ASSERT_GE(ladder, 0);
  project.SetLadderIndex(ladder);
  // The ladder index is set before the run, and the panel is moved onto the ladder only after it.
  // Saving comes last, so the file used for the batch upload is written from the finished state.
  ASSERT_TRUE(project.RunStep(0, 1, &run));
  std::string message;
  ASSERT_TRUE(project.AdjustPanelToLadder(&run, message)) << message;
  testsupport::TempDir dir;
  const std::string saved = dir / "plate.kfp";
  ASSERT_TRUE(project.SaveToFile(saved, &run));

  // F6, Submit.
  std::vector<std::string> expectedIds;
  // Rebuilds the dialog's starting ticks from the samples themselves: uploadable and already
  // called. Project order is kept, because the later comparisons of ids are sensitive to order.
  for (ClSample* s : project.Samples.GetVector())
    if (SampleUploadState(*s) == SampleUploadable && s->AllelesCalled) expectedIds.push_back(s->Info.SampleName);
  // With fewer than two ids, the order of the samples and the count of image calls would hardly be
  // tested.
  ASSERT_GE(expectedIds.size(), 2u);
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  testsupport::FakeProgress progress;
  SetUploadProgress(&progress);
  std::vector<std::string> ticked;
  // The script receives the dialog that Execute opens, which is why the cast to the submit dialog
  // holds. Ticks are read before the click, so they show the starting choice and not something the
  // upload left behind.
  runner.script([&ticked](QDialog& d) {
    auto& dialog = static_cast<TDlgSubmit2Database&>(d);
    for (const ClSample* s : dialog.Form().TickedSamples()) ticked.push_back(s->Info.SampleName);
    dialog.BitBtn1->click();
    return int(QDialog::Rejected);
  });
  TDlgSubmit2Database::Execute(&project);
  EXPECT_TRUE(fakes.messages.calls.empty());
  EXPECT_EQ(ticked, expectedIds);

  const auto genotypeCalls = service.GenotypeCalls();
  // All samples travel in a single genotype call, while the images below go out in one call per
  // sample.
  ASSERT_EQ(genotypeCalls.size(), 1u);
  std::vector<std::string> sent;
  for (const auto& g : genotypeCalls[0]) {
    sent.push_back(g.sampleID);
    // The auditor is the second and third launch arguments joined by a colon.
    EXPECT_EQ(g.auditor, "alice:s3cret");
    EXPECT_EQ(g.panelName, "Identifiler_v1");
    // Every profile has its marker blocks; the negative control calls nothing.
    const bool negative = g.sampleID.find("neg") != std::string::npos;
    // Compares both ways: a negative control with contents fails, and so does a profile without
    // them.
    EXPECT_EQ(g.geneContents.empty(), negative) << g.sampleID << ": " << g.geneContents;
    if (!negative) {
      // A result of 0 from rfind with start position 0 means the text begins with the bracket.
      EXPECT_EQ(g.geneContents.rfind("[", 0), 0u) << g.sampleID;
    }
  }
  EXPECT_EQ(sent, expectedIds);
  const auto imageCalls = service.ImageCalls();
  ASSERT_EQ(imageCalls.size(), expectedIds.size());  // the scripted service accepts every genotype
  for (const auto& call : imageCalls) {
    // One picture for each of the 16 loci counted in the downloaded panel.
    ASSERT_EQ(call.size(), 16u);
    for (const auto& image : call) {
      SCOPED_TRACE(image.sampleID + " " + image.dye);
      // Bytes that cannot be decoded give a null image of size 0 by 0, so the size check also
      // catches a broken bitmap.
      const QImage read = QImage::fromData(image.image.data(), static_cast<int>(image.image.size()), "BMP");
      EXPECT_EQ(read.size(), QSize(160, 60));
    }
  }
  EXPECT_EQ(progress.title, "Upload Data to Database");
  ASSERT_GE(progress.lines.size(), 3u);
  // Only the start of the address is compared, since the service's port is known only at run time.
  EXPECT_NE(progress.lines[0].find("Check connection to http://127.0.0.1:"), std::string::npos);
  const std::string summary = std::to_string(expectedIds.size()) + " Samples GenoImage uploaded successfully.";
  EXPECT_NE(std::find(progress.lines.begin(), progress.lines.end(), summary), progress.lines.end());
  SetCurrentProject(nullptr);

  // "Upload Projects to Database" on the saved file reaches the same service.
  ClProject reopened;
  ASSERT_TRUE(reopened.LoadFromFile(saved, nullptr));
  testsupport::FakeProgress batch;
  EXPECT_TRUE(reopened.UploadToDatabase(&batch));
  const auto after = service.GenotypeCalls();
  // The service keeps the calls of both uploads: index 0 is the dialog's, index 1 the batch's.
  ASSERT_EQ(after.size(), 2u);
  std::vector<std::string> batchIds;
  for (const auto& g : after[1]) batchIds.push_back(g.sampleID);
  EXPECT_EQ(batchIds, expectedIds);
  // With n expected samples, Submit made n image calls and the batch upload another n.
  EXPECT_EQ(service.ImageCalls().size(), 2 * expectedIds.size());
  EXPECT_EQ(batch.lines.back(), "Submiting Data Completely!");

  // These settings are global and would outlast the test; the progress pointer in particular
  // refers to a local object that is about to go.
  SetUploadProgress(nullptr);
  SetGenoImageProducer(nullptr);
  SetDatabaseUploader(nullptr);
  AppFolders::SetProgramFolder("");
  ClPanelManager::LoadLibraries("/nonexistent", AppFolders::DataHome());
  ClLogManager::Destroy();
}

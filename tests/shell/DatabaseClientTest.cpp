// DatabaseClientTest.cpp: the database client in the running program, through the real entry
// function with the launch address at the generated service: the panel download at start, F6
// on the opened project and its Submit.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "core/ClLogManager.h"
#include "panels/ClPanelManager.h"
#include "shell/AllotraceMain.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgDataImport.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TTemplateOptionsFrame.h"
#include "testsupport/upload/ScriptedService.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/Submit2DatabaseForm.h"

namespace {

// Encodes text in standard Base64, three bytes to four digits. A short last group is filled with
// zero bits and padded with '=': "Hi" gives the 24 bits 0x486900, the digit values 18, 6 and 36,
// and so "SGk=". Empty text gives an empty result.
std::string Base64(const std::string& text) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    // Going through uint8_t keeps a byte above 127 from being sign-extended, which would set bits
    // belonging to its neighbours.
    uint32_t v = static_cast<uint8_t>(text[i]) << 16;
    if (i + 1 < text.size()) v |= static_cast<uint8_t>(text[i + 1]) << 8;
    if (i + 2 < text.size()) v |= static_cast<uint8_t>(text[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < text.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < text.size() ? digits[v & 63] : '=';
  }
  return out;
}

// The service of these tests: the species' Identifiler panel comes down at start.
testsupport::ServiceScripts PanelDownloadScript() {
  // The reply does not depend on the two arguments; the service records them, and the test checks
  // them there. The panel is read from the program's own folder at each call, so the download has
  // real content to parse.
  return {.panels = [](const std::string&, const std::string&) {
    testsupport::ServiceReply reply;
    testsupport::PanelReply panel;
    panel.name = "Identifiler_v1";
    panel.contents = testsupport::ReadText(std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml");
    reply.panels.push_back(panel);
    return reply;
  }};
}

}  // namespace

class DatabaseClientTest : public shelltest::ShellFixture {
 protected:
  // The data import dialog (either mode): these files through "Add...", then OK.
  void AnswerImport(const std::vector<std::string>& files) {
    // The files are captured by value because the handler runs later, when the dialog opens, and
    // the caller's list may be a temporary that is gone by then.
    runner.script([this, files](QDialog& d) {
      auto& dialog = static_cast<TDlgDataImport&>(d);
      fakes.files.answerOpen(files);
      dialog.btnAdd->click();
      dialog.btnOk->click();
      return d.result();
    });
  }
};

TEST_F(DatabaseClientTest, StartDownloadsThePanelsAndF6SubmitsTheProject) {
  // The log manager is dropped before and after the run, so that no log state passes from one test
  // to the next.
  ClLogManager::Destroy();
  testsupport::ScriptedService service(PanelDownloadScript());
  ASSERT_NE(service.Port(), 0);
  // The timeouts hold for the whole process, so the old ones are kept and put back once the
  // program has returned.
  const St_ServiceTimeouts savedTimeouts = GetServiceTimeouts();
  SetServiceTimeouts({5, 5, 5});
  testsupport::TempDir dir;
  const std::string plate = dir / "plate.kfp";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));

  // The launch text is split by colons, and the service address contains colons itself, so it
  // travels as Base64, whose digits have none. The second and third fields reach the service
  // joined by a colon, and the last one arrives as the species.
  std::string launch = "x:alice:s3cret:" + Base64(service.Url()) + ":human";
  std::vector<std::string> storage = {"allotrace", launch, plate};
  std::vector<char*> argv;
  // The pointers lead into the strings of storage, which must therefore not change until the
  // program has returned. The closing null is what C programs expect after the last argument, and
  // it is not part of the count passed on.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  StartOptions options;
  options.installDesktopServices = false;
  // With no event loop the program does not wait for a user, so everything the test does has to
  // happen inside the started callback.
  options.runEventLoop = false;
  std::vector<std::string> expected, ticked;
  options.started = [&](TFrmMain& w) {
    // Start: once the window has been painted, the species' panels came down, and nothing was to
    // be warned about.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Posted work waits in a queue until it is drained. The panel download is part of it, so the
    // panel checks below must come after this line.
    fakes.post.drain();
    EXPECT_TRUE(fakes.messages.calls.empty());
    EXPECT_EQ(ClPanelManager::StandardFolder(), ClPanelManager::DownloadedPanelFolder(AppFolders::DataHome()));
    EXPECT_NE(ClPanelManager::FindStandardPanel("Identifiler_v1"), nullptr);
    ASSERT_EQ(service.PanelCalls().size(), 1u);
    EXPECT_EQ(service.PanelCalls()[0], (std::pair<std::string, std::string>{"alice:s3cret", "human"}));
    ASSERT_NE(w.CurrentNavigator(), nullptr);
    QAction* upload = w.Action(En_MainAction::UploadData);
    EXPECT_EQ(upload->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(upload->isEnabled());
    for (ClSample* s : w.CurrentNavigator()->Project.Samples.GetVector())
      if (SampleUploadState(*s) == SampleUploadable && s->AllelesCalled) expected.push_back(s->Info.SampleName);
    runner.script([&ticked](QDialog& d) {
      auto& dialog = static_cast<TDlgSubmit2Database&>(d);
      for (const ClSample* s : dialog.Form().TickedSamples()) ticked.push_back(s->Info.SampleName);
      dialog.BitBtn1->click();
      // The upload happens inside the click on the button, so the result returned afterwards does
      // not undo it.
      return int(QDialog::Rejected);
    });
    upload->trigger();
    // A project without a file name is refused before the dialog.
    const std::string path = w.CurrentNavigator()->Project.FilePath;
    w.CurrentNavigator()->Project.FilePath.clear();
    upload->trigger();
    w.CurrentNavigator()->Project.FilePath = path;
  };
  EXPECT_EQ(AllotraceMain(static_cast<int>(storage.size()), argv.data(), options), 0);
  SetServiceTimeouts(savedTimeouts);

  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ticked, expected);
  // The dialog, then (from inside its Submit) the progress window held open for reading.
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[0].title, "Submit Data to Database");
  EXPECT_EQ(runner.calls[1].objectName, "ProgressDlg");
  EXPECT_EQ(runner.calls[1].title, "Upload Data to Database");
  const auto genotypes = service.GenotypeCalls();
  ASSERT_EQ(genotypes.size(), 1u);
  std::vector<std::string> sent;
  for (const auto& g : genotypes[0]) sent.push_back(g.sampleID);
  EXPECT_EQ(sent, expected);
  // Each uploaded sample's marker images are bitmaps the allele chart drew.
  const auto images = service.ImageCalls();
  ASSERT_EQ(images.size(), expected.size());
  for (const auto& call : images) {
    ASSERT_FALSE(call.empty());
    for (const testsupport::GenoImageCopy& image : call) {
      SCOPED_TRACE(image.sampleID + " " + image.dye);
      // A bitmap starts with a 14-byte file header and usually a 40-byte info header, so more than
      // 54 bytes means that pixels follow.
      ASSERT_GT(image.image.size(), 54u);
      EXPECT_EQ(image.image[0], 'B');
      EXPECT_EQ(image.image[1], 'M');
    }
  }
  // This is the one message of the whole run, so neither the download nor the upload had anything
  // to report.
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Please Save Project First");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  // The panel libraries are shared by the process. Loading from a program folder that does not
  // exist keeps this run's panels from staying in use for later tests.
  ClPanelManager::LoadLibraries("/nonexistent", AppFolders::DataHome());
  ClLogManager::Destroy();
}

TEST_F(DatabaseClientTest, OpenDataRunSaveSubmitAndUploadProjectsThroughTheWindow) {
  ClLogManager::Destroy();
  testsupport::ScriptedService service(PanelDownloadScript());
  ASSERT_NE(service.Port(), 0);
  const St_ServiceTimeouts savedTimeouts = GetServiceTimeouts();
  SetServiceTimeouts({5, 5, 5});
  testsupport::TempDir dir;
  const std::string plate = dir / "plate.kfp";

  std::string launch = "x:alice:s3cret:" + Base64(service.Url()) + ":human";
  // No project is named here, so the window starts without the plate and the test has to build it
  // up from the data files.
  std::vector<std::string> storage = {"allotrace", launch};
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  StartOptions options;
  options.installDesktopServices = false;
  options.runEventLoop = false;
  std::vector<std::string> ticked;
  // The order of the steps matters: the run needs the opened samples, and saving gives the project
  // the file name without which the submit is refused.
  options.started = [&](TFrmMain& w) {
    AnswerImport(shelltest::IdentifilerFiles());
    w.Action(En_MainAction::OpenData)->trigger();
    ASSERT_NE(w.CurrentNavigator(), nullptr);
    ClProject& project = w.CurrentNavigator()->Project;
    ASSERT_EQ(project.Samples.GetCount(), 11);
    // The wizard runs to its end inside the trigger, so its script must be queued first.
    shelltest::ScriptRunWizard(runner);
    w.Action(En_MainAction::Run)->trigger();
    ASSERT_EQ(project.GetCurrentStep(), 1);
    fakes.files.answerSave(plate);
    w.Action(En_MainAction::SaveProject)->trigger();
    ASSERT_TRUE(std::filesystem::exists(plate));

    // The import and the wizard have left their own entries, and clearing them makes entry 0 the
    // submit dialog.
    runner.calls.clear();
    runner.script([&ticked](QDialog& d) {
      auto& dialog = static_cast<TDlgSubmit2Database&>(d);
      for (const ClSample* s : dialog.Form().TickedSamples()) ticked.push_back(s->Info.SampleName);
      dialog.BitBtn1->click();
      return int(QDialog::Rejected);
    });
    w.Action(En_MainAction::UploadData)->trigger();
    ASSERT_FALSE(runner.calls.empty());
    EXPECT_EQ(runner.calls[0].title, "Submit Data to Database");

    // "Upload Projects to Database" with the saved file reaches the same service.
    runner.calls.clear();
    // The same helper serves here because the project list is the import dialog in its other mode.
    AnswerImport({plate});
    w.Action(En_MainAction::UploadProjects)->trigger();
    ASSERT_FALSE(runner.calls.empty());
    w.CurrentNavigator()->Project.IsModified = false;
  };
  EXPECT_EQ(AllotraceMain(static_cast<int>(storage.size()), argv.data(), options), 0);
  SetServiceTimeouts(savedTimeouts);

  ASSERT_FALSE(ticked.empty());
  const auto genotypes = service.GenotypeCalls();
  ASSERT_EQ(genotypes.size(), 2u) << "the submit, then the project upload";
  // Both uploads must carry the ticked samples in the same order, so a project read back from its
  // file gives the same selection as the open one.
  for (const auto& call : genotypes) {
    std::vector<std::string> sent;
    for (const auto& g : call) sent.push_back(g.sampleID);
    EXPECT_EQ(sent, ticked);
  }
  // Per accepted sample, one image call with a bitmap per marker, on each road.
  const auto images = service.ImageCalls();
  EXPECT_EQ(images.size(), 2 * ticked.size());
  for (const auto& call : images) {
    EXPECT_EQ(call.size(), 16u);
    for (const testsupport::GenoImageCopy& image : call) {
      ASSERT_GT(image.image.size(), 54u);
      EXPECT_EQ(image.image[0], 'B');
      EXPECT_EQ(image.image[1], 'M');
    }
  }
  ClPanelManager::LoadLibraries("/nonexistent", AppFolders::DataHome());
  ClLogManager::Destroy();
}

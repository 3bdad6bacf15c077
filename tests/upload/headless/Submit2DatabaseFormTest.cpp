// Submit2DatabaseFormTest.cpp: the submit dialog's rules without widgets: states, colours and
// ticks, the click-check refusals, Select Down, and the Submit and image-file flows.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/Submit2DatabaseForm.h"

namespace fs = std::filesystem;
using testsupport::CalledSamples;
using testsupport::FakeProgress;
using testsupport::PeakSpec;

namespace {

const ui::Color kBlack = ui::Color::rgb(0, 0, 0);
const ui::Color kRed = ui::Color::rgb(255, 0, 0);
const ui::Color kOrange = ui::Color::rgb(255, 128, 0);
const ui::Color kGreen = ui::Color::rgb(0, 128, 0);

const char* kDisabledText = "This sample is diabled or has undetermined allele peak.\nIt can not be uploaded to database.";
const char* kCheckText = "This sample contains checked allele peak.\nIt can not be uploaded to database.";
const char* kCountText =
    "This sample contains more than 2 valid allele peaks or all allele peaks are not real peak of certain marker. "
    "It can not be uploaded to database.";

class FixedProbe : public ClConnectionProbe {
 public:
  explicit FixedProbe(bool reachable) : reachable_(reachable) {}
  bool IsReachable(const std::string& hostAddress) override {
    asked.push_back(hostAddress);
    return reachable_;
  }
  std::vector<std::string> asked;

 private:
  bool reachable_;
};

// Uploads that report one line each, as the real ones would, and remember what they saw.
class FakeUploads : public ClSubmitOperations {
 public:
  int genotypeSuccesses = 1;
  bool imagesThrow = false;
  std::vector<std::string> sent;
  int16_t cursorDuringUpload = 0;
  int SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progress) override {
    cursorDuringUpload = GetScreenCursor();
    for (const ClSample* s : samples) sent.push_back(s->GetFileName());
    codes.assign(samples.size(), 0);
    progress->AddMessage("genotypes sent", 50, true);
    return genotypeSuccesses;
  }
  int SubmitGenoImages(const std::vector<ClSample*>& samples, std::vector<int>&, ProgressBase* progress) override {
    if (imagesThrow) throw std::runtime_error("drawing failed");
    progress->AddMessage("images sent", 90, true);
    return static_cast<int>(samples.size());
  }
};

// A saved project with a panel of markers D1, D2 and samples built by add.
struct Project {
  explicit Project(const std::function<void(CalledSamples&)>& add, bool saved = true, bool panel = true) {
    CalledSamples set({"D1", "D2"});
    add(set);
    if (panel)
      set.MoveInto(project);
    else
      for (auto& s : set.samples) project.Samples.Add(s.release());
    if (saved) project.FilePath = "/lab/run42.kfp";
  }
  ClProject project;
};

}  // namespace

TEST(Submit2DatabaseForm, StatesColoursTicksAndRefusals) {
  struct Row {
    const char* name;
    std::vector<PeakSpec> peaks;
    bool disabled;
    bool called;
    En_SampleState state;
    ui::Color colour;
    bool ticked;
    const char* refusal;  // null: the tick stays
  } rows[] = {
      {"disabled with a Check peak", {{"D1", "12", 150, 900, 9000, PeakCheck}}, true, true,
       SampleDisabledOrUndetermined, kRed, false, kDisabledText},
      {"an Undetermined peak", {{"D1", "12", 150, 900, 9000, PeakUndetermined}}, false, true,
       SampleDisabledOrUndetermined, kRed, false, kDisabledText},
      {"an Unknown peak", {{"D1", "12", 150, 900, 9000, PeakUnknown}}, false, true, SampleDisabledOrUndetermined, kRed,
       false, kDisabledText},
      {"a Check peak", {{"D1", "12", 150, 900, 9000, PeakCheck}, {"D2", "8", 200}}, false, true, SampleHasCheckPeak,
       kOrange, false, kCheckText},
      {"three Pass peaks in a marker", {{"D1", "11", 146}, {"D1", "12", 150}, {"D1", "13", 154}}, false, true,
       SampleBadAlleleCount, kGreen, false, kCountText},
      {"a marker of Non-RealPeaks only", {{"D2", "", 201, 90, 300, PeakNonRealPeak}}, false, true, SampleBadAlleleCount,
       kGreen, false, kCountText},
      {"uploadable and called", {{"D1", "12", 150}, {"D2", "8", 200}, {"D2", "9", 204}}, false, true, SampleUploadable,
       kBlack, true, nullptr},
      {"uploadable, never called", {}, false, false, SampleUploadable, kBlack, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Project p([&row](CalledSamples& set) {
      ClSample* s = set.Add("/runs/S01.fsa", "S01", row.peaks);
      s->SizingState.Disabled = row.disabled;
      s->AllelesCalled = row.called;
    });
    Submit2DatabaseForm form(p.project);
    ASSERT_EQ(form.Count(), 1);
    EXPECT_EQ(form.Entry(0).text, "S01.fsa");
    EXPECT_EQ(form.Entry(0).state, row.state);
    EXPECT_EQ(form.TextColor(0), row.colour);
    EXPECT_EQ(form.IsBold(0), row.called);
    EXPECT_EQ(form.Entry(0).checked, row.ticked);
    // The user ticks it by hand.
    form.SetChecked(0, true);
    const auto message = form.ClickCheck(0);
    EXPECT_EQ(form.Entry(0).checked, row.refusal == nullptr);
    if (row.refusal) {
      ASSERT_TRUE(message);
      EXPECT_EQ(*message, (St_FormMessage{row.refusal, "Warning", MsgBox::kIconWarning}));
    } else {
      EXPECT_FALSE(message);
    }
  }
}

TEST(Submit2DatabaseForm, SelectAndUnselectDown) {
  Project p([](CalledSamples& set) {
    set.Add("/r/A.fsa", "A", {{"D1", "12", 150}});                                    // 0
    set.Add("/r/B.fsa", "B", {{"D1", "12", 150, 900, 9000, PeakCheck}});              // 1
    set.Add("/r/C.fsa", "C", {{"D1", "11", 146}, {"D1", "12", 150}, {"D1", "13", 154}});  // 2
    set.Add("/r/D.fsa", "D", {{"D1", "12", 150, 900, 9000, PeakUndetermined}});       // 3
    set.Add("/r/E.fsa", "E", {{"D1", "12", 150}})->AllelesCalled = 0;                 // 0, not called
  });
  Submit2DatabaseForm form(p.project);
  auto ticks = [&form] {
    std::string t;
    for (int i = 0; i < form.Count(); ++i) t += form.Entry(i).checked ? 'x' : '.';
    return t;
  };
  EXPECT_EQ(ticks(), "x....");
  form.SelectDown(-1);
  EXPECT_EQ(ticks(), "x....");
  form.SelectDown(1);
  EXPECT_EQ(ticks(), "x...x");
  form.SetChecked(2, true);  // as if the refusal had not run
  form.SelectDown(1);
  EXPECT_EQ(ticks(), "x...x");
  form.UnselectDown(3);
  EXPECT_EQ(ticks(), "x....");
  form.SelectDown(0);
  EXPECT_EQ(ticks(), "x...x");
  form.UnselectDown(0);
  EXPECT_EQ(ticks(), ".....");
  EXPECT_EQ(form.TickedSamples().size(), 0u);

  SCOPED_TRACE("a project whose samples all have states 1 to 3");
  Project q([](CalledSamples& set) {
    set.Add("/r/B.fsa", "B", {{"D1", "12", 150, 900, 9000, PeakCheck}});
    set.Add("/r/D.fsa", "D", {{"D1", "12", 150, 900, 9000, PeakUndetermined}});
  });
  Submit2DatabaseForm all(q.project);
  all.SetChecked(0, true);
  all.SetChecked(1, true);
  all.SelectDown(0);
  EXPECT_TRUE(all.TickedSamples().empty());
}

TEST(Submit2DatabaseForm, SubmitRefusesBeforeSendingAnything) {
  struct Row {
    const char* name;
    bool saved, panel, ticked;
    const char* text;
  } rows[] = {
      {"never saved", false, true, true, "Project Name is NULL. Please Save the Project First."},
      {"no panel", true, false, true, "There is no panel in the project!"},
      {"nothing ticked", true, true, false, "There is no selected sample."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Project p([](CalledSamples& set) { set.Add("/r/A.fsa", "A", {{"D1", "12", 150}}); }, row.saved, row.panel);
    Submit2DatabaseForm form(p.project);
    if (!row.ticked) form.SetChecked(0, false);
    FakeProgress progress;
    FixedProbe probe(true);
    FakeUploads uploads;
    const auto message = form.Submit(progress, probe, uploads);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (St_FormMessage{row.text, "Warnning", MsgBox::kIconWarning}));
    EXPECT_TRUE(progress.title.empty());
    EXPECT_TRUE(progress.lines.empty());
    EXPECT_TRUE(probe.asked.empty());
    EXPECT_TRUE(uploads.sent.empty());
  }
}

TEST(Submit2DatabaseForm, SubmitFlowLines) {
  struct Row {
    const char* name;
    bool reachable;
    int genotypeSuccesses;
    bool imagesThrow;
    std::vector<std::string> lines;
    bool elapsed;
  } rows[] = {
      {"service unreachable", false, 1, false,
       {"Check connection to http://db.lab:8080/", "Can't connect to database!...Failed."}, false},
      {"no genotype accepted", true, 0, false,
       {"Check connection to http://db.lab:8080/...Completed.", "Submiting Genotypes...", "genotypes sent",
        "There is no genotype submitted successfully!...Failed."},
       false},
      {"genotypes and images", true, 2, false,
       {"Check connection to http://db.lab:8080/...Completed.", "Submiting Genotypes...", "genotypes sent",
        "Submiting GenoImage...", "images sent"},
       true},
      {"drawing the images throws", true, 2, true,
       {"Check connection to http://db.lab:8080/...Completed.", "Submiting Genotypes...", "genotypes sent",
        "Submiting GenoImage...", "Submiting Marker Image Sets failed..."},
       true},
  };
  // The address carries a user-info part: the line does not show it.
  testsupport::ScopedLaunch launch("http://lab:pw@db.lab:8080/AlloDatasService/geneUpload");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Project p([](CalledSamples& set) {
      set.Add("/r/A.fsa", "A", {{"D1", "12", 150}});
      set.Add("/r/B.fsa", "B", {{"D1", "12", 150, 900, 9000, PeakCheck}});
      set.Add("/r/C.fsa", "C", {{"D1", "12", 150}});
    });
    Submit2DatabaseForm form(p.project);
    FakeProgress progress;
    FixedProbe probe(row.reachable);
    FakeUploads uploads;
    uploads.genotypeSuccesses = row.genotypeSuccesses;
    uploads.imagesThrow = row.imagesThrow;
    SetScreenCursor(crDefault);
    EXPECT_FALSE(form.Submit(progress, probe, uploads));
    EXPECT_EQ(progress.title, "Upload Data to Database");
    EXPECT_TRUE(progress.cancelable);
    EXPECT_EQ(progress.lines, row.lines);
    EXPECT_EQ(probe.asked, std::vector<std::string>{"http://lab:pw@db.lab:8080/"});
    EXPECT_TRUE(progress.closed);
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.elapsedShown, row.elapsed);
    EXPECT_EQ(GetScreenCursor(), crDefault);
    if (row.reachable) {
      EXPECT_EQ(uploads.sent, (std::vector<std::string>{"A.fsa", "C.fsa"}));
      EXPECT_EQ(uploads.cursorDuringUpload, crArrow);
    }
    if (row.imagesThrow) {
      EXPECT_EQ(progress.positions.back(), 100);
    }
    // The ticks are the user's; an upload leaves them.
    EXPECT_EQ(form.TickedSamples().size(), 2u);
  }
}

TEST(Submit2DatabaseForm, SaveLocusImagesWritesOneFilePerTickedSampleAndMarker) {
  testsupport::ScopedHome home;
  SetGenoImageProducer([](const ClSample&, const ClLocus& marker, std::vector<uint8_t>& bmp) {
    bmp = testsupport::TinyBmp(1, 1, static_cast<uint8_t>(marker.MarkerTitle[1]));
    return true;
  });
  Project p([](CalledSamples& set) {
    set.Add("/r/A.fsa", "A", {{"D1", "12", 150}});
    set.Add("/r/B.fsa", "B", {{"D1", "12", 150, 900, 9000, PeakCheck}});
    set.Add("/r/C.fsa", "C", {{"D1", "12", 150}})->SampleName = "Sample/C";  // a slash cannot reach the path
  });
  Submit2DatabaseForm form(p.project);
  const std::string folder = GenoImageFolder();
  ASSERT_FALSE(folder.empty());
  testsupport::WriteText(folder + "/old.bmp", "stale");
  fs::create_directories(folder + "/kept");
  {
    SCOPED_TRACE("nothing ticked: nothing happens");
    Submit2DatabaseForm none(p.project);
    none.UnselectDown(0);
    EXPECT_FALSE(none.SaveLocusImages());
    EXPECT_TRUE(fs::exists(folder + "/old.bmp"));
  }
  const auto message = form.SaveLocusImages();
  ASSERT_TRUE(message);
  EXPECT_EQ(*message, (St_FormMessage{"Successfully.\nPlease Check Image Files in the Folder:\n" + folder,
                                      "Save GenoImage", MsgBox::kIconWarning}));
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"A_D1.bmp", "A_D2.bmp", "Sample_C_D1.bmp", "Sample_C_D2.bmp", "kept"}));
  EXPECT_EQ(testsupport::ReadBytes(folder + "/A_D2.bmp"), testsupport::TinyBmp(1, 1, '2'));
  SetGenoImageProducer(nullptr);
}

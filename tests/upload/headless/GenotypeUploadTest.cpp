// GenotypeUploadTest.cpp: genotypes and marker images of samples sent to the scripted service:
// the texts built from the calls, the codes taken back, the progress lines and the failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/StalledService.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "ui/core/services.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/GenotypeUpload.h"
#include "upload/headless/ResultCodes.h"
#include "upload/headless/ServiceCall.h"
#include "upload/headless/ServiceProxy.h"

using testsupport::CalledSamples;
using testsupport::FakeProgress;
using testsupport::PeakSpec;
using testsupport::ScopedLaunch;
using testsupport::ScriptedService;
using testsupport::ServiceReply;

namespace {

// The text for code -2 that the progress lines must match character for character. A failed
// genotype call appends its reason after a space.
const std::string kLocalError = "Failed. Return code = -2, msg = Some local error accurs, please read the log file.";

// Sizes with two decimals, as in the lab's display settings.
class TwoDecimals {
 public:
  // The precision is a global setting; the old value is kept here and put back by the destructor,
  // so other tests see it unchanged.
  TwoDecimals() : saved_(FragConfig.DecimalPrecision) { FragConfig.DecimalPrecision = 2; }
  ~TwoDecimals() { FragConfig.DecimalPrecision = saved_; }

 private:
  int saved_;
};

// Marker images are small bitmaps, one grey per marker position in the panel.
class FakeImages {
 public:
  // The producer finds the marker by address in the sample's panel and paints it 40 times its
  // position counted from one: 40, 80, 120 for three markers. The grey then tells which marker an
  // image belongs to. With no panel or an unknown marker the bitmap stays empty and the producer
  // reports failure.
  FakeImages() {
    SetGenoImageProducer([](const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& bmp) {
      const ClPanel* panel = sample.Panel;
      for (int m = 0; panel && m < panel->Loci.GetCount(); ++m)
        if (panel->Loci.GetAt(m) == &marker) bmp = testsupport::TinyBmp(2, 2, static_cast<uint8_t>(40 * (m + 1)));
      return !bmp.empty();
    });
  }
  ~FakeImages() { SetGenoImageProducer(nullptr); }
};

// Cancel is pressed while the service receives the given image call (1 = the first); the
// service answers that call only once the client has seen the Cancel.
class CancelDuring : public FakeProgress {
 public:
  // Raised by the service's script and read by the client through GetStatus, hence atomic.
  std::atomic<int> imageCalls{0};
  int cancelAt = 0;
  // Mutable because GetStatus is const yet has to record that the client was told of the Cancel.
  mutable std::atomic<bool> seen{false};
  int GetStatus() const override {
    // A cancelAt of 0 means no Cancel. The comparison is >= and not ==, so the Cancel stays in
    // force once its call has arrived.
    const bool cancelled = cancelAt > 0 && imageCalls >= cancelAt;
    if (cancelled) seen = true;
    return cancelled ? -1 : 0;
  }
  // Called from the service's script. The 5 s limit lets the test fail instead of hanging when the
  // client never asks for the status.
  void WaitUntilSeen() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!seen && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

// The window's turns while a call waits; the user presses Cancel after so many of them.
class CancelAfterTurns : public FakeProgress {
 public:
  int turns = 0;
  int cancelAt = 0;
  // Each turn counts, and GetStatus looks at the count: with cancelAt 10 it reports Cancel from
  // the tenth turn on.
  void Idle() override { ++turns; }
  int GetStatus() const override { return cancelAt > 0 && turns >= cancelAt ? -1 : 0; }
};

// A gate the service's script waits at until the test opens it (or 10 s pass).
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    // The predicate lets a caller through at once when the gate was opened before the wait began,
    // and ignores spurious wake-ups.
    open_.wait_for(lock, std::chrono::seconds(10), [this] { return isOpen_; });
  }
  // The gate stays open for good, so a second call changes nothing; the time-out test below relies
  // on that.
  void Open() {
    std::lock_guard lock(mutex_);
    isOpen_ = true;
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool isOpen_ = false;
};

// Message boxes answered with one button, each shown text kept; onShow runs as a box comes up.
class AnsweringMessages : public ui::Messages {
 public:
  explicit AnsweringMessages(int answer) : answer_(answer) {}
  // The text is recorded before onShow runs, and the answer is returned only afterwards, so
  // whatever onShow releases is under way before the uploader goes on.
  int show(const std::string& text, const std::string& caption, int flags) override {
    texts.push_back(text);
    captions.push_back(caption);
    this->flags.push_back(flags);
    if (onShow) onShow();
    return answer_;
  }
  std::vector<std::string> texts, captions;
  std::vector<int> flags;
  std::function<void()> onShow;

 private:
  int answer_;
};

// A reply that carries these codes in order and leaves its other fields at their defaults.
ServiceReply Codes(std::vector<int> codes) {
  ServiceReply reply;
  reply.codes = std::move(codes);
  return reply;
}

}  // namespace

TEST(GenotypeUpload, GenotypeTextFromThePerMarkerLists) {
  TwoDecimals decimals;
  CalledSamples set({"D1", "D2", "D3", "D4"});
  const ClSample* s = set.Add("/runs/S01.fsa", "S01",
                              {{"D1", "12", 151.2f, 2345, 30012},
                               {"D2", "9", 200.1f, 1200, 15000},
                               {"D2", "11", 208.0f, 1100, 14000},
                               {"D3", "7", 250.0f, 300, 900, PeakNonRealPeak},
                               {"D3", "8", 254.0f, 280, 800, PeakNonRealPeak}});
  // The lone D1 peak is written twice, while the two D2 peaks appear once each. D3 has only
  // Non-RealPeaks, so its name stays without values; D4 has no peaks and is left out.
  EXPECT_EQ(BuildGenotypeText(*s),
            "[D1]<12,151.20,2345,30012><12,151.20,2345,30012>[D2]<9,200.10,1200,15000><11,208.00,1100,14000>[D3]");
  // A Non-RealPeak does not count towards the lone peak that is given twice.
  const ClSample* t = set.Add("/runs/S02.fsa", "S02",
                              {{"D2", "10", 204.0f, 900, 9000}, {"D2", "", 207.0f, 90, 300, PeakNonRealPeak}});
  EXPECT_EQ(BuildGenotypeText(*t), "[D2]<10,204.00,900,9000><10,204.00,900,9000>");
  // A peak without an allele is labelled with its size.
  const ClSample* u = set.Add("/runs/S03.fsa", "S03", {{"D4", "", 301.25f, 500, 4000}, {"D4", "OL", 305.0f, 400, 3000}});
  // The first peak shows 301.25 twice, once as its label and once as its size. "OL" is an allele
  // text like any other and is kept.
  EXPECT_EQ(BuildGenotypeText(*u), "[D4]<301.25,301.25,500,4000><OL,305.00,400,3000>");
}

// Each shown peak becomes one braced entry. The peak at 170.0 belongs to no marker, so neither it
// nor its comment "stray" may appear. An empty comment still leaves its field in place, and scores
// follow the two-decimal setting: 5.004 becomes 5.00.
TEST(GenotypeUpload, PeakCommentsOfTheShownPeaksInAMarker) {
  TwoDecimals decimals;
  CalledSamples set({"D1", "D2"});
  const ClSample* s = set.Add("/runs/S01.fsa", "S01",
                              {{"D1", "12", 151.2f, 2345, 30012, PeakPass, 7.85f, {0, 1}},
                               {"", "", 170.0f, 500, 5000, PeakPass, 2.0f, {1}, "stray"},
                               {"D2", "9", 200.1f, 1200, 15000, PeakCheck, 5.004f, {2}, "[<Edited>]moved"}});
  EXPECT_EQ(BuildPeakCommentText(*s),
            "{D1; AlleleLabel:12; Comments:; score:7.85; Quality Reason:LS, OL}"
            "{D2; AlleleLabel:9; Comments:[<Edited>]moved; score:5.00; Quality Reason:OB, LS}");
}

TEST(GenotypeUpload, OneCallForAllSamplesWithTheirValues) {
  TwoDecimals decimals;
  // Five codes for five samples, matched by position. The three zeros are the successes that
  // SubmitGenotypes returns; 4 and 1 become failure lines.
  ScriptedService service({.genotypes = [](const std::vector<testsupport::GenotypeCopy>&) { return Codes({0, 4, 0, 1, 0}); }});
  ASSERT_NE(service.Port(), 0);
  ScopedLaunch launch(service.Url(), "alice", "s3cret", "human");
  testsupport::ShortTimeouts timeouts;
  // The blanks around the panel name are deliberate: it has to arrive trimmed.
  CalledSamples set({"D1"}, " Lab_Panel ");
  // With an empty sample name the id has to come from the file name. The well and plate carry a
  // tab and blanks so that their trimming is covered as well.
  set.Add("/runs/S01.fsa", "", {{"D1", "12", 151.2f, 2345, 30012}}, " A01\t", " Plate 7 ");
  set.Add("C:\\runs\\a.b.fsa", "");
  set.Add("/runs/x.fsa", "M\xFCller", {}, "B02", "");  // a Windows-1252 name
  set.Add("/runs/y.fsa", " Y ");
  set.Add("/runs/z", "Z");
  std::vector<int> codes;
  FakeProgress progress;
  // The genotype stage starts where the bar stands, so a starting position other than 0 shows that
  // only the remaining part is shared out.
  progress.SetPosition(40);
  EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), 3);
  EXPECT_EQ(codes, (std::vector<int>{0, 4, 0, 1, 0}));

  const auto calls = service.GenotypeCalls();
  ASSERT_EQ(calls.size(), 1u);
  const auto& g = calls[0];
  ASSERT_EQ(g.size(), 5u);
  struct Row {
    const char* name;
    std::string sampleID, well, gel;
  } rows[] = {
      {"file name without its extension", "S01", "A01", "Plate 7"},
      {"only the last extension goes", "a.b", "A01", "Plate-7"},
      {"the name arrives as UTF-8", "M\xC3\xBCller", "B02", ""},
      {"names are trimmed", "Y", "A01", "Plate-7"},
      {"a file without extension", "Z", "A01", "Plate-7"},
  };
  // The rows follow the order of the Add calls above, because the samples arrive in the order they
  // were given.
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_FALSE(g[i].null);
    EXPECT_EQ(g[i].sampleID, rows[i].sampleID);
    EXPECT_EQ(g[i].well, rows[i].well);
    EXPECT_EQ(g[i].gelRecordID, rows[i].gel);
    EXPECT_EQ(g[i].auditor, "alice:s3cret");
    EXPECT_EQ(g[i].samSpecies, "human");
    EXPECT_EQ(g[i].panelName, "Lab_Panel");
  }
  EXPECT_EQ(g[0].geneContents, "[D1]<12,151.20,2345,30012><12,151.20,2345,30012>");
  // A sample without peaks is still sent, with an empty genotype text.
  EXPECT_EQ(g[1].geneContents, "");

  // Lines are named by the run information's sample name only; positions share out 40..100.
  EXPECT_EQ(progress.lines, (std::vector<std::string>{
                                "...Completed.",
                                "...Failed. Return code = 4, msg = The sample has already been submitted to DNA database.",
                                "M\xFC" "ller...Completed.",
                                "Y...Failed. Return code = 1, msg = Normal exception.",
                                "Z...Completed.",
                                "3 samples uploaded successfully.  2 samples uploaded failed.",
                            }));
  // The 60 points from 40 to 100 are split over five samples, 12 each. Failed samples move the bar
  // just as completed ones do.
  EXPECT_EQ(progress.positions, (std::vector<int>{40, 52, 64, 76, 88, 100}));
}

// Whatever comes back, the caller ends up with exactly one code per sample. Missing codes become
// -2, so 0, 0, 2 for five samples gives 0, 0, 2, -2, -2; surplus codes are dropped, so seven are
// cut to five. A fault or a failed connection leaves -2 throughout.
TEST(GenotypeUpload, MissingCodesAndFailedCallsLeaveTheLocalErrorWithTheReason) {
  struct Row {
    const char* name;
    ServiceReply reply;
    bool closedPort;
    std::vector<int> codes;
    std::string reason;  // after the code's text; "<host>" stands for the service's host
  } rows[] = {
      {"3 codes for 5 samples", Codes({0, 0, 2}), false, {0, 0, 2, -2, -2}, " The service returned no code for it."},
      {"more codes than samples", Codes({0, 3, 0, 0, 0, 0, 9}), false, {0, 3, 0, 0, 0}, ""},
      {"nil out", {.nilOut = true}, false, {-2, -2, -2, -2, -2}, " The service returned no code for it."},
      {"a fault", {.fault = 2, .faultText = "database down"}, false, {-2, -2, -2, -2, -2},
       " HTTP 500 from <host>: database down."},
      {"a closed port", {}, true, {-2, -2, -2, -2, -2}, " Cannot connect to 127.0.0.1:1: Connection refused."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string url;
    std::unique_ptr<ScriptedService> service;
    if (row.closedPort) {
      // Nothing is expected to listen on port 1, so the connection is refused at once. No service
      // is created for this row.
      url = "http://127.0.0.1:1/AlloDatasService/geneUpload";
    } else {
      // The script refers to the row, which is fine because the service is destroyed at the end of
      // the same loop pass.
      service = std::make_unique<ScriptedService>(
          ScriptedService::Scripts{.genotypes = [&row](const std::vector<testsupport::GenotypeCopy>&) { return row.reply; }});
      url = service->Url();
    }
    ScopedLaunch launch(url);
    testsupport::ShortTimeouts timeouts;
    CalledSamples set({"D1"});
    for (const char* name : {"A", "B", "C", "D", "E"}) set.Add(std::string("/r/") + name + ".fsa", name);
    std::vector<int> codes;
    FakeProgress progress;
    int ok = 0;
    // The expected return value is the number of zeros among the expected codes.
    for (int c : row.codes) ok += c == 0;
    EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), ok);
    EXPECT_EQ(codes, row.codes);
    std::string reason = row.reason;
    // The host can be filled in only now, since the service's address is known once it runs.
    if (const size_t at = reason.find("<host>"); at != std::string::npos) reason.replace(at, 6, ServiceHostName(url));
    for (size_t i = 0; i < codes.size(); ++i) {
      // Only local errors carry a reason. The index fits both lists because the progress starts
      // with one line per sample, in order.
      if (codes[i] == -2) {
        EXPECT_EQ(progress.lines[i], set.samples[i]->Info.SampleName + "..." + kLocalError + reason);
      }
    }
    // The first part ends in a blank and the second begins with one, hence the double space: "2
    // samples uploaded successfully.  3 samples uploaded failed." for the first row.
    const std::string summary =
        std::to_string(ok) + " samples uploaded successfully. " +
        (ok < 5 ? " " + std::to_string(5 - ok) + " samples uploaded failed." : std::string());
    EXPECT_EQ(progress.lines.back(), summary);
  }
}

// Each accepted sample gets one call with an image for each marker, and it succeeds only when the
// service returns a 0 for all of them. Any other outcome turns its code into -2.
TEST(GenotypeUpload, ImagesPerSampleWithTheMissingMarkersNamed) {
  FakeImages images;
  ScriptedService service({.images = [](const std::vector<testsupport::GenoImageCopy>& in) {
                             // The sample id picks the answer for its markers A, B, C.
                             if (in.at(0).sampleID == "S2") return Codes({0, 1, 0});
                             // Two of three markers refused, so both have to be named in the line,
                             // in panel order.
                             if (in.at(0).sampleID == "S3") return Codes({1, 1, 0});
                             // One code too few: the answer cannot be matched to the markers, so
                             // the whole sample fails instead of a single marker being named.
                             if (in.at(0).sampleID == "S4") return Codes({0, 0});
                             return Codes({0, 0, 0});
                           }});
  ScopedLaunch launch(service.Url());
  testsupport::ShortTimeouts timeouts;
  CalledSamples set({"A", "B", "C"});
  for (const char* name : {"S1", "S2", "S3", "S4", "S5"}) set.Add(std::string("/r/") + name + ".fsa", name);
  // The codes left by the genotype stage. The 3 marks S5 as refused there, so its images must not
  // be sent.
  std::vector<int> codes = {0, 0, 0, 0, 3};
  FakeProgress progress;
  progress.SetPosition(50);
  EXPECT_EQ(SubmitGenoImages(set.All(), codes, &progress), 1);
  // S1 keeps 0, the three failed samples become -2, and S5 keeps its 3 because the image stage
  // never handled it.
  EXPECT_EQ(codes, (std::vector<int>{0, -2, -2, -2, 3}));
  EXPECT_EQ(progress.lines, (std::vector<std::string>{
                                "S1...Completed.",
                                "S2...Locus Missing: B",
                                "S3...Locus Missing: A, B",
                                "S4...All locus submit failed! The service returned 2 codes for 3 markers.",
                                "S5...The genotype submitted failed!",
                                "1 Samples GenoImage uploaded successfully. 4 Samples GenoImage uploaded failed.",
                            }));
  // The 50 points that remain are split over five samples, 10 each; the skipped S5 takes its step
  // too.
  EXPECT_EQ(progress.positions, (std::vector<int>{50, 60, 70, 80, 90, 100}));

  const auto calls = service.ImageCalls();
  ASSERT_EQ(calls.size(), 4u);  // nothing for the sample whose genotype failed
  for (const auto& call : calls) {
    ASSERT_EQ(call.size(), 3u);
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(call[m].sampleID + " " + call[m].dye);
      // The dye field carries the marker's name, one entry per marker in panel order.
      EXPECT_EQ(call[m].dye, std::string(1, char('A' + m)));
      // Comparing the grey shows that each image sits with its own marker: 40 for A, 80 for B, 120
      // for C.
      EXPECT_EQ(call[m].image, testsupport::TinyBmp(2, 2, static_cast<uint8_t>(40 * (m + 1))));
      EXPECT_EQ(call[m].auditor, "alice:s3cret");
      EXPECT_EQ(call[m].gelRecordID, "Plate-7");
      EXPECT_EQ(call[m].well, "A01");
      EXPECT_EQ(call[m].samSpecies, "human");
    }
  }
}

// A missing producer does not hold back the upload: one entry per marker still goes out, with no
// image bytes, and the service's codes decide the outcome.
TEST(GenotypeUpload, ImagesThatCannotBeMadeGoOutEmpty) {
  SetGenoImageProducer(nullptr);
  ScriptedService service({.images = [](const std::vector<testsupport::GenoImageCopy>&) { return Codes({1, 1}); }});
  ScopedLaunch launch(service.Url());
  testsupport::ShortTimeouts timeouts;
  CalledSamples set({"A", "B"});
  set.Add("/r/S1.fsa", "S1");
  std::vector<int> codes = {0};
  FakeProgress progress;
  EXPECT_EQ(SubmitGenoImages(set.All(), codes, &progress), 0);
  const auto calls = service.ImageCalls();
  ASSERT_EQ(calls.size(), 1u);
  for (const auto& image : calls[0]) EXPECT_TRUE(image.image.empty());
  // Both codes are 1, so both markers are reported as missing.
  EXPECT_EQ(progress.lines.front(), "S1...Locus Missing: A, B");
}

TEST(GenotypeUpload, CancelBetweenSamplesAndAPanelWithoutMarkers) {
  FakeImages images;
  // Declared before the service, whose script refers to it, so it is still there until the service
  // is destroyed.
  CancelDuring progress;
  ScriptedService service({.images = [&progress](const std::vector<testsupport::GenoImageCopy>& in) {
                             // The increment makes GetStatus report the Cancel, and only then does
                             // the script wait for the client to notice. Answering earlier could
                             // let the second call finish as a success.
                             if (++progress.imageCalls == progress.cancelAt) progress.WaitUntilSeen();
                             return Codes(std::vector<int>(in.size(), 0));
                           }});
  ScopedLaunch launch(service.Url());
  testsupport::ShortTimeouts timeouts(5);
  {
    SCOPED_TRACE("Cancel while the second of four samples is sent: its call ends, the rest stay unsent");
    progress.cancelAt = 2;
    CalledSamples set({"A", "B"});
    for (const char* name : {"S1", "S2", "S3", "S4"}) set.Add(std::string("/r/") + name + ".fsa", name);
    std::vector<int> codes(4, 0);
    // Only S1 counts as a success; the call for S2 was cut off by the Cancel.
    EXPECT_EQ(SubmitGenoImages(set.All(), codes, &progress), 1);
    // S3 and S4 were never tried and keep the 0 of the genotype stage, yet the summary counts them
    // as failed: 3 are S2, S3 and S4.
    EXPECT_EQ(codes, (std::vector<int>{0, -2, 0, 0}));
    EXPECT_EQ(service.ImageCalls().size(), 2u);
    EXPECT_EQ(progress.lines, (std::vector<std::string>{
                                  "S1...Completed.",
                                  "S2...All locus submit failed! Cancelled while waiting for " +
                                      ServiceHostName(service.Url()) + ".",
                                  "1 Samples GenoImage uploaded successfully. 3 Samples GenoImage uploaded failed."
                                  "...\nUser canceled",
                              }));
  }
  {
    SCOPED_TRACE("a panel without markers: nothing to send, nothing missing");
    // The call counter still stands at 2 from the first part, so the Cancel has to be switched off
    // or this part would begin cancelled.
    progress.cancelAt = 0;
    progress.lines.clear();
    CalledSamples set({});
    set.Add("/r/S9.fsa", "S9");
    std::vector<int> codes = {0};
    // No marker means no refused marker, so the sample completes without a request.
    EXPECT_EQ(SubmitGenoImages(set.All(), codes, &progress), 1);
    EXPECT_EQ(codes, std::vector<int>{0});
    // Still the two calls of the first part; this sample added none.
    EXPECT_EQ(service.ImageCalls().size(), 2u);
    EXPECT_EQ(progress.lines.front(), "S9...Completed.");
  }
}

// Services that never get as far as an answer: a request taken and never answered, a connect
// that never completes (a full queue), a TLS handshake never answered, an answer that trickles
// a byte every few milliseconds. Cancel ends each wait (the window had its turns all along), or
// its time-out does; every sample says which. Before, the connect and the handshake asked the
// window nothing and ran to their time-outs, and a trickle kept the window from its turns.
TEST(GenotypeUpload, EveryWaitOfACallEndsOnCancelOrOnItsTimeOut) {
  using enum testsupport::En_Stall;
  // Each kind of stall comes twice. The Cancel rows have a 30 s time-out, so only the Cancel on
  // the tenth turn can end them early; the time-out rows have 1 s and no Cancel.
  const struct {
    const char* name;
    testsupport::En_Stall service;
    int seconds;
    int cancelAt;
    std::string reason;  // "<host>" stands for the service's host
  } rows[] = {
      {"a request never answered, Cancel", kSilent, 30, 10, "Cancelled while waiting for <host>."},
      {"a request never answered, the receive time-out", kSilent, 1, 0, "No answer from <host> within 1 s."},
      {"a connect never completed, Cancel", kFullQueue, 30, 10, "Cancelled while waiting for <host>."},
      {"a connect never completed, the connect time-out", kFullQueue, 1, 0, "Cannot connect to <host> within 1 s."},
      {"a handshake never answered, Cancel", kSilentTls, 30, 10, "Cancelled while waiting for <host>."},
      {"a handshake never answered, the connect time-out", kSilentTls, 1, 0,
       "No secure connection to <host> within 1 s."},
      {"a trickling answer, Cancel", kTrickle, 30, 10, "Cancelled while waiting for <host>."},
      {"a trickling answer, the whole answer's time-out", kTrickle, 1, 0, "No answer from <host> within 1 s."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A trickle of some 20 s: far past every time-out of the rows.
    testsupport::StalledService service(row.service, 20);
    ASSERT_NE(service.Port(), 0);
    const std::string url = service.Url();
    ScopedLaunch launch(url);
    testsupport::ShortTimeouts timeouts(row.seconds);
    CalledSamples set({"D1"});
    for (const char* name : {"A", "B"}) set.Add(std::string("/r/") + name + ".fsa", name);
    CancelAfterTurns progress;
    // A 0 from the time-out rows keeps GetStatus at 0 throughout.
    progress.cancelAt = row.cancelAt;
    std::vector<int> codes;
    EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), 0);
    EXPECT_EQ(codes, (std::vector<int>{-2, -2}));
    // The Cancel cannot be noticed before its turn is reached, so at least that many turns must
    // have passed. A time-out row needs only one to show that the window was served.
    EXPECT_GE(progress.turns, row.cancelAt > 0 ? row.cancelAt : 1) << "the window had its turns while the call waited";
    std::string reason = row.reason;
    reason.replace(reason.find("<host>"), 6, ServiceHostName(url));
    // Both samples travelled in the same call, so both lines give the same reason.
    std::vector<std::string> expected = {"A..." + kLocalError + " " + reason, "B..." + kLocalError + " " + reason,
                                         "0 samples uploaded successfully.  2 samples uploaded failed."};
    // Only a Cancel adds this ending to the summary; a time-out leaves it off.
    if (row.cancelAt > 0) expected.back() += "...\nUser canceled";
    EXPECT_EQ(progress.lines, expected);
    // Only this stall is checked, since it is the one that takes a whole request. A count of one
    // also shows that the call was not repeated after it failed.
    if (row.service == kSilent) {
      EXPECT_EQ(service.Requests().size(), 1u) << "the request went out whole";
    }
  }
}

// After one image call timed out the user is asked once whether the remaining samples go: No
// leaves them unsent with the reason, Yes sends them.
TEST(GenotypeUpload, AfterATimeOutTheRestGoOnlyWhenTheUserSaysSo) {
  // Only the producer's lifetime matters here: it has to cover both rows, as each sends images for
  // the markers A and B.
  FakeImages images;
  const struct {
    const char* name;
    int answer;
    int successes;
    size_t imageCalls;
    std::vector<std::string> rest;  // the lines of S2 and S3; "<host>" for the service's host
  } rows[] = {
      {"No", MsgBox::kIdNo, 0, 1,
       {"S2...Not sent: no answer from <host> within 2 s for an earlier sample.",
        "S3...Not sent: no answer from <host> within 2 s for an earlier sample."}},
      {"Yes", MsgBox::kIdYes, 2, 3, {"S2...Completed.", "S3...Completed."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The gate and the counter are declared before the service because its script uses both by
    // reference.
    Gate gate;
    std::atomic<int> calls{0};
    // The first sample's images meet a service that holds them until the question is asked.
    ScriptedService service({.images = [&](const std::vector<testsupport::GenoImageCopy>& in) {
      // Only the first call is held. Its wait of up to 10 s is far longer than the client's 2 s,
      // so the client gives up first and has to ask.
      if (++calls == 1) gate.Wait();
      return Codes(std::vector<int>(in.size(), 0));
    }});
    ScopedLaunch launch(service.Url());
    testsupport::ShortTimeouts timeouts(2);
    AnsweringMessages messages(row.answer);
    // The question itself releases the held call, which lets the service finish with S1 while the
    // remaining samples are being decided.
    messages.onShow = [&gate] { gate.Open(); };
    ui::Services services;
    services.messages = &messages;
    // While this scope lasts, the uploader's question goes to the messages object above instead of
    // a real box.
    ui::ScopedServices scope(services);
    CalledSamples set({"A", "B"});
    for (const char* name : {"S1", "S2", "S3"}) set.Add(std::string("/r/") + name + ".fsa", name);
    std::vector<int> codes(3, 0);
    FakeProgress progress;
    // S1 has failed either way: No leaves no success, Yes leaves S2 and S3.
    EXPECT_EQ(SubmitGenoImages(set.All(), codes, &progress), row.successes);
    // Opened again in case no question came up, so that the service does not sit out the rest of
    // the gate's wait.
    gate.Open();
    const std::string host = ServiceHostName(service.Url());
    // Stops here when nothing was asked, because the next lines read the first entry of each list.
    ASSERT_EQ(messages.texts.size(), 1u) << "asked once";
    // The number counts the samples still to come, S2 and S3, without the one that timed out.
    EXPECT_EQ(messages.texts[0], "No answer from " + host + " within 2 s. Try the remaining 2 samples?");
    EXPECT_EQ(messages.captions[0], "Confirm");
    EXPECT_EQ(messages.flags[0], MsgBox::kYesNo | MsgBox::kIconQuestion);
    std::vector<std::string> expected = {"S1...All locus submit failed! No answer from " + host + " within 2 s."};
    for (std::string line : row.rest) {
      if (const size_t at = line.find("<host>"); at != std::string::npos) line.replace(at, 6, host);
      expected.push_back(line);
    }
    // Out of three samples, No gives 0 uploaded and 3 failed, Yes gives 2 and 1.
    expected.push_back(std::to_string(row.successes) + " Samples GenoImage uploaded successfully. " +
                       std::to_string(3 - row.successes) + " Samples GenoImage uploaded failed.");
    EXPECT_EQ(progress.lines, expected);
    // The timed-out call did reach the service and is counted: 1 for No, 1 + 2 for Yes.
    EXPECT_EQ(service.ImageCalls().size(), row.imageCalls);
  }
}

// Codes from -2 to 4 have texts of their own, and any other shares the unknown one, tried here on
// both sides of that range. Even 0 comes back with the "Failed." prefix, so a caller has to deal
// with success before asking for a text, as the upload does with its "Completed." lines.
TEST(GenotypeUpload, ResultCodeTexts) {
  struct Row {
    int code;
    const char* text;
  } rows[] = {
      {-2, "Failed. Return code = -2, msg = Some local error accurs, please read the log file."},
      {-1, "Failed. Return code = -1, msg = No data to be processed."},
      {0, "Failed. Return code = 0, msg = Successfully."},
      {1, "Failed. Return code = 1, msg = Normal exception."},
      {2, "Failed. Return code = 2, msg = The sample already exists."},
      {3, "Failed. Return code = 3, msg = The sample not exists."},
      {4, "Failed. Return code = 4, msg = The sample has already been submitted to DNA database."},
      {5, "Failed. Return code = 5, msg = Unknown Error Code."},
      {-7, "Failed. Return code = -7, msg = Unknown Error Code."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(ResultCodeMessage(row.code), row.text);
  }
}

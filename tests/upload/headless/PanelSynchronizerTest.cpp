// PanelSynchronizerTest.cpp: the panel download at start in a temporary data home: what is
// probed, which folders end up holding which panels, the file texts, and that a failure keeps
// the panels there were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "core/AppFolders.h"
#include "core/ClLogManager.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "testsupport/PeakResidentMemory.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/PanelSynchronizer.h"
#include "upload/headless/ServiceCall.h"

namespace fs = std::filesystem;
using testsupport::PanelReply;
using testsupport::ScriptedService;
using testsupport::ServiceReply;

namespace {

class RecordingProbe : public ClConnectionProbe {
 public:
  explicit RecordingProbe(bool answer) : answer_(answer) {}
  bool IsReachable(const std::string& hostAddress) override {
    asked.push_back(hostAddress);
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  bool answer_;
};

std::string PanelXml(const std::string& name) {
  ClPanel p;
  p.PanelName = name;
  ClLocus* m = p.Loci.AddNew();
  m->Reset("M", 0, 1);
  St_Allele* b = m->AddNew();
  b->DefSize = b->Size = 100.0f;
  return BuildPanelXml(p);
}

PanelReply Reply(const std::string& name, int type, std::string contents = "") {
  PanelReply p;
  p.name = name;
  p.type = type;
  p.contents = contents.empty() ? PanelXml(name) : std::move(contents);
  return p;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

std::set<std::string> StandardNames() {
  std::set<std::string> names;
  for (const ClPanel* p : StandardPanelLibrary.panels.GetVector()) names.insert(p->PanelName);
  return names;
}

// A data home of its own, the shipped panels of the build, the launch values at the service.
class PanelSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClLogManager::Destroy();
    AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
    shipped = static_cast<int>(FilesIn(std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel").size());
    ClPanelManager::LoadLibraries();
  }
  void TearDown() override {
    SetPanelManagerRefresh(nullptr);
    ClLogManager::Destroy();
    AppFolders::SetProgramFolder("");
    ClPanelManager::LoadLibraries("/nonexistent", AppFolders::DataHome());
  }
  // One run against a service that answers reply, with time-outs of seconds.
  int Sync(const ServiceReply& reply, int seconds = 2) {
    service = std::make_unique<ScriptedService>(
        testsupport::ServiceScripts{.panels = [reply](const std::string&, const std::string&) { return reply; }});
    return SyncAt(service->Url(), seconds);
  }
  // One run against whatever serves url.
  int SyncAt(const std::string& url, int seconds = 2) {
    url_ = url;
    testsupport::ScopedLaunch launch(url);
    testsupport::ShortTimeouts timeouts(seconds);
    RecordingProbe reachable(true);
    return SynchronizeServicePanels(reachable);
  }
  ServiceReply Panels(std::vector<PanelReply> panels) {
    ServiceReply r;
    r.panels = std::move(panels);
    return r;
  }
  std::string Standard() const { return AppFolders::DataHome() + "/Panel"; }
  std::string Custom() const { return AppFolders::DataHome() + "/Customized Panel"; }

  testsupport::ScopedHome home;
  std::unique_ptr<ScriptedService> service;
  std::string url_;
  int shipped = 0;
};

}  // namespace

TEST_F(PanelSyncTest, TheHostOfTheAddressIsProbedAndAnUnreachableOneTouchesNothing) {
  struct Row {
    const char* name;
    const char* url;
    const char* probed;
  } rows[] = {
      {"scheme, host with port, path", "http://h:8080/A/geneUpload", "http://h:8080/"},
      {"without //", "h:8080/A/geneUpload", "h:8080/A/geneUpload"},
      {"no address", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::ScopedLaunch launch(row.url);
    RecordingProbe unreachable(false);
    EXPECT_EQ(SynchronizeServicePanels(unreachable), kSyncPanelsUnreachable);
    EXPECT_EQ(unreachable.asked, std::vector<std::string>{row.probed});
  }
  {
    SCOPED_TRACE("the program's probe on a closed port");
    testsupport::ScopedLaunch launch("http://127.0.0.1:1/AlloDatasService/geneUpload");
    testsupport::ShortTimeouts timeouts;
    EXPECT_EQ(SynchronizeServicePanels(), kSyncPanelsUnreachable);
  }
  EXPECT_FALSE(fs::exists(Standard()));
  EXPECT_EQ(StandardPanelLibrary.panels.GetCount(), shipped);
}

TEST_F(PanelSyncTest, PanelsOfBothTypesGoToTheirFolders) {
  fs::create_directories(Custom());
  testsupport::WriteText(Custom() + "/KVPanel_Mine.xml", PanelXml("Mine"));
  testsupport::WriteText(Custom() + "/KVPanel_Lab_B.xml", PanelXml("Old_B"));
  int refreshed = 0;
  SetPanelManagerRefresh([&refreshed] { ++refreshed; });
  EXPECT_EQ(Sync(Panels({Reply("Lab_A", 0), Reply("Lab_B", 1), Reply("Lab_C", 0), Reply("Lab_D", 7)})), kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), (std::set<std::string>{"KVPanel_Lab_A.xml", "KVPanel_Lab_C.xml"}));
  EXPECT_EQ(FilesIn(Custom()), (std::set<std::string>{"KVPanel_Mine.xml", "KVPanel_Lab_B.xml", "KVPanel_Lab_D.xml"}));
  EXPECT_EQ(StandardNames(), (std::set<std::string>{"Lab_A", "Lab_C"}));
  EXPECT_NE(ClPanelManager::FindPanel("Lab_B"), nullptr);
  EXPECT_NE(ClPanelManager::FindPanel("Mine"), nullptr);
  EXPECT_EQ(refreshed, 1);
  // No staging folder is left behind.
  EXPECT_EQ(FilesIn(AppFolders::DataHome()).count("Panel"), 1u);
  for (const std::string& name : FilesIn(AppFolders::DataHome())) EXPECT_NE(name.front(), '.') << name;
  const auto calls = service->PanelCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"alice:s3cret", "human"}));

  SCOPED_TRACE("a second download replaces the standard folder whole");
  EXPECT_EQ(Sync(Panels({Reply("Lab_E", 0)})), kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_E.xml"});
  EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_E"});
  EXPECT_EQ(FilesIn(Custom()).size(), 3u);
}

TEST_F(PanelSyncTest, NothingReceivedKeepsThePanelsThereWere) {
  ASSERT_EQ(Sync(Panels({Reply("Lab_A", 0)})), kSyncPanelsDone);
  ServiceReply nil;
  nil.nilOut = true;
  ServiceReply fault;
  fault.fault = 2;
  fault.faultText = "no panels today";
  struct Row {
    const char* name;
    ServiceReply reply;
  } rows[] = {{"no panel", Panels({})}, {"nil out", nil}, {"a fault", fault}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Sync(row.reply), kSyncPanelsNone);
    EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
    EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_A"});
  }
}

// A download that brings no panel says why, in the words of the cause; "<host>" stands for the
// service's host.
TEST_F(PanelSyncTest, AnEmptyDownloadSaysWhy) {
  ServiceReply nil;
  nil.nilOut = true;
  ServiceReply fault;
  fault.fault = 2;
  fault.faultText = "no panels today";
  const std::string htmlBody = "<html><body>Service Unavailable</body></html>";
  const struct {
    const char* name;
    std::function<int()> sync;
    std::string reason;
  } rows[] = {
      {"no panel", [&] { return Sync(Panels({})); }, "the service sent no panel for the species \"human\""},
      {"nil out", [&] { return Sync(nil); }, "the service sent no panel for the species \"human\""},
      {"a fault", [&] { return Sync(fault); }, "HTTP 500 from <host>: no panels today"},
      {"every panel refused", [&] { return Sync(Panels({Reply("Lab_B", 0, "<Panel/>")})); },
       "every panel the service sent was refused (the log names them)"},
      {"HTTP 503 with a page instead of an envelope",
       [&] {
         testsupport::CannedHttpServer page("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html\r\nContent-Length: " +
                                            std::to_string(htmlBody.size()) + "\r\nConnection: close\r\n\r\n" + htmlBody);
         return SyncAt(page.Url());
       },
       "HTTP 503 from <host>: Service Unavailable"},
      {"a service that never answers",
       [&] {
         testsupport::CannedHttpServer silent("", true);
         return SyncAt(silent.Url(), 1);
       },
       "no answer from <host> within 1 s"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.sync(), kSyncPanelsNone);
    std::string reason = row.reason;
    if (const size_t at = reason.find("<host>"); at != std::string::npos) reason.replace(at, 6, ServiceHostName(url_));
    EXPECT_EQ(ServicePanelsFailureReason(), reason);
  }
  EXPECT_EQ(Sync(Panels({Reply("Lab_A", 0)})), kSyncPanelsDone);
  EXPECT_EQ(ServicePanelsFailureReason(), "") << "a sync that worked leaves no reason";
}

TEST_F(PanelSyncTest, AShippedPanelComesBackCutAtItsLastTagInCrLf) {
  const std::string path = std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml";
  const std::string original = testsupport::ReadText(path);
  ASSERT_FALSE(original.empty());
  const std::string cut = original.substr(0, original.rfind('>') + 1);
  // The same panel with bare line feeds: written with CR LF all the same.
  std::string bare;
  for (const char c : cut)
    if (c != '\r') bare += c;
  ASSERT_EQ(Sync(Panels({Reply("Identifiler_v1", 0, original + "\r\n  \n\t"), Reply("Bare", 0, bare + "\n")})),
            kSyncPanelsDone);
  EXPECT_EQ(testsupport::ReadText(Standard() + "/KVPanel_Identifiler_v1.xml"), cut);
  EXPECT_EQ(testsupport::ReadText(Standard() + "/KVPanel_Bare.xml"), cut);
  ClPanel shippedPanel, written;
  ASSERT_TRUE(LoadPanelFile(shippedPanel, path));
  ASSERT_TRUE(LoadPanelFile(written, Standard() + "/KVPanel_Identifiler_v1.xml"));
  EXPECT_EQ(BuildPanelXml(written), BuildPanelXml(shippedPanel));
  EXPECT_EQ(written.Loci.GetCount(), 16);
}

TEST_F(PanelSyncTest, NamesThatCannotBeFileNamesAreSkippedAndALaterPanelWins) {
  ASSERT_EQ(Sync(Panels({Reply("", 0, PanelXml("x")), Reply(".", 0, PanelXml("x")), Reply("..", 0, PanelXml("x")),
                         Reply("../../evil", 0, PanelXml("x")), Reply("a\\b", 0, PanelXml("x")),
                         Reply("c:d", 1, PanelXml("x")), Reply("tab\tname", 0, PanelXml("x")),
                         Reply("Twice", 0, PanelXml("First")), Reply("Twice", 0, PanelXml("Second")),
                         Reply("Twice", 1, PanelXml("CustomFirst")), Reply("Twice", 1, PanelXml("CustomSecond"))})),
            kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Twice.xml"});
  EXPECT_EQ(StandardNames(), std::set<std::string>{"Second"});
  EXPECT_EQ(FilesIn(Custom()), std::set<std::string>{"KVPanel_Twice.xml"});
  EXPECT_NE(ClPanelManager::FindPanel("CustomSecond"), nullptr);
  EXPECT_FALSE(fs::exists(home.Home() + "/evil.xml"));
  EXPECT_FALSE(fs::exists(AppFolders::DataHome() + "/evil.xml"));
}

TEST_F(PanelSyncTest, FileTextRules) {
  const std::string xml = "<a>\n<b/>\n</a>";
  struct Row {
    const char* name;
    std::string contents;
    int length;
    std::string text;
  } rows[] = {
      {"whole text", xml, 13, "<a>\r\n<b/>\r\n</a>"},
      {"a longer length is clipped to the contents", xml, 1000, "<a>\r\n<b/>\r\n</a>"},
      {"a shorter length cuts first", xml, 9, "<a>\r\n<b/>"},
      {"a negative length gives nothing", xml, -5, ""},
      {"a zero byte ends the text", std::string("<a>\0<b/>", 8), 8, "<a>"},
      {"no closing bracket at all", "plain text", 10, ""},
      {"CR LF is kept as it is", "<a>\r\n</a>\r\n", 11, "<a>\r\n</a>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PanelFileText(reinterpret_cast<const unsigned char*>(row.contents.data()),
                            static_cast<int>(row.contents.size()), row.length),
              row.text);
  }
  EXPECT_EQ(PanelFileText(nullptr, 0, 10), "");
  struct Name {
    const char* name;
    bool safe;
  } names[] = {{"Identifiler_v1", true}, {"with space", true}, {"", false},  {".", false},     {"..", false},
               {"a/b", false},           {"a\\b", false},       {"c:d", false}, {"x\x7fy", false}, {"\x01", false},
               {"...", false},           {"....", false},       {"a.", true}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(IsSafePanelName(n.name), n.safe);
  }
}

TEST_F(PanelSyncTest, AFailedWriteKeepsThePreviousPanelsOnDiskAndLoaded) {
  struct Row {
    const char* name;
    int kind;  // 0 full disk, 1 customised folder in the way, 2 read-only data home
  } rows[] = {{"disk full part-way", 0}, {"a file where the customised folder goes", 1}, {"read-only data home", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.kind == 2 && geteuid() == 0) continue;  // permissions do not bind root
    fs::remove_all(Custom());
    ASSERT_EQ(Sync(Panels({Reply("Lab_A", 0), Reply("Mine", 1)})), kSyncPanelsDone);
    const std::string before = testsupport::ReadText(Standard() + "/KVPanel_Lab_A.xml");
    int refreshed = 0;
    SetPanelManagerRefresh([&refreshed] { ++refreshed; });
    int result = 0;
    const ServiceReply next = Panels({Reply("Lab_B", 0, PanelXml("Lab_B") + std::string(4096, ' ') + "<x/>"),
                                      Reply("Other", 1)});
    if (row.kind == 0) {
      testsupport::ScopedFileSizeLimit limit(2048);
      result = Sync(next);
    } else if (row.kind == 1) {
      fs::remove_all(Custom());
      testsupport::WriteText(Custom(), "in the way");
      result = Sync(next);
    } else {
      fs::permissions(AppFolders::DataHome(), fs::perms::owner_write, fs::perm_options::remove);
      result = Sync(next);
      fs::permissions(AppFolders::DataHome(), fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(result, kSyncPanelsWriteFailed);
    // The warning gives what could not be written (it said "the service sent no panel").
    EXPECT_FALSE(ServicePanelsFailureReason().empty());
    EXPECT_EQ(ServicePanelsFailureReason().find("sent no panel"), std::string::npos) << ServicePanelsFailureReason();
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
    EXPECT_EQ(testsupport::ReadText(Standard() + "/KVPanel_Lab_A.xml"), before);
    EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_A"});
    for (const std::string& name : FilesIn(AppFolders::DataHome())) EXPECT_NE(name.front(), '.') << name;
    SetPanelManagerRefresh(nullptr);
    if (row.kind == 1) fs::remove(Custom());
  }
  ClLogManager::Destroy();
  EXPECT_NE(testsupport::ReadText(AppFolders::DataHome() + "/Allotrace.LOG").find("Synchronize Panel Exception msg="),
            std::string::npos);
}

namespace {

std::set<std::string> HiddenIn(const std::string& folder) {
  std::set<std::string> names;
  for (const std::string& name : FilesIn(folder))
    if (name.front() == '.') names.insert(name);
  return names;
}

std::string LogText() {
  ClLogManager::Destroy();
  return testsupport::ReadText(AppFolders::DataHome() + "/Allotrace.LOG");
}

// A panel that reads well but is one byte over the cap: refused for its size alone.
std::string OversizedPanel(const std::string& name) {
  std::string text = PanelXml(name);
  const std::string tail = "<!-- padding -->";
  text.append(kMaxReceivedPanelBytes + 1 - text.size() - tail.size(), ' ');
  return text + tail;
}

}  // namespace

// A download that yields no usable panel is a download of nothing: the panels there were stay
// on disk and loaded, and the result is the one for no panel received.
TEST_F(PanelSyncTest, NoUsablePanelKeepsThePanelsThereWere) {
  fs::create_directories(Custom());
  testsupport::WriteText(Custom() + "/KVPanel_Mine.xml", PanelXml("Mine"));
  ASSERT_EQ(Sync(Panels({Reply("Lab_A", 0)})), kSyncPanelsDone);
  struct Row {
    const char* name;
    std::vector<PanelReply> panels;
    const char* logged;  // what the log names, if anything
  } rows[] = {
      {"names that cannot be file names", {Reply("..", 0, PanelXml("x")), Reply("a/b", 1, PanelXml("y"))}, ""},
      {"texts without any tag", {Reply("Lab_B", 0, "no panel today"), Reply("Mine", 1, "none")}, ""},
      {"texts that are no panel",
       {Reply("Lab_B", 0, "<html><body>Service Unavailable</body></html>"), Reply("Mine", 1, "<Panel/>")},
       "Synchronize Panel: panel 'Mine' refused: not a panel file"},
      {"one panel over the size cap", {Reply("Huge", 0, OversizedPanel("Huge"))},
       "Synchronize Panel: panel 'Huge' refused: larger than 8388608 bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int refreshed = 0;
    SetPanelManagerRefresh([&refreshed] { ++refreshed; });
    EXPECT_EQ(Sync(Panels(row.panels)), kSyncPanelsNone);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
    EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_A"});
    EXPECT_EQ(FilesIn(Custom()), std::set<std::string>{"KVPanel_Mine.xml"});
    EXPECT_NE(ClPanelManager::FindPanel("Mine"), nullptr);
    EXPECT_EQ(HiddenIn(AppFolders::DataHome()), std::set<std::string>{});
    EXPECT_EQ(HiddenIn(Custom()), std::set<std::string>{});
    if (*row.logged) {
      EXPECT_NE(LogText().find(row.logged), std::string::npos);
    }
    SetPanelManagerRefresh(nullptr);
  }
}

// Usable panels go in as before; each refused one is named in the log and replaces nothing,
// not even an earlier panel of the same name in the same download.
TEST_F(PanelSyncTest, ARefusedPanelIsNamedAndTheUsableOnesGoIn) {
  // A bin of inf bp took the peaks of the other markers, and became the standard library.
  std::string inf = PanelXml("Inf");
  const size_t size = inf.find("Size = '100.00'");
  ASSERT_NE(size, std::string::npos);
  inf.replace(size, 15, "Size = 'inf'");
  EXPECT_EQ(Sync(Panels({Reply("Lab_A", 0), Reply("Lab_A", 0, "<Panel><Name>Lab_A</Name></Panel>"),
                         Reply("Broken", 0, "<Panel><Loci>"), Reply("Mine", 1),
                         Reply("Mine", 1, "<garbage>\n"), Reply("Inf", 0, inf)})),
            kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
  ClPanel kept;
  ASSERT_TRUE(LoadPanelFile(kept, Standard() + "/KVPanel_Lab_A.xml"));
  EXPECT_EQ(kept.Loci.GetCount(), 1);
  EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_A"});
  EXPECT_EQ(FilesIn(Custom()), std::set<std::string>{"KVPanel_Mine.xml"});
  EXPECT_NE(ClPanelManager::FindPanel("Mine"), nullptr);
  const std::string log = LogText();
  for (const char* name : {"Lab_A", "Broken", "Mine"})
    EXPECT_NE(log.find(std::string("Synchronize Panel: panel '") + name + "' refused: not a panel file"),
              std::string::npos)
        << name;
  EXPECT_NE(log.find("Synchronize Panel: panel 'Inf' refused: not a panel file (line " +
                     std::to_string(1 + std::count(inf.begin(), inf.begin() + long(size), '\n')) +
                     ": bin size 'inf' is out of range (0 to 10000 bp) in marker 'M')"),
            std::string::npos)
      << log;
}

// Standard panels that all fail to read keep the standard panels there were, even when a
// customised panel of the same download goes in.
TEST_F(PanelSyncTest, RefusedStandardPanelsKeepTheOldOnesBesideAUsableCustomisedOne) {
  ASSERT_EQ(Sync(Panels({Reply("Lab_A", 0)})), kSyncPanelsDone);
  EXPECT_EQ(Sync(Panels({Reply("Lab_B", 0, "<html>Service Unavailable</html>"), Reply("Mine", 1)})),
            kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
  EXPECT_EQ(StandardNames(), std::set<std::string>{"Lab_A"});
  EXPECT_EQ(FilesIn(Custom()), std::set<std::string>{"KVPanel_Mine.xml"});
  EXPECT_EQ(HiddenIn(AppFolders::DataHome()), std::set<std::string>{});
}

// A sync killed part-way leaves its hidden staging folders; the next sync, whatever it
// receives, removes them, and leaves what only looks like one or belongs to a sync still running.
TEST_F(PanelSyncTest, StagingFoldersOfAKilledSyncGoAtTheNextSync) {
  struct Row {
    const char* name;
    ServiceReply reply;
    int result;
  } rows[] = {{"panels received", Panels({Reply("Lab_A", 0)}), kSyncPanelsDone},
              {"nothing received", Panels({}), kSyncPanelsNone}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const std::string& folder : {AppFolders::DataHome() + "/.panels-AbC123", Custom() + "/.panels-Zz9876"}) {
      fs::create_directories(folder + "/sub");
      testsupport::WriteText(folder + "/KVPanel_Old.xml", PanelXml("Old"));
      testsupport::WriteText(folder + "/sub/deep.xml", "left");
    }
    fs::create_directories(AppFolders::DataHome() + "/.panels-mine");
    testsupport::WriteText(Custom() + "/.panels-QQQQQQ", "a file, not a staging folder");
    fs::create_directories(AppFolders::DataHome() + "/.panels-Live00");
    const int live = ::open((AppFolders::DataHome() + "/.panels-Live00").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    EXPECT_EQ(Sync(row.reply), row.result);
    ::close(live);
    EXPECT_EQ(HiddenIn(AppFolders::DataHome()), (std::set<std::string>{".panels-Live00", ".panels-mine"}));
    EXPECT_EQ(HiddenIn(Custom()), std::set<std::string>{".panels-QQQQQQ"});
    fs::remove_all(AppFolders::DataHome() + "/.panels-Live00");
  }
}

// What a killed sync left goes also when the service's host cannot be reached that day.
TEST_F(PanelSyncTest, StagingFoldersGoAlsoWhenTheHostIsUnreachable) {
  const std::string stale = AppFolders::DataHome() + "/.panels-ABC123";
  fs::create_directories(stale);
  testsupport::WriteText(stale + "/KVPanel_Old.xml", std::string(1 << 20, ' '));
  testsupport::ScopedLaunch launch("http://127.0.0.1:1/AlloDatasService/geneUpload");
  RecordingProbe unreachable(false);
  EXPECT_EQ(SynchronizeServicePanels(unreachable), kSyncPanelsUnreachable);
  EXPECT_FALSE(fs::exists(stale));
}

namespace {

// A panel that reads well, padded with a comment to size bytes.
std::string PaddedPanel(const std::string& name, size_t size) {
  std::string text = PanelXml(name);
  const std::string open = "<!--", close = "-->";
  return text + open + std::string(size - text.size() - open.size() - close.size(), ' ') + close;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// Every refused panel gets one log line with its reason, an unsafe name too (its control
// characters shown as "?"); none of them is written anywhere first.
TEST_F(PanelSyncTest, EachRefusedPanelIsLoggedOnce) {
  ASSERT_EQ(Sync(Panels({Reply("Lab_A", 0), Reply("a/b", 0, PanelXml("x")), Reply("bell\aname", 1, PanelXml("y")),
                         Reply("X1", 0, "<x/>"), Reply("X2", 1, "<x/>")})),
            kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_A.xml"});
  const std::string log = LogText();
  EXPECT_EQ(Occurrences(log, "refused"), 4u) << log;
  EXPECT_EQ(Occurrences(log, "panel 'a/b' refused: not a name a file can have"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "panel 'bell?name' refused: not a name a file can have"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "panel 'X1' refused: not a panel file"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "panel 'X2' refused: not a panel file"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "Fail to open XML file!"), 0u) << log;
}

// The panels of one download together stay within kMaxReceivedPanelsBytes: those after the
// total is reached are refused by name, the ones before go in. A repeated name counts once.
TEST_F(PanelSyncTest, ADownloadKeepsAtMostItsTotal) {
  const size_t quarter = kMaxReceivedPanelsBytes / 4;
  ASSERT_EQ(Sync(Panels({Reply("P1", 0, PaddedPanel("P1", quarter)), Reply("P2", 0, PaddedPanel("P2", quarter)),
                         Reply("P2", 0, PaddedPanel("P2", quarter)), Reply("P3", 1, PaddedPanel("P3", quarter)),
                         Reply("P4", 0, PaddedPanel("P4", quarter)), Reply("P5", 0, PaddedPanel("P5", 4000)),
                         Reply("P6", 1, PaddedPanel("P6", 4000))}),
                 // Some 54 MB: the whole answer gets the program's own time, whatever the build.
                 60),
            kSyncPanelsDone);
  EXPECT_EQ(FilesIn(Standard()), (std::set<std::string>{"KVPanel_P1.xml", "KVPanel_P2.xml", "KVPanel_P4.xml"}));
  EXPECT_EQ(FilesIn(Custom()), std::set<std::string>{"KVPanel_P3.xml"});
  const std::string log = LogText();
  EXPECT_EQ(Occurrences(log, "refused"), 2u) << log;
  for (const char* name : {"P5", "P6"})
    EXPECT_NE(log.find(std::string("panel '") + name + "' refused: the panels before it already hold 33554432 of the "
                       "33554432 bytes a download may keep"),
              std::string::npos)
        << name;
}

// The download's limits against the real kits: the largest shipped kit panel is under 200 kB,
// far below what one received panel may hold, and all 29 together are under 2 MiB, a sixteenth
// of what one download keeps.
TEST(PanelSyncLimits, TheShippedKitPanelsFitManyTimesOver) {
  uintmax_t largest = 0, all = 0;
  std::string largestName;
  int panels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel")) {
    if (entry.path().extension() != ".xml") continue;
    ++panels;
    const uintmax_t size = entry.file_size();
    all += size;
    if (size > largest) largest = size, largestName = entry.path().filename();
  }
  std::printf("%d shipped kit panels, %ju bytes in all, the largest %s of %ju bytes\n", panels, all,
              largestName.c_str(), largest);
  EXPECT_EQ(panels, 29);
  EXPECT_LT(largest, 200000u);
  EXPECT_LT(largest * 40, kMaxReceivedPanelBytes);
  EXPECT_LT(all, uintmax_t(2) << 20);
  EXPECT_LE(all * 16, kMaxReceivedPanelsBytes);
}

// An answer of one panel whose contents never end (a broken or hostile service): the receive
// stops once the answer passes what a download may keep plus its envelope, the reason says so,
// nothing changes, and the memory taken is that of the bounded part whatever the answer's size.
// Before, the whole answer was held: 1.44 GB for 1 GB.
TEST_F(PanelSyncTest, AnEndlessPanelAnswerStopsPastTheCapsWithItsReason) {
  const std::string envelope = testsupport::CannedHttpServer::Envelope(
      "<ns1:downloadPanelsResponse><out><panel><panelName>Endless</panelName><panelContents>@</panelContents>"
      "<panelVersion>1</panelVersion><panelType>0</panelType><panelLength>0</panelLength></panel></out>"
      "</ns1:downloadPanelsResponse>");
  const size_t at = envelope.find('@');
  for (const uint64_t size : {uint64_t(100) << 20, uint64_t(1) << 30}) {
    SCOPED_TRACE(std::to_string(size >> 20) + " MiB of contents");
    testsupport::CannedHttpServer::Stream stream;
    stream.head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  std::to_string(envelope.size() - 1 + size) + "\r\nConnection: close\r\n\r\n" + envelope.substr(0, at);
    stream.fillerBytes = size;
    stream.tail = envelope.substr(at + 1);
    testsupport::CannedHttpServer server(stream);
    ASSERT_NE(server.Port(), 0);
    testsupport::PeakResidentBytes peak;
    ASSERT_TRUE(peak.Valid());
    // Time enough for the bounded part on any machine: only the size may end the call.
    EXPECT_EQ(SyncAt(server.Url(), 120), kSyncPanelsNone);
    const long long grown = peak.Bytes();
    EXPECT_EQ(ServicePanelsFailureReason(), "answer larger than " + std::to_string(ClServiceCall::kMaxAnswerBytes) +
                                                " bytes from " + ServiceHostName(server.Url()));
    EXPECT_FALSE(fs::exists(Standard()));
    // What the socket buffers held besides (some MB on a loopback link) went out too.
    EXPECT_LT(server.SentBytes(), ClServiceCall::kMaxAnswerBytes + (uint64_t(32) << 20));
    // The bounded part costs its decoded contents twice over at most, plus the runtime's blocks.
    EXPECT_LT(grown, 4 * static_cast<long long>(ClServiceCall::kMaxAnswerBytes)) << grown;
    std::cout << size << "-byte answer: " << server.SentBytes() << " bytes read, resident memory up "
              << grown << " bytes\n";
  }
}

// A download of many refused panels added a log line each (80,000: 11.2 MB in one sync). The
// first five are named, one entry counts the rest.
TEST_F(PanelSyncTest, ManyRefusedPanelsMakeAFewLogEntries) {
  for (const int count : {500, 2000}) {
    SCOPED_TRACE(count);
    std::vector<PanelReply> replies = {Reply("Lab_A", 0)};
    for (int i = 0; i < count; ++i) replies.push_back(Reply("X" + std::to_string(i), i % 2, "<x/>"));
    const std::string logFile = AppFolders::DataHome() + "/Allotrace.LOG";
    const uint64_t before = std::filesystem::exists(logFile) ? std::filesystem::file_size(logFile) : 0;
    ASSERT_EQ(Sync(Panels(replies)), kSyncPanelsDone);
    const std::string log = LogText().substr(before);
    EXPECT_EQ(Occurrences(log, "Synchronize Panel: "), 6u) << log;
    for (const char* name : {"X0", "X4"})
      EXPECT_EQ(Occurrences(log, std::string("Synchronize Panel: panel '") + name + "' refused: not a panel file"), 1u)
          << log;
    EXPECT_EQ(log.find("panel 'X5'"), std::string::npos) << log;
    EXPECT_NE(log.find("Synchronize Panel: " + std::to_string(count - 5) + " more panels refused, " +
                       std::to_string(count) + " in all"),
              std::string::npos)
        << log;
    EXPECT_LT(log.size(), 2000u);
  }
}

// The envelope of an answer holding the panels (name as the XML has it, contents) in this
// order, each of type 0.
std::string PanelsEnvelope(const std::vector<std::pair<std::string, std::string>>& panels) {
  std::string body = "<ns1:downloadPanelsResponse><out>";
  for (const auto& [name, xml] : panels)
    body += "<panel><panelName>" + name + "</panelName><panelContents>" + testsupport::Base64Of(xml) +
            "</panelContents><panelVersion>1</panelVersion><panelType>0</panelType><panelLength>" +
            std::to_string(xml.size()) + "</panelLength></panel>";
  return testsupport::CannedHttpServer::Envelope(body + "</out></ns1:downloadPanelsResponse>");
}

// A compressed answer (the runtime offers gzip and deflate on its own) was inflated whole: 1.94 MB
// that inflates to 2,000 MB took 3.5 GB. Its inflated bytes count against the answer's cap; a
// compressed answer within it still installs its panel.
TEST_F(PanelSyncTest, ACompressedAnswerIsCountedInflatedAgainstTheCap) {
  const std::string envelope = testsupport::CannedHttpServer::Envelope(
      "<ns1:downloadPanelsResponse><out><panel><panelName>Endless</panelName><panelContents>@</panelContents>"
      "<panelVersion>1</panelVersion><panelType>0</panelType><panelLength>0</panelLength></panel></out>"
      "</ns1:downloadPanelsResponse>");
  const size_t at = envelope.find('@');
  const std::string refused = "answer larger than " + std::to_string(ClServiceCall::kMaxAnswerBytes) + " bytes from ";
  for (const char* encoding : {"gzip", "deflate"})
    for (const uint64_t size : {uint64_t(128) << 20, uint64_t(512) << 20}) {
      SCOPED_TRACE(std::string(encoding) + ", " + std::to_string(size >> 20) + " MiB of contents");
      testsupport::CannedHttpServer server(testsupport::CannedHttpServer::Compressed(
          encoding, envelope.substr(0, at), 'A', size, envelope.substr(at + 1)));
      ASSERT_NE(server.Port(), 0);
      testsupport::PeakResidentBytes peak;
      ASSERT_TRUE(peak.Valid());
      EXPECT_EQ(SyncAt(server.Url(), 120), kSyncPanelsNone);
      const long long grown = peak.Bytes();
      EXPECT_EQ(ServicePanelsFailureReason(),
                refused + ServiceHostName(server.Url()) + " (compressed, counted inflated)");
      EXPECT_FALSE(fs::exists(Standard()));
      // The same bound as an answer that came plain: the cap's decoded contents twice at most.
      EXPECT_LT(grown, 4 * static_cast<long long>(ClServiceCall::kMaxAnswerBytes)) << grown;
      std::cout << encoding << ", " << size << " bytes inflated: " << server.SentBytes()
                << " bytes sent, resident memory up " << grown << " bytes\n";
    }
  // Within the cap a compressed answer is read as a plain one.
  for (const char* encoding : {"gzip", "deflate"}) {
    SCOPED_TRACE(encoding);
    testsupport::CannedHttpServer server(testsupport::CannedHttpServer::Compressed(
        encoding, PanelsEnvelope({{"Lab_Z", PanelXml("Lab_Z")}}), 'A', 0, ""));
    ASSERT_EQ(SyncAt(server.Url()), kSyncPanelsDone) << ServicePanelsFailureReason();
    EXPECT_EQ(FilesIn(Standard()), std::set<std::string>{"KVPanel_Lab_Z.xml"});
  }
}

// One panel whose name cannot be its file's is refused by name; the good panel beside it is
// installed. A name of 222 or more characters failed the whole sync (-2) through its temporary
// file, with a wrong reason; a NUL cut "a&#0;b" to "a" in silence; "..." became "KVPanel_....xml".
TEST_F(PanelSyncTest, APanelWhoseNameCannotNameItsFileIsRefusedByNameBesideAGoodOne) {
  const std::string good = PanelXml("Good");
  struct Row {
    const char* name;
    std::string sent;     // as the answer's XML has it
    std::string refused;  // the log's words for it; empty when it installs
  } rows[] = {
      {"a NUL character reference", "a&#0;b", "panel 'a?b' refused: not a name a file can have"},
      {"a NUL reference in hexadecimal with zeros", "a&#x000;b", "panel 'a?b' refused: not a name a file can have"},
      {"a NUL byte", std::string("a\0b", 3), "panel 'a?b' refused: not a name a file can have"},
      {"only dots", "...", "panel '...' refused: not a name a file can have"},
      {"a name of 244 characters", std::string(244, 'n'),
       "panel '" + std::string(244, 'n') + "' refused: its file name would have 256 bytes, more than the 255 a file "
                                            "name may have"},
      {"a name of 243 characters", std::string(243, 'n'), ""},
      {"a name of 222 characters", std::string(222, 'n'), ""},
      {"a reference that is no NUL", "a&#x30;b", ""},
  };
  for (const Row& row : rows)
    for (const bool compressed : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (compressed ? ", compressed" : ""));
      fs::remove_all(Standard());
      const std::string logFile = AppFolders::DataHome() + "/Allotrace.LOG";
      ClLogManager::Destroy();
      const uint64_t before = fs::exists(logFile) ? fs::file_size(logFile) : 0;
      const std::string envelope = PanelsEnvelope({{row.sent, PanelXml("Other")}, {"Good", good}});
      testsupport::CannedHttpServer server =
          compressed ? testsupport::CannedHttpServer(testsupport::CannedHttpServer::Compressed("gzip", envelope, 'A', 0, ""))
                     : testsupport::CannedHttpServer(testsupport::CannedHttpServer::Ok(envelope));
      ASSERT_EQ(SyncAt(server.Url()), kSyncPanelsDone) << ServicePanelsFailureReason();
      const std::set<std::string> files = FilesIn(Standard());
      EXPECT_EQ(files.count("KVPanel_Good.xml"), 1u);
      EXPECT_EQ(files.size(), row.refused.empty() ? 2u : 1u);
      if (!row.refused.empty()) {
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find("Synchronize Panel: " + row.refused), std::string::npos) << log;
      }
    }
}

// A data home whose Panel folder is a link (to another disk, say): the next sync replaced the
// link with a folder of its own. The link stays and the folder it leads to gets the panels.
TEST_F(PanelSyncTest, ALinkedPanelFolderStaysALink) {
  const std::string elsewhere = home.Home() + "/elsewhere/Panels";
  fs::create_directories(elsewhere);
  testsupport::WriteText(elsewhere + "/KVPanel_Old.xml", PanelXml("Old"));
  fs::create_directories(AppFolders::DataHome());
  fs::create_symlink(elsewhere, Standard());
  for (const char* name : {"Lab_A", "Lab_B"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Sync(Panels({Reply(name, 0)})), kSyncPanelsDone) << ServicePanelsFailureReason();
    EXPECT_TRUE(fs::is_symlink(Standard()));
    EXPECT_EQ(fs::read_symlink(Standard()), fs::path(elsewhere));
    EXPECT_EQ(FilesIn(elsewhere), std::set<std::string>{std::string("KVPanel_") + name + ".xml"});
    EXPECT_EQ(StandardNames(), std::set<std::string>{name});
    // No staging folder is left, beside the link or beside its target.
    EXPECT_EQ(HiddenIn(AppFolders::DataHome()), std::set<std::string>{});
    EXPECT_EQ(HiddenIn(home.Home() + "/elsewhere"), std::set<std::string>{});
  }
}

// The marker sees a message in the runtime's buffers: every split of a reference between two of
// them gives the same text, or, where its zeros all came in the first, a refusal.
TEST(NulMarker, MarksANulWhereverTheBuffersSplitIt) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  } rows[] = {
      {"decimal", "a&#0;b", "a&#1;b"},
      {"decimal with zeros", "a&#000;b", "a&#001;b"},
      {"hexadecimal", "a&#x0;b&#X00;", "a&#x1;b&#X01;"},
      {"a zero byte", std::string("a\0b", 3), "a\x01" "b"},
      {"references to other characters", "&#x30;&#048;&#10;&amp;&#;&#x;", "&#x30;&#048;&#10;&amp;&#;&#x;"},
      {"an ampersand before", "&&#0;", "&&#1;"},
  };
  for (const Row& row : rows)
    for (size_t cut = 0; cut <= row.in.size(); ++cut) {
      SCOPED_TRACE(std::string(row.name) + ", cut at " + std::to_string(cut));
      std::string first = row.in.substr(0, cut), second = row.in.substr(cut);
      ClNulMarker marker;
      marker.Mark(first.data(), first.size());
      marker.Mark(second.data(), second.size());
      // Cut after the last zero of a reference and before its ";": nothing left to mark.
      const std::string head = row.in.substr(0, cut);
      const bool lateSemicolon = cut < row.in.size() && row.in[cut] == ';' && cut > 0 && head.back() == '0' &&
                                 row.out.substr(0, cut) != head;
      if (lateSemicolon) {
        EXPECT_TRUE(marker.Unmarked());
        continue;
      }
      EXPECT_FALSE(marker.Unmarked());
      EXPECT_EQ(first + second, row.out);
    }
}

// PanelSyncFuzzTest.cpp: damaged and hostile panel downloads, plain and compressed: each one
// installs only panels that read back whole, or keeps the panels there were, and leaves no
// staging folder behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClLogManager.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/PanelValues.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/PanelSynchronizer.h"

namespace fs = std::filesystem;

namespace syncfuzz {

class Reachable : public ClConnectionProbe {
 public:
  bool IsReachable(const std::string&) override { return true; }
};

// Two markers of four bins each, in the form the service sends.
std::string KitXml(const std::string& name) {
  ClPanel p;
  p.PanelName = name;
  for (int m = 0; m < 2; ++m) {
    ClLocus* locus = p.Loci.AddNew();
    locus->Reset(("M" + std::to_string(m)).c_str(), m, 1);
    for (int k = 0; k < 4; ++k) {
      St_Allele* bin = locus->AddNew();
      bin->DefSize = bin->Size = 120.0f + 40.0f * float(m) + 4.0f * float(k);
    }
    locus->UpdateBoundaries();
  }
  return BuildPanelXml(p);
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace syncfuzz

// Pieces a damaged or hostile answer carries in a panel's name, its contents (numbers out of
// range, NULs, marks, broken tags) and the envelope around them (references to NUL, stray tags,
// lengths that do not fit). Whatever comes, the sync ends with its panels installed or with
// none and its reason, never a failed write; every file it leaves reads without a notice and
// holds values in range; the user's panel stays; no staging folder is left.
TEST(PanelSyncFuzz, DamagedAndHostileAnswers) {
  using syncfuzz::Names;
  const char* const kNumbers[] = {"inf", "nan", "1e39", "-1", "1e30", "10000.5", "-144", "0x10"};
  const std::string kContentPieces[] = {"&#0;", std::string(1, '\0'), "<", "&", "</Locus>", "\xEF\xBB\xBF",
                                        "\xFF\xFE", "]]>", "<!--"};
  const std::string kNames[] = {"Good",    "Lab_A",        "Mine", "a&#0;b", "a&#x0;b", "...", std::string(300, 'n'),
                                std::string(232, 'm'), "a/b",  "&lt;x&gt;", "",   "\xC3\xA9t\xC3\xA9"};
  const std::string kEnvelopePieces[] = {"&#0;",     "&#x0;",  std::string(1, '\0'), "<", "&", "</panel>", "<panel>",
                                         "</out>",   "99999999999", "-1", "\xEF\xBB\xBF", "...", "<panelName>"};
  const std::regex number("[0-9]+\\.[0-9]+");

  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
  const std::string standard = AppFolders::DataHome() + "/Panel";
  const std::string custom = AppFolders::DataHome() + "/Customized Panel";
  fs::create_directories(custom);
  testsupport::WriteText(custom + "/KVPanel_Mine.xml", syncfuzz::KitXml("Mine"));
  ClPanelManager::LoadLibraries();

  std::mt19937 rng(90);
  int done = 0, none = 0;
  for (int k = 0; k < 120; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k));
    std::string body = "<ns1:downloadPanelsResponse><out>";
    for (int p = 0, n = 1 + int(rng() % 3); p < n; ++p) {
      std::string contents = syncfuzz::KitXml("Kit");
      // Numbers first, from the last place back, then a piece or a cut.
      std::vector<std::pair<size_t, size_t>> places;
      for (auto it = std::sregex_iterator(contents.begin(), contents.end(), number); it != std::sregex_iterator(); ++it)
        places.emplace_back(size_t(it->position()), size_t(it->length()));
      if (rng() % 2 == 0) {
        const auto& [at, length] = places[rng() % places.size()];
        contents.replace(at, length, kNumbers[rng() % std::size(kNumbers)]);
      }
      if (rng() % 3 == 0) contents.insert(rng() % contents.size(), kContentPieces[rng() % std::size(kContentPieces)]);
      if (rng() % 6 == 0) contents.resize(rng() % contents.size());
      const int length = rng() % 5 == 0 ? int(rng() % (contents.size() + 100)) - 1 : int(contents.size());
      body += "<panel><panelName>" + kNames[rng() % std::size(kNames)] + "</panelName><panelContents>" +
              testsupport::Base64Of(contents) + "</panelContents><panelVersion>1</panelVersion><panelType>" +
              std::to_string(rng() % 2) + "</panelType><panelLength>" + std::to_string(length) +
              "</panelLength></panel>";
    }
    std::string envelope = testsupport::CannedHttpServer::Envelope(body + "</out></ns1:downloadPanelsResponse>");
    if (rng() % 3 == 0) {
      for (int c = 0, n = 1 + int(rng() % 2); c < n; ++c) {
        const size_t at = rng() % envelope.size();
        if (rng() % 3 == 0)
          envelope[at] = char(rng());
        else
          envelope.insert(at, kEnvelopePieces[rng() % std::size(kEnvelopePieces)]);
      }
    }
    const bool compressed = k % 2 == 1;
    testsupport::CannedHttpServer server =
        compressed ? testsupport::CannedHttpServer(testsupport::CannedHttpServer::Compressed("gzip", envelope, 'A', 0, ""))
                   : testsupport::CannedHttpServer(testsupport::CannedHttpServer::Ok(envelope));
    ASSERT_NE(server.Port(), 0);
    int result = 0;
    {
      testsupport::ScopedLaunch launch(server.Url());
      testsupport::ShortTimeouts timeouts(2);
      Reachable reachable;
      result = SynchronizeServicePanels(reachable);
    }
    if (result == kSyncPanelsDone) {
      ++done;
    } else {
      ++none;
      EXPECT_EQ(result, kSyncPanelsNone) << ServicePanelsFailureReason();
      EXPECT_FALSE(ServicePanelsFailureReason().empty());
    }
    for (const std::string& folder : {AppFolders::DataHome(), custom})
      for (const std::string& name : Names(folder)) EXPECT_NE(name.front(), '.') << folder << ": " << name;
    EXPECT_EQ(Names(custom).count("KVPanel_Mine.xml"), 1u);
    for (const std::string& folder : {standard, custom})
      for (const std::string& name : Names(folder)) {
        ClPanelNoticeCapture notices;
        ClPanel panel;
        EXPECT_TRUE(LoadPanelFile(panel, folder + "/" + name)) << name;
        EXPECT_TRUE(notices.Texts().empty()) << name << ": " << notices.Texts().front();
        std::string why;
        EXPECT_TRUE(PanelValuesFit(panel, why)) << name << ": " << why;
      }
  }
  // Both ends occur, so the answers reach past the envelope's first checks.
  std::cout << done << " installed, " << none << " refused\n";
  EXPECT_GT(done, 20);
  EXPECT_GT(none, 20);
  SetPanelManagerRefresh(nullptr);
  ClLogManager::Destroy();
  AppFolders::SetProgramFolder("");
  ClPanelManager::LoadLibraries("/nonexistent", AppFolders::DataHome());
}

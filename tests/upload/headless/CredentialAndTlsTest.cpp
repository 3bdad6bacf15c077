// CredentialAndTlsTest.cpp: the launch credential travels only inside auditor and leaves no copy
// in the proxy after a call, and an https service is trusted only through the trust store, for
// its own host name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string_view>

#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/TestCertificate.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/GenotypeUpload.h"
#include "upload/headless/PanelSynchronizer.h"
#include "upload/headless/ServiceCall.h"
#include "upload/headless/ServiceProxy.h"
#include "soapGeneWsSOAPProxy.h"

namespace fs = std::filesystem;
using testsupport::CannedHttpServer;
using testsupport::ScriptedService;

namespace {

// Distinctive enough that finding it anywhere means a copy of the credential got there. It holds
// no '<', which the auditor pattern below relies on.
const std::string kMarker = "CRED-7f3a-MARKER";

// Answers the reachability question without touching the network, so the panel synchronisation
// goes straight on to its request.
class Reachable : public ClConnectionProbe {
 public:
  bool IsReachable(const std::string&) override { return true; }
};

// Counts overlapping matches too, since each search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// Sends the marker credential through genotype, image and panel requests and through one fault,
// then searches every place it could have ended up: the captured requests, the progress lines, the
// log and the files under the test's home.
TEST(Credential, GoesIntoAuditorAndNowhereElse) {
  testsupport::ScopedHome home;
  ClLogManager::Destroy();
  SetGenoImageProducer([](const ClSample&, const ClLocus&, std::vector<uint8_t>& bmp) {
    bmp = testsupport::TinyBmp(1, 1, 0);
    return true;
  });
  testsupport::FakeProgress progress;
  std::vector<std::string> requests;
  {
    SCOPED_TRACE("every operation, each request captured whole");
    // The same genotype answer goes back to every request, whatever was asked. That is enough here
    // because the requests are what gets examined; its two zero codes accept both samples.
    CannedHttpServer server(CannedHttpServer::Ok(CannedHttpServer::Envelope(
        "<ns1:submitGenotypeResponse><out><resultCode>0</resultCode><resultCode>0</resultCode></out>"
        "</ns1:submitGenotypeResponse>")));
    testsupport::ScopedLaunch launch(server.Url(), "alice", kMarker);
    testsupport::ShortTimeouts timeouts;
    testsupport::CalledSamples set({"D1", "D2"});
    set.Add("/r/S1.fsa", "S1");
    set.Add("/r/S2.fsa", "S2");
    std::vector<int> codes;
    // Must run before the image upload: it fills codes, and only samples with code 0 have their
    // images sent. Two accepted samples give the two image requests counted below.
    EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), 2);
    SubmitGenoImages(set.All(), codes, &progress);
    Reachable reachable;
    EXPECT_EQ(SynchronizeServicePanels(reachable), kSyncPanelsNone);
    // Copied out because the server is gone at the end of this block.
    requests = server.Requests();
  }
  {
    SCOPED_TRACE("a service that quotes the auditor back in its fault");
    ScriptedService service({.genotypes = [](const std::vector<testsupport::GenotypeCopy>& in) {
      testsupport::ServiceReply r;
      r.fault = 1;
      // Puts the credential into text that the client will log, which is the case the masked log
      // line further down depends on.
      r.faultText = "unknown auditor " + in.at(0).auditor;
      return r;
    }});
    testsupport::ScopedLaunch launch(service.Url(), "alice", kMarker);
    testsupport::ShortTimeouts timeouts;
    testsupport::CalledSamples set({"D1"});
    set.Add("/r/S1.fsa", "S1");
    std::vector<int> codes;
    EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), 0);
  }
  SetGenoImageProducer(nullptr);

  ASSERT_EQ(requests.size(), 4u);  // genotypes, two image sets, panels
  // The class [^<]* stops at the next tag, so each auditor element matches on its own and text
  // between two of them is never swallowed.
  const std::regex auditor("<auditor>[^<]*</auditor>");
  for (const std::string& request : requests) {
    const std::string body = testsupport::HttpBody(request);
    const size_t auditors = Count(body, "<auditor>");
    // Without this the equalities below would also hold for a request with no auditor at all, 0
    // against 0.
    EXPECT_GT(auditors, 0u);
    // Counted over the whole request, headers included: as many markers as auditor elements leaves
    // none over for another place.
    EXPECT_EQ(Count(request, kMarker), auditors);
    EXPECT_EQ(Count(body, "<auditor>alice:" + kMarker + "</auditor>"), auditors);
    // The same rule from the other side: with the auditor elements cut out, nothing of the
    // credential may remain.
    EXPECT_EQ(std::regex_replace(request, auditor, "").find(kMarker), std::string::npos);
  }
  for (const std::string& line : progress.lines) EXPECT_EQ(line.find(kMarker), std::string::npos) << line;
  // Settings are written out first so that the file search below would also catch a credential
  // stored with them.
  FragConfig.SaveSettings();
  ClLogManager::Destroy();
  const std::string log = testsupport::ReadText(AppFolders::DataHome() + "/Allotrace.LOG");
  // The failure still has to be logged with its reason; only the part after the user name is
  // replaced by asterisks.
  EXPECT_NE(log.find("submitGenotype failed: error 1, HTTP 500 from "), std::string::npos) << log;
  EXPECT_NE(log.find(": unknown auditor alice:***"), std::string::npos) << log;
  for (const auto& e : fs::recursive_directory_iterator(home.Home())) {
    SCOPED_TRACE(e.path().string());
    if (e.is_regular_file()) {
      EXPECT_EQ(testsupport::ReadText(e.path()).find(kMarker), std::string::npos);
    }
  }
  // gSOAP writes these files when built with its DEBUG option, and they hold complete messages.
  // Both the working directory and the data folder are checked.
  for (const char* debugLog : {"SENT.log", "RECV.log", "TEST.log"}) {
    EXPECT_FALSE(fs::exists(debugLog)) << debugLog;
    EXPECT_FALSE(fs::exists(AppFolders::DataHome() + "/" + debugLog)) << debugLog;
  }
}

// One service with a certificate for localhost is called four times; only the trust file and the
// host in the address change. A refusal has to show up as a local error with its reason, and no
// genotypes may arrive.
TEST(Tls, HttpsServiceTrustedOnlyThroughTheTrustStoreForItsOwnName) {
  testsupport::TempDir dir;
  const testsupport::TestCertificate localhost = testsupport::MakeTestCertificate(dir.Path(), "localhost");
  ASSERT_FALSE(localhost.certificate.empty());
  testsupport::TempDir other;
  const testsupport::TestCertificate elsewhere = testsupport::MakeTestCertificate(other.Path(), "elsewhere.example");
  ASSERT_FALSE(elsewhere.certificate.empty());
  testsupport::TlsFiles tls{localhost.keyAndCertificate};
  ScriptedService service({}, &tls);
  ASSERT_NE(service.Port(), 0);
  const std::string emptyStore = dir / "empty.pem";
  testsupport::WriteText(emptyStore, "");
  struct Row {
    const char* name;
    std::string trustFile;
    std::string host;
    bool accepted;
    std::string reason;  // after the code's text; "<port>" for the service's port
  } rows[] = {
      {"not trusted", emptyStore, "localhost", false,
       "No secure connection to localhost:<port>: the certificate is refused: self-signed certificate."},
      {"trusted, another name in the certificate", elsewhere.certificate, "localhost", false,
       "No secure connection to localhost:<port>: the certificate is refused: self-signed certificate."},
      {"trusted, reached by another name", localhost.certificate, "127.0.0.1", false,
       "No secure connection to 127.0.0.1:<port>: the certificate is refused: IP address mismatch."},
      {"trusted through SSL_CERT_FILE", localhost.certificate, "localhost", true, ""},
  };
  testsupport::ShortTimeouts timeouts;
  // Points OpenSSL away from the system's certificate directory, so that SSL_CERT_FILE alone
  // decides each row.
  testsupport::ScopedEnv noDir("SSL_CERT_DIR", dir.Path());
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The port is known only once the service runs, so it is filled in here; 6 is the length of
    // "<port>".
    if (const size_t at = row.reason.find("<port>"); at != std::string::npos)
      row.reason.replace(at, 6, std::to_string(service.Port()));
    testsupport::ScopedEnv trust("SSL_CERT_FILE", row.trustFile);
    testsupport::ScopedLaunch launch(service.Url(row.host));
    testsupport::CalledSamples set({"D1"});
    set.Add("/r/S1.fsa", "S1");
    std::vector<int> codes;
    testsupport::FakeProgress progress;
    EXPECT_EQ(SubmitGenotypes(set.All(), codes, &progress), row.accepted ? 1 : 0);
    ASSERT_FALSE(progress.lines.empty());
    const std::string& line = progress.lines.front();
    // The reason follows the fixed text of the local error, which ends in "log file. ", 10
    // characters. A completed sample's line lacks that text and yields an empty reason.
    const size_t after = line.find("log file. ");
    EXPECT_EQ(after == std::string::npos ? "" : line.substr(after + 10), row.reason) << line;
  }
  // Only the accepted row got a request through; the three refused ones stopped at the handshake.
  EXPECT_EQ(service.GenotypeCalls().size(), 1u);
}

// The request and a fault that quotes the auditor back pass through the proxy's buffers; once
// the call is over none of them, nor the fault's texts, holds the credential any more.
TEST(Credential, NoCopyStaysInTheProxyOnceTheCallIsOver) {
  ScriptedService service({.genotypes = [](const std::vector<testsupport::GenotypeCopy>& in) {
    testsupport::ServiceReply r;
    r.fault = 1;
    r.faultText = "unknown auditor " + in.at(0).auditor;
    return r;
  }});
  ASSERT_NE(service.Port(), 0);
  testsupport::ShortTimeouts timeouts;
  const std::string endpoint = service.Url();
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, endpoint), SOAP_OK);
  ns1__WS_USCOREGenotype genotype;
  // The proxy is driven directly here, so the user and credential are joined by hand in the form
  // the uploads send.
  genotype.auditor = "alice:" + kMarker;
  ns1__ArrayOfGenotype array;
  // The request is a chain of pointers to local objects, all of which have to live until the call
  // returns.
  array.genotype.push_back(&genotype);
  _ns1__submitGenotype request;
  request.in = &array;
  _ns1__submitGenotypeResponse response;
  testsupport::FakeProgress progress;
  // Searches by size rather than up to a terminator, because the buffers are raw bytes and a copy
  // could sit behind a zero byte. A null pointer holds nothing.
  const auto holds = [](const char* bytes, size_t size) {
    return bytes && std::string_view(bytes, size).find(kMarker) != std::string_view::npos;
  };
  {
    // The block sets the lifetime of this object: the credential is still in the buffer inside it
    // and has to be gone once it is destroyed.
    ClServiceCall call(proxy, progress, endpoint);
    EXPECT_EQ(proxy.submitGenotype(&request, &response), 1);
    // Proves the credential really was in the buffer; otherwise the checks after the block could
    // pass without anything having been wiped.
    EXPECT_TRUE(holds(proxy.buf, sizeof proxy.buf)) << "the fault came in through the buffer";
  }
  EXPECT_FALSE(holds(proxy.buf, sizeof proxy.buf));
  EXPECT_FALSE(holds(proxy.msgbuf, sizeof proxy.msgbuf));
  EXPECT_FALSE(holds(proxy.tmpbuf, sizeof proxy.tmpbuf));
  // Unlike the arrays above, labbuf is a pointer that may be null, so its size comes from lablen
  // and not from sizeof.
  EXPECT_FALSE(holds(proxy.labbuf, proxy.labbuf ? proxy.lablen : 0));
  // Either text may be null, hence the guard before strlen.
  for (const char* text : {proxy.soap_fault_string(), proxy.soap_fault_detail()}) {
    EXPECT_FALSE(holds(text, text ? std::strlen(text) : 0)) << text;
  }
}

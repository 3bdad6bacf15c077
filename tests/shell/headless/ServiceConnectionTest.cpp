// ServiceConnectionTest.cpp: the database connection check of "Upload Projects to Database": the
// address it shows, where it connects, a real loopback listener and a closed port, and the
// upload of the listed project files after it.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "model/ClProject.h"
#include "shell/headless/ProjectUpload.h"
#include "shell/headless/ServiceConnection.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace {

// A listening loopback socket on a free port; closed (and so refusing) once destroyed.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { Close(); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string Address() const { return "http://u:secret@127.0.0.1:" + std::to_string(port_) + "/AlloDatasService/geneUpload"; }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(ServiceConnection, TheShownAddressEndsAfterItsHostAndCarriesNoUserInfo) {
  struct Row {
    const char* name;
    const char* address;
    const char* shown;
  } rows[] = {
      {"user and password", "http://u:p@host:8080/x/y", "http://host:8080/"},
      {"the service address", "http://lab.example:8080/AlloDatasService/geneUpload", "http://lab.example:8080/"},
      {"a user without password", "https://alice@lab.example/x", "https://lab.example/"},
      {"an @ in the password", "http://u:p@ss@host/x", "http://host/"},
      {"no path", "http://u:p@host:8080", "http://host:8080"},
      {"an @ in the path stays", "http://host/a@b", "http://host/"},
      {"no scheme: the user-info still goes", "u:p@host:8080/x", "host:8080/x"},
      {"an IPv6 host", "http://[::1]:8080/x", "http://[::1]:8080/"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ConnectionCheckAddress(row.address), row.shown);
  }
}

TEST(ServiceConnection, EndpointsTakeThePortOrTheSchemesDefault) {
  struct Row {
    const char* name;
    const char* address;
    const char* host;  // null: none
    const char* port;
  } rows[] = {
      {"port given", "http://u:p@lab.example:8080/x", "lab.example", "8080"},
      {"http default", "http://lab.example/x", "lab.example", "80"},
      {"https default", "HTTPS://lab.example/x", "lab.example", "443"},
      {"IPv6 with port", "http://[::1]:8081/", "::1", "8081"},
      {"IPv6 without port", "http://[fe80::1]/", "fe80::1", "80"},
      {"no host", "http:///x", nullptr, nullptr},
      {"a port that is no number", "http://host:80a/", nullptr, nullptr},
      {"an unclosed IPv6 bracket", "http://[::1/", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<St_ServiceEndpoint> endpoint = ServiceEndpointOf(row.address);
    if (!row.host) {
      EXPECT_FALSE(endpoint);
      continue;
    }
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->host, row.host);
    EXPECT_EQ(endpoint->port, row.port);
  }
}

TEST(ServiceConnection, ALoopbackListenerConnectsAndAClosedPortFails) {
  LoopbackListener listener;
  const std::string address = listener.Address();
  struct Row {
    const char* name;
    bool open;
    std::vector<std::string> lines;
  } rows[] = {
      {"listening", true,
       {"Check connection to http://127.0.0.1:" + std::to_string(listener.Port()) + "/",
        "Connect to database!...Completed."}},
      {"closed", false,
       {"Check connection to http://127.0.0.1:" + std::to_string(listener.Port()) + "/",
        "Can't connect to database!...Failed."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.open) listener.Close();
    testsupport::FakeProgress progress;
    EXPECT_EQ(CheckServiceConnection(progress, address,
                                     [](const std::string& a) { return CanConnectTo(a, kConnectionCheckTimeoutMs); }),
              row.open);
    EXPECT_EQ(progress.lines, row.lines);
    for (const std::string& line : progress.lines) EXPECT_EQ(line.find("secret"), std::string::npos);
  }
  EXPECT_FALSE(CanConnectTo("http:///x", 100)) << "no host";
  EXPECT_FALSE(CanConnectTo("http://no-such-host.invalid:8080/", 100)) << "a name that does not resolve";
}

TEST(ProjectUpload, NothingIsReadWhenTheServiceCannotBeReached) {
  testsupport::FakeProgress progress;
  std::unique_ptr<ClProject> project;
  EXPECT_FALSE(UploadProjectFiles({"/nowhere/a.KVF"}, "http://host/", [](const std::string&) { return false; },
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
                                 [](const std::string&) { return true; }, progress, project));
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

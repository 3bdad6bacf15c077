// ServiceHostTest.cpp: the host part of the service address, what the connection check probes,
// and the TCP probe against loopback ports.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testsupport/FakeProgress.h"
#include "testsupport/upload/FullListener.h"
#include "upload/headless/ClTcpProbe.h"
#include "upload/headless/ServiceHost.h"

TEST(ServiceHost, HostAddressShownAndProbed) {
  struct Row {
    const char* name;
    const char* url;
    const char* host;     // HostAddressOf
    const char* shown;    // HostAddressForDisplay
    const char* probeHost;  // empty when the address names no host
    int probePort;
  } rows[] = {
      {"scheme, host, port and path", "http://h:8080/A/geneUpload", "http://h:8080/", "http://h:8080/", "h", 8080},
      {"https without a port", "https://db.lab.example/ws", "https://db.lab.example/", "https://db.lab.example/",
       "db.lab.example", 443},
      {"http without a port", "HTTP://db/ws", "HTTP://db/", "HTTP://db/", "db", 80},
      {"no slash after the host", "http://h:81", "http://h:81", "http://h:81", "h", 81},
      {"no // at all", "h:8080/A/geneUpload", "h:8080/A/geneUpload", "h:8080/A/geneUpload", "h", 8080},
      {"user-info is not shown", "http://alice:pw@h:8080/A", "http://alice:pw@h:8080/", "http://h:8080/", "h", 8080},
      {"an @ in the path stays", "http://h/a@b", "http://h/", "http://h/", "h", 80},
      {"IPv6 literal", "http://[::1]:9000/ws", "http://[::1]:9000/", "http://[::1]:9000/", "::1", 9000},
      {"empty address", "", "", "", "", 0},
      {"a port out of range", "http://h:70000/ws", "http://h:70000/", "http://h:70000/", "", 0},
      {"a port that is no number", "http://h:80x/ws", "http://h:80x/", "http://h:80x/", "", 0},
      {"no host", "http:///ws", "http:///", "http:///", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HostAddressOf(row.url), row.host);
    EXPECT_EQ(HostAddressForDisplay(row.url), row.shown);
    St_ProbeTarget target;
    EXPECT_EQ(ParseProbeTarget(HostAddressOf(row.url), target), *row.probeHost != 0);
    if (*row.probeHost) {
      EXPECT_EQ(target.host, row.probeHost);
      EXPECT_EQ(target.port, row.probePort);
    }
  }
}

TEST(ServiceHost, TcpProbeConnectsOnlyWhereSomeoneListens) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  ClTcpProbe probe(2000);
  EXPECT_TRUE(probe.IsReachable("http://127.0.0.1:" + port + "/"));
  EXPECT_TRUE(probe.IsReachable("http://user:pw@localhost:" + port + "/"));
  ::close(listener);
  EXPECT_FALSE(probe.IsReachable("http://127.0.0.1:" + port + "/"));
  EXPECT_FALSE(probe.IsReachable(""));
  EXPECT_FALSE(probe.IsReachable("http://no-such-host.invalid:80/"));
}

// A host whose queue is full never completes the probe's connect: the probe gives the progress
// window its turns meanwhile and ends at the first Cancel, or at its time-out without one.
TEST(ServiceHost, TcpProbeOfAHostThatNeverAcceptsEndsOnCancelOrItsTimeOut) {
  class CancelAfterTurns : public testsupport::FakeProgress {
   public:
    int turns = 0;
    int cancelAt = 0;
    void Idle() override { ++turns; }
    int GetStatus() const override { return cancelAt > 0 && turns >= cancelAt ? -1 : 0; }
  };
  testsupport::FullListener full;
  ASSERT_NE(full.Port(), 0);
  const std::string address = HostAddressOf(full.Url());
  {
    SCOPED_TRACE("Cancel after five turns");
    ClTcpProbe probe(60000);
    CancelAfterTurns progress;
    progress.cancelAt = 5;
    EXPECT_FALSE(probe.IsReachableUnlessCancelled(address, progress));
    EXPECT_EQ(progress.turns, 5);
  }
  {
    SCOPED_TRACE("the time-out");
    ClTcpProbe probe(300);
    CancelAfterTurns progress;
    EXPECT_FALSE(probe.IsReachableUnlessCancelled(address, progress));
    EXPECT_GE(progress.turns, 1);
  }
}

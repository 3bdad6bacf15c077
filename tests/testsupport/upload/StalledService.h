// StalledService.h: loopback services that never get as far as an answer, one kind each, for
// the tests of what ends a call's waits.
#pragma once

#include <memory>
#include <string>

#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/FullListener.h"

namespace testsupport {

enum class En_Stall {
  kSilent,               // takes the request and answers nothing
  kFullQueueAfterCheck,  // the connect never completes, once a first one (the check's) has
  kFullQueue,            // no connect completes
  kSilentTls,            // an https address whose server takes the handshake's first bytes only
  kTrickle,              // answers a blank a millisecond, for some seconds (seconds below)
};

class StalledService {
 public:
  explicit StalledService(En_Stall kind, int trickleSeconds = 30);

  // 0 when the service could not be set up.
  int Port() const { return server_ ? server_->Port() : full_->Port(); }
  // The service address, with https for kSilentTls.
  std::string Url() const;
  // What the requests brought; empty for the full queues.
  std::vector<std::string> Requests() const { return server_ ? server_->Requests() : std::vector<std::string>(); }

 private:
  En_Stall kind_;
  std::unique_ptr<CannedHttpServer> server_;
  std::unique_ptr<FullListener> full_;
};

}  // namespace testsupport

// StalledService.cpp: the kinds of stall on a canned server or a full listener.
#include "testsupport/upload/StalledService.h"

namespace testsupport {

StalledService::StalledService(En_Stall kind, int trickleSeconds) : kind_(kind) {
  if (kind == En_Stall::kFullQueue || kind == En_Stall::kFullQueueAfterCheck) {
    full_ = std::make_unique<FullListener>(kind == En_Stall::kFullQueueAfterCheck);
    return;
  }
  if (kind != En_Stall::kTrickle) {
    server_ = std::make_unique<CannedHttpServer>("", true);
    return;
  }
  CannedHttpServer::Stream trickle;
  trickle.head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 10000000\r\n\r\n"
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  trickle.filler = ' ';
  // A millisecond's pause a byte, and somewhat more for the sends.
  trickle.fillerBytes = static_cast<uint64_t>(trickleSeconds) * 1000;
  trickle.pieceBytes = 1;
  trickle.pauseMs = 1;
  server_ = std::make_unique<CannedHttpServer>(trickle);
}

std::string StalledService::Url() const {
  if (full_) return full_->Url();
  std::string url = server_->Url();
  if (kind_ == En_Stall::kSilentTls) url.replace(0, 4, "https");
  return url;
}

}  // namespace testsupport

// RealInput.h: what the X tests add to the window-system input layer of testsupport/ui: the fakes'
// services with calls queued on the event loop as in the program.
#pragma once

#include "ui/core/services.h"

namespace realinput {

// The fakes' set with the program's queued calls: posted commands run from the event loop.
inline ui::Services WithPost(ui::Services services, ui::Post& post) {
  services.post = &post;
  return services;
}

}  // namespace realinput

// services.cpp: the installed set of desktop services.
#include "ui/core/services.h"

#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"

namespace ui {

namespace {
Services gServices;

void cursorHook(int16_t cursor) {
  if (gServices.cursor) gServices.cursor->set(cursor);
}

template <class T>
void take(T*& slot, T* value) {
  if (value) slot = value;
}
}  // namespace

void installServices(const Services& s) {
  take(gServices.messages, s.messages);
  take(gServices.files, s.files);
  take(gServices.clipboard, s.clipboard);
  take(gServices.clock, s.clock);
  take(gServices.post, s.post);
  take(gServices.dialogs, s.dialogs);
  take(gServices.printers, s.printers);
  take(gServices.cursor, s.cursor);
  SetScreenCursorHook(gServices.cursor ? &cursorHook : nullptr);
}

const Services& services() { return gServices; }

ScopedServices::ScopedServices(const Services& s) : saved_(gServices) { installServices(s); }

ScopedServices::~ScopedServices() {
  gServices = saved_;
  SetScreenCursorHook(gServices.cursor ? &cursorHook : nullptr);
}

int message(const std::string& text, const std::string& caption, int flags) {
  // Without a message service (a tool or a test that installed none) the default answer keeps
  // the caller's flow as if the user had pressed Enter.
  if (!gServices.messages) return DefaultMessageBoxAnswer(flags);
  return gServices.messages->show(text, caption, flags);
}

void post(const Lifetime& owner, std::function<void()> fn) {
  if (gServices.post) gServices.post->post(owner.token(), std::move(fn));
}

}  // namespace ui

// KeyPreviewTest.cpp: window key previews see only their window's keys, in registration order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"

namespace ui {
namespace {

// Registers handlers with KeyPreview, dispatches key messages and compares the order in which the
// handlers ran. Each handler object is its own context pointer: the static callback casts it back,
// appends its name to a log shared by the test, and then may unregister itself or mark the key as
// handled. KeyPreview's handler list is static and outlives a test, so both tests unregister what
// they added and check the handler count.
struct Handler {
  std::string name;
  std::vector<std::string>* log = nullptr;
  bool handles = false;
  bool unregisterSelf = false;
  const void* window = nullptr;

  static void OnKey(void* context, AppMessage&, bool& handled) {
    auto* h = static_cast<Handler*>(context);
    h->log->push_back(h->name);
    // Unregistering takes the same window, function and context that were registered.
    if (h->unregisterSelf) KeyPreview::Unregister(h->window, &Handler::OnKey, h);
    if (h->handles) handled = true;
  }
};

TEST(KeyPreview, OffersAKeyToItsWindowsHandlersInOrderUntilOneHandlesIt) {
  // The two variables serve as window identities through their addresses, so their equal values do
  // not matter.
  const int mainWindow = 0, preview = 0;
  std::vector<std::string> log;
  Handler a{"a", &log, false, false, &mainWindow};
  Handler other{"other window", &log, false, false, &preview};
  Handler b{"b", &log, true, false, &mainWindow};
  Handler c{"c", &log, false, false, &mainWindow};
  for (Handler* h : {&a, &other, &b, &c}) ASSERT_TRUE(KeyPreview::Register(h->window, &Handler::OnKey, h));

  AppMessage key;
  key.kind = MsgKind::KeyDown;
  key.vk = Vk::Next;
  key.window = &mainWindow;
  bool handled = false;
  KeyPreview::Dispatch(key, handled);
  EXPECT_TRUE(handled);
  // The other window's handler is skipped though it was registered second, and b handles the key,
  // so c never sees it.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  log.clear();
  key.window = &preview;
  // The first dispatch left this true, so it has to be reset for the check below to mean anything.
  handled = false;
  KeyPreview::Dispatch(key, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(log, std::vector<std::string>{"other window"});

  // The handlers are locals of this test, so their pointers must leave the static list before it
  // returns.
  for (Handler* h : {&a, &other, &b, &c}) KeyPreview::Unregister(h->window, &Handler::OnKey, h);
  EXPECT_EQ(KeyPreview::HandlerCount(), 0);
}

TEST(KeyPreview, RegistrationEdges) {
  const int window = 0;
  std::vector<std::string> log;
  Handler twice{"twice", &log, false, false, &window};
  // A null window or a null function is refused, and the count shows that nothing was added.
  EXPECT_FALSE(KeyPreview::Register(nullptr, &Handler::OnKey, &twice));
  EXPECT_FALSE(KeyPreview::Register(&window, nullptr, &twice));
  EXPECT_EQ(KeyPreview::HandlerCount(), 0);

  // Registered twice it runs twice; one unregistration removes one.
  KeyPreview::Register(&window, &Handler::OnKey, &twice);
  KeyPreview::Register(&window, &Handler::OnKey, &twice);
  AppMessage key;
  key.window = &window;
  bool handled = false;
  KeyPreview::Dispatch(key, handled);
  EXPECT_EQ(log.size(), 2u);
  KeyPreview::Unregister(&window, &Handler::OnKey, &twice);
  EXPECT_EQ(KeyPreview::HandlerCount(), 1);
  KeyPreview::Unregister(&window, &Handler::OnKey, &twice);

  // A handler that leaves while it runs does not make the next one miss the key.
  log.clear();
  Handler leaving{"leaving", &log, false, true, &window};
  Handler next{"next", &log, false, false, &window};
  KeyPreview::Register(&window, &Handler::OnKey, &leaving);
  KeyPreview::Register(&window, &Handler::OnKey, &next);
  KeyPreview::Dispatch(key, handled);
  EXPECT_EQ(log, (std::vector<std::string>{"leaving", "next"}));
  // The handler that left during the dispatch is gone, so the one that remains is next.
  EXPECT_EQ(KeyPreview::HandlerCount(), 1);
  KeyPreview::Unregister(&window, &Handler::OnKey, &next);
}

}  // namespace
}  // namespace ui

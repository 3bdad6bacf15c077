// AppMsgManager.h: shares the one application-wide message hook among many handlers.
#pragma once

#include "core/ClPointerArray.h"

// A message as the GUI's application-wide event filter hands it on: the toolkit event type and,
// for key messages, the key and modifiers; event points to the toolkit's own event object for
// handlers that need more.
struct AppMessage {
  int type = 0;
  int key = 0;
  int modifiers = 0;
  void* target = nullptr;
  void* event = nullptr;
};

// A handler: a plain function and the context it is called with (usually the frame or dialog).
using AppMsgHandlerFunc = void (*)(void* context, AppMessage& message, bool& handled);

// Each message is offered to the registered handlers in registration order until one sets
// handled. The GUI's event filter calls Dispatch; clients register in their constructors and
// unregister with the same three values in their destructors.
class AppMsgManager {
 public:
  struct St_MsgHandler {
    const void* owner = nullptr;
    AppMsgHandlerFunc func = nullptr;
    void* context = nullptr;
  };

  // False, nothing added, for a null function. The same handler may be registered twice and then
  // runs twice per message.
  static bool Register(const void* owner, AppMsgHandlerFunc func, void* context);
  // Removes the first registration whose three values all match; nothing when none does.
  static void Unregister(const void* owner, AppMsgHandlerFunc func, void* context);
  // Handlers registered during a dispatch are reached in the same pass.
  static void Dispatch(AppMessage& message, bool& handled);
  static int HandlerCount();

  // Turns a member function into a handler function: Register(this, &Method<C, &C::OnKey>, this).
  template <class C, void (C::*M)(AppMessage&, bool&)>
  static void Method(void* context, AppMessage& message, bool& handled) {
    (static_cast<C*>(context)->*M)(message, handled);
  }

 private:
  static AppMsgManager& Instance();
  ClPointerArray<St_MsgHandler> handlers_;
};

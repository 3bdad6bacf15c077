// AppMsgManager.h: shares the one application-wide message hook among many handlers.
#pragma once

#include "core/ClPointerArray.h"

// A message as the GUI's application-wide event filter hands it on. Kinds and key codes keep
// the Windows values (ui/core/app_message.h names them), so key tables read as written; target is
// the receiving widget and window its top-level window, both only for comparison; x and y are in
// target coordinates.
struct AppMessage {
  int kind = 0;
  int vk = 0;
  int modifiers = 0;
  bool autoRepeat = false;
  const void* target = nullptr;
  const void* window = nullptr;
  int x = 0;
  int y = 0;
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

// key_preview.h: windows that see keys before their focused control (the main window, the print
// preview), after the application message dispatcher.
#pragma once

#include "core/AppMsgManager.h"
#include "core/ClPointerArray.h"

namespace ui {

// The registry the application event filter offers key messages to once the dispatcher left
// them unhandled. A registration names its window; it is offered only the messages whose
// window is that one, in registration order, until one sets handled.
class KeyPreview {
 public:
  // False, nothing added, for a null window or function.
  static bool Register(const void* window, AppMsgHandlerFunc func, void* context);
  // Removes the first registration whose three values all match; nothing when none does.
  static void Unregister(const void* window, AppMsgHandlerFunc func, void* context);
  // Handlers may unregister themselves (or others) while they run.
  static void Dispatch(AppMessage& message, bool& handled);
  static int HandlerCount();

 private:
  struct St_PreviewHandler {
    const void* window = nullptr;
    AppMsgHandlerFunc func = nullptr;
    void* context = nullptr;
  };
  static ClPointerArray<St_PreviewHandler>& Handlers();
};

}  // namespace ui

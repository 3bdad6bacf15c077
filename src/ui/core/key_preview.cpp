// key_preview.cpp: windows that see keys before their focused control.
#include "ui/core/key_preview.h"

namespace ui {

ClPointerArray<KeyPreview::St_PreviewHandler>& KeyPreview::Handlers() {
  static ClPointerArray<St_PreviewHandler> list;
  return list;
}

bool KeyPreview::Register(const void* window, AppMsgHandlerFunc func, void* context) {
  if (!window || !func) return false;
  Handlers().Add(new St_PreviewHandler{window, func, context});
  return true;
}

void KeyPreview::Unregister(const void* window, AppMsgHandlerFunc func, void* context) {
  ClPointerArray<St_PreviewHandler>& list = Handlers();
  for (int i = 0; i < list.GetCount(); ++i) {
    const St_PreviewHandler* h = list.GetAt(i);
    if (h->window == window && h->func == func && h->context == context) {
      list.RemoveAt(i);
      return;
    }
  }
}

void KeyPreview::Dispatch(AppMessage& message, bool& handled) {
  ClPointerArray<St_PreviewHandler>& list = Handlers();
  int i = 0;
  while (i < list.GetCount() && !handled) {
    const St_PreviewHandler* record = list.GetAt(i);
    // Copied before the call: a handler that unregisters itself deletes its record, and the
    // next one then moves into its place.
    const St_PreviewHandler h = *record;
    if (h.window == message.window) h.func(h.context, message, handled);
    if (i < list.GetCount() && list.GetAt(i) == record) ++i;
  }
}

int KeyPreview::HandlerCount() { return Handlers().GetCount(); }

}  // namespace ui

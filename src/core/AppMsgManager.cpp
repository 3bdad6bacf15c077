// AppMsgManager.cpp: shares the one application-wide message hook among many handlers.
#include "core/AppMsgManager.h"

AppMsgManager& AppMsgManager::Instance() {
  static AppMsgManager manager;
  return manager;
}

bool AppMsgManager::Register(const void* owner, AppMsgHandlerFunc func, void* context) {
  if (!func) return false;
  Instance().handlers_.Add(new St_MsgHandler{owner, func, context});
  return true;
}

void AppMsgManager::Unregister(const void* owner, AppMsgHandlerFunc func, void* context) {
  ClPointerArray<St_MsgHandler>& list = Instance().handlers_;
  for (int i = 0; i < list.GetCount(); ++i) {
    const St_MsgHandler* h = list.GetAt(i);
    if (h->owner == owner && h->func == func && h->context == context) {
      list.RemoveAt(i);
      return;
    }
  }
}

void AppMsgManager::Dispatch(AppMessage& message, bool& handled) {
  ClPointerArray<St_MsgHandler>& list = Instance().handlers_;
  // The count is read again each time; the record is copied because its handler may unregister
  // itself (deleting the record) while it runs.
  for (int i = 0; i < list.GetCount(); ++i) {
    const St_MsgHandler h = *list.GetAt(i);
    h.func(h.context, message, handled);
    if (handled) return;
  }
}

int AppMsgManager::HandlerCount() { return Instance().handlers_.GetCount(); }

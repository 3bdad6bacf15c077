// UserMessages.cpp: the one message box the non-GUI code may show; the GUI installs the real one.
#include "core/UserMessages.h"

#include "core/ClLogManager.h"

namespace {
// Null until SetMessageBoxHook installs one. ShowMessageBox tests it on every call, so the hook
// can be put in or taken out at run time.
MessageBoxHook gHook = nullptr;
}  // namespace

int DefaultMessageBoxAnswer(int flags) {
  using namespace MsgBox;
  // kDefButton3 is tested first and wins if both bits are set. For kYesNoCancel | kDefButton2
  // (0x103) which is 1, and the low four bits, 3, lead to kIdNo.
  const int which = (flags & kDefButton3) ? 2 : (flags & kDefButton2) ? 1 : 0;
  switch (flags & 0xF) {
    case kOkCancel:
      return which == 0 ? kIdOk : kIdCancel;
    case kYesNo:
      return which == 0 ? kIdYes : kIdNo;
    case kYesNoCancel:
      return which == 0 ? kIdYes : which == 1 ? kIdNo : kIdCancel;
    default:
      return kIdOk;
  }
}

int ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
  if (gHook) return gHook(text, caption, flags);
  ClLogManager::Instance()->Log(caption.c_str(), text.c_str());
  return DefaultMessageBoxAnswer(flags);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook old = gHook;
  gHook = hook;
  return old;
}

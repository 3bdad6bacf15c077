// FormError.h: what a dialog's check reports when it refuses OK: the message box to show and the
// control to focus.
#pragma once

#include <string>

#include "core/UserMessages.h"

struct St_FormError {
  std::string text;
  std::string caption = "Error";
  int flags = MsgBox::kOk | MsgBox::kIconWarning;
  // Which control takes the focus, numbered by the form that reports it.
  int field = -1;
};

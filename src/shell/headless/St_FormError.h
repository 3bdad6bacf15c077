// St_FormError.h: why a dialog refuses its OK: the message, its caption and flags, and the field
// that takes the focus.
#pragma once

#include <string>

struct St_FormError {
  std::string text;
  std::string caption;
  int flags = 0;  // MsgBox:: icon and buttons
  std::string field;  // object name of the control to focus; empty for none
};

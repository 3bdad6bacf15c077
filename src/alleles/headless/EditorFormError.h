// EditorFormError.h: what an editor dialog's OK check reports: the message box to show and the
// field that gets the focus while the dialog stays open.
#pragma once

#include <string>

struct St_EditorFormError {
  std::string text;
  std::string caption;
  int flags = 0;   // MsgBox buttons and icon
  int field = 0;   // the form's own field code
};

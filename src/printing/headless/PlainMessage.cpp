// PlainMessage.cpp: the plain message box through the message service.
#include "printing/headless/PlainMessage.h"

#include "core/UserMessages.h"
#include "ui/core/services.h"

void ShowPlainMessage(const std::string& text) { ui::message(text, kProgramTitle, MsgBox::kOk); }

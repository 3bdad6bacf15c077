// UserMessages.h: the one message box the non-GUI code may show; the GUI installs the real one.
#pragma once

#include <string>

// Button and icon flags, and the answers, with the values of the Windows message-box API the
// stored callers were written against.
namespace MsgBox {
constexpr int kOk = 0x0;
constexpr int kOkCancel = 0x1;
constexpr int kYesNoCancel = 0x3;
constexpr int kYesNo = 0x4;
constexpr int kIconError = 0x10;
constexpr int kIconQuestion = 0x20;
constexpr int kIconWarning = 0x30;
constexpr int kIconInformation = 0x40;
constexpr int kDefButton2 = 0x100;
constexpr int kDefButton3 = 0x200;

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
}  // namespace MsgBox

// Shows text under caption and returns the button pressed (MsgBox::kId...). Without a hook (no
// GUI: tests, tools) the text is logged under the caption and the default button is answered.
int ShowMessageBox(const std::string& text, const std::string& caption, int flags);

// The default button of a flag set: the first one unless kDefButton2/3 picks another.
int DefaultMessageBoxAnswer(int flags);

using MessageBoxHook = int (*)(const std::string& text, const std::string& caption, int flags);
// Returns the previous hook; null restores the headless behaviour.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// qt_key_codes.cpp: Qt keys and modifiers as Windows key codes and shift state.
#include "ui/qt/qt_key_codes.h"

#include "ui/core/app_message.h"

namespace ui {

namespace {

// Translates a Qt key and its modifiers to a Windows virtual-key code, and the modifiers to a bit
// mask. toVk tries keypadVk first when the keypad flag is set, then takes letters, digits and
// function keys by range, then the named keys, and leaves the rest to punctuationVk. In both
// helper tables 0 means no match. No function keeps state, so the calls can come in any order.
int keypadVk(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Vk::Numpad(qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return Vk::Multiply;
    case Qt::Key_Plus: return Vk::Add;
    case Qt::Key_Minus: return Vk::Subtract;
    case Qt::Key_Period:
    // Some layouts put a comma on the keypad's decimal key, so both characters give the same code.
    case Qt::Key_Comma: return Vk::Decimal;
    case Qt::Key_Slash: return Vk::Divide;
    default: return 0;
  }
}

// Shifted characters of the digit row answer with the digit's ASCII code; the other characters
// come in pairs that share one key. Asterisk, plus, minus, period, comma and slash are in keypadVk
// too, so toVk must ask that table first or a keypad '*' would come out as '8'.
int punctuationVk(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return Vk::Oem1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return Vk::OemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return Vk::OemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return Vk::OemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return Vk::OemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return Vk::Oem2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return Vk::Oem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return Vk::Oem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return Vk::Oem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return Vk::Oem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return Vk::Oem7;
    default: return 0;
  }
}

}  // namespace

int toVk(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    // A 0 falls through to the general rules, so keypad Enter still becomes Vk::Return and keypad
    // Home Vk::Home.
    if (int vk = keypadVk(qtKey)) return vk;
  }
  // Qt gives these keys their ASCII values, which are also the Windows codes, so the number passes
  // unchanged.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  // Vk::F counts from 1: Key_F5 lies 4 above Key_F1, which gives Vk::F(5).
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return Vk::F(qtKey - Qt::Key_F1 + 1);
  switch (qtKey) {
    case Qt::Key_Backspace: return Vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Vk::Tab;
    case Qt::Key_Clear: return Vk::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Vk::Return;
    case Qt::Key_Shift: return Vk::Shift;
    case Qt::Key_Control: return Vk::Control;
    case Qt::Key_Alt: return Vk::Menu;
    case Qt::Key_Pause: return Vk::Pause;
    case Qt::Key_CapsLock: return Vk::Capital;
    case Qt::Key_Escape: return Vk::Escape;
    case Qt::Key_Space: return Vk::Space;
    case Qt::Key_PageUp: return Vk::Prior;
    case Qt::Key_PageDown: return Vk::Next;
    case Qt::Key_End: return Vk::End;
    case Qt::Key_Home: return Vk::Home;
    case Qt::Key_Left: return Vk::Left;
    case Qt::Key_Up: return Vk::Up;
    case Qt::Key_Right: return Vk::Right;
    case Qt::Key_Down: return Vk::Down;
    case Qt::Key_Print: return Vk::Snapshot;
    case Qt::Key_Insert: return Vk::Insert;
    case Qt::Key_Delete: return Vk::Delete;
    case Qt::Key_Menu: return Vk::Apps;
    case Qt::Key_NumLock: return Vk::NumLock;
    case Qt::Key_ScrollLock: return Vk::Scroll;
    default: return punctuationVk(qtKey);
  }
}

// The bits are or-ed, so Shift with Ctrl gives both. The keypad flag is dropped here; it matters
// only to toVk.
int toMod(Qt::KeyboardModifiers modifiers) {
  int mod = 0;
  if (modifiers & Qt::ShiftModifier) mod |= Mod::Shift;
  if (modifiers & Qt::AltModifier) mod |= Mod::Alt;
  if (modifiers & Qt::ControlModifier) mod |= Mod::Ctrl;
  return mod;
}

}  // namespace ui

// app_message.h: message kinds, modifier bits and key codes of the application message dispatcher.
#pragma once

#include "core/AppMsgManager.h"

namespace ui {

// Keys carry no position (x = y = 0). Mouse messages carry no key code, except Wheel, whose vk
// is the wheel delta as Windows gives it (120 per notch, positive away from the user).
using AppMessage = ::AppMessage;

// Kinds keep the Windows message numbers, so handlers written against them read as written.
namespace MsgKind {
constexpr int KeyDown = 0x0100;
constexpr int KeyUp = 0x0101;
constexpr int MouseMove = 0x0200;
constexpr int LButtonDown = 0x0201;
constexpr int LButtonUp = 0x0202;
constexpr int DoubleClick = 0x0203;
constexpr int RButtonDown = 0x0204;
constexpr int RButtonUp = 0x0205;
constexpr int Wheel = 0x020A;
}  // namespace MsgKind

// Modifier bits in the order of the class library's shift state.
namespace Mod {
constexpr int Shift = 1;
constexpr int Alt = 2;
constexpr int Ctrl = 4;
}  // namespace Mod

// Windows virtual-key codes; letters and digits are their upper-case ASCII codes ('A', '0').
// The punctuation keys are named after the US layout ("Oem1" is the ";:" key).
namespace Vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Clear = 0x0C;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12;  // Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14;  // Caps Lock
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21;  // Page Up
constexpr int Next = 0x22;   // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Snapshot = 0x2C;  // Print Screen
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Apps = 0x5D;  // the context-menu key
constexpr int Numpad0 = 0x60;
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;
constexpr int F12 = 0x7B;
constexpr int F24 = 0x87;
constexpr int NumLock = 0x90;
constexpr int Scroll = 0x91;
constexpr int Oem1 = 0xBA;  // ; :
constexpr int OemPlus = 0xBB;
constexpr int OemComma = 0xBC;
constexpr int OemMinus = 0xBD;
constexpr int OemPeriod = 0xBE;
constexpr int Oem2 = 0xBF;  // / ?
constexpr int Oem3 = 0xC0;  // ` ~
constexpr int Oem4 = 0xDB;  // [ {
constexpr int Oem5 = 0xDC;  // \ |
constexpr int Oem6 = 0xDD;  // ] }
constexpr int Oem7 = 0xDE;  // ' "
constexpr int F(int n) { return F1 + n - 1; }
constexpr int Numpad(int n) { return Numpad0 + n; }
}  // namespace Vk

}  // namespace ui

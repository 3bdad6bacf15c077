// qt_key_codes.h: Qt keys and modifiers as the Windows key codes and shift state handlers test.
#pragma once

#include <Qt>

namespace ui {

// The Windows virtual-key code of a Qt key, 0 when it has none. Letters and digits are their
// upper-case ASCII codes; keypad digits and operators (KeypadModifier) the Numpad codes; Enter
// and Return both Vk::Return; Backtab is Tab (its Shift is in the modifiers). Shifted
// punctuation gives the code of its key on the US layout ('!' is '1', '{' is Oem4).
int toVk(int qtKey, Qt::KeyboardModifiers modifiers);

// Mod::Shift, Mod::Alt and Mod::Ctrl bits; the Meta key counts for nothing.
int toMod(Qt::KeyboardModifiers modifiers);

}  // namespace ui

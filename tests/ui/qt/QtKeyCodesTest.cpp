// QtKeyCodesTest.cpp: Qt keys as the Windows key codes the stored key tables compare with.
#include <gtest/gtest.h>

#include "ui/core/app_message.h"
#include "ui/qt/qt_key_codes.h"

namespace ui {
namespace {

// Translates Qt keys and modifiers into Windows virtual-key codes with toVk and into shift-state
// bits with toMod. The modifiers are needed because Qt gives a keypad key the same value as its
// twin on the main keys: Key_4 alone is '4', but with KeypadModifier it is Vk::Numpad(4). Qt also
// names the shifted character where Windows names the key, so Key_Exclam must give '1' and
// Key_BraceLeft must give Vk::Oem4. A key without a Windows code gives 0.
TEST(QtKeyCodes, QtKeysGiveWindowsCodes) {
  // A default-constructed flag set is empty, the same as Qt::NoModifier.
  const Qt::KeyboardModifiers none, keypad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
  struct Row {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    // Windows uses the upper-case ASCII code for letters and the ASCII code for main-row digits,
    // which is why rows can write 'Q' and '4'.
    int vk;
  } rows[] = {
      {"letter", Qt::Key_Q, none, 'Q'},
      {"shifted letter is the same key", Qt::Key_Q, shift, 'Q'},
      {"digit", Qt::Key_4, none, '4'},
      {"keypad digit", Qt::Key_4, keypad, Vk::Numpad(4)},
      {"keypad operators", Qt::Key_Asterisk, keypad, Vk::Multiply},
      {"keypad plus", Qt::Key_Plus, keypad, Vk::Add},
      {"keypad minus", Qt::Key_Minus, keypad, Vk::Subtract},
      {"keypad point", Qt::Key_Period, keypad, Vk::Decimal},
      {"keypad slash", Qt::Key_Slash, keypad, Vk::Divide},
      {"keypad arrow with Num Lock off", Qt::Key_Up, keypad, Vk::Up},
      {"keypad enter", Qt::Key_Enter, keypad, Vk::Return},
      {"return", Qt::Key_Return, none, Vk::Return},
      {"F1", Qt::Key_F1, none, Vk::F1},
      {"F12", Qt::Key_F12, none, Vk::F12},
      {"F24", Qt::Key_F24, none, Vk::F24},
      {"page up", Qt::Key_PageUp, none, Vk::Prior},
      {"page down", Qt::Key_PageDown, none, Vk::Next},
      {"home", Qt::Key_Home, none, Vk::Home},
      {"end", Qt::Key_End, none, Vk::End},
      {"insert", Qt::Key_Insert, none, Vk::Insert},
      {"delete", Qt::Key_Delete, none, Vk::Delete},
      {"escape", Qt::Key_Escape, none, Vk::Escape},
      {"tab", Qt::Key_Tab, none, Vk::Tab},
      {"backtab", Qt::Key_Backtab, shift, Vk::Tab},
      {"backspace", Qt::Key_Backspace, none, Vk::Back},
      {"space", Qt::Key_Space, none, Vk::Space},
      {"control key", Qt::Key_Control, none, Vk::Control},
      {"alt key", Qt::Key_Alt, none, Vk::Menu},
      {"plus on the main keys", Qt::Key_Plus, shift, Vk::OemPlus},
      {"equals", Qt::Key_Equal, none, Vk::OemPlus},
      {"minus", Qt::Key_Minus, none, Vk::OemMinus},
      {"comma", Qt::Key_Comma, none, Vk::OemComma},
      {"period", Qt::Key_Period, none, Vk::OemPeriod},
      {"shifted digit", Qt::Key_Exclam, shift, '1'},
      {"shifted zero", Qt::Key_ParenRight, shift, '0'},
      {"brace", Qt::Key_BraceLeft, shift, Vk::Oem4},
      {"semicolon", Qt::Key_Semicolon, none, Vk::Oem1},
      {"a letter of another layout", Qt::Key_Adiaeresis, none, 0},
      {"a key of no keyboard", Qt::Key_unknown, none, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(toVk(r.key, r.mods), r.vk);
  }
}

// Keypad and Meta have no bit of their own in the result: Alt pressed together with both gives
// Mod::Alt alone.
TEST(QtKeyCodes, ModifiersInTheShiftStateOrder) {
  EXPECT_EQ(toMod(Qt::NoModifier), 0);
  EXPECT_EQ(toMod(Qt::ShiftModifier | Qt::ControlModifier), Mod::Shift | Mod::Ctrl);
  EXPECT_EQ(toMod(Qt::AltModifier | Qt::KeypadModifier | Qt::MetaModifier), Mod::Alt);
}

}  // namespace
}  // namespace ui

// key_codes.cpp: the Qt key to Windows key-code table.
#include "ui/qt/key_codes.h"

#include <QKeyEvent>

#include "ui/core/app_message.h"

namespace ui {

// Translates Qt keys and modifiers into the core's key codes and modifier bits, and picks out Tab
// presses. Shift+Tab is split over two functions: Qt reports it as Key_Backtab, which the key
// table turns into plain Tab while modsFromQt adds Shift, so a caller needs both results.
int vkFromQtKey(int key) {
  // Letter and digit codes are their ASCII characters: Key_C gives 'A' + 2, which is 67.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  // Key_F5 gives 1 + 4, so Vk::F(5).
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return Vk::F(1 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return Vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Vk::Return;
    case Qt::Key_Shift: return Vk::Shift;
    case Qt::Key_Control: return Vk::Control;
    case Qt::Key_Alt: return Vk::Menu;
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
    case Qt::Key_Insert: return Vk::Insert;
    case Qt::Key_Delete: return Vk::Delete;
    case Qt::Key_Plus: return Vk::OemPlus;
    case Qt::Key_Comma: return Vk::OemComma;
    case Qt::Key_Minus: return Vk::OemMinus;
    case Qt::Key_Period: return Vk::OemPeriod;
    // 0 means the key has no code here.
    default: return 0;
  }
}

int modsFromQt(Qt::KeyboardModifiers modifiers, int qtKey) {
  int mods = 0;
  if (modifiers & Qt::ShiftModifier || qtKey == Qt::Key_Backtab) mods |= Mod::Shift;
  if (modifiers & Qt::ControlModifier) mods |= Mod::Ctrl;
  if (modifiers & Qt::AltModifier) mods |= Mod::Alt;
  return mods;
}

QKeyEvent* tabKeyPress(QEvent* e) {
  // The type is checked before the cast, as only key events may be cast to QKeyEvent.
  if (e->type() != QEvent::KeyPress) return nullptr;
  auto* k = static_cast<QKeyEvent*>(e);
  return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ? k : nullptr;
}

}  // namespace ui

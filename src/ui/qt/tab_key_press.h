// tab_key_press.h: picks out Tab presses that a widget wants for itself.
#pragma once

#include <QKeyEvent>

namespace ui {

// The key event when e is a press of Tab or Shift+Tab, which Qt would spend on moving the focus
// before the widget's own key handler sees it; null otherwise.
inline QKeyEvent* tabKeyPress(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return nullptr;
  auto* k = static_cast<QKeyEvent*>(e);
  return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ? k : nullptr;
}

}  // namespace ui

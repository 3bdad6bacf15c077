// key_codes.h: Qt keys and modifiers as the Windows key codes and shift bits the frames use.
#pragma once

#include <Qt>

class QEvent;
class QKeyEvent;

namespace ui {

// The ui::Vk code of a Qt key (Backtab gives Tab; Enter and Return give Return; letters and
// digits their upper-case ASCII codes); 0 for keys without one.
int vkFromQtKey(int qtKey);
// ui::Mod bits of Qt's modifiers; Backtab adds Shift, as Windows reports Shift+Tab.
int modsFromQt(Qt::KeyboardModifiers modifiers, int qtKey = 0);
// The key event when e is a press of Tab or Shift+Tab, which Qt would spend on moving the focus
// before the widget's own key handler sees it; null otherwise.
QKeyEvent* tabKeyPress(QEvent* e);

}  // namespace ui

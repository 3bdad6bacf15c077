// key_codes.h: Qt keys and modifiers as the Windows key codes and shift bits the frames use.
#pragma once

#include <Qt>

namespace ui {

// The ui::Vk code of a Qt key (Backtab gives Tab; Enter and Return give Return; letters and
// digits their upper-case ASCII codes); 0 for keys without one.
int vkFromQtKey(int qtKey);
// ui::Mod bits of Qt's modifiers; Backtab adds Shift, as Windows reports Shift+Tab.
int modsFromQt(Qt::KeyboardModifiers modifiers, int qtKey = 0);

}  // namespace ui

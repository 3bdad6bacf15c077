// qt_services.h: the desktop services of the running program, installed once at start.
#pragma once

#include "ui/qt/qt_post.h"

namespace ui {

// Installs the Qt messages, choosers, clipboard, clock, queued calls, dialog runner, printers
// and cursor for the whole process (needs the QApplication). Calling it again installs the
// same set.
void installQtServices();

}  // namespace ui

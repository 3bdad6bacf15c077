// qt_services.cpp: the desktop services of the running program.
#include "ui/qt/qt_services.h"

#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_clock.h"
#include "ui/qt/qt_cursor.h"
#include "ui/qt/qt_dialog_runner.h"
#include "ui/qt/qt_files.h"
#include "ui/qt/qt_messages.h"
#include "ui/qt/qt_printers.h"

namespace ui {

namespace {
// Keeps one object of each desktop service together, so that installServices can be given their
// addresses in one go.
struct QtServiceSet {
  QtMessages messages;
  QtFiles files;
  QtClipboard clipboard;
  QtClock clock;
  QtPost post;
  QtDialogRunner dialogs;
  QtPrinters printers;
  QtCursor cursor;
};
}  // namespace

void installQtServices() {
  // Static, so the installed pointers stay valid after the return and a second call passes the
  // same addresses.
  static QtServiceSet set;
  installServices(Services{&set.messages, &set.files, &set.clipboard, &set.clock, &set.post, &set.dialogs,
                           &set.printers, &set.cursor});
}

}  // namespace ui

// guarded_application.cpp: event delivery that hands an escaped exception to the error dialog.
#include "ui/qt/guarded_application.h"

namespace ui {

namespace {
UnhandledExceptionHandler& handler() {
  static UnhandledExceptionHandler h;
  return h;
}
}  // namespace

UnhandledExceptionHandler setUnhandledExceptionHandler(UnhandledExceptionHandler h) {
  UnhandledExceptionHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // A copy: the handler may install another one while it runs.
    const UnhandledExceptionHandler current = handler();
    if (!current) throw;
    current();
    return false;
  }
}

}  // namespace ui

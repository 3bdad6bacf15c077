// guarded_application.h: the application object, whose event delivery hands an exception that
// escapes an event handler to the program's error dialog instead of ending the program.
#pragma once

#include <QApplication>

#include <functional>

namespace ui {

// Runs inside the catch block, so std::current_exception() is the escaped exception. Without a
// handler the exception goes on as before.
using UnhandledExceptionHandler = std::function<void()>;
// Returns the previous handler.
UnhandledExceptionHandler setUnhandledExceptionHandler(UnhandledExceptionHandler handler);

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  // The event is reported as not handled when its handler threw.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui

// progress_pump.h: the one place that processes events while a long operation runs on the
// user-interface thread, so the progress window repaints and its Cancel button can be pressed.
#pragma once

class QWidget;

namespace ui {

// Between begin and end every other top-level window is disabled and queued calls are held, so
// nothing but the progress window takes input and no posted call runs inside the operation.
class ProgressPump {
 public:
  // Disables every enabled top-level window except the progress window and holds queued calls.
  // The windows the progress window stands over (its owners up to the main window) stay
  // enabled: it is window-modal over them, and a disabled owner would disable it too. A begin
  // inside an operation keeps the windows of the first one.
  static void begin(QWidget* progressWindow);
  // Processes pending events rounds times; does nothing outside an operation, when switched
  // off, or within 30 ms of the last processing (the first call after begin always runs).
  static void pump(int rounds);
  // Re-enables the windows that begin disabled and still exist, and releases the held calls.
  // Nothing outside an operation.
  static void end();
  // The next pump runs however soon it comes: a progress window just shown takes input and
  // paints from the operation's next step, not only from the first one 30 ms later.
  static void resetPace();
  static bool active();
  // The test main switches the processing off: no test runs an event loop. begin and end still
  // disable and enable the windows.
  static void setEnabled(bool enabled);
};

}  // namespace ui

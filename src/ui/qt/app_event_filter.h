// app_event_filter.h: the one application-wide event filter that hands keys and mouse input to
// the application message dispatcher before any widget or menu shortcut sees them.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/core/app_message.h"

class QApplication;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace ui {

// Each Qt event becomes one AppMessage, offered to AppMsgManager::Dispatch; a handled event
// is eaten. Keys are taken at their receiver (the focus widget of the window, or the window
// when nothing has focus) and offered at ShortcutOverride, so a handled key is accepted there,
// its KeyPress eaten, and no menu shortcut fires. Keys the dispatcher leaves go, at KeyPress
// and KeyRelease, to the key previews of their window (ui::KeyPreview), then to the widget.
// Mouse input is taken at the widget under the pointer, in its coordinates; the copies Qt
// passes on to the parents are skipped. Nothing is offered while a popup (menu, combo list)
// is open: it keeps its own keys and clicks. Keys without a Windows code are not offered.
class AppEventFilter : public QObject {
 public:
  // Installs the one filter on the application, before the main window shows; a second call
  // returns the first. The application owns it.
  static AppEventFilter& install(QApplication& app);
  // The installed filter, or null.
  static AppEventFilter* instance();
  ~AppEventFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit AppEventFilter(QObject* parent);
  bool onShortcutOverride(QWidget* target, QKeyEvent* event);
  bool onKeyPress(QWidget* target, QKeyEvent* event);
  bool onKeyRelease(QWidget* target, QKeyEvent* event);
  bool onMouse(QWidget* target, QMouseEvent* event);
  bool onWheel(QWidget* target, QWheelEvent* event);

  // The press offered at ShortcutOverride, waiting for its KeyPress.
  struct OfferedKey {
    bool valid = false;
    int qtKey = 0;
    int qtModifiers = 0;
    QPointer<QWidget> target;
    AppMessage message;
    bool handled = false;
  };
  OfferedKey offered_;
};

}  // namespace ui

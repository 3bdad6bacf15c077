// app_event_filter.cpp: the one application-wide event filter in front of the message dispatcher.
#include "ui/qt/app_event_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "ui/core/key_preview.h"
#include "ui/qt/qt_key_codes.h"

namespace ui {

namespace {

AppEventFilter* gInstance = nullptr;

// The widget Qt delivers the keys of target's window to; any other widget that sees a key
// event sees a copy passed up from it.
bool isKeyReceiver(const QWidget* target) {
  if (QWidget* grabber = QWidget::keyboardGrabber()) return target == grabber;
  const QWidget* window = target->window();
  const QWidget* focus = window->focusWidget();
  return target == (focus ? focus : window);
}

AppMessage keyMessage(int kind, QWidget* target, const QKeyEvent* event) {
  AppMessage m;
  m.kind = kind;
  m.vk = toVk(event->key(), event->modifiers());
  m.modifiers = toMod(event->modifiers());
  m.autoRepeat = event->isAutoRepeat();
  m.target = target;
  m.window = target->window();
  return m;
}

AppMessage pointerMessage(int kind, QWidget* target, QPointF position, Qt::KeyboardModifiers modifiers) {
  AppMessage m;
  m.kind = kind;
  m.modifiers = toMod(modifiers);
  m.target = target;
  m.window = target->window();
  const QPoint p = position.toPoint();
  m.x = p.x();
  m.y = p.y();
  return m;
}

bool dispatch(AppMessage& message) {
  bool handled = false;
  if (AppMsgManager::HandlerCount() > 0) AppMsgManager::Dispatch(message, handled);
  return handled;
}

bool preview(AppMessage& message) {
  bool handled = false;
  if (KeyPreview::HandlerCount() > 0) KeyPreview::Dispatch(message, handled);
  return handled;
}

bool eat(QEvent* event) {
  event->accept();
  return true;
}

}  // namespace

AppEventFilter& AppEventFilter::install(QApplication& app) {
  if (!gInstance) {
    gInstance = new AppEventFilter(&app);
    app.installEventFilter(gInstance);
  }
  return *gInstance;
}

AppEventFilter* AppEventFilter::instance() { return gInstance; }

AppEventFilter::AppEventFilter(QObject* parent) : QObject(parent) {}

AppEventFilter::~AppEventFilter() {
  if (gInstance == this) gInstance = nullptr;
}

bool AppEventFilter::eventFilter(QObject* watched, QEvent* event) {
  // Qt hands every event to the window object first; widgets are where input is taken.
  if (!watched->isWidgetType()) return false;
  QWidget* target = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (QApplication::activePopupWidget() || !isKeyReceiver(target)) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::ShortcutOverride) return onShortcutOverride(target, key);
      if (event->type() == QEvent::KeyPress) return onKeyPress(target, key);
      return onKeyRelease(target, key);
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // The first receiver gets the input as it came; Qt marks the copies it passes on to the
      // parents as not spontaneous.
      if (!event->spontaneous() || QApplication::activePopupWidget()) return false;
      return onMouse(target, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
      if (!event->spontaneous() || QApplication::activePopupWidget()) return false;
      return onWheel(target, static_cast<QWheelEvent*>(event));
    default:
      return false;
  }
}

bool AppEventFilter::onShortcutOverride(QWidget* target, QKeyEvent* event) {
  offered_ = OfferedKey{};
  AppMessage message = keyMessage(MsgKind::KeyDown, target, event);
  if (message.vk == 0) return false;
  const bool handled = dispatch(message);
  offered_ = OfferedKey{true, event->key(), int(event->modifiers()), target, message, handled};
  // Accepting the override keeps Qt from trying its shortcuts; the KeyPress that follows is
  // then eaten below.
  return handled ? eat(event) : false;
}

bool AppEventFilter::onKeyPress(QWidget* target, QKeyEvent* event) {
  AppMessage message;
  if (offered_.valid && offered_.qtKey == event->key() && offered_.qtModifiers == int(event->modifiers()) &&
      offered_.target == target) {
    message = offered_.message;
    const bool handled = offered_.handled;
    offered_ = OfferedKey{};
    if (handled) return eat(event);
  } else {
    // No override came first (Qt sends none while a multi-key shortcut is half typed).
    offered_ = OfferedKey{};
    message = keyMessage(MsgKind::KeyDown, target, event);
    if (message.vk == 0) return false;
    if (dispatch(message)) return eat(event);
  }
  return preview(message) ? eat(event) : false;
}

bool AppEventFilter::onKeyRelease(QWidget* target, QKeyEvent* event) {
  AppMessage message = keyMessage(MsgKind::KeyUp, target, event);
  if (message.vk == 0) return false;
  if (dispatch(message) || preview(message)) return eat(event);
  return false;
}

bool AppEventFilter::onMouse(QWidget* target, QMouseEvent* event) {
  int kind = 0;
  switch (event->type()) {
    case QEvent::MouseMove:
      kind = MsgKind::MouseMove;
      break;
    case QEvent::MouseButtonPress:
      kind = event->button() == Qt::LeftButton    ? MsgKind::LButtonDown
             : event->button() == Qt::RightButton ? MsgKind::RButtonDown
                                                  : 0;
      break;
    case QEvent::MouseButtonRelease:
      kind = event->button() == Qt::LeftButton    ? MsgKind::LButtonUp
             : event->button() == Qt::RightButton ? MsgKind::RButtonUp
                                                  : 0;
      break;
    case QEvent::MouseButtonDblClick:
      // Only the left button has a double-click kind; a right double click is a second press.
      kind = event->button() == Qt::LeftButton    ? MsgKind::DoubleClick
             : event->button() == Qt::RightButton ? MsgKind::RButtonDown
                                                  : 0;
      break;
    default:
      break;
  }
  if (kind == 0 || AppMsgManager::HandlerCount() == 0) return false;
  AppMessage message = pointerMessage(kind, target, event->position(), event->modifiers());
  return dispatch(message) ? eat(event) : false;
}

bool AppEventFilter::onWheel(QWidget* target, QWheelEvent* event) {
  if (AppMsgManager::HandlerCount() == 0) return false;
  AppMessage message = pointerMessage(MsgKind::Wheel, target, event->position(), event->modifiers());
  const QPoint delta = event->angleDelta();
  message.vk = delta.y() != 0 ? delta.y() : delta.x();
  return dispatch(message) ? eat(event) : false;
}

}  // namespace ui

// real_input.cpp: waits, input through the window system and modal runs for the X tests.
#include "testsupport/ui/real_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ui/core/services.h"
#include "ui/qt/progress_pump.h"
#include "ui/qt/qt_dialog_runner.h"

namespace ui::testing {

namespace {

// Drives real windows for the tests: it waits for them, sends mouse and key events to their native
// windows, walks menus, and runs commands that block in a modal loop. A step meant to act inside
// such a command is queued with when or whenShown before runModal starts it. The step's timer then
// fires from the command's own event loop. Waits have a bound, and running past it adds a test
// failure that lists the shown windows.
QWindow* windowOf(const QWidget* widget) {
  const QWidget* top = widget ? widget->window() : nullptr;
  return top ? top->windowHandle() : nullptr;
}

QPoint pointIn(const QWidget* widget, QPoint at) {
  // The point (-1, -1) stands for the widget's centre. The result is in window coordinates, since
  // the events go to the window and not to the widget.
  if (at == QPoint(-1, -1)) at = widget->rect().center();
  return widget->mapTo(widget->window(), at);
}

QString describeWindows() {
  QString text;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    text += QString("  \"%1\" (%2)%3%4\n")
                .arg(w->windowTitle(), w->objectName(), w->isEnabled() ? "" : " disabled",
                     takesInput(w) ? "" : " takes no input");
  }
  return text.isEmpty() ? "  none\n" : text;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  // The 0 asks the server to create the atom if it does not exist yet. The reply is allocated by
  // xcb and must be freed here.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t result = XCB_ATOM_NONE;
  if (reply) result = reply->atom;
  free(reply);
  return result;
}

// Object name that marks a timer whose step has not acted yet; runModal finds leftover steps by
// it.
constexpr char kWhenTimer[] = "ui.testing.when";

// The menus from a menu-bar title down to the one that holds command, or empty.
bool menuPath(const QList<QAction*>& actions, const QAction* command, std::vector<QAction*>& path) {
  for (QAction* action : actions) {
    if (action == command) return true;
    if (QMenu* menu = action->menu()) {
      // Pushed before the descent and popped when the branch does not hold the command, so on
      // success path has just the menus that lead to it, outermost first. The command itself is
      // not in it.
      path.push_back(action);
      if (menuPath(menu->actions(), command, path)) return true;
      path.pop_back();
    }
  }
  return false;
}

}  // namespace

QWidget* shownWindow(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->objectName() == name || w->windowTitle() == name)) return w;
  return nullptr;
}

bool waitUntil(const std::function<bool()>& done, const QString& what, int boundMs) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so it is called at least once, even with a bound of
  // 0.
  while (!done()) {
    if (clock.elapsed() > boundMs) {
      ADD_FAILURE() << "not within " << boundMs << " ms: " << what.toStdString() << "\nshown windows:\n"
                    << describeWindows().toStdString();
      return false;
    }
    // Unlike a plain sleep, qWait processes events, which the awaited change usually depends on.
    QTest::qWait(10);
  }
  return true;
}

QWidget* waitForWindow(const QString& name, int boundMs) {
  QWidget* found = nullptr;
  waitUntil(
      [&] {
        found = shownWindow(name);
        return found && found->windowHandle() && found->windowHandle()->isExposed();
      },
      "window \"" + name + "\" shown", boundMs);
  // Tested again because after a timeout found may point to a window that is visible but not yet
  // exposed.
  return found && found->windowHandle() && found->windowHandle()->isExposed() ? found : nullptr;
}

void click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // A failed ASSERT leaves just this helper; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(widget && windowOf(widget));
  QTest::mouseClick(windowOf(widget), button, modifiers, pointIn(widget, at));
}

void doubleClick(QWidget* widget, QPoint at) {
  ASSERT_TRUE(widget && windowOf(widget));
  QTest::mouseDClick(windowOf(widget), Qt::LeftButton, {}, pointIn(widget, at));
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  ASSERT_TRUE(widget && windowOf(widget));
  QTest::keyClick(windowOf(widget), key, modifiers);
}

void closeFromTitleBar(QWidget* window) {
  ASSERT_TRUE(window && window->isWindow());
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_TRUE(x) << "not on an X server";
  xcb_connection_t* connection = x->connection();
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window->winId());
  // WM_DELETE_WINDOW is a polite request to close, so the window's own close handling runs and may
  // refuse it.
  event.type = atom(connection, "WM_PROTOCOLS");
  event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // xcb buffers requests; without the flush the event could stay in this process during the wait
  // below.
  xcb_flush(connection);
  // The request comes back through the X server like the window manager's.
  QTest::qWait(50);
}

// Returns an empty string once the command is clicked, otherwise the reason it could not be. The
// command is reached by clicks on the menu bar and on the menus, as a user would, and is not
// triggered directly.
std::string chooseMenuCommand(QWidget* window, QAction* command) {
  auto* bar = window ? window->findChild<QMenuBar*>() : nullptr;
  if (!bar || !command) return "no menu bar or no command";
  std::vector<QAction*> path;
  // An empty path means that the command sits on the bar itself, with no menu to open.
  if (!menuPath(bar->actions(), command, path) || path.empty()) return "in no menu";
  if (!path.front()->isVisible()) return "its menu is hidden";
  if (!command->isVisible()) return "hidden in its menu";
  const QRect title = bar->actionGeometry(path.front());
  if (title.isEmpty()) return "its menu title is not shown";
  click(bar, title.center());
  for (size_t i = 0; i < path.size(); ++i) {
    QMenu* menu = path[i]->menu();
    if (!waitUntil([menu] { return menu->isVisible(); }, "menu " + path[i]->text() + " open", 3000)) {
      closeMenus();
      return "the menu did not open";
    }
    // With a path of two menus, step 0 clicks the second menu's entry in the first, and step 1
    // clicks the command in the second.
    QAction* next = i + 1 < path.size() ? path[i + 1] : command;
    if (!next->isEnabled()) {
      closeMenus();
      return "disabled";
    }
    // Over the item first, as the pointer gets there: a submenu opens on hover.
    const QPoint item = menu->actionGeometry(next).center();
    QTest::mouseMove(menu->windowHandle(), item);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, item);
  }
  return {};
}

void closeMenus() {
  // One Escape may close just the innermost menu, so it is repeated; the limit of 5 keeps a popup
  // that ignores the key from hanging the test.
  for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
}

bool takesInput(const QWidget* widget) {
  if (!widget || !widget->isVisible() || !widget->isEnabled()) return false;
  QWindow* own = windowOf(widget);
  for (QWidget* other : QApplication::topLevelWidgets()) {
    QWindow* modal = other->windowHandle();
    if (!other->isVisible() || !modal || modal == own || other->windowModality() == Qt::NonModal) continue;
    // A modal window does not block itself or windows opened from it, such as a message box above
    // a modal dialog.
    if (own && modal->isAncestorOf(own, QWindow::IncludeTransients)) continue;
    if (other->windowModality() == Qt::ApplicationModal) return false;
    // A window-modal window blocks the windows it was opened from, but not unrelated ones.
    if (own && own->isAncestorOf(modal, QWindow::IncludeTransients)) return false;
  }
  return true;
}

void when(std::function<bool()> ready, std::function<void()> act, const QString& what, int boundMs) {
  // Being a direct child of qApp is what lets runModal find the timer afterwards.
  auto* timer = new QTimer(qApp);
  timer->setObjectName(kWhenTimer);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer,
                   [timer, clock, ready = std::move(ready), act = std::move(act), what, boundMs] {
                     // Evaluated before the bound is looked at, so a condition that holds on a
                     // late tick still leads to act and not to a failure.
                     const bool now = ready();
                     if (!now && clock->elapsed() <= boundMs) return;
                     // Stopped before act, which may open a dialog with its own event loop; a
                     // running timer would fire again in there.
                     timer->stop();
                     // Done: no longer a waiting step, though its deletion waits for this loop.
                     timer->setObjectName(QString());
                     timer->deleteLater();
                     if (now)
                       act();
                     else
                       ADD_FAILURE() << "not within " << boundMs << " ms: " << what.toStdString()
                                     << "\nshown windows:\n"
                                     << describeWindows().toStdString();
                   });
  // Short, so that it also fires in the progress window's brief rounds of event processing.
  timer->start(5);
}

// The window is looked up by name again when the step acts, so no pointer is kept between ticks.
void whenShown(const QString& name, std::function<void(QWidget*)> act, int boundMs) {
  when(
      [name] {
        QWidget* window = shownWindow(name);
        return window && window->windowHandle() && window->windowHandle()->isExposed();
      },
      [name, act = std::move(act)] { act(shownWindow(name)); }, "window \"" + name + "\" shown", boundMs);
}

// Runs start, which may block in a dialog's event loop, and returns when it does. If it takes
// longer than boundMs while events are processed, the watchdog records one failure and hides the
// visible dialogs to let the command end.
void runModal(const std::function<void()>& start, int boundMs) {
  auto* watchdog = new QTimer;
  bool reported = false;
  watchdog->setSingleShot(false);
  QObject::connect(watchdog, &QTimer::timeout, watchdog, [&reported, watchdog] {
    if (!reported) {
      reported = true;
      ADD_FAILURE() << "the command still runs: a window ignores the input\nshown windows:\n"
                    << describeWindows().toStdString();
      // Later ticks come every 50 ms, because hiding one dialog can make the command open another.
      watchdog->setInterval(50);
    }
    // Hiding ends a dialog's exec; the progress window's hiding ends its operation's hold.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QDialog*>(w)) w->hide();
  });
  watchdog->start(boundMs);
  start();
  // Deleted before the function returns, since its handler refers to the local variable reported.
  delete watchdog;
  // What was to act inside the command and never did must not act in a later one.
  for (QTimer* timer : qApp->findChildren<QTimer*>(kWhenTimer, Qt::FindDirectChildrenOnly)) {
    ADD_FAILURE() << "the command ended before a step the test waited for";
    delete timer;
  }
}

// The runner is declared before the scope that holds its address, so it is built first and
// destroyed last.
struct RealDialogs::State {
  QtDialogRunner runner;
  ScopedServices scope{Services{nullptr, nullptr, nullptr, nullptr, nullptr, &runner, nullptr, nullptr}};
};

RealDialogs::RealDialogs() : state_(new State) { ProgressPump::setEnabled(true); }

RealDialogs::~RealDialogs() {
  // Sets the pump to off, the state RunGuiTests gives it, and does not restore an earlier value.
  ProgressPump::setEnabled(false);
  delete state_;
}

}  // namespace ui::testing

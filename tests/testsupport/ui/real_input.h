// real_input.h: tests that meet a window as a user does, on the X server of xvfb-run: dialogs run
// their real exec(), and clicks, keys and the title bar's close go through the window system, so
// a window that Qt blocks or that is disabled ignores them as it would ignore the user.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace ui::testing {

// The shown top-level window whose object name or caption is name, or null.
QWidget* shownWindow(const QString& name);
// Processes events until the window is shown and exposed; fails with its name after boundMs.
QWidget* waitForWindow(const QString& name, int boundMs = 5000);
// Processes events until done holds; fails with what after boundMs.
bool waitUntil(const std::function<bool()>& done, const QString& what, int boundMs = 5000);

// Input through the window system, at a point of widget (its centre by default).
void click(QWidget* widget, QPoint at = {-1, -1}, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {});
void doubleClick(QWidget* widget, QPoint at = {-1, -1});
// A key to the window of widget; its focus widget takes it.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// The window manager's close (WM_DELETE_WINDOW), as the title bar's close button sends it.
void closeFromTitleBar(QWidget* window);
// Chooses command from the window's menu bar with the mouse: the menu title, any submenus, then
// the item. A dialog the command runs modally runs inside this call (see runModal). Empty when
// chosen, else why it could not be (the menus are closed again then).
[[nodiscard]] std::string chooseMenuCommand(QWidget* window, QAction* command);
// Closes every open menu with Escape, as the user backs out.
void closeMenus();
// True when a click on widget would reach it: shown, enabled and not blocked by a modal window.
bool takesInput(const QWidget* widget);

// Runs act once the window named name is shown, from a timer in whichever event loop then runs
// (a dialog's exec or the progress window's event processing), so it acts inside the nested
// loop. After boundMs it fails with the name instead.
void whenShown(const QString& name, std::function<void(QWidget*)> act, int boundMs = 5000);
// The same for any condition: act runs once ready holds; after boundMs it fails with what.
void when(std::function<bool()> ready, std::function<void()> act, const QString& what, int boundMs = 5000);

// Runs start (a menu command that runs a dialog's real exec) and returns when it has returned.
// When it is still running after boundMs, that fails the test with the windows then shown, and
// every modal or progress window is hidden until start returns, so a locked window ends the test
// instead of hanging it. A when or whenShown still waiting when start returns fails and is dropped.
void runModal(const std::function<void()>& start, int boundMs = 20000);

// Installs the real dialog runner for a scope (the fixtures install a scripted one) and lets
// the progress window process events (the test mains switch that off).
class RealDialogs {
 public:
  RealDialogs();
  ~RealDialogs();
  RealDialogs(const RealDialogs&) = delete;
  RealDialogs& operator=(const RealDialogs&) = delete;

 private:
  struct State;
  State* state_;
};

}  // namespace ui::testing

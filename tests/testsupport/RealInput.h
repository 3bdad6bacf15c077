// RealInput.h: what the X tests add to the window-system input layer: menu commands chosen by
// clicks on the menu bar and its menus, and the fakes' services with calls queued on the event
// loop as in the program.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "ui/core/services.h"
#include "ui/testing/real_input.h"

namespace realinput {

// The fakes' set with the program's queued calls: posted commands run from the event loop.
inline ui::Services WithPost(ui::Services services, ui::Post& post) {
  services.post = &post;
  return services;
}

// Runs the event loop until done() holds or the bound passes, without failing; true when it held.
inline bool WaitQuietly(const std::function<bool()>& done, int ms) {
  for (QElapsedTimer clock; !done();) {
    if (!clock.isValid()) clock.start();
    if (clock.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

// The menus from the menu bar's menu down to the one that holds the command.
inline bool MenuPath(QMenu* menu, QAction* command, std::vector<QMenu*>& path) {
  path.push_back(menu);
  for (QAction* a : menu->actions()) {
    if (a == command) return true;
    if (a->menu() && MenuPath(a->menu(), command, path)) return true;
  }
  path.pop_back();
  return false;
}

// Closes every open menu with Escape, as the user backs out.
inline void CloseMenus() {
  for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
}

// Chooses a menu command as a user does: a click on its title in the menu bar, then on each
// submenu and on the item. The command runs inside the last click, and so does any modal window
// it opens. Empty when chosen, else why it was not.
inline std::string ChooseMenuCommand(QMenuBar* bar, QAction* command) {
  std::vector<QMenu*> path;
  QAction* title = nullptr;
  for (QAction* a : bar->actions())
    if (a->menu() && MenuPath(a->menu(), command, path)) {
      title = a;
      break;
    }
  if (!title) return "in no menu";
  if (!title->isVisible()) return "its menu is hidden";
  if (!command->isVisible()) return "hidden in its menu";
  const QRect at = bar->actionGeometry(title);
  if (at.isEmpty()) return "its menu title is not shown";
  ui::testing::click(bar, at.center());
  for (size_t i = 0; i < path.size(); ++i) {
    QMenu* menu = path[i];
    if (!ui::testing::waitUntil([menu] { return menu->isVisible(); }, "menu " + menu->title() + " open", 3000))
      return "the menu did not open";
    QAction* next = i + 1 < path.size() ? path[i + 1]->menuAction() : command;
    if (!next->isEnabled()) {
      CloseMenus();
      return "disabled";
    }
    const QRect item = menu->actionGeometry(next);
    QTest::mouseMove(menu->windowHandle(), item.center());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, item.center());
  }
  return {};
}

}  // namespace realinput

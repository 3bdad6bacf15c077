// ActionHelpMenu.cpp: the shared help button and action-help popup.
#include "editors/ActionHelpMenu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <utility>

// Builds a help button and a popup menu. Each menu action carries a number as its data, and a
// single handler on the menu turns that number into a call of listAll or entry. The button gets no
// click handler here, so opening the menu is up to the caller.
QToolButton* MakeHelpButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName("btnHelp");
  button->setText("Help");
  button->setAutoRaise(true);
  QFont font = button->font();
  font.setBold(true);
  font.setItalic(true);
  font.setUnderline(true);
  button->setFont(font);
  button->setStyleSheet("color: blue;");
  return button;
}

QMenu* MakeActionHelpMenu(QWidget* owner, const char* listAllName, const std::vector<const char*>& titles,
                          std::function<void()> listAll, std::function<void(int)> entry) {
  auto* menu = new QMenu(owner);
  menu->setObjectName("PopActionHelp");
  QAction* all = menu->addAction("List All Actions");
  all->setObjectName(listAllName);
  all->setData(-2);
  menu->addSeparator()->setData(-1);
  for (size_t k = 0; k < titles.size(); ++k) {
    const bool item = *titles[k] != '\0';
    QAction* a = item ? menu->addAction(titles[k]) : menu->addSeparator();
    // The tag is the position in titles with separators counted: "A", "", "B" gives the items 0
    // and 2, so entry can index the same list.
    a->setData(item ? int(k) : -1);
  }
  // The callbacks live in the connection until the menu is destroyed; whatever they capture by
  // reference must last that long.
  QObject::connect(menu, &QMenu::triggered, menu,
                   [listAll = std::move(listAll), entry = std::move(entry)](QAction* a) {
                     const int tag = a->data().toInt();
                     if (tag == -2)
                       listAll();
                     else
                       entry(tag);
                   });
  return menu;
}

// ActionHelpMenu.h: the blue "Help" button and the action-help popup the editor dialogs share.
#pragma once

#include <functional>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;

// "Help", bold, italic, underlined and blue, named "btnHelp".
QToolButton* MakeHelpButton(QWidget* parent);

// "List All Actions" (object name listAllName), a separator, then one item per title; an
// empty title becomes a separator. A click on the first calls listAll, on an item entry(index).
QMenu* MakeActionHelpMenu(QWidget* owner, const char* listAllName, const std::vector<const char*>& titles,
                          std::function<void()> listAll, std::function<void(int)> entry);

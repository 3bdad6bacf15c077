// LibraryManagerParts.h: what the panel and size-standard managers build alike: tree nodes that
// carry their object, the tool row beside the edit frame's own tools, the chooser's OK and
// Cancel row and the window's column.
#pragma once

#include <QStyle>
#include <QTreeWidgetItem>
#include <functional>

class QAction;
class QDialog;
class QHBoxLayout;
class QMenuBar;
class QObject;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;

// A node's object (not owned), its kind (each manager numbers its own) and its image index.
constexpr int kNodeObjectRole = Qt::UserRole;
constexpr int kNodeKindRole = Qt::UserRole + 1;
constexpr int kNodeImageRole = Qt::UserRole + 2;
void SetNodeObject(QTreeWidgetItem* node, int kind, const void* object, int image);
// Null for a null node or one of another kind.
template <class T>
T* NodeObject(const QTreeWidgetItem* node, int kind) {
  if (!node || node->data(0, kNodeKindRole).toInt() != kind) return nullptr;
  return reinterpret_cast<T*>(node->data(0, kNodeObjectRole).template value<quintptr>());
}
// -1 for a null node.
int NodeImage(const QTreeWidgetItem* node);
// The index only; a manager that shows icons draws them itself.
void SetNodeImage(QTreeWidgetItem* node, int image);
// The image index of the node root() names goes one up while it is open and back when it closes,
// through setImage.
void FollowOpenImage(QObject* context, QTreeWidget* tree, std::function<QTreeWidgetItem*()> root,
                     void (*setImage)(QTreeWidgetItem*, int));

struct St_ManagerToolRow {
  QWidget* panel = nullptr;       // "pnlToolBar"
  QHBoxLayout* row = nullptr;     // ends in a stretch: what is added next sits at the right
  QToolBar* tools = nullptr;      // "ToolBar1", the manager's own buttons
  QWidget* frameTools = nullptr;  // "pnlFrameTools", where the edit frame's tool bar is held
};
St_ManagerToolRow MakeManagerToolRow(QWidget* owner);
// An icon button on the manager's tool bar; with an action it triggers it and follows its state.
QToolButton* AddManagerTool(QToolBar* tools, const char* name, QAction* action, QStyle::StandardPixmap icon,
                            const char* hint);

struct St_ChooserButtons {
  QWidget* panel = nullptr;         // "pnlDialog"
  QPushButton* ok = nullptr;        // "BitBtn1", accepts
  QPushButton* cancel = nullptr;    // "BitBtn2", rejects; never the default
};
// The managers show it only while they are run as a chooser.
St_ChooserButtons MakeChooserButtons(QDialog* owner);

// From the top: the menu bar, the tool row, the body (which takes the height) and the chooser row.
void LayOutManager(QDialog* owner, QMenuBar* menuBar, QWidget* toolRow, QWidget* body, QWidget* chooserRow);

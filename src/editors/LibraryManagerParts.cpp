// LibraryManagerParts.cpp: the library managers' shared nodes, rows and column.
#include "editors/LibraryManagerParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

// Supplies the pieces a library manager window is put together from. Tree nodes keep a kind, an
// object address and an image index as data of column 0, and FollowOpenImage moves that index as
// the root node opens and closes. The tool row and the chooser row are built as panels of their
// own, which LayOutManager then stacks with the menu bar and the body.
void SetNodeObject(QTreeWidgetItem* node, int kind, const void* object, int image) {
  node->setData(0, kNodeKindRole, kind);
  // The address is kept as an integer and does not keep the object alive. NodeObject casts it back
  // to whatever type its caller names, with the kind as its only check, so each kind must stand
  // for one type.
  node->setData(0, kNodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  node->setData(0, kNodeImageRole, image);
}

int NodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, kNodeImageRole).toInt() : -1; }

void SetNodeImage(QTreeWidgetItem* node, int image) { node->setData(0, kNodeImageRole, image); }

// The index moves by one relative to its present value, so it must be the closed image while the
// node is closed: 4 becomes 5 on opening and 4 again on closing. Setting the closed index on a
// node that is already open would put the next close one too low. The connections end with context
// or tree.
void FollowOpenImage(QObject* context, QTreeWidget* tree, std::function<QTreeWidgetItem*()> root,
                     void (*setImage)(QTreeWidgetItem*, int)) {
  QObject::connect(tree, &QTreeWidget::itemExpanded, context, [root, setImage](QTreeWidgetItem* node) {
    // root is called at each signal, not once, so the right node is found after the tree has been
    // refilled.
    if (node == root()) setImage(node, NodeImage(node) + 1);
  });
  // The first lambda took a copy of root; only this last use may move it.
  QObject::connect(tree, &QTreeWidget::itemCollapsed, context,
                   [root = std::move(root), setImage](QTreeWidgetItem* node) {
                     if (node == root()) setImage(node, NodeImage(node) - 1);
                   });
}

St_ManagerToolRow MakeManagerToolRow(QWidget* owner) {
  St_ManagerToolRow r;
  r.panel = new QWidget(owner);
  r.panel->setObjectName("pnlToolBar");
  r.row = new QHBoxLayout(r.panel);
  r.row->setContentsMargins(2, 0, 2, 0);
  r.row->setSpacing(2);
  r.tools = new QToolBar(r.panel);
  r.tools->setObjectName("ToolBar1");
  r.row->addWidget(r.tools);
  r.frameTools = new QWidget(r.panel);
  r.frameTools->setObjectName("pnlFrameTools");
  r.row->addWidget(r.frameTools);
  r.row->addStretch(1);
  return r;
}

QToolButton* AddManagerTool(QToolBar* tools, const char* name, QAction* action, QStyle::StandardPixmap icon,
                            const char* hint) {
  auto* b = new QToolButton(tools);
  b->setObjectName(name);
  // A button takes its icon and tip from its action again whenever the action changes (its
  // enabled state, say), so a shared action carries them; the menu item stays without an icon.
  const QIcon image = b->style()->standardIcon(icon);
  if (action) {
    // These settings belong to the action, so if two buttons share one, the later call decides the
    // icon and tip of both.
    action->setIcon(image);
    action->setIconVisibleInMenu(false);
    action->setToolTip(hint);
    b->setDefaultAction(action);
  } else {
    b->setIcon(image);
    b->setToolTip(hint);
  }
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tools->addWidget(b);
  return b;
}

St_ChooserButtons MakeChooserButtons(QDialog* owner) {
  St_ChooserButtons c;
  c.panel = new QWidget(owner);
  c.panel->setObjectName("pnlDialog");
  auto* row = new QHBoxLayout(c.panel);
  row->addStretch(1);
  c.ok = new QPushButton("OK", c.panel);
  c.ok->setObjectName("BitBtn1");
  c.cancel = new QPushButton("Cancel", c.panel);
  c.cancel->setObjectName("BitBtn2");
  // Push buttons in a dialog are auto-default, so Cancel would become the default on getting the
  // focus and Enter would then press it.
  c.cancel->setAutoDefault(false);
  row->addWidget(c.ok);
  row->addWidget(c.cancel);
  QObject::connect(c.ok, &QPushButton::clicked, owner, &QDialog::accept);
  QObject::connect(c.cancel, &QPushButton::clicked, owner, &QDialog::reject);
  return c;
}

void LayOutManager(QDialog* owner, QMenuBar* menuBar, QWidget* toolRow, QWidget* body, QWidget* chooserRow) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setMenuBar(menuBar);
  column->addWidget(toolRow);
  // The body alone has a stretch factor, so extra height goes to it and not to the two rows.
  column->addWidget(body, 1);
  column->addWidget(chooserRow);
}

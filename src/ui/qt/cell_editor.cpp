// cell_editor.cpp: placement and key routing of the in-place cell editor.
#include "ui/qt/cell_editor.h"

#include <QKeyEvent>

#include "ui/qt/grid_view.h"
#include "ui/qt/qt_key_codes.h"
#include "ui/qt/tab_key_press.h"
#include "ui/qt/qt_convert.h"

namespace ui {

// Keeps a line edit on one grid cell and offers its keys to onKeyDown first. The cell set by
// placeOn is turned into a rectangle by follow, which runs again on the grid's scroll and
// structure signals; after leave those signals do nothing.
CellEditor::CellEditor(GridView& grid) : QLineEdit(grid.viewport()), grid_(grid) {
  setFrame(false);
  setFont(toQFont(grid.grid().font));
  hide();
  connect(&grid, &GridView::topLeftChanged, this, &CellEditor::follow);
  connect(&grid, &GridView::structureChanged, this, &CellEditor::follow);
}

void CellEditor::placeOn(int col, int row) {
  col_ = col;
  row_ = row;
  follow();
  if (isVisible()) raise();
}

void CellEditor::leave() {
  col_ = row_ = -1;
  hide();
}

void CellEditor::follow() {
  if (!placed()) return;
  const IRect r = grid_.grid().layout.cellRect(col_, row_);
  // The inset takes 2 pixels from each dimension: a cell 3 wide leaves 1, one 2 wide leaves
  // nothing to show.
  if (r.width() <= 2 || r.height() <= 2) {
    hide();
    return;
  }
  setGeometry(toQRect(r.inflated(-1, -1)));
  show();
}

bool CellEditor::event(QEvent* e) {
  // QWidget::event would spend Tab on moving the focus before keyPressEvent saw it.
  if (QKeyEvent* tab = tabKeyPress(e)) {
    keyPressEvent(tab);
    return true;
  }
  return QLineEdit::event(e);
}

void CellEditor::keyPressEvent(QKeyEvent* e) {
  const int vk = toVk(e->key(), e->modifiers());
  if (onKeyDown && vk != 0 && onKeyDown(vk, toMod(e->modifiers()))) {
    e->accept();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      e->accept();
      return;
    default: break;
  }
  QLineEdit::keyPressEvent(e);
  // QLineEdit ignores Up and Down, and an ignored key goes on to the parent.
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: e->accept(); break;
    default: break;
  }
}

}  // namespace ui

// grid_view.cpp: painting, scroll bars and event translation of the string grid widget.
#include "ui/qt/grid_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "ui/qt/qt_key_codes.h"
#include "ui/qt/tab_key_press.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_text_metrics.h"

namespace ui {

namespace {
// Connects a Grid to Qt in both directions. Mouse, wheel and key events become the grid's own
// buttons, modifiers and codes and go to grid_.input. Changes come back through the grid's changed
// callback to gridChanged, which realigns the scroll bars where needed, emits signals and asks for
// a repaint. Painting builds a fresh display list from the grid and replays it on the viewport.
GridButton buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return GridButton::Left;
    case Qt::RightButton: return GridButton::Right;
    case Qt::MiddleButton: return GridButton::Middle;
    default: return GridButton::None;
  }
}
}  // namespace

GridView::GridView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and the cursor could not change on
  // hovering a sizing edge.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  grid_.changed = [this](GridChange change) { gridChanged(change); };
  syncScrollBars();
}

void GridView::setSplitCursor(bool on) {
  ownerSplit_ = on;
  updateCursor();
}

void GridView::updateCursor() {
  const bool split = ownerSplit_ || grid_.input.sizingEdgeHovered();
  viewport()->setCursor(split ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridView::gridChanged(GridChange change) {
  switch (change) {
    case GridChange::Content:
      // A report writes its cells one by one: one repaint is asked until it has been painted.
      if (contentRepaintAsked_) return;
      // Until paintEvent clears this, further Content changes return early; the other kinds still
      // reach update().
      contentRepaintAsked_ = true;
      break;
    case GridChange::Selection: emit selectionChanged(); break;
    case GridChange::Structure:
      syncScrollBars();
      emit structureChanged();
      break;
    case GridChange::TopLeft:
      syncScrollBars();
      emit topLeftChanged();
      break;
  }
  viewport()->update();
}

void GridView::syncScrollBars() {
  // Showing or hiding a bar resizes the viewport, which calls back here; the outer call goes
  // round again until the sizes settle.
  if (syncing_) return;
  syncing_ = true;
  for (int round = 0; round < 3; ++round) {
    const QSize vp = viewport()->size();
    grid_.layout.setViewport(vp.width(), vp.height());
    const GridModel& m = grid_.model;
    const GridLayout& l = grid_.layout;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    {
      // Blocked, the bars do not report the values written here, which would otherwise come back
      // through scrollContentsBy into the layout.
      const QSignalBlocker bv(v), bh(h);
      v->setTracking(m.options.thumbTracking);
      h->setTracking(m.options.thumbTracking);
      // The bar holds row numbers, not offsets: with 2 fixed rows and a last top row of 40 it runs
      // from 2 to 40. The range is set before the value because setValue clamps to it.
      v->setRange(m.fixedRows(), l.maxTopRow());
      v->setPageStep(std::max(1, l.visibleRowCount()));
      v->setSingleStep(1);
      v->setValue(l.topRow());
      h->setRange(m.fixedCols(), l.maxLeftCol());
      h->setPageStep(std::max(1, l.visibleColCount()));
      h->setSingleStep(1);
      h->setValue(l.leftCol());
    }
    // An unchanged size means the layout was computed for the viewport now there. The round limit
    // stops a bar that keeps toggling.
    if (viewport()->size() == vp) break;
  }
  syncing_ = false;
}

void GridView::scrollContentsBy(int, int) {
  // The bars hold the top row and left column; the picture is rebuilt, never shifted.
  grid_.layout.setTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void GridView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  syncScrollBars();
}

void GridView::paintEvent(QPaintEvent*) {
  // Cleared before drawing, so a content change made while cells are drawn asks for another paint.
  contentRepaintAsked_ = false;
  QPainter painter(viewport());
  const QtTextMetrics metrics(viewport());
  DisplayList list;
  drawGrid(grid_, metrics, hasFocus(), list);
  paint(painter, list, 1.0, icons);
}

bool GridView::event(QEvent* e) {
  // With tabs on, Tab and Shift+Tab move between cells instead of leaving the grid.
  if (QKeyEvent* tab = grid_.model.options.tabs ? tabKeyPress(e) : nullptr) {
    // Handled here, the key never reaches the base class, where it could move the focus.
    keyPressEvent(tab);
    return true;
  }
  return QAbstractScrollArea::event(e);
}

void GridView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint p = e->position().toPoint();
  grid_.input.mousePress(buttonOf(e->button()), toMod(e->modifiers()), p.x(), p.y());
  updateCursor();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Qt sends this in place of the second press, so it is passed on as a press with the last
  // argument true.
  grid_.input.mousePress(buttonOf(e->button()), toMod(e->modifiers()), p.x(), p.y(), true);
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  grid_.input.mouseMove(toMod(e->modifiers()), p.x(), p.y());
  updateCursor();
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  grid_.input.mouseRelease(buttonOf(e->button()), toMod(e->modifiers()), p.x(), p.y());
  updateCursor();
}

void GridView::wheelEvent(QWheelEvent* e) {
  // 120 eighths of a degree are one notch, which scrolls the desktop's lines-per-notch rows.
  wheelRemainder_ += e->angleDelta().y();
  // Small deltas add up: two of 80 give 0 notches and then 1, with 40 kept. Division truncates
  // toward zero, so the remainder keeps its sign in either direction.
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  // Turning the wheel away from the user gives a positive delta, hence the minus: one notch at 3
  // lines passes -3.
  if (notches != 0) grid_.input.wheel(-notches * QApplication::wheelScrollLines());
  e->accept();
}

void GridView::keyPressEvent(QKeyEvent* e) {
  const int vk = toVk(e->key(), e->modifiers());
  // Code 0 is not passed to the grid; such a key, or one the grid declines, is ignored so that Qt
  // offers it to the parent.
  if (vk != 0 && grid_.input.keyDown(vk, toMod(e->modifiers()))) {
    e->accept();
    return;
  }
  e->ignore();
}

void GridView::contextMenuEvent(QContextMenuEvent* e) {
  if (!onContextMenu) {
    e->ignore();
    return;
  }
  QPoint at = e->pos();
  if (e->reason() == QContextMenuEvent::Keyboard) {
    const GridCoord cur = grid_.model.current();
    const IRect r = grid_.layout.cellRect(cur.col, cur.row);
    // A cell spanning 40 to 100 across and 20 to 40 down gives (70, 30); an empty rectangle falls
    // back to the viewport's corner.
    at = r.isEmpty() ? QPoint(0, 0) : QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  onContextMenu(at.x(), at.y());
  e->accept();
}

void GridView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // drawGrid is told whether the view has focus, so a focus change needs a new drawing.
  viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

}  // namespace ui

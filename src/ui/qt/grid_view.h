// grid_view.h: the widget of a string grid: one ui::Grid shown with frozen fixed rows and
// columns, scroll bars that count rows and columns, and Qt input turned into the grid's own.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "ui/core/grid/grid.h"
#include "ui/qt/painter.h"

namespace ui {

// Every string grid of the program is one of these (QTableView has room for one header row and
// one header column only). Owners fill grid().model, set the callbacks of grid().model,
// grid().layout and grid().input, and grid().drawCell; the view repaints on every change. The
// vertical scroll bar's value is the top row and the horizontal one's the left column;
// options.thumbTracking makes them scroll while their thumb is dragged.
class GridView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  Grid& grid() { return grid_; }
  const Grid& grid() const { return grid_; }
  GridModel& model() { return grid_.model; }

  // For an owner's own column drag (the report grid frame's edge drag in any row): shows the
  // split cursor while on. The grid's own column sizing shows it by itself.
  void setSplitCursor(bool on);
  // Right click or menu key: viewport coordinates of the point (the current cell's centre for
  // the menu key). Unset, the event goes on to the parent.
  std::function<void(int x, int y)> onContextMenu;
  // The images that cell drawings name by icon id (an owner's image list).
  IconSource icons;

 signals:
  void topLeftChanged();
  void selectionChanged();
  // Counts, fixed counts, widths or row height changed (cell rectangles may have moved).
  void structureChanged();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void gridChanged(GridChange change);
  void syncScrollBars();
  void updateCursor();

  Grid grid_;
  bool syncing_ = false;
  bool contentRepaintAsked_ = false;
  bool ownerSplit_ = false;
  int wheelRemainder_ = 0;  // eighths of a degree not yet turned into rows
};

}  // namespace ui

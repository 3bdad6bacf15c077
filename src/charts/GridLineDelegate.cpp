// GridLineDelegate.cpp: a light line at each cell's bottom and right edge.
#include "charts/GridLineDelegate.h"

#include <QPainter>

// Draws each cell through the standard delegate and then adds a grey line along its last pixel row
// and column, with sizeHint giving every row two extra pixels of height.
void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  painter->save();
  painter->setPen(QColor(0xD8, 0xD8, 0xD8));
  const QRect r = option.rect;
  // The last column inside the cell: left 10 and width 50 give 59.
  const int right = r.left() + r.width() - 1;
  const int bottom = r.top() + r.height() - 1;
  painter->drawLine(r.left(), bottom, right, bottom);
  painter->drawLine(right, r.top(), right, bottom);
  painter->restore();
}

QSize GridLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
}

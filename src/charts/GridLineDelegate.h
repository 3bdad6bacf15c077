// GridLineDelegate.h: grid lines under and beside every cell of a report-style list.
#pragma once

#include <QStyledItemDelegate>

class GridLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Rows grow by the line and a pixel, so the line never covers an underscore.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

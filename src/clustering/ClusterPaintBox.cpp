// ClusterPaintBox.cpp: display-list painting and mouse forwarding.
#include "clustering/ClusterPaintBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/qt/painter.h"

ClusterPaintBox::ClusterPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAutoFillBackground(false);
}

void ClusterPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!draw) return;
  ui::DisplayList list;
  draw(list);
  ui::paint(painter, list);
}

void ClusterPaintBox::mousePressEvent(QMouseEvent* e) {
  if (mouse) mouse(MouseKind::Press, e);
}
void ClusterPaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (mouse) mouse(MouseKind::Move, e);
}
void ClusterPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (mouse) mouse(MouseKind::Release, e);
}

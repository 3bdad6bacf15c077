// ClusterPaintBox.h: a pane of the clustering window that paints a display list made by the
// window and forwards its mouse input.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/core/display_list.h"

class ClusterPaintBox : public QWidget {
 public:
  enum class MouseKind { Press, Move, Release };
  explicit ClusterPaintBox(QWidget* parent = nullptr);
  // Fills the list for the box's current size; the box's ground is white.
  std::function<void(ui::DisplayList&)> draw;
  std::function<void(MouseKind, QMouseEvent*)> mouse;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

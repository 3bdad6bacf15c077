// list_replay.h: the pen, brush, frame, clip and picture steps both display-list replayers take.
#pragma once

#include <QPainter>
#include <QRectF>

#include "ui/core/display_list.h"

class QColor;

namespace ui {

class QtPicture;

// width is the Qt pen width already in device units (0: cosmetic, one device pixel); a clear
// pen sets no pen at all.
void applyListPen(QPainter& painter, const dl::SetPen& pen, double width);
void applyListBrush(QPainter& painter, const dl::SetBrush& brush);

// A frame `thickness` device units wide along the inside of r, in c.
void fillFrame(QPainter& painter, const QRectF& r, const QColor& c, double thickness);

// The item's picture when it is a recorded Qt drawing with an area; null otherwise.
const QtPicture* playablePicture(const dl::PictureItem& item);

// Plays the picture stretched over target. matchDevice undoes the scaling a picture gets on a
// device whose resolution is not the one it was recorded at. The painter's state is restored.
void playPicture(QPainter& painter, const QtPicture& picture, const QRectF& target, bool matchDevice);

// The part of a replayer every target shares: the list's pen and brush as last set (the pen
// applied by Derived::applyPen, whose width rule is the target's own), the render hints, and
// the clips pushed, all restored by finish().
template <class Derived>
class ListReplayer {
 public:
  void operator()(const dl::SetPen& pen) {
    pen_ = pen;
    static_cast<Derived&>(*this).applyPen();
  }
  void operator()(const dl::SetBrush& brush) {
    brush_ = brush;
    applyBrush();
  }
  void finish() {
    for (; clipDepth_ > 0; --clipDepth_) p_.restore();
  }

 protected:
  explicit ListReplayer(QPainter& p) : p_(p) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
  }

  void applyBrush() { applyListBrush(p_, brush_); }
  // Saves the painter and narrows its clip to r within the clip already set.
  void pushClip(const QRectF& r) {
    p_.save();
    p_.setClipRect(r, p_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++clipDepth_;
  }
  // Restores the state of the last push; false when none is open.
  bool popClip() {
    if (clipDepth_ == 0) return false;
    --clipDepth_;
    p_.restore();
    return true;
  }

  QPainter& p_;
  dl::SetPen pen_;
  dl::SetBrush brush_;
  FontSpec font_;

 private:
  int clipDepth_ = 0;
};

}  // namespace ui

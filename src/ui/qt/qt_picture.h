// qt_picture.h: a recorded Qt drawing carried in display lists (charts drawn into reports).
#pragma once

#include <QPicture>
#include <memory>
#include <optional>

#include "ui/core/display_list.h"

class QPainter;

namespace ui {

class PictureRecording;

class QtPicture : public Picture {
 public:
  QtPicture(QPicture picture, ISize size);
  QtPicture(std::shared_ptr<const PictureRecording> recording, ISize size);
  ~QtPicture() override;
  ISize size() const override { return size_; }
  // Draws it as QPainter::drawPicture(0, 0, ...) draws a picture.
  void play(QPainter& painter) const;
  // The resolution it was recorded at.
  int logicalDpiX() const;
  int logicalDpiY() const;
  // The drawing as a QPicture, for callers that need one (made from a recording on first use).
  const QPicture& picture() const;

 private:
  mutable std::optional<QPicture> picture_;
  std::shared_ptr<const PictureRecording> recording_;
  ISize size_;
};

}  // namespace ui

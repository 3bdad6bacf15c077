// qt_picture.h: a recorded Qt drawing carried in display lists (charts drawn into reports).
#pragma once

#include <memory>

#include "ui/core/display_list.h"

class QPainter;

namespace ui {

class PictureRecording;

class QtPicture : public Picture {
 public:
  // recording: never null (PictureRecorder::take() always gives one).
  QtPicture(std::shared_ptr<const PictureRecording> recording, ISize size);
  ~QtPicture() override;
  ISize size() const override { return size_; }
  // Draws it as QPainter::drawPicture(0, 0, ...) draws a picture of the same calls.
  void play(QPainter& painter) const;
  // The resolution it was recorded at.
  int logicalDpiX() const;
  int logicalDpiY() const;

 private:
  std::shared_ptr<const PictureRecording> recording_;
  ISize size_;
};

}  // namespace ui

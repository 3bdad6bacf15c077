// qt_picture.cpp: a chart's drawing kept either as a QPicture or as a recording of its calls.
#include "ui/qt/qt_picture.h"

#include <QPainter>

#include "ui/qt/picture_recording.h"

namespace ui {

QtPicture::QtPicture(QPicture picture, ISize size) : picture_(std::move(picture)), size_(size) {}

QtPicture::QtPicture(std::shared_ptr<const PictureRecording> recording, ISize size)
    : recording_(std::move(recording)), size_(size) {}

QtPicture::~QtPicture() = default;

void QtPicture::play(QPainter& painter) const {
  if (recording_) recording_->play(painter);
  else if (picture_) painter.drawPicture(0, 0, *picture_);
}

int QtPicture::logicalDpiX() const { return recording_ ? recording_->logicalDpiX() : picture().logicalDpiX(); }

int QtPicture::logicalDpiY() const { return recording_ ? recording_->logicalDpiY() : picture().logicalDpiY(); }

const QPicture& QtPicture::picture() const {
  if (!picture_) {
    picture_.emplace();
    QPainter painter(&*picture_);
    if (recording_) recording_->play(painter);
  }
  return *picture_;
}

}  // namespace ui

// qt_picture.cpp: a chart's drawing kept as a recording of its calls.
#include "ui/qt/qt_picture.h"

#include "ui/qt/picture_recording.h"

namespace ui {

QtPicture::QtPicture(std::shared_ptr<const PictureRecording> recording, ISize size)
    : recording_(std::move(recording)), size_(size) {}

QtPicture::~QtPicture() = default;

void QtPicture::play(QPainter& painter) const { recording_->play(painter); }

int QtPicture::logicalDpiX() const { return recording_->logicalDpiX(); }

int QtPicture::logicalDpiY() const { return recording_->logicalDpiY(); }

}  // namespace ui

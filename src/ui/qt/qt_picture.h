// qt_picture.h: a recorded Qt picture carried in display lists (charts drawn into reports).
#pragma once

#include <QPicture>

#include "ui/core/display_list.h"

namespace ui {

class QtPicture : public Picture {
 public:
  QtPicture(QPicture picture, ISize size) : picture_(std::move(picture)), size_(size) {}
  ISize size() const override { return size_; }
  const QPicture& picture() const { return picture_; }

 private:
  QPicture picture_;
  ISize size_;
};

}  // namespace ui

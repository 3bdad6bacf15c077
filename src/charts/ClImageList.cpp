// ClImageList.cpp: drawn and given button images.
#include "charts/ClImageList.h"

#include <QPainter>
#include <QPixmap>

#include "ui/core/display_list.h"
#include "ui/qt/painter.h"

// Stores images in one size and one premultiplied format, whether scaled from a given image or
// painted from a display list, and hands them out by index as images or icons.
int ClImageList::Add(const QImage& image) {
  QImage sized = image.size() == QSize(m_Width, m_Height)
                     ? image
                     : image.scaled(m_Width, m_Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_Images.push_back(sized.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return Count() - 1;
}

int ClImageList::AddDrawn(const ui::DisplayList& drawing) {
  QImage image(m_Width, m_Height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is copied into the list.
    QPainter painter(&image);
    ui::paint(painter, drawing);
  }
  m_Images.push_back(image);
  return Count() - 1;
}

QImage ClImageList::Image(int index) const {
  return index >= 0 && index < Count() ? m_Images[size_t(index)] : QImage();
}

QIcon ClImageList::Icon(int index) const {
  const QImage image = Image(index);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

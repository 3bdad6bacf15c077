// screenshot.cpp: review pictures of widgets and rendered pages.
#include "testsupport/ui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ui::testing {

std::string screenshotDir() { return ALLOTRACE_SCREENSHOT_DIR; }

std::string shotImage(const QImage& image, const std::string& name) {
  const QString path = QString::fromStdString(screenshotDir() + "/" + name + ".png");
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.isNull() || !image.save(path, "PNG")) return {};
  return path.toStdString();
}

std::string shot(QWidget& widget, const std::string& name, int w, int h) {
  if (w > 0 && h > 0) widget.resize(w, h);
  widget.show();
  // Layouts settle on activation; no event loop runs here.
  if (widget.layout()) widget.layout()->activate();
  // A layout's activation may delete other children (a chart stack drops the views of charts
  // that left its built window), so each is looked at only while it still exists.
  std::vector<QPointer<QWidget>> children;
  for (QWidget* child : widget.findChildren<QWidget*>()) children.emplace_back(child);
  for (const QPointer<QWidget>& child : children)
    if (child && child->layout()) child->layout()->activate();
  QImage image = widget.grab().toImage();
  return shotImage(image, name);
}

bool isNonBlankPng(const std::string& path) {
  QImage image(QString::fromStdString(path));
  if (image.isNull() || image.width() == 0 || image.height() == 0) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

}  // namespace ui::testing

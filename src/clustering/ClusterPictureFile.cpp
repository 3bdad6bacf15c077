// ClusterPictureFile.cpp: image encoding and the atomic write.
#include "clustering/ClusterPictureFile.h"

#include <QBuffer>
#include <QImage>

#include "core/FileIO.h"

const char* ClusterPictureFilter() {
  return "PNG Image (*.png)|*.png|JPEG Image (*.jpg)|*.jpg|Bitmap Image (*.bmp)|*.bmp";
}

bool SaveClusterPicture(const QImage& image, const std::string& path, int format, std::string& error) {
  static const char* const kFormats[] = {"PNG", "JPG", "BMP"};
  if (format < 0 || format > 2) {
    error = "unknown picture format";
    return false;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, kFormats[format])) {
    error = "the picture could not be encoded";
    return false;
  }
  return FileIO::WriteAtomically(
      path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

// ImageExport.cpp: PNG, JPEG and BMP encoding of pictures, with the all-or-nothing file write.
#include "charts/ImageExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <span>

#include "core/FileIO.h"
#include "ui/qt/qt_convert.h"

namespace {

// Turns a picture into PNG, JPEG or BMP bytes through a Qt image writer. Both entry points first
// map the format code to a writer name and return false when there is none, before any output is
// touched; encoder failures leave encode as an exception.
const char* writerFormat(int format) {
  switch (format) {
    case ImageFormatPng: return "png";
    case ImageFormatJpeg: return "jpg";
    case ImageFormatBmp: return "bmp";
    default: return nullptr;
  }
}

// The encoders' own defaults (compression, quality) stay in force.
void encode(const QImage& picture, QIODevice& out, const char* format, const std::string& target) {
  QImageWriter writer(&out, format);
  if (!writer.write(picture))
    throw XGraphicSaveError("Cannot write the picture " + target + ": " + ui::fromQString(writer.errorString()));
}

}  // namespace

bool SaveGraphicToFile(const QImage& picture, const std::string& fileName, int format) {
  const char* type = writerFormat(format);
  if (!type) return false;
  // Encoding goes to memory first, so an encoder failure throws before the target file is touched
  // and the atomic write gets the complete bytes.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  encode(picture, buffer, type, fileName);
  std::string error;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  if (!FileIO::WriteAtomically(fileName, std::span<const uint8_t>(data, size_t(bytes.size())), error))
    throw XGraphicSaveError("Cannot write the picture " + fileName + ": " + error);
  return true;
}

bool SaveGraphicToStream(const QImage& picture, QIODevice& stream, int format) {
  const char* type = writerFormat(format);
  if (!type) return false;
  // The target text only fills the error message, as a stream has no file name.
  encode(picture, stream, type, "to the stream");
  return true;
}

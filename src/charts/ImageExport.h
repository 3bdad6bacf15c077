// ImageExport.h: saving a picture as PNG, JPEG or BMP, to a file or into a stream.
#pragma once

#include <exception>
#include <string>

#include "charts/headless/ImageFileFilter.h"

class QImage;
class QIODevice;

// An image that could not be encoded or written; what() names the file and the reason. The
// callers report it: a failed save is never taken for a saved picture.
class XGraphicSaveError : public std::exception {
 public:
  explicit XGraphicSaveError(std::string message) : m_Message(std::move(message)) {}
  const char* what() const noexcept override { return m_Message.c_str(); }

 private:
  std::string m_Message;
};

// Encodes the picture in the format code (En_ImageFormat) and writes it under fileName as
// given, without adding an extension. False, writing nothing, for any other code. The image
// goes to a temporary file beside the target that is then renamed over it, so a failed write
// leaves no broken picture under the name (nor harms a file already there); encoding and write
// failures throw XGraphicSaveError.
bool SaveGraphicToFile(const QImage& picture, const std::string& fileName, int format);
// The same encoding written to the stream at its current position; false for an unknown code,
// XGraphicSaveError when the encoder or the stream fails.
bool SaveGraphicToStream(const QImage& picture, QIODevice& stream, int format);

// qt_clipboard.h: the system clipboard for text, pictures and file lists.
#pragma once

#include <QByteArray>

#include "ui/core/services.h"

namespace ui {

// The lines of a "text/uri-list" payload: CR LF or LF ended, comment lines ("#") and blank
// lines left out, each URI as written.
std::vector<std::string> parseUriList(const QByteArray& data);

class QtClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() const override;
  void setImage(const RgbImage& image) override;
  std::vector<std::string> uriList() const override;
};

}  // namespace ui

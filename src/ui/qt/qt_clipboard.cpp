// qt_clipboard.cpp: the system clipboard for text, pictures and file lists.
#include "ui/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"

namespace ui {

// Moves text, pictures and file lists between the program's types and Qt's clipboard, which is
// fetched anew on each call, so nothing is cached here; uriList passes the raw payload to
// parseUriList.
std::vector<std::string> parseUriList(const QByteArray& data) {
  std::vector<std::string> uris;
  for (const QByteArray& raw : data.split('\n')) {
    // Splitting at LF leaves the CR on each piece and trimming removes it: "a\r\nb\r\n" gives "a",
    // "b" and an empty last piece, skipped below.
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    uris.push_back(line.toStdString());
  }
  return uris;
}

void QtClipboard::setText(const std::string& text) { QGuiApplication::clipboard()->setText(toQString(text)); }

std::string QtClipboard::text() const { return fromQString(QGuiApplication::clipboard()->text()); }

void QtClipboard::setImage(const RgbImage& image) { QGuiApplication::clipboard()->setImage(toQImage(image)); }

std::vector<std::string> QtClipboard::uriList() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(QStringLiteral("text/uri-list"))) return {};
  return parseUriList(data->data(QStringLiteral("text/uri-list")));
}

}  // namespace ui

// TProgramCover.cpp: the cover frame with its picture and status line.
#include "shell/TProgramCover.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <optional>

#include "shell/ProgramArt.h"
#include "shell/headless/ProgramFiles.h"
#include "ui/qt/qt_convert.h"

namespace {

std::string& ProgramPath() {
  static std::string path;
  return path;
}

std::optional<QImage>& Cache() {
  static std::optional<QImage> cache;
  return cache;
}

}  // namespace

void TProgramCover::SetProgramPath(const std::string& programPath) { ProgramPath() = programPath; }

const QImage& TProgramCover::CachedCoverPicture() {
  std::optional<QImage>& cache = Cache();
  if (!cache) {
    std::string program = ProgramPath();
    if (program.empty()) program = ui::fromQString(QCoreApplication::applicationFilePath());
    const QString path = ui::toQString(CoverPicturePath(program));
    QImage image;
    if (QFileInfo(path).isFile()) image.load(path, "JPG");
    cache = image;
  }
  return *cache;
}

void TProgramCover::ResetCache() { Cache().reset(); }

TProgramCover::TProgramCover(QWidget* parent) : QWidget(parent), picture_(CachedCoverPicture()) {
  setObjectName("ProgramCover");
  lbInfo = new QLabel(this);
  lbInfo->setObjectName("lbInfo");
  QFont font = lbInfo->font();
  font.setBold(true);
  lbInfo->setFont(font);
  QPalette palette = lbInfo->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  lbInfo->setPalette(palette);
  lbInfo->setAttribute(Qt::WA_TranslucentBackground);
  lbInfo->move(8, 6);
  lbInfo->resize(600, lbInfo->sizeHint().height());
}

void TProgramCover::UseCachedPicture() {
  if (CachedCoverPicture().isNull()) return;
  picture_ = CachedCoverPicture();
  update();
}

void TProgramCover::SetInfo(const std::string& text) {
  lbInfo->setText(ui::toQString(text));
  lbInfo->resize(std::max(lbInfo->sizeHint().width(), width() - 16), lbInfo->sizeHint().height());
  // The splash shows start-up steps while nothing else runs: paint now, not at the next loop.
  if (isVisible()) repaint();
}

void TProgramCover::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    if (builtIn_.size() != size() && !size().isEmpty()) builtIn_ = BuiltInCoverPicture(width(), height());
    p.drawImage(0, 0, builtIn_);
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), picture_);
}

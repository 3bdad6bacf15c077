// HelpManualBuilder.cpp: turns the user guide (one HTML page and its PNG pictures) into the PDF
// manual that "&Help" opens. Runs at build time on the offscreen platform, so no display.
// Usage: help_manual_builder <guide.html> <output.pdf>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "help_manual_builder: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return Fail("usage: help_manual_builder <guide.html> <output.pdf>");
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString target = QString::fromLocal8Bit(argv[2]);
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) return Fail("cannot read " + source);
  const QString html = QString::fromUtf8(file.readAll());
  const QString folder = QFileInfo(source).absolutePath();

  // Every picture is loaded here: a missing or unreadable one stops the build instead of
  // leaving an empty frame in the manual.
  QTextDocument document;
  const QRegularExpression images(R"re(<img\s[^>]*src="([^"]+)")re");
  for (auto match = images.globalMatch(html); match.hasNext();) {
    const QString name = match.next().captured(1);
    QImage image(folder + "/" + name);
    if (image.isNull()) return Fail(source + ": cannot read the picture " + name);
    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
  }
  document.setDefaultFont(QFont("Arial", 10));
  document.setHtml(html);
  if (document.isEmpty()) return Fail(source + " holds no text");

  // Written beside the target and renamed over it, so a stopped build leaves no half manual.
  const std::string finalPath = target.toStdString();
  const std::string partPath = finalPath + ".part";
  {
    QPdfWriter writer(QString::fromStdString(partPath));
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                     QPageLayout::Millimeter));
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator("Allotrace");
    document.print(&writer);
  }
  std::error_code ec;
  if (std::filesystem::file_size(partPath, ec) == 0 || ec) return Fail("cannot write " + target);
  std::filesystem::rename(partPath, finalPath, ec);
  if (ec) return Fail("cannot replace " + target + ": " + QString::fromStdString(ec.message()));
  return 0;
}

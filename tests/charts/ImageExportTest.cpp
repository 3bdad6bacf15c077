// ImageExportTest.cpp: pictures saved as PNG, JPEG and BMP to files and streams, and what a
// failed save leaves behind.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <filesystem>

#include "charts/ImageExport.h"
#include "testsupport/TestSupport.h"

namespace {

// Checks the picture export by saving a small drawn chart-like image and reading the result back
// through Qt. Two kinds of failure are kept apart: an unknown format code returns false, while a
// write or encoding that fails throws XGraphicSaveError. The file tests work in a temporary folder
// and also look at what is left on disk, and the stream test uses in-memory buffers. The odd size
// of 147 x 63 serves as the mark by which a picture is recognised after its round trip.
QImage picture() {
  QImage image(147, 63, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::blue);
  p.drawLine(0, 62, 146, 0);
  return image;
}

TEST(SaveGraphicToFile, EachFormatWritesAPictureThatReadsBackAtItsSize) {
  struct Row {
    const char* name;
    int format;
    const char* file;
    const char* readAs;
  };
  const Row rows[] = {
      {"PNG", ImageFormatPng, "chart.png", "png"},
      {"JPEG", ImageFormatJpeg, "chart.jpg", "jpeg"},
      {"BMP", ImageFormatBmp, "chart.bmp", "bmp"},
      {"the name is used as given, without an extension added", ImageFormatPng, "chart", "png"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder per row keeps the count of one entry below valid; a shared folder would still
    // hold the pictures of earlier rows.
    testsupport::TempDir dir;
    const std::string path = dir / row.file;
    ASSERT_TRUE(SaveGraphicToFile(picture(), path, row.format));
    QImageReader reader(QString::fromStdString(path));
    // The format is detected from the content, so the row named "chart" without an extension still
    // reads as png.
    EXPECT_EQ(reader.format(), row.readAs);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), QSize(147, 63));
    // Only the picture is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  }
}

TEST(SaveGraphicToFile, UnknownCodesAndFailedWritesLeaveNoPicture) {
  testsupport::TempDir dir;
  for (int code : {3, -1, 255}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(SaveGraphicToFile(picture(), dir / "chart.png", code));
    EXPECT_FALSE(std::filesystem::exists(dir / "chart.png"));
  }

  EXPECT_THROW(SaveGraphicToFile(picture(), dir / "missing/chart.png", ImageFormatPng), XGraphicSaveError);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // A picture that cannot be encoded keeps the file already there as it was.
  testsupport::WriteText(dir / "old.png", "kept");
  // A default QImage is null and has no pixels to encode.
  EXPECT_THROW(SaveGraphicToFile(QImage(), dir / "old.png", ImageFormatPng), XGraphicSaveError);
  EXPECT_EQ(testsupport::ReadText(dir / "old.png"), "kept");
  try {
    SaveGraphicToFile(picture(), dir.Path(), ImageFormatBmp);
    // Reached only when no exception came, so a save onto a folder that returns quietly fails the
    // test.
    ADD_FAILURE() << "a folder is no picture file";
  } catch (const XGraphicSaveError& e) {
    EXPECT_NE(std::string(e.what()).find(dir.Path()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}

TEST(SaveGraphicToStream, WritesAtTheStreamsPosition) {
  QByteArray bytes("HEAD");
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
  // Position 4 is just behind "HEAD", so the picture's first byte lands at offset 4 and the four
  // bytes before it must survive.
  buffer.seek(4);
  ASSERT_TRUE(SaveGraphicToStream(picture(), buffer, ImageFormatPng));
  ASSERT_GT(bytes.size(), 12);
  EXPECT_EQ(bytes.left(4), "HEAD");
  EXPECT_EQ(bytes.mid(4, 4), "\x89PNG");
  EXPECT_EQ(QImage::fromData(bytes.mid(4), "PNG").size(), QSize(147, 63));

  const qint64 size = bytes.size();
  EXPECT_FALSE(SaveGraphicToStream(picture(), buffer, 7));
  // The buffer writes straight into bytes, so an unchanged size shows that the refused code 7
  // appended nothing.
  EXPECT_EQ(bytes.size(), size);

  QByteArray fixed("locked");
  QBuffer readOnly(&fixed);
  ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
  EXPECT_THROW(SaveGraphicToStream(picture(), readOnly, ImageFormatBmp), XGraphicSaveError);
  EXPECT_EQ(fixed, "locked");
}

}  // namespace

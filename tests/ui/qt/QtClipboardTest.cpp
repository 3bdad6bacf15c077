// QtClipboardTest.cpp: text, pictures and file lists on the system clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "ui/qt/qt_clipboard.h"

namespace ui {
namespace {

// Runs QtClipboard against the application's own QGuiApplication clipboard, so that one side of
// the checks goes through Qt and not back through the class under test. Text is checked going on
// and coming back, a picture on its way out, and file lists on their way in, first through
// parseUriList alone and then from a clipboard that Qt filled. The clipboard is shared by the
// whole process, so each test puts its own content there before it reads.
TEST(QtClipboard, TextGoesOnAndComesBackAsTheProgramWritesIt) {
  QtClipboard clipboard;
  clipboard.setText("Sample\tHeight\r\nA1\t1520\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Sample\tHeight\r\nA1\t1520\r\n");
  EXPECT_EQ(clipboard.text(), "Sample\tHeight\r\nA1\t1520\r\n");
  clipboard.setText("5 \xC2\xB5l");  // UTF-8 stays what it is
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("5 \xC2\xB5l"));
  // The lone byte E9 is not valid UTF-8, so it has to be read as Latin-1, and Qt then holds the
  // character whose UTF-8 form is C3 A9.
  clipboard.setText("caf\xE9");  // an old file's Latin-1 name still reads right elsewhere
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9"));
}

TEST(QtClipboard, APictureKeepsItsPixels) {
  RgbImage image(3, 2, 0xFFFFFF);
  image.set(0, 0, 0x0000FFu);
  image.set(2, 1, 0xFF8000u);
  QtClipboard().setImage(image);
  const QImage got = QGuiApplication::clipboard()->image();
  ASSERT_EQ(got.size(), QSize(3, 2));
  EXPECT_EQ(got.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(got.pixelColor(2, 1), QColor(255, 128, 0));
  EXPECT_EQ(got.pixelColor(1, 0), QColor(255, 255, 255));
}

TEST(QtClipboard, UriListsAreReadLineByLine) {
  struct Row {
    const char* name;
    QByteArray data;
    std::vector<std::string> uris;
  } rows[] = {
      {"CR LF", "file:///runs/A1.fsa\r\nfile:///runs/A2.fsa\r\n", {"file:///runs/A1.fsa", "file:///runs/A2.fsa"}},
      {"LF and no last end", "file:///runs/A1.fsa\nfile:///runs/A%202.fsa", {"file:///runs/A1.fsa", "file:///runs/A%202.fsa"}},
      {"comments and blank lines", "# copied\r\n\r\nfile:///runs/A1.fsa\r\n  \r\n", {"file:///runs/A1.fsa"}},
      {"empty", "", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(parseUriList(r.data), r.uris);
  }

  QtClipboard clipboard;
  // setMimeData takes ownership of this object, so nothing deletes it here.
  auto* files = new QMimeData;
  files->setUrls({QUrl::fromLocalFile("/runs/A1.fsa"), QUrl::fromLocalFile("/runs/B 2.fsa")});
  QGuiApplication::clipboard()->setMimeData(files);
  // The space in "B 2.fsa" comes back as %20: uriList answers encoded URIs, not local paths.
  EXPECT_EQ(clipboard.uriList(), (std::vector<std::string>{"file:///runs/A1.fsa", "file:///runs/B%202.fsa"}));
  // Setting text replaces the whole content, so the URLs put there before must be gone.
  clipboard.setText("no files");
  EXPECT_TRUE(clipboard.uriList().empty());
}

}  // namespace
}  // namespace ui

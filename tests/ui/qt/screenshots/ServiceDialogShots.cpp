// ServiceDialogShots.cpp: pictures of the message boxes and the save chooser as a user sees them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QThread>
#include <QTemporaryDir>

#include "core/UserMessages.h"
#include "ui/qt/qt_files.h"
#include "ui/qt/qt_messages.h"
#include "ui/testing/screenshot.h"

namespace ui {
namespace {

TEST(ServiceDialogShots, MessageBoxes) {
  using namespace MsgBox;
  struct Row {
    const char* name;
    const char* text;
    const char* caption;
    int flags;
  } rows[] = {
      {"ui/message_warning", "The size standard \"GS500 LIZ\" is not in the library.\nThe samples stay unsized.",
       "Allotrace", kOk | kIconWarning},
      {"ui/message_question", "The project has been changed.\nSave the changes to <Plate 7.kfp>?", "Close Project",
       kYesNoCancel | kIconQuestion | kDefButton2},
      {"ui/message_error", "Cannot open C:\\runs\\A1.fsa: not a trace file.", "Open Data", kOk | kIconError},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto box = makeMessageBox(r.text, r.caption, r.flags);
    const std::string path = testing::shot(*box, r.name);
    EXPECT_TRUE(testing::isNonBlankPng(path));
  }
}

TEST(ServiceDialogShots, SaveChooserShowsTheCaptions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"Plate 7.kfp", "Plate 8.kfp", "notes.txt"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir(dir.path()).mkdir("runs");
  FileDialogSpec spec;
  spec.title = "Save Project As";
  spec.filter = "Allotrace project (*.kfp)|*.kfp|All files|*.*";
  spec.defaultExt = "kfp";
  spec.initialDir = dir.path().toStdString();
  spec.fileName = "Plate 9";
  auto chooser = makeFileDialog(spec, true);
  chooser->resize(640, 420);
  chooser->show();
  // The folder is listed by a helper thread whose results arrive as posted events.
  auto* model = chooser->findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  const QModelIndex folder = model->index(dir.path());
  for (int i = 0; i < 200 && model->rowCount(folder) < 3; ++i) {
    QThread::msleep(10);
    QCoreApplication::sendPostedEvents();
  }
  const std::string path = testing::shot(*chooser, "ui/save_chooser", 640, 420);
  EXPECT_TRUE(testing::isNonBlankPng(path));
}

}  // namespace
}  // namespace ui

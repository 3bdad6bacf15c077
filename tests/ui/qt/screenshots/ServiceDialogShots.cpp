// ServiceDialogShots.cpp: pictures of the message boxes and the save chooser as a user sees them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QThread>
#include <QTemporaryDir>
#include <QToolTip>

#include "core/UserMessages.h"
#include "ui/qt/qt_files.h"
#include "ui/qt/qt_messages.h"
#include "testsupport/ui/screenshot.h"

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

namespace ui {
namespace {

// The chooser over the run folder of the Identifiler plate: it opens wide enough for the
// longest run file name, and names are cut at their end, never in the middle.
TEST(ServiceDialogShots, OpenChooserShowsTheRunNamesWhole) {
  FileDialogSpec spec;
  spec.title = "Open Data";
  spec.filter = "ABI files|*.fsa|All files|*.*";
  const QString folder = QString(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100";
  spec.initialDir = folder.toStdString();
  auto chooser = makeFileDialog(spec, false);
  const QFontMetrics metrics(chooser->font());
  int longest = 0;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) longest = std::max(longest, metrics.horizontalAdvance(name));
  // The offscreen screen is 800 pixels wide: the limit may come first.
  const int limit = chooser->screen()->availableGeometry().width() * 9 / 10;
  EXPECT_GE(chooser->width(), std::min(longest + 400, limit));
  EXPECT_LE(chooser->width(), limit);
  for (QAbstractItemView* view : chooser->findChildren<QAbstractItemView*>())
    EXPECT_EQ(view->textElideMode(), Qt::ElideRight) << view->objectName().toStdString();
  chooser->show();
  auto* model = chooser->findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  const QModelIndex index = model->index(folder);
  for (int i = 0; i < 200 && model->rowCount(index) < 11; ++i) {
    QThread::msleep(10);
    QCoreApplication::sendPostedEvents();
  }
  const std::string path = testing::shot(*chooser, "ui/open_chooser_run_names", chooser->width(), chooser->height());
  EXPECT_TRUE(testing::isNonBlankPng(path));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// A name longer than the chooser's list can show is cut at its end and shows whole as the
// tool tip of its item; a name shown whole gets none.
TEST(ServiceDialogShots, ACutNameInTheChooserShowsWholeAsItsToolTip) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString longName = "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312_reinjected_after_capillary_change_"
                           "second_run_of_the_plate_with_a_long_comment.fsa";
  for (const QString& name : {longName, QStringLiteral("A01.fsa")}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  FileDialogSpec spec;
  spec.title = "Open Data";
  spec.filter = "ABI files|*.fsa|All files|*.*";
  spec.initialDir = dir.path().toStdString();
  auto chooser = makeFileDialog(spec, false);
  chooser->resize(624, 412);  // narrower than the name, whatever the screen allows
  chooser->show();
  auto* model = chooser->findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  const QModelIndex folder = model->index(dir.path());
  for (int i = 0; i < 200 && model->rowCount(folder) < 2; ++i) {
    QThread::msleep(10);
    QCoreApplication::sendPostedEvents();
  }
  ASSERT_EQ(model->rowCount(folder), 2);
  // The chooser shows its names in the list or in the detail view, as the platform has it.
  QAbstractItemView* list = nullptr;
  for (const char* name : {"listView", "treeView"})
    if (auto* view = chooser->findChild<QAbstractItemView*>(QLatin1String(name)); view && view->isVisible()) list = view;
  ASSERT_NE(list, nullptr);
  // The short name first: a tool tip once shown lingers a moment after it is hidden.
  for (const QString& name : {QStringLiteral("A01.fsa"), longName}) {
    SCOPED_TRACE(name.toStdString());
    const QModelIndex item = model->index(dir.filePath(name));
    const QRect cell = list->visualRect(item);
    ASSERT_FALSE(cell.isEmpty());
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), name == longName ? longName : QString());
  }
  QToolTip::hideText();
}

}  // namespace
}  // namespace ui

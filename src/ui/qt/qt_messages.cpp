// qt_messages.cpp: message boxes from the MsgBox flags the forms pass.
#include "ui/qt/qt_messages.h"

#include <QApplication>
#include <QPushButton>
#include <vector>

#include "core/UserMessages.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace ui {

namespace {

// Builds a message box from a text, a caption and a flag word, and turns the way it was closed
// into an answer id. show finds a parent, makeMessageBox decodes the flags and prepares the text,
// runDialog runs the box, and messageBoxAnswer reads it afterwards. Both functions must get the
// same flags, because the answer falls back on the button set they name when no button was
// clicked.
std::vector<QMessageBox::StandardButton> buttonsOf(int flags) {
  using namespace MsgBox;
  switch (flags & 0xF) {
    case kOkCancel:
      return {QMessageBox::Ok, QMessageBox::Cancel};
    case kYesNoCancel:
      return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case kYesNo:
      return {QMessageBox::Yes, QMessageBox::No};
    // An unknown set gets OK alone, so the list is never empty and index 0 is valid in
    // makeMessageBox.
    default:
      return {QMessageBox::Ok};
  }
}

// The four icon bits are compared as one number, not tested one by one; a value that matches no
// case shows no icon.
QMessageBox::Icon iconOf(int flags) {
  switch (flags & 0xF0) {
    case MsgBox::kIconError:
      return QMessageBox::Critical;
    case MsgBox::kIconQuestion:
      return QMessageBox::Question;
    case MsgBox::kIconWarning:
      return QMessageBox::Warning;
    case MsgBox::kIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A message may hold a long run without spaces (a comma-joined marker list, a path) that the
// box cannot wrap, so its end would be cut off. Such runs get invisible break chances after
// their separators; shorter words and all visible characters stay as they are.
QString withBreakChances(const QString& text) {
  constexpr int kLongRun = 40;
  const QChar zeroWidthSpace(0x200B);
  QString out;
  out.reserve(text.size());
  int runStart = 0;
  // The index goes one past the end so that the last run is written too. For "a b" the runs are
  // written at 1 and at 3. Neighbouring spaces give empty runs, which add nothing.
  for (int i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !text[i].isSpace()) continue;
    const QStringView run = QStringView(text).mid(runStart, i - runStart);
    if (run.size() < kLongRun) {
      out += run;
    } else {
      for (int k = 0; k < run.size(); ++k) {
        out += run[k];
        const bool separator = run[k] == u',' || run[k] == u';' || run[k] == u'/' || run[k] == u'\\' || run[k] == u'_';
        // No break chance goes after the last character of a run, since a space or the end of the
        // text follows there.
        if (separator && k + 1 < run.size()) out += zeroWidthSpace;
      }
    }
    if (i < text.size()) out += text[i];
    runStart = i + 1;
  }
  return out;
}

// A result of 0 means the button has no id here, and messageBoxAnswer then answers from the flags.
int idOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok:
      return MsgBox::kIdOk;
    case QMessageBox::Cancel:
      return MsgBox::kIdCancel;
    case QMessageBox::Yes:
      return MsgBox::kIdYes;
    case QMessageBox::No:
      return MsgBox::kIdNo;
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& caption, int flags,
                                            QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setTextFormat(Qt::PlainText);  // file names may hold '<' and '&'
  box->setText(withBreakChances(toQString(text)));
  box->setWindowTitle(toQString(caption));
  box->setIcon(iconOf(flags));
  const std::vector<QMessageBox::StandardButton> buttons = buttonsOf(flags);
  QMessageBox::StandardButtons set;
  // The combined set loses the order of the buttons, so the list is kept for finding the default
  // by position.
  for (QMessageBox::StandardButton b : buttons) set |= b;
  box->setStandardButtons(set);
  // The third button wins if both bits are set. With kYesNo and kDefButton3 the index 2 is past
  // the two buttons, so it becomes 0 and Yes is the default.
  size_t which = (flags & MsgBox::kDefButton3) ? 2 : (flags & MsgBox::kDefButton2) ? 1 : 0;
  if (which >= buttons.size()) which = 0;
  box->setDefaultButton(buttons[which]);
  return box;
}

int messageBoxAnswer(const QMessageBox& box, int flags) {
  if (QAbstractButton* clicked = box.clickedButton()) {
    if (int id = idOf(box.standardButton(clicked))) return id;
  }
  switch (flags & 0xF) {
    case MsgBox::kOkCancel:
    case MsgBox::kYesNoCancel:
      return MsgBox::kIdCancel;
    case MsgBox::kYesNo:
      return MsgBox::kIdNo;
    default:
      return MsgBox::kIdOk;
  }
}

int QtMessages::show(const std::string& text, const std::string& caption, int flags) {
  // An open modal dialog comes first as parent, so the box belongs to it and not to a window it
  // blocks.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  std::unique_ptr<QMessageBox> box = makeMessageBox(text, caption, flags, parent);
  // The runner's result is not used: the answer comes from the button the box remembers.
  runDialog(*box);
  return messageBoxAnswer(*box, flags);
}

}  // namespace ui

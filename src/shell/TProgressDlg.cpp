// TProgressDlg.cpp: the progress window of the long operations.
#include "shell/TProgressDlg.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "shell/TErrorProcessDlg.h"
#include "ui/core/services.h"
#include "ui/qt/progress_pump.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TProgressDlg* ProgressDlg = nullptr;

namespace {

// Shown while a modal dialog runs, the window stands over that dialog, window-modal; otherwise it
// stands alone and the operation disables the other windows.
void StandOverModalWindow(QDialog& progress) {
  // Modality changes only while hidden; a Start inside a shown operation keeps its owner.
  if (progress.isVisible()) return;
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == &progress) owner = nullptr;
  // Over a modal dialog this window must belong to it, or Qt blocks it; it stays unparented so
  // that the dialog's end never deletes the program's one progress window.
  progress.setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
  progress.winId();
  if (QWindow* own = progress.windowHandle()) own->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

}  // namespace

TProgressDlg::TProgressDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("ProgressDlg");
  setWindowTitle("Progress");
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  Title = new QLabel("Events:", this);
  Title->setObjectName("Title");
  reEvents = new QTextEdit(this);
  reEvents->setObjectName("reEvents");
  reEvents->setReadOnly(true);
  reEvents->setLineWrapMode(QTextEdit::NoWrap);
  reEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reEvents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  ProgressBar->setTextVisible(false);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setDefault(true);
  btnCancel->installEventFilter(this);
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  layout->addWidget(Title);
  layout->addWidget(reEvents, 1);
  layout->addWidget(ProgressBar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(560, 340);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  SyncControls();
}

TProgressDlg::~TProgressDlg() {
  ui::ProgressPump::end();
  if (ErrorProcessDlg) ErrorProcessDlg->ForgetProgressDlg(this);
}

void TProgressDlg::SyncControls() {
  setWindowTitle(core_.Title().empty() ? QString("Progress") : ui::toQString(core_.Title()));
  ProgressBar->setValue(core_.Position());
  btnCancel->setText(ui::toQString(core_.ButtonCaption()));
  btnCancel->setEnabled(core_.ButtonEnabled());
}

void TProgressDlg::Start(const std::string& title, bool cancelable) {
  core_.Start(title, cancelable);
  reEvents->clear();
  renderedLines_ = 0;
  SyncControls();
  StandOverModalWindow(*this);
  // The operation owns the program until it closes this window: the other windows wait, and an
  // unexpected error closes this one.
  ui::ProgressPump::begin(this);
  if (ErrorProcessDlg) ErrorProcessDlg->SetProgressDlg(this);
  ui::ProgressPump::pump(1);
}

void TProgressDlg::ShowProgress() {
  show();
  // Shown again over a window made since it was last up (the submit dialog), it must come to the
  // front: a window manager keeps it above its owner, a bare X server leaves it where it was.
  raise();
  ui::ProgressPump::resetPace();
}

void TProgressDlg::CloseProgress() {
  hide();
  // Also when the window was never shown: Start has disabled the other windows.
  ui::ProgressPump::end();
}

int TProgressDlg::SetPosition(int position) {
  const int shown = core_.SetPosition(position);
  ProgressBar->setValue(shown);
  return shown;
}

void TProgressDlg::AddMessage(const std::string& text, int position, bool newLine) {
  const bool append = newLine || core_.Lines().empty();
  core_.AddMessage(text, position, newLine);
  ProgressBar->setValue(core_.Position());
  if (append)
    AppendLine(core_.Lines().back());
  else
    ReplaceLastLine(core_.Lines().back());
  ui::ProgressPump::pump(1);
}

void TProgressDlg::EndMessage(bool ok, const char* text) {
  if (core_.Lines().empty()) return;
  core_.EndMessage(ok, text);
  ReplaceLastLine(core_.Lines().back());
  ui::ProgressPump::pump(5);
  ScrollToEnd();
}

void TProgressDlg::DeleteLastMessage() {
  if (core_.Lines().empty()) return;
  core_.DeleteLastMessage();
  RemoveLastLine();
}

void TProgressDlg::Finish() {
  core_.Finish();
  SyncControls();
  // A window still shown cannot become modal: callers close it first, and a late one is closed
  // here rather than refused.
  if (isVisible()) CloseProgress();
  ui::runDialog(*this);
}

void TProgressDlg::StampTime() { core_.StampTime(); }

void TProgressDlg::ShowElapsedTime() {
  core_.ShowElapsedTime();
  AppendLine(core_.Lines().back());
  ScrollToEnd();
}

void TProgressDlg::PauseTimer() { core_.PauseTimer(); }
void TProgressDlg::ResumeTimer() { core_.ResumeTimer(); }

void TProgressDlg::EnableCancel(bool enabled) {
  core_.EnableCancel(enabled);
  btnCancel->setEnabled(enabled);
}

bool TProgressDlg::IsShown() const { return isVisible(); }
int TProgressDlg::GetStatus() const { return core_.GetStatus(); }
void TProgressDlg::Idle() { ui::ProgressPump::pump(1); }

QString TProgressDlg::EventsText() const {
  QStringList lines;
  for (const EventLine& line : core_.Lines()) lines << ui::toQString(ClProgressCore::TextOf(line));
  return lines.join('\n');
}

void TProgressDlg::AppendLine(const EventLine& line) {
  QTextCursor cursor(reEvents->document());
  cursor.movePosition(QTextCursor::End);
  if (renderedLines_ > 0) cursor.insertBlock();
  ++renderedLines_;
  ReplaceLastLine(line);
}

void TProgressDlg::ReplaceLastLine(const EventLine& line) {
  if (renderedLines_ == 0) {
    AppendLine(line);
    return;
  }
  QTextCursor cursor(reEvents->document()->lastBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  for (const St_EventSegment& segment : line) {
    QTextCharFormat format;
    format.setForeground(ui::toQColor(segment.color));
    cursor.insertText(ui::toQString(segment.text), format);
  }
}

void TProgressDlg::RemoveLastLine() {
  if (renderedLines_ == 0) return;
  QTextCursor cursor(reEvents->document()->lastBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  if (renderedLines_ > 1) {
    // Take the line break before the line too.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::MoveAnchor);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
  --renderedLines_;
}

void TProgressDlg::ScrollToEnd() {
  if (!isVisible()) return;
  reEvents->setFocus();
  // To the last line, at its start: the lines begin with the names a user looks for.
  reEvents->moveCursor(QTextCursor::End);
  reEvents->moveCursor(QTextCursor::StartOfLine);
  reEvents->ensureCursorVisible();
  reEvents->horizontalScrollBar()->setValue(0);
}

bool TProgressDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btnCancel) {
    const auto* mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                            ? static_cast<QMouseEvent*>(event)
                            : nullptr;
    if (mouse && mouse->button() == Qt::LeftButton) {
      if (event->type() == QEvent::MouseButtonPress)
        core_.ButtonPressed();
      else
        core_.ButtonReleased();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TProgressDlg::btnCancelClick() {
  // Only the finished window closes on its button; cancelling is the mouse's press and release.
  if (core_.ButtonCloses()) accept();
}

void TProgressDlg::reject() {
  if (core_.ButtonCloses()) accept();
}

void TProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shown again for reading (Finish): the last events are in view.
  ScrollToEnd();
  if (btnCancel->isEnabled()) btnCancel->setFocus();
}

void TProgressDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Closing by any means gives the other windows back.
  ui::ProgressPump::end();
}

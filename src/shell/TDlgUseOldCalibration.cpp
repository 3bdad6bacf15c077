// TDlgUseOldCalibration.cpp: the old-calibration prompt and its countdown.
#include "shell/TDlgUseOldCalibration.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "shell/RunRoadArt.h"
#include "shell/TProgressDlg.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"
#include "ui/qt/tick_timer.h"

// Asks whether to keep an existing size calibration and closes by itself if nobody reacts. Execute
// pauses the progress clock, runs the dialog and reads the answer from the check box and
// countdown_.ApplyToAll, not from the dialog's result code. Showing the window starts countdown_
// and Timer1 together; tick moves the count, renews the caption and closes at the end. A key
// press, or a click outside the three controls, stops both for good, and the window then waits for
// the user.
TDlgUseOldCalibration::TDlgUseOldCalibration(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgUseOldCalibration");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(ui::toQString(countdown_.Caption()));

  auto* header = new QFrame(this);
  header->setObjectName("pnlHeader");
  // The frame paints its own background only with this set; without it the white palette below
  // would not show.
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  header->setPalette(white);
  auto* title = new QLabel("Size Calibration", header);
  title->setObjectName("lbTitle");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* text = new QLabel(
      "The internal lane sizes have been calibrated in the samples. You may check Call Size Again to recall the sizes.",
      header);
  text->setObjectName("lbText");
  text->setWordWrap(true);
  auto* picture = new QLabel(header);
  picture->setObjectName("imgHeader");
  picture->setPixmap(QPixmap::fromImage(CalibrationPicture()));
  auto* headerText = new QVBoxLayout;
  headerText->addWidget(title);
  headerText->addWidget(text, 1);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->addLayout(headerText, 1);
  headerRow->addWidget(picture, 0, Qt::AlignTop);

  auto* choice = new QFrame(this);
  choice->setObjectName("pnlChoice");
  auto* what = new QLabel("What to do:", choice);
  what->setObjectName("lbWhatToDo");
  chkCallAgain = new QCheckBox("Call size again", choice);
  chkCallAgain->setObjectName("chkCallAgain");
  auto* choiceColumn = new QVBoxLayout(choice);
  choiceColumn->addWidget(what);
  choiceColumn->addWidget(chkCallAgain);

  btnAll = new QPushButton("Apply to &All", this);
  btnAll->setObjectName("btnAll");
  btnAll->setDefault(true);
  btnCurrent = new QPushButton("Apply to &Current", this);
  btnCurrent->setObjectName("btnCurrent");
  // Keeps Enter on "Apply to All" even when this button has the focus.
  btnCurrent->setAutoDefault(false);
  connect(btnAll, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCurrent, &QPushButton::clicked, this, &TDlgUseOldCalibration::btnCurrentClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnCurrent);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->addWidget(header);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 4, 12, 0);
  body->addWidget(choice);
  body->addLayout(buttons);
  layout->addLayout(body);
  setFixedSize(420, 220);

  // The form, its panels and labels stop the countdown when clicked; keys do wherever they go.
  for (QWidget* w : std::initializer_list<QWidget*>{this, header, choice, title, text, picture, what})
    w->installEventFilter(this);
  // Key events go to the child with the focus, so the children need the filter too, and this must
  // run after they are built. Installing the filter twice on one object does not double it; the
  // form itself is not among its children, which is why the loop above names it.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  Timer1 = std::make_unique<ui::TickTimer>([this] { tick(); }, 1000, false);
}

// Defined here because the header only declares TickTimer, and the unique_ptr needs the full type
// to delete it.
TDlgUseOldCalibration::~TDlgUseOldCalibration() = default;

bool TDlgUseOldCalibration::Execute(bool& useOld) {
  // There may be no progress window. The pause is matched by the resume below, after the inner
  // block has destroyed the dialog.
  if (ProgressDlg) ProgressDlg->PauseTimer();
  bool applyToAll = true;
  {
    TDlgUseOldCalibration dialog;
    // The box asks the opposite question: useOld false shows it checked, and on the way out a
    // checked box gives useOld false.
    dialog.chkCallAgain->setChecked(!useOld);
    // The result is ignored on purpose: a timeout ends in reject, yet the choices on the form
    // still count as the answer.
    ui::runDialog(dialog);
    dialog.Timer1->setEnabled(false);
    applyToAll = dialog.countdown_.ApplyToAll;
    useOld = !dialog.chkCallAgain->isChecked();
  }
  if (ProgressDlg) ProgressDlg->ResumeTimer();
  return applyToAll;
}

void TDlgUseOldCalibration::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The count starts before the timer is enabled, so the first tick meets a running countdown, and
  // the caption is taken from the started state.
  countdown_.Start();
  Timer1->setEnabled(true);
  setWindowTitle(ui::toQString(countdown_.Caption()));
}

void TDlgUseOldCalibration::tick() {
  const bool closeNow = countdown_.Tick();
  setWindowTitle(ui::toQString(countdown_.Caption()));
  if (!closeNow) return;
  // Stopped before closing so that no further tick reaches a dialog that is already done.
  Timer1->setEnabled(false);
  // Closing keeps the choices as they stand; the answer is the apply-to-all flag.
  reject();
}

void TDlgUseOldCalibration::StopCountdown() {
  // A key that a child does not handle passes to its parent and can meet this filter again; the
  // second call ends here.
  if (!countdown_.Counting()) return;
  countdown_.Stop();
  Timer1->setEnabled(false);
  setWindowTitle(ui::toQString(countdown_.Caption()));
}

bool TDlgUseOldCalibration::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    StopCountdown();
  } else if (type == QEvent::MouseButtonPress) {
    // Buttons and the check box act on their own; the rest of the form only stops the clock.
    const bool control = watched == btnAll || watched == btnCurrent || watched == chkCallAgain;
    if (!control) StopCountdown();
  }
  // The event is passed on, so a key that stops the clock still does its usual work, such as
  // moving the focus.
  return QDialog::eventFilter(watched, event);
}

void TDlgUseOldCalibration::btnCurrentClick() {
  // Must be set before accept, since Execute learns the scope from this flag alone.
  countdown_.ApplyToAll = false;
  accept();
}

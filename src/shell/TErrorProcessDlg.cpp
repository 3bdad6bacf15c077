// TErrorProcessDlg.cpp: the dialog that reports an exception escaped from an event handler.
#include "shell/TErrorProcessDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ProgressBase.h"
#include "ui/core/reentry_guard.h"
#include "ui/core/services.h"
#include "ui/qt/guarded_application.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TErrorProcessDlg* ErrorProcessDlg = nullptr;

TErrorProcessDlg::TErrorProcessDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("ErrorProcessDlg");
  setWindowTitle("Kestrova Error Handler");
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  auto* header = new QWidget(this);
  header->setObjectName("pnlHeader");
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  header->setPalette(white);
  auto* headerLayout = new QHBoxLayout(header);
  auto* icon = new QLabel(header);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  lbHeader = new QLabel("An unexpected error has been encountered, current process will be terminated.", header);
  lbHeader->setObjectName("lbHeader");
  lbHeader->setWordWrap(true);
  QFont bold = lbHeader->font();
  bold.setBold(true);
  lbHeader->setFont(bold);
  headerLayout->addWidget(icon);
  headerLayout->addWidget(lbHeader, 1);
  memErrorInfo = new QPlainTextEdit("Error Info", this);
  memErrorInfo->setObjectName("memErrorInfo");
  memErrorInfo->setReadOnly(true);
  memErrorInfo->setFrameShape(QFrame::NoFrame);
  memErrorInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Borderless on the dialog's face, below the white header.
  QPalette face = memErrorInfo->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Window));
  memErrorInfo->setPalette(face);
  lbProgramPosition = new QLabel(this);
  lbProgramPosition->setObjectName("lbProgramPosition");
  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(header);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 0);
  body->addWidget(memErrorInfo, 1);
  body->addWidget(lbProgramPosition);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  body->addLayout(buttons);
  layout->addLayout(body, 1);
  resize(440, 250);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  ui::setUnhandledExceptionHandler([this] { ApplicationException(DescribeCurrentException()); });
}

TErrorProcessDlg::~TErrorProcessDlg() {
  ui::setUnhandledExceptionHandler(nullptr);
  if (ErrorProcessDlg == this) ErrorProcessDlg = nullptr;
}

void TErrorProcessDlg::ForgetProgressDlg(ProgressBase* progress) {
  if (progress_ == progress) progress_ = nullptr;
}

void TErrorProcessDlg::ApplicationException(const St_ExceptionInfo& error) {
  memErrorInfo->setPlainText(ui::toQString(ExceptionReportText(error)));
  lbProgramPosition->setText(QString());
  // A second error while the dialog is up only changes its text.
  ui::ReentryGuard firstError(showing_);
  if (firstError && !isVisible()) {
    ui::runDialog(*this);
  }
  if (ProgressBase* progress = progress_) {
    progress_ = nullptr;
    progress->CloseProgress();
  }
}

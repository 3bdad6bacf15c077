// TFrmSplash.cpp: the start-up window and its status line.
#include "shell/TFrmSplash.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/TProgramCover.h"

TFrmSplash* FrmSplash = nullptr;

TFrmSplash::TFrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("FrmSplash");
  setAttribute(Qt::WA_QuitOnClose, false);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);
  setFixedSize(kWidth, kHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  cover_ = new TProgramCover(this);
  layout->addWidget(cover_);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void ShowSplash() {
  if (FrmSplash) return;
  FrmSplash = new TFrmSplash;
  FrmSplash->show();
  FrmSplash->repaint();
}

void CloseSplash() {
  if (!FrmSplash) return;
  FrmSplash->close();
  delete FrmSplash;
  FrmSplash = nullptr;
}

void SetSplashStatus(const std::string& text) {
  if (FrmSplash) FrmSplash->Cover()->SetInfo(text);
}

// TFrmSplash.h: the start-up window: borderless, on top, centred, 702 x 413, one cover frame
// whose status line shows what the start is doing.
#pragma once

#include <QWidget>

#include <string>

class TProgramCover;

class TFrmSplash : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 702;
  static constexpr int kHeight = 413;

  TFrmSplash();
  TProgramCover* Cover() const { return cover_; }

 private:
  TProgramCover* cover_ = nullptr;
};

// The splash of this run, or null.
extern TFrmSplash* FrmSplash;

// Creates and shows the splash, painted at once (there is no event loop yet).
void ShowSplash();
// Closes and frees it; nothing when there is none.
void CloseSplash();
// One line of status on the splash, painted at once; nothing without a splash.
void SetSplashStatus(const std::string& text);

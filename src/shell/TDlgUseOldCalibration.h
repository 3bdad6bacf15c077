// TDlgUseOldCalibration.h: "Use Old Calibration": asks, when a run meets samples calibrated by
// hand, whether to keep that calibration or call the sizes again, for this sample or for all;
// it closes itself after 30 seconds so that an unattended run goes on.
#pragma once

#include <QDialog>

#include <memory>

#include "shell/headless/ClOldCalibrationCountdown.h"

class QCheckBox;
class QPushButton;
namespace ui {
class TickTimer;
}

class TDlgUseOldCalibration : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgUseOldCalibration(QWidget* owner = nullptr);
  ~TDlgUseOldCalibration() override;

  // useOld in: the choice so far ("Call size again" checked when false); out: true unless
  // "Call size again" is checked. Returns whether the answer applies to all samples. The
  // progress window's clock stands still meanwhile.
  static bool Execute(bool& useOld);

  // One second of the countdown (the timer calls it; tests call it directly).
  void tick();
  const ClOldCalibrationCountdown& Countdown() const { return countdown_; }

  QCheckBox* chkCallAgain = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnCurrent = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Clicks on the form, its panels and labels, and every key (the form previews them), stop
  // the countdown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StopCountdown();
  void btnCurrentClick();

  ClOldCalibrationCountdown countdown_;
  std::unique_ptr<ui::TickTimer> Timer1;
};

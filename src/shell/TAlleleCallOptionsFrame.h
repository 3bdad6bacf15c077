// TAlleleCallOptionsFrame.h: the "Additional" options page: the peak-score thresholds that reject
// a call or ask for it to be checked.
#pragma once

#include "shell/TOptionsFrame.h"

class ClProject;
class QLabel;
class QLineEdit;
class St_ProjectSettings;

class TAlleleCallOptionsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  TAlleleCallOptionsFrame(QWidget* owner, ClProject& project, St_ProjectSettings& settings);

  void EnterPage() override;
  // A score that is no number throws the conversion error; the dialog then stays where it is.
  void LeavePage() override { StoreScores(); }
  void FinishPage() override { StoreScores(); }

  void ShowScores();
  void StoreScores();

  QLabel* lbReject = nullptr;
  QLineEdit* edScoreReject = nullptr;
  QLabel* lbCheck = nullptr;
  QLineEdit* edScoreConfirm = nullptr;
  QLabel* lbPass = nullptr;

 private:
  St_ProjectSettings& settings_;
};

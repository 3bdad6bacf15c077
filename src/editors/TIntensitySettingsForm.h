// TIntensitySettingsForm.h: "Set Intensity": the minimum and maximum intensity of all markers.
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

class TIntensitySettingsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TIntensitySettingsForm(QWidget* owner = nullptr);
  // Both values are written back only on OK.
  static bool Execute(int& minimum, int& maximum);

  QSpinBox* cseMinIntensity;
  QSpinBox* cseMaxIntensity;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

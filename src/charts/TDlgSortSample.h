// TDlgSortSample.h: "Sort Sample Options": edits the [SortSample] settings that the main
// window's sample sort then applies.
#pragma once

#include <QDialog>

#include "charts/headless/SortSampleForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TDlgSortSample : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSortSample(QWidget* owner = nullptr);
  // Runs the dialog through the dialog runner; true after OK, the settings then updated.
  // Cancel changes nothing.
  static bool Execute();
  void LoadSettings();
  // The OK close: the widgets into the settings.
  void FormClose();
  void chkIgnorSeparatorsClick();

  QComboBox* cbOrder1 = nullptr;
  QComboBox* cbOrder2 = nullptr;
  QComboBox* cbOrder3 = nullptr;
  QCheckBox* chkAscend = nullptr;
  QCheckBox* chkCaseSensitive = nullptr;
  QCheckBox* chkDisabledToBottom = nullptr;
  QCheckBox* chkApplyGroup = nullptr;
  QCheckBox* chkIgnorSeparators = nullptr;
  QLineEdit* edIgnorSeparators = nullptr;
  // On the form, but neither loaded nor stored.
  QCheckBox* cbLadderGroup = nullptr;
  QCheckBox* cbSpecialToTop = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  SortSampleForm FromWidgets() const;
};

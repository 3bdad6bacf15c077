// TDlgAlleleEditor.h: "Edit Allele": the label, size and confirmation of one allele peak, the
// label chosen from the bins of its marker.
#pragma once

#include <QDialog>

#include "alleles/headless/AlleleEditorForm.h"

class ClPanel;
struct St_AllelePeak;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDlgAlleleEditor : public QDialog {
  Q_OBJECT
 public:
  TDlgAlleleEditor(QWidget* owner = nullptr);

  // False at once for a null peak. Otherwise runs the dialog (under caption when one is given)
  // through the dialog runner; on OK the peak takes the label, the size and a confirmation and
  // true comes back. Cancel leaves the peak as it was.
  static bool Execute(St_AllelePeak* peak, ClPanel* panel, const char* caption, bool insert);

  void Load(const St_AllelePeak& peak, ClPanel* panel, bool insert);
  // The form as the widgets hold it.
  AlleleEditorForm ReadForm() const;

  void cbLabelsDropDown();
  void btnOkClick();

  QLabel* lblMarker;
  QLineEdit* edMarker;
  QLabel* lblAllele;
  QComboBox* cbLabels;
  QLabel* lblSize;
  QLineEdit* edSize;
  QCheckBox* chkConfirm;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  AlleleEditorForm form_;
};

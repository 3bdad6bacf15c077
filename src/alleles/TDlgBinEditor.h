// TDlgBinEditor.h: "Allele Editor": one bin of a panel marker (label, size, widths, comment,
// control value) and the marker it belongs to, checked against the neighbouring bins.
#pragma once

#include <QDialog>

#include "alleles/headless/BinEditorForm.h"

class ClPanel;
struct St_Allele;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TDlgBinEditor : public QDialog {
  Q_OBJECT
 public:
  TDlgBinEditor(QWidget* owner, ClPanel* panel);

  // Runs the dialog through the dialog runner on the bin. On OK the bin after the edit (it may
  // now be a copy in another marker); null on Cancel, with the panel unchanged.
  St_Allele* EditBin(ClPanel* panel, St_Allele* bin);
  // A new bin at size in the dye, or null on Cancel.
  St_Allele* InsertBin(ClPanel* panel, float size, float leftWidth, float rightWidth, int dye);

  void ShowForm(const BinEditorForm& form);
  BinEditorForm ReadForm() const;

  void rdNewMarkerClick();
  void btnOkClick();

  QLabel* lblAllele;
  QLineEdit* edAllele;
  QLabel* lblSize;
  QLineEdit* edSize;
  QLabel* lblBoundary;
  QLabel* lblLeft;
  QLineEdit* edLeft;
  QLabel* lblRight;
  QLineEdit* edRight;
  QGroupBox* grpMarker;
  QRadioButton* rdMarker1;
  QRadioButton* rdMarker2;
  QRadioButton* rdNewMarker;
  QLineEdit* edNewMarker;
  QLabel* lblComments;
  QLineEdit* edComments;
  QCheckBox* chkControl;
  QLabel* lblControlGene;
  QComboBox* cbControlGene;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  // Runs the dialog; true when it was accepted with a form that passes the checks.
  bool Run();
  QWidget* FieldWidget(int field) const;

  ClPanel* panel_;
  BinEditorForm form_;
};

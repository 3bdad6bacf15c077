// TDlgModifyPanel.h: "Edit Marker": one marker's name, repeat and peak filters, bound to its form.
#pragma once

#include <QDialog>
#include <string>

#include "editors/headless/PanelDialogForms.h"

// Declares a dialog that edits one marker through widgets backed by a form object. A caller sets
// the marker, may then restrict the editing, calls Run, and on true fetches the result with
// GetMarker. The constructor creates the widgets, and their Qt parents own them, so the pointers
// must not be deleted by hand.
class ClLocus;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TDlgModifyPanel : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgModifyPanel(QWidget* owner = nullptr);

  void SetMarker(const ClLocus* marker, float leftLimit, float rightLimit);
  void SetReadOnly();
  void SetProjectMode();
  // Through the dialog runner; true when closed with OK on a form that passes the close test.
  bool Run();
  void GetMarker(std::string& name, ClLocus& marker, bool& changed);
  bool HasChanges(const ClLocus& marker);

  void ShowForm();
  ModifyPanelForm ReadForm() const;
  void chbPeakRecoverClick();
  void chbPlusAFilterClick();
  void rdgPlusAFilterClick();
  void chb2bpFilterClick();
  void edtPeakRecoverExit();
  void btnOkClick();

  QLineEdit* edtMarkerTitle;
  QComboBox* cboNucleotideRepeats;
  QLineEdit* edtLowerBoundary;
  QLineEdit* edtUpperBoundary;
  QGroupBox* grpSeriesPeak;
  QCheckBox* chbPeakRecover;
  QLineEdit* edtPeakRecover;
  QLabel* lblRefRecoverAlleleName;
  QLineEdit* edtSeriesPeakPer;
  QGroupBox* rdgPlusAFilter;
  QCheckBox* chbPlusAFilter;
  // Indexed by plusAMethod: 0 left, 1 right, 2 highest.
  QRadioButton* rdPlusA[3];
  QSpinBox* cseLeftPeakRatio;
  QSpinBox* cseRightPeakRatio;
  QLabel* lblLeftPercent;
  QLabel* lblRightPercent;
  QSpinBox* cseMinIntensity;
  QSpinBox* cseMaxIntensity;
  QGroupBox* grp2bpFilter;
  QCheckBox* chb2bpFilter;
  QSpinBox* cse2bpFilterPercentLeft;
  QSpinBox* cse2bpFilterPercentRight;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  void ApplyEnabling();
  QWidget* FieldWidget(int field) const;
  // Can lag behind the widgets between clicks, since typed text and spin values do not update it;
  // use ReadForm for the current state.
  ModifyPanelForm form_;
};

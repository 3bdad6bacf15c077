// TReportSetupDialog.h: the "Print Report" dialog: what the sample report prints and how.
#pragma once

#include <QDialog>
#include <vector>

#include "printing/headless/ReportSetupForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// Binds the widgets to a ReportSetupForm: the four stacked panels (print type, normal options,
// advance options, buttons), the advance view kept for the program run. Closing with "&Preview"
// gives Yes, with "&Ok      " OK.
class TReportSetupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TReportSetupDialog(QWidget* parent = nullptr);

  // Runs the dialog on the record; on "&Preview" or "&Ok      " stores it (Action 0 or 1) and
  // answers true. Without the print button the preview button reads "&OK". Cancel leaves the
  // record as it was.
  static bool Execute(St_ReportPrintOption& options, bool showPrintButton);

  void Load(const St_ReportPrintOption& options, bool showPrintButton);
  // Stores the boxes with the dialog's result as the action.
  void Store(St_ReportPrintOption& options) const;
  const ReportSetupForm& Form() const { return form_; }

 private slots:
  void rdgPrintTypeClick(int index);
  void chkPrintCommentsClick(bool checked);
  void btnAdvanceClick();

 private:
  struct CheckBinding {
    QCheckBox* box;
    bool ReportSetupForm::*checked;
    bool ReportSetupForm::*enabled;  // null: always enabled
  };
  QCheckBox* addCheck(QWidget* parent, const char* name, const char* caption, int x, int y, bool ReportSetupForm::*checked,
                      bool ReportSetupForm::*enabled = nullptr);
  void refresh();
  void relayout();

  ReportSetupForm form_;
  std::vector<CheckBinding> checks_;
  QWidget* pnlPrintType_;
  QWidget* pnlNormal_;
  QWidget* pnlAdvance_;
  QWidget* pnlBottom_;
  QGroupBox* grpAdvance_;
  QGroupBox* rdgPrintType_;
  QGroupBox* rgCapillaryRange_;
  QRadioButton* printType_[2];
  QRadioButton* range_[2];
  QCheckBox* dyes_[kDyeCount];
  QSpinBox* edChartHeight_;
  QPushButton* btnAdvance_;
  QPushButton* btnPreview_;
  QPushButton* btnPrint_;
  ReportSetupPanels panels_;
};

// TDlgExportReportOptions.h: the "Export Report to Files" dialog: image format, file naming and
// the folder or base file of a page image export.
#pragma once

#include <QDialog>

#include "printing/headless/ExportReportForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class TDlgExportReportOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgExportReportOptions(QWidget* parent = nullptr);

  // Runs the dialog on the options; on "Ok" stores them and answers true.
  static bool Execute(St_SaveReportToFileOption& options);

  void Load(const St_SaveReportToFileOption& options);
  const ExportReportForm& Form() const { return form_; }

 private slots:
  void cbFormatChange(int index);
  void rbNamingClick();
  void btnBrowseClick();
  // Refuses a box that names no folder (or, by page, no file) with a message.
  void btnOkClick();

 private:
  void refresh();

  ExportReportForm form_;
  QComboBox* cbFormat_;
  QRadioButton* rbNameBySample_;
  QRadioButton* rbNameByPage_;
  QCheckBox* chkStartByPageNumber_;
  QLineEdit* edDirectory_;
  int sampleY_ = 0;
  int pageY_ = 0;
};

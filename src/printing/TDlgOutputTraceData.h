// TDlgOutputTraceData.h: the "Output Trace Data" dialog: the raw or processed traces of chosen
// samples and dyes as a text table, SCF files or KV1 files.
#pragma once

#include <QDialog>

#include "printing/headless/ClTraceDataExport.h"

class ClProjectNavigator;
class ClSampleArray;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCheckListBox;

class TDlgOutputTraceData : public QDialog {
  Q_OBJECT

 public:
  // currentStep is the project's processing step (0 = raw data).
  TDlgOutputTraceData(QWidget* owner, ClSampleArray* samples, int currentStep);

  // Fills the lists and boxes from the samples; run each time the dialog is shown.
  void FormShow();
  // The form as the controls hold it now.
  const St_OutputTraceDataForm& Form();

  TCheckListBox* clbSampleFiles = nullptr;
  TCheckListBox* clbDyes = nullptr;
  QRadioButton* rdoRawData = nullptr;
  QRadioButton* rdoSizedData = nullptr;
  QTabWidget* pgOutput = nullptr;
  QWidget* tsOutputTable = nullptr;
  QWidget* tsOutputSCF = nullptr;
  QWidget* tsOutputKV1 = nullptr;
  QLineEdit* edtOutputFile = nullptr;
  QPushButton* btnBrowse = nullptr;
  QLineEdit* edOutputFolder = nullptr;
  QPushButton* Button2 = nullptr;
  QLineEdit* edOutputFolderKV1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

 public slots:
  void btnExportClick();
  void btnBrowseClick();
  void btnFolderClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ClSampleArray* samples_;
  int currentStep_;
  St_OutputTraceDataForm form_;
};

// The main window's "Output Trace Data" command on the navigator's project; nothing without one.
void ExportTraceData(ClProjectNavigator* navigator);

// TDlgExportReportOptions.cpp: the export dialog's widgets, binding and browse buttons.
#include "printing/TDlgExportReportOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/UserMessages.h"
#include "printing/headless/PageImageExport.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TDlgExportReportOptions::TDlgExportReportOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgExportReportOptions");
  setWindowTitle("Export Report to Files");
  setFont(ui::toQFont(ui::FontSpec{}));
  setFixedSize(400, 232);

  auto* formatLabel = new QLabel("Export Format:", this);
  formatLabel->move(16, 16);
  formatLabel->adjustSize();
  cbFormat_ = new QComboBox(this);
  cbFormat_->setObjectName("cbFormat");
  for (int i = 0; i < kExportFormatCount; ++i) cbFormat_->addItem(ExportFormatText(i));
  cbFormat_->setGeometry(110, 12, 140, 22);
  connect(cbFormat_, &QComboBox::activated, this, &TDlgExportReportOptions::cbFormatChange);

  auto* group = new QGroupBox("File Naming Method", this);
  group->setObjectName("grpNaming");
  group->setGeometry(12, 44, 376, 96);
  rbNameBySample_ = new QRadioButton(group);
  rbNameBySample_->setObjectName("rbNameBySample");
  sampleY_ = 20;
  rbNameBySample_->move(12, sampleY_);
  chkStartByPageNumber_ = new QCheckBox("Start by Page Number", group);
  chkStartByPageNumber_->setObjectName("chkStartByPageNumber");
  chkStartByPageNumber_->move(32, 42);
  chkStartByPageNumber_->adjustSize();
  connect(chkStartByPageNumber_, &QCheckBox::clicked, this, [this](bool on) { form_.StartByPage = on; });
  rbNameByPage_ = new QRadioButton("Named by page number", group);
  rbNameByPage_->setObjectName("rbNameByPage");
  pageY_ = 66;
  rbNameByPage_->move(12, pageY_);
  rbNameByPage_->adjustSize();
  connect(rbNameBySample_, &QRadioButton::clicked, this, &TDlgExportReportOptions::rbNamingClick);
  connect(rbNameByPage_, &QRadioButton::clicked, this, &TDlgExportReportOptions::rbNamingClick);

  auto* dirLabel = new QLabel("Export Directory:", this);
  dirLabel->move(16, 154);
  dirLabel->adjustSize();
  edDirectory_ = new QLineEdit(this);
  edDirectory_->setObjectName("edDirectory");
  edDirectory_->setGeometry(16, 170, 338, 22);
  connect(edDirectory_, &QLineEdit::textEdited, this,
          [this](const QString& text) { TypeExportDirectory(form_, ui::fromQString(text)); });
  auto* browse = new QPushButton("...", this);
  browse->setObjectName("btnBrowse");
  browse->setToolTip("Browse");
  browse->setGeometry(358, 169, 28, 24);
  connect(browse, &QPushButton::clicked, this, &TDlgExportReportOptions::btnBrowseClick);

  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("btnOk");
  ok->setDefault(true);
  ok->setGeometry(220, 200, 80, 25);
  connect(ok, &QPushButton::clicked, this, &TDlgExportReportOptions::btnOkClick);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setGeometry(306, 200, 80, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgExportReportOptions::refresh() {
  {
    QSignalBlocker block(cbFormat_);
    cbFormat_->setCurrentIndex(form_.Format);
  }
  rbNameBySample_->setText(ui::toQString(form_.SampleCaption));
  rbNameBySample_->adjustSize();
  rbNameBySample_->move(12, sampleY_ + form_.RadioShift);
  rbNameByPage_->move(12, pageY_ - form_.RadioShift);
  rbNameBySample_->setChecked(form_.BySample);
  rbNameByPage_->setChecked(!form_.BySample);
  chkStartByPageNumber_->setChecked(form_.StartByPage);
  chkStartByPageNumber_->setEnabled(form_.StartByPageEnabled);
  chkStartByPageNumber_->setVisible(form_.StartByPageVisible);
  edDirectory_->setText(ui::toQString(form_.Directory));
}

void TDlgExportReportOptions::Load(const St_SaveReportToFileOption& options) {
  LoadExportReport(form_, options);
  refresh();
}

void TDlgExportReportOptions::cbFormatChange(int index) {
  ChooseExportFormat(form_, index);
  refresh();
}

void TDlgExportReportOptions::rbNamingClick() {
  ChooseExportNaming(form_, rbNameBySample_->isChecked());
  refresh();
}

void TDlgExportReportOptions::btnBrowseClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  if (form_.BySample) {
    if (std::optional<std::string> folder = files->browseForFolder("Select a folder", form_.Directory)) TakeExportFolder(form_, *folder);
  } else {
    ui::FileDialogSpec spec;
    spec.title = "Export Report to Files";
    spec.filter = form_.Format == 1 ? "JPEG Image|*.jpg" : "PNG Image|*.png";
    spec.defaultExt = form_.Format == 1 ? "jpg" : "png";
    spec.initialDir = FolderPart(form_.Directory);
    spec.fileName = FileNamePart(form_.Directory);
    spec.overwritePrompt = true;
    ui::FileDialogResult r = files->save(spec);
    if (r.ok && !r.file().empty()) TakeExportFile(form_, r.file());
  }
  refresh();
}

void TDlgExportReportOptions::btnOkClick() {
  const std::string problem = ExportDirectoryProblem(form_);
  if (!problem.empty()) {
    ui::message(problem, "Export Report to Files", MsgBox::kOk | MsgBox::kIconWarning);
    edDirectory_->setFocus();
    return;
  }
  accept();
}

bool TDlgExportReportOptions::Execute(St_SaveReportToFileOption& options) {
  TDlgExportReportOptions dialog;
  dialog.Load(options);
  if (ui::runDialog(dialog) != QDialog::Accepted) return false;
  StoreExportReport(dialog.form_, options);
  return true;
}

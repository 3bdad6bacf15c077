// TDlgOutputTraceData.cpp: the trace data dialog's controls and their binding to the export.
#include "printing/TDlgOutputTraceData.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>

#include "charts/headless/BrowseForFolder.h"
#include "model/ClProjectNavigator.h"
#include "model/ClSampleArray.h"
#include "printing/TCheckListBox.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

QLabel* AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* text, const QRect& rect) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(rect);
  return button;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, const QRect& rect) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(rect);
  return edit;
}

}  // namespace

TDlgOutputTraceData::TDlgOutputTraceData(QWidget* owner, ClSampleArray* samples, int currentStep)
    : QDialog(owner), samples_(samples), currentStep_(currentStep) {
  setObjectName("DlgOutputTraceData");
  setWindowTitle("Output Trace Data");
  setFont(ui::toQFont(ui::FontSpec{}));
  setFixedSize(560, 372);

  AddLabel(this, "Select Samples", 12, 10);
  clbSampleFiles = new TCheckListBox(this, true);
  clbSampleFiles->setObjectName("clbSampleFiles");
  clbSampleFiles->setGeometry(12, 28, 260, 300);

  AddLabel(this, "Select Dyes", 284, 10);
  clbDyes = new TCheckListBox(this, false);
  clbDyes->setObjectName("clbDyes");
  clbDyes->setGeometry(284, 28, 130, 120);

  auto* dataType = new QGroupBox("Data Type", this);
  dataType->setObjectName("grpDataType");
  dataType->setGeometry(424, 22, 124, 74);
  rdoRawData = new QRadioButton("Raw Data", dataType);
  rdoRawData->setObjectName("rdoRawData");
  rdoRawData->move(12, 22);
  rdoRawData->adjustSize();
  rdoSizedData = new QRadioButton("Sized Data", dataType);
  rdoSizedData->setObjectName("rdoSizedData");
  rdoSizedData->move(12, 46);
  rdoSizedData->adjustSize();
  connect(rdoRawData, &QRadioButton::clicked, this, [this] { form_.rawData = true; });
  connect(rdoSizedData, &QRadioButton::clicked, this, [this] { form_.rawData = false; });

  pgOutput = new QTabWidget(this);
  pgOutput->setObjectName("pgOutput");
  pgOutput->setDocumentMode(true);
  pgOutput->setGeometry(284, 160, 264, 120);
  tsOutputTable = new QWidget;
  tsOutputTable->setObjectName("tsOutputTable");
  tsOutputSCF = new QWidget;
  tsOutputSCF->setObjectName("tsOutputSCF");
  tsOutputKV1 = new QWidget;
  tsOutputKV1->setObjectName("tsOutputKV1");
  pgOutput->addTab(tsOutputTable, "Text File ");
  pgOutput->addTab(tsOutputSCF, " SCF Files ");
  pgOutput->addTab(tsOutputKV1, "KV1 Files");
  connect(pgOutput, &QTabWidget::currentChanged, this, [this](int page) { form_.outputKind = page; });

  AddLabel(tsOutputTable, "Output File Name:", 8, 12);
  edtOutputFile = AddEdit(tsOutputTable, "edtOutputFile", QRect(8, 30, 212, 22));
  btnBrowse = AddButton(tsOutputTable, "btnBrowse", "...", QRect(224, 29, 28, 24));
  AddLabel(tsOutputSCF, "Output Folder:", 8, 12);
  edOutputFolder = AddEdit(tsOutputSCF, "edOutputFolder", QRect(8, 30, 212, 22));
  Button2 = AddButton(tsOutputSCF, "Button2", "...", QRect(224, 29, 28, 24));
  AddLabel(tsOutputKV1, "Output Folder:", 8, 12);
  edOutputFolderKV1 = AddEdit(tsOutputKV1, "edOutputFolderKV1", QRect(8, 30, 212, 22));
  Button1 = AddButton(tsOutputKV1, "Button1", "...", QRect(224, 29, 28, 24));
  for (QLineEdit* edit : {edtOutputFile, edOutputFolder, edOutputFolderKV1})
    connect(edit, &QLineEdit::textChanged, this,
            [this] { form_.outputFile = ui::fromQString(edtOutputFile->text()); });
  connect(btnBrowse, &QPushButton::clicked, this, &TDlgOutputTraceData::btnBrowseClick);
  connect(Button1, &QPushButton::clicked, this, &TDlgOutputTraceData::btnFolderClick);
  connect(Button2, &QPushButton::clicked, this, &TDlgOutputTraceData::btnFolderClick);

  btnExport = AddButton(this, "btnExport", "&Export", QRect(376, 336, 82, 25));
  btnExport->setDefault(true);
  connect(btnExport, &QPushButton::clicked, this, &TDlgOutputTraceData::btnExportClick);
  btnCancel = AddButton(this, "btnCancel", "&Close", QRect(466, 336, 82, 25));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgOutputTraceData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TDlgOutputTraceData::FormShow() {
  const int kind = form_.outputKind;
  form_ = samples_ ? LoadOutputTraceDataForm(*samples_, currentStep_) : St_OutputTraceDataForm{};
  form_.outputKind = kind;
  clbSampleFiles->SetItems(form_.sampleItems, form_.sampleChecked);
  clbDyes->SetItems(form_.dyeItems, form_.dyeChecked);
  // The file box first: a change of any of the three boxes copies it into the output name.
  edtOutputFile->setText(ui::toQString(form_.outputFile));
  edOutputFolder->setText(ui::toQString(form_.scfFolder));
  edOutputFolderKV1->setText(ui::toQString(form_.kv1Folder));
  (form_.rawData ? rdoRawData : rdoSizedData)->setChecked(true);
  pgOutput->setCurrentIndex(form_.outputKind);
}

const St_OutputTraceDataForm& TDlgOutputTraceData::Form() {
  form_.sampleChecked = clbSampleFiles->Checked();
  form_.dyeChecked = clbDyes->Checked();
  form_.rawData = rdoRawData->isChecked();
  form_.outputKind = pgOutput->currentIndex();
  form_.scfFolder = ui::fromQString(edOutputFolder->text());
  form_.kv1Folder = ui::fromQString(edOutputFolderKV1->text());
  return form_;
}

void TDlgOutputTraceData::btnExportClick() {
  if (!samples_) return;
  ClTraceDataExport(*samples_, Form()).Export();
}

void TDlgOutputTraceData::btnBrowseClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  ui::FileDialogSpec spec;
  spec.defaultExt = "txt";
  spec.filter = "*.txt|*.txt";
  spec.initialDir = ui::fromQString(edtOutputFile->text());
  const ui::FileDialogResult result = files->save(spec);
  if (!result.ok || result.file().empty()) return;
  form_.outputFile = result.file();
  edtOutputFile->setText(ui::toQString(result.file()));
}

void TDlgOutputTraceData::btnFolderClick() {
  QLineEdit* edit = pgOutput->currentWidget() == tsOutputSCF ? edOutputFolder : edOutputFolderKV1;
  std::string path = ui::fromQString(edit->text());
  if (BrowseForFolder("Select a folder", path)) edit->setText(ui::toQString(path));
}

void ExportTraceData(ClProjectNavigator* navigator) {
  if (!navigator) return;
  TDlgOutputTraceData dialog(nullptr, &navigator->Project.Samples, navigator->Project.GetCurrentStep());
  ui::runDialog(dialog);
}

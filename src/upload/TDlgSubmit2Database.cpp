// TDlgSubmit2Database.cpp: the submit dialog's widgets bound to its form model.
#include "upload/TDlgSubmit2Database.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/UploadProgress.h"

void TDlgSubmit2Database::Execute(ClProject* project) {
  if (!project) return;
  TDlgSubmit2Database dialog(nullptr, *project);
  ui::services().dialogs->exec(dialog);
}

TDlgSubmit2Database::TDlgSubmit2Database(QWidget* owner, ClProject& project) : QDialog(owner), form_(project) {
  setObjectName("DlgSubmit2Database");
  setWindowTitle("Submit Data to Database");
  setFixedSize(551, 405);
  lblSelect = new QLabel("Select Samples:", this);
  lblSelect->setGeometry(8, 8, 200, 16);
  chlstSamples = new QListWidget(this);
  chlstSamples->setObjectName("chlstSamples");
  chlstSamples->setGeometry(8, 26, 535, 330);
  chlstSamples->setContextMenuPolicy(Qt::CustomContextMenu);
  BitBtn1 = new QPushButton("&Submit", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(358, 366, 88, 28);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("&Close", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(455, 366, 88, 28);
  btnSaveLocusImage = new QPushButton("Save Locus Image", this);
  btnSaveLocusImage->setObjectName("btnSaveLocusImage");
  btnSaveLocusImage->setGeometry(8, 366, 120, 28);
  btnSaveLocusImage->setVisible(false);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  miSelectDown = PopupMenu1->addAction("&Select Down");
  miSelectDown->setObjectName("miSelectDown");
  miUnselectDown = PopupMenu1->addAction("De-select Down");
  miUnselectDown->setObjectName("miUnselectDown");

  filling_ = true;
  for (int i = 0; i < form_.Count(); ++i) {
    auto* item = new QListWidgetItem(ui::toQString(form_.Entry(i).text), chlstSamples);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setForeground(ui::toQColor(form_.TextColor(i)));
    QFont font = chlstSamples->font();
    font.setBold(form_.IsBold(i));
    item->setFont(font);
  }
  filling_ = false;
  ShowTicks();

  connect(BitBtn1, &QPushButton::clicked, this, &TDlgSubmit2Database::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSaveLocusImage, &QPushButton::clicked, this, &TDlgSubmit2Database::btnSaveLocusImageClick);
  // The tick toggled by mouse or keyboard: one rule for both.
  connect(chlstSamples, &QListWidget::itemChanged, this, &TDlgSubmit2Database::chlstSamplesClickCheck);
  connect(chlstSamples, &QListWidget::itemClicked, this, &TDlgSubmit2Database::chlstSamplesClick);
  connect(chlstSamples, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(chlstSamples->viewport()->mapToGlobal(at)); });
  connect(miSelectDown, &QAction::triggered, this, &TDlgSubmit2Database::miSelectDownClick);
  connect(miUnselectDown, &QAction::triggered, this, &TDlgSubmit2Database::miUnselectDownClick);
}

TDlgSubmit2Database::~TDlgSubmit2Database() = default;

void TDlgSubmit2Database::ShowTicks() {
  filling_ = true;
  for (int i = 0; i < form_.Count(); ++i)
    chlstSamples->item(i)->setCheckState(form_.Entry(i).checked ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
}

void TDlgSubmit2Database::Show(const std::optional<St_FormMessage>& message) {
  if (message) ui::message(message->text, message->caption, message->flags);
}

void TDlgSubmit2Database::chlstSamplesClickCheck(QListWidgetItem* item) {
  if (filling_ || !item) return;
  const int index = chlstSamples->row(item);
  if (index < 0 || index >= form_.Count()) return;
  form_.SetChecked(index, item->checkState() == Qt::Checked);
  const std::optional<St_FormMessage> refusal = form_.ClickCheck(index);
  ShowTicks();
  Show(refusal);
}

void TDlgSubmit2Database::chlstSamplesClick() { chlstSamples->viewport()->update(); }

void TDlgSubmit2Database::miSelectDownClick() {
  form_.SelectDown(chlstSamples->currentRow());
  ShowTicks();
}

void TDlgSubmit2Database::miUnselectDownClick() {
  form_.UnselectDown(chlstSamples->currentRow());
  ShowTicks();
}

void TDlgSubmit2Database::BitBtn1Click() {
  ClSubmitOperations uploads;
  Show(form_.Submit(UploadProgress(), ConnectionProbe(), uploads));
}

void TDlgSubmit2Database::btnSaveLocusImageClick() { Show(form_.SaveLocusImages()); }

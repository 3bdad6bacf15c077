// TDlgAlleleEditor.cpp: the allele editor bound to its form.
#include "alleles/TDlgAlleleEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "panels/St_Peak.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// The class library's OnDropDown: runs just before the list opens.
class DropDownCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;
  // The callback runs before the base call, so a selection it moves is already in place when the
  // list opens. An unset callback is skipped.
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

}  // namespace

// Builds the widgets, their connections and the layout, but fills in no peak: Load does that, and
// ReadForm collects the result. Each widget has the dialog as parent, so Qt deletes them with it.
TDlgAlleleEditor::TDlgAlleleEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgAlleleEditor");
  setWindowTitle("Edit Allele");
  lblMarker = new QLabel("Marker:", this);
  edMarker = new QLineEdit(this);
  edMarker->setObjectName("edMarker");
  edMarker->setReadOnly(true);
  edMarker->setEnabled(false);
  lblAllele = new QLabel("Allele:", this);
  auto* combo = new DropDownCombo(this);
  // Set through the derived pointer, because cbLabels is a plain QComboBox pointer and has no
  // onDropDown.
  combo->onDropDown = [this] { cbLabelsDropDown(); };
  cbLabels = combo;
  cbLabels->setObjectName("cbLabels");
  cbLabels->setEditable(true);
  // Text typed by the user stays in the edit line and is not added as an item, so the item indexes
  // keep matching form_.labels.
  cbLabels->setInsertPolicy(QComboBox::NoInsert);
  lblSize = new QLabel("Size:", this);
  edSize = new QLineEdit(this);
  edSize->setObjectName("edSize");
  chkConfirm = new QCheckBox("Confirm the Allele", this);
  chkConfirm->setObjectName("chkConfirm");
  btnOk = new QPushButton("&OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // Push buttons in a dialog are auto-default, so a focused Cancel would take Enter. With this
  // off, Enter stays with OK.
  btnCancel->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &TDlgAlleleEditor::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  fields->addWidget(lblMarker, 0, 0);
  fields->addWidget(edMarker, 0, 1);
  fields->addWidget(lblAllele, 1, 0);
  fields->addWidget(cbLabels, 1, 1);
  fields->addWidget(lblSize, 2, 0);
  fields->addWidget(edSize, 2, 1);
  fields->addWidget(chkConfirm, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setFixedSize(260, 170);
}

// The peak is written in one place, the final store, so each earlier return leaves it untouched. A
// missing dialog runner gives false just like Cancel.
bool TDlgAlleleEditor::Execute(St_AllelePeak* peak, ClPanel* panel, const char* caption, bool insert) {
  if (!peak || !ui::services().dialogs) return false;
  TDlgAlleleEditor dialog;
  if (caption) dialog.setWindowTitle(caption);
  dialog.Load(*peak, panel, insert);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const AlleleEditorForm form = dialog.ReadForm();
  // Only a checked form is stored, however the dialog was accepted.
  if (AlleleEditorForm::validate(form)) return false;
  AlleleEditorForm::store(form, *peak);
  return true;
}

void TDlgAlleleEditor::Load(const St_AllelePeak& peak, ClPanel* panel, bool insert) {
  form_ = AlleleEditorForm::load(peak, panel, insert);
  edMarker->setText(ui::toQString(form_.marker));
  cbLabels->clear();
  for (const std::string& label : form_.labels) cbLabels->addItem(ui::toQString(label));
  // This also sets the edit line to the chosen item's text, or empties it for -1, so the label
  // must be written afterwards. In the other order a label that matches no item would be lost.
  cbLabels->setCurrentIndex(form_.selected);
  cbLabels->setEditText(ui::toQString(form_.label));
  edSize->setText(ui::toQString(form_.size));
  chkConfirm->setChecked(form_.confirm);
  chkConfirm->setEnabled(form_.confirmEnabled);
}

AlleleEditorForm TDlgAlleleEditor::ReadForm() const {
  // Starts from the loaded form so that what the user cannot edit here, such as the marker and the
  // label list, is carried along. form_ itself stays unchanged.
  AlleleEditorForm f = form_;
  f.label = ui::fromQString(cbLabels->currentText());
  f.selected = cbLabels->currentIndex();
  f.size = ui::fromQString(edSize->text());
  f.confirm = chkConfirm->isChecked();
  return f;
}

void TDlgAlleleEditor::cbLabelsDropDown() {
  form_.dropDown();
  // A negative nearest means there is no item to go to, and the current text is left alone.
  if (form_.nearest >= 0) cbLabels->setCurrentIndex(form_.nearest);
}

void TDlgAlleleEditor::btnOkClick() {
  // A value from validate means an error: it is shown, the focus goes to the size field whatever
  // the error was, and the dialog stays open for another try.
  if (const auto error = AlleleEditorForm::validate(ReadForm())) {
    ui::message(error->text, error->caption, error->flags);
    edSize->setFocus();
    return;
  }
  accept();
}

// TDlgBinEditor.cpp: the bin editor bound to its form.
#include "alleles/TDlgBinEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Builds the form once; EditBin and InsertBin then fill it through ShowForm. The panel kept here
// is the one validation uses, and both calls replace it with their own.
TDlgBinEditor::TDlgBinEditor(QWidget* owner, ClPanel* panel) : QDialog(owner), panel_(panel) {
  setObjectName("DlgBinEditor");
  setWindowTitle("Allele Editor");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  lblAllele = new QLabel("Allele:", this);
  edAllele = edit("edAllele");
  // The limit holds for setText as well as for typing, so ReadForm gets at most 15 characters.
  edAllele->setMaxLength(15);
  lblSize = new QLabel("Size:", this);
  edSize = edit("edSize");
  lblBoundary = new QLabel("Boundary:", this);
  lblLeft = new QLabel("Left:", this);
  edLeft = edit("edLeft");
  lblRight = new QLabel("Right:", this);
  edRight = edit("edRight");
  grpMarker = new QGroupBox(" Marker ", this);
  grpMarker->setObjectName("grpMarker");
  // The three radio buttons share grpMarker as parent, which makes them exclude one another:
  // checking one clears the other two.
  rdMarker1 = new QRadioButton(grpMarker);
  rdMarker1->setObjectName("rdMarker1");
  rdMarker2 = new QRadioButton(grpMarker);
  rdMarker2->setObjectName("rdMarker2");
  rdNewMarker = new QRadioButton("New", grpMarker);
  rdNewMarker->setObjectName("rdNewMarker");
  rdNewMarker->setChecked(true);
  edNewMarker = new QLineEdit("NONAME", grpMarker);
  edNewMarker->setObjectName("edNewMarker");
  lblComments = new QLabel("Comments:", this);
  edComments = edit("edComments");
  edComments->setMaxLength(30);
  chkControl = new QCheckBox("Control Gene", this);
  chkControl->setObjectName("chkControl");
  lblControlGene = new QLabel("Control Gene: ", this);
  cbControlGene = new QComboBox(this);
  cbControlGene->setObjectName("cbControlGene");
  // Items follow the order of kControlValues, so the form's controlIndex is a position in that
  // array and not the control value itself.
  for (int value : BinEditorForm::kControlValues) cbControlGene->addItem(QString::number(value));
  cbControlGene->setCurrentIndex(1);
  chkControl->hide();
  btnOk = new QPushButton("&OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  // The clicked signal does not fire on setChecked, so ShowForm can pick a radio button without
  // running rdNewMarkerClick halfway through filling the widgets.
  for (QRadioButton* r : {rdMarker1, rdMarker2, rdNewMarker})
    connect(r, &QRadioButton::clicked, this, &TDlgBinEditor::rdNewMarkerClick);
  connect(btnOk, &QPushButton::clicked, this, &TDlgBinEditor::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* markers = new QGridLayout(grpMarker);
  markers->addWidget(rdMarker1, 0, 0, 1, 2);
  markers->addWidget(rdMarker2, 1, 0, 1, 2);
  markers->addWidget(rdNewMarker, 2, 0);
  markers->addWidget(edNewMarker, 2, 1);
  auto* fields = new QGridLayout;
  fields->addWidget(lblAllele, 0, 0);
  fields->addWidget(edAllele, 0, 1, 1, 3);
  fields->addWidget(lblSize, 1, 0);
  fields->addWidget(edSize, 1, 1, 1, 3);
  fields->addWidget(lblBoundary, 2, 0);
  fields->addWidget(lblLeft, 3, 0, Qt::AlignRight);
  fields->addWidget(edLeft, 3, 1);
  fields->addWidget(lblRight, 3, 2, Qt::AlignRight);
  fields->addWidget(edRight, 3, 3);
  fields->addWidget(grpMarker, 4, 0, 1, 4);
  fields->addWidget(lblComments, 5, 0);
  fields->addWidget(edComments, 5, 1, 1, 3);
  fields->addWidget(lblControlGene, 6, 0, 1, 2);
  fields->addWidget(cbControlGene, 6, 2, 1, 2);
  fields->addWidget(chkControl, 7, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setFixedSize(300, 360);
}

// Shows the bin, runs the dialog and applies the form only after Run has returned true. Callers
// must go on with the returned pointer, since it need not be the bin they passed in.
St_Allele* TDlgBinEditor::EditBin(ClPanel* panel, St_Allele* bin) {
  if (!panel || !bin) return nullptr;
  // Must be set before Run, because both the OK button and Run validate against panel_.
  panel_ = panel;
  ShowForm(BinEditorForm::forEdit(*panel, *bin));
  if (!Run()) return nullptr;
  return ReadForm().applyEdit(*panel, bin);
}

// Takes the same path as EditBin, but no bin exists until applyInsert. The dye is needed twice: to
// prepare the form and to place the new bin.
St_Allele* TDlgBinEditor::InsertBin(ClPanel* panel, float size, float leftWidth, float rightWidth, int dye) {
  if (!panel) return nullptr;
  panel_ = panel;
  ShowForm(BinEditorForm::forInsert(*panel, size, leftWidth, rightWidth, dye));
  if (!Run()) return nullptr;
  return ReadForm().applyInsert(*panel, dye);
}

bool TDlgBinEditor::Run() {
  if (!ui::services().dialogs || ui::services().dialogs->exec(*this) != QDialog::Accepted) return false;
  // Checks the form again, because a dialog runner can report acceptance without btnOkClick having
  // run. validate returns an error or nothing, hence the negation.
  return !ReadForm().validate(panel_);
}

// Copies the form into the widgets and keeps it in form_ as the base for the next ReadForm. A
// choice that is neither marker 1 nor marker 2 falls to the New button.
void TDlgBinEditor::ShowForm(const BinEditorForm& f) {
  form_ = f;
  edAllele->setText(ui::toQString(f.allele));
  edSize->setText(ui::toQString(f.size));
  edLeft->setText(ui::toQString(f.left));
  edRight->setText(ui::toQString(f.right));
  edComments->setText(ui::toQString(f.comments));
  rdMarker1->setText(ui::toQString(f.marker1));
  rdMarker1->setEnabled(f.marker1Enabled);
  rdMarker2->setText(ui::toQString(f.marker2));
  rdMarker2->setEnabled(f.marker2Enabled);
  rdNewMarker->setEnabled(f.newEnabled);
  (f.choice == BinEditorForm::ChoiceMarker1   ? rdMarker1
   : f.choice == BinEditorForm::ChoiceMarker2 ? rdMarker2
                                              : rdNewMarker)
      ->setChecked(true);
  edNewMarker->setText(ui::toQString(f.newMarker));
  edNewMarker->setEnabled(f.newMarkerEnabled);
  cbControlGene->setCurrentIndex(f.controlIndex);
}

BinEditorForm TDlgBinEditor::ReadForm() const {
  // Values without an editable widget, such as the marker captions and the enabled flags, come
  // from the last form shown or stored.
  BinEditorForm f = form_;
  f.allele = ui::fromQString(edAllele->text());
  f.size = ui::fromQString(edSize->text());
  f.left = ui::fromQString(edLeft->text());
  f.right = ui::fromQString(edRight->text());
  f.comments = ui::fromQString(edComments->text());
  f.newMarker = ui::fromQString(edNewMarker->text());
  // The choice goes through choose instead of a plain assignment, since rdNewMarkerClick takes
  // newMarkerEnabled from the form returned here. With neither marker button checked, the choice
  // is New.
  f.choose(rdMarker1->isChecked()   ? BinEditorForm::ChoiceMarker1
           : rdMarker2->isChecked() ? BinEditorForm::ChoiceMarker2
                                    : BinEditorForm::ChoiceNew);
  f.controlIndex = cbControlGene->currentIndex();
  return f;
}

// Serves all three radio buttons. The whole form is read back first, so text typed so far is kept
// in form_, and then just the enabled state of the name field is updated.
void TDlgBinEditor::rdNewMarkerClick() {
  form_ = ReadForm();
  edNewMarker->setEnabled(form_.newMarkerEnabled);
}

QWidget* TDlgBinEditor::FieldWidget(int field) const {
  switch (field) {
    case BinEditorForm::FieldAllele: return edAllele;
    case BinEditorForm::FieldSize: return edSize;
    case BinEditorForm::FieldLeft: return edLeft;
    case BinEditorForm::FieldRight: return edRight;
    // Any field without a case of its own, the new marker's name among them, leads to the name
    // edit, so the result is never null.
    default: return edNewMarker;
  }
}

void TDlgBinEditor::btnOkClick() {
  // On an error the message comes first and the focus then moves to the field that caused it. The
  // dialog closes only when validate returns nothing.
  if (const auto error = ReadForm().validate(panel_)) {
    ui::message(error->text, error->caption, error->flags);
    FieldWidget(error->field)->setFocus();
    return;
  }
  accept();
}

// TDlg_RevPullUp.cpp: the pull-up dialog bound to its form.
#include "charts/TDlg_RevPullUp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "charts/headless/DyeColors.h"
#include "charts/headless/SampleToolBarRules.h"
#include "panels/St_Peak.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Edits pull-up coefficients as a dye matrix or as one list of cuts for a chosen dye. The
// constructor builds both panels and calls Show, which copies a RevPullUpForm into the widgets and
// keeps it in m_Form; Form() goes the other way and lays the widgets' contents over a copy of
// m_Form. The dye and load handlers change such a copy and put back only the parts they need. OK
// validates before it closes the dialog, and Execute writes the caller's values only after an
// accepted and valid form.
QLabel* dyeLabel(QWidget* parent, const QString& name, int dye) {
  auto* label = new QLabel(ui::toQString(DyeColorName(dye)), parent);
  label->setObjectName(name);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(DyeDisplayColors[dye])));
  label->setPalette(p);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QLineEdit* coefEdit(QWidget* parent, const QString& name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(56);
  return edit;
}

// The enabled state is more than looks, as Form() reads it back from the widget. The palette stays
// on the edit, so white has to be set again when a grey edit is enabled.
void setEdit(QLineEdit* edit, const std::string& text, bool enabled) {
  edit->setText(ui::toQString(text));
  edit->setEnabled(enabled);
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
  edit->setPalette(p);
}

}  // namespace

// Show runs last because it writes to the edits of both panels, which must all exist by then. The
// caller's matrix is only read; results go out through GetResult.
TDlg_RevPullUp::TDlg_RevPullUp(int mode, const ClMatrix<float>& matrix, int dye, QWidget* owner) : QDialog(owner) {
  setObjectName("Dlg_RevPullUp");
  setWindowTitle("Pull-up Correction ");
  // Wide enough for six columns of edits, high enough for six single-dye rows.
  setFixedSize(560, 380);

  BitBtn1 = new QPushButton("Ok", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setAutoDefault(false);
  // OK goes through BitBtn1Click and not straight to accept, so an invalid text keeps the dialog
  // open.
  connect(BitBtn1, &QPushButton::clicked, this, &TDlg_RevPullUp::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  rgSwitch = new QGroupBox(this);
  rgSwitch->setObjectName("rgSwitch");
  rbSingle = new QRadioButton("Single Dye", rgSwitch);
  rbSingle->setObjectName("rbSingle");
  rbMatrix = new QRadioButton("Matrix", rgSwitch);
  rbMatrix->setObjectName("rbMatrix");
  auto* switchRow = new QHBoxLayout(rgSwitch);
  switchRow->addWidget(rbSingle);
  switchRow->addWidget(rbMatrix);
  connect(rbSingle, &QRadioButton::clicked, this, &TDlg_RevPullUp::rgSwitchClick);
  connect(rbMatrix, &QRadioButton::clicked, this, &TDlg_RevPullUp::rgSwitchClick);

  pnlMulti = new QGroupBox(this);
  pnlMulti->setObjectName("pnlMulti");
  auto* grid = new QGridLayout;
  auto* major = new QLabel("Major Peak", pnlMulti);
  QFont bold = major->font();
  bold.setBold(true);
  major->setFont(bold);
  major->setAlignment(Qt::AlignCenter);
  // Grid row 0 is the heading and row 1 the column labels, while column 0 holds the row labels,
  // which shifts the edits by two rows and one column. So edCoef[2][3] sits at grid row 4, column
  // 4, and is named edCoef34, since the names count from 1.
  grid->addWidget(major, 0, 1, 1, kSize);
  for (int k = 0; k < kSize; ++k) {
    lbColumn[k] = dyeLabel(pnlMulti, QString("lbDye2%1").arg(k + 1), k);
    lbColumn[k]->setAlignment(Qt::AlignCenter);
    grid->addWidget(lbColumn[k], 1, k + 1);
    lbRow[k] = dyeLabel(pnlMulti, QString("lbDye1%1").arg(k + 1), k);
    grid->addWidget(lbRow[k], k + 2, 0);
    for (int c = 0; c < kSize; ++c) {
      edCoef[k][c] = coefEdit(pnlMulti, QString("edCoef%1%2").arg(k + 1).arg(c + 1));
      grid->addWidget(edCoef[k][c], k + 2, c + 1);
    }
  }
  btnLoad = new QPushButton("&Load", pnlMulti);
  btnLoad->setObjectName("btnLoad");
  btnLoad->setAutoDefault(false);
  connect(btnLoad, &QPushButton::clicked, this, &TDlg_RevPullUp::btnLoadClick);
  auto* multi = new QVBoxLayout(pnlMulti);
  multi->addLayout(grid);
  auto* loadRow = new QHBoxLayout;
  loadRow->addStretch(1);
  loadRow->addWidget(btnLoad);
  multi->addLayout(loadRow);
  multi->addStretch(1);

  pnlSingle = new QGroupBox(this);
  pnlSingle->setObjectName("pnlSingle");
  cbSelDye = new QComboBox(pnlSingle);
  cbSelDye->setObjectName("cbSelDye");
  // This signal also comes when code changes the index, not just the user, which is why Show
  // blocks it while it fills the list.
  connect(cbSelDye, &QComboBox::currentIndexChanged, this, [this] { cbSelDyeChange(); });
  auto* cut = new QGroupBox(" Cut by ", pnlSingle);
  cut->setObjectName("GroupBox2");
  auto* cutGrid = new QGridLayout(cut);
  auto* coefficient = new QLabel("Coefficient", cut);
  coefficient->setObjectName("Label7");
  cutGrid->addWidget(coefficient, 0, 1);
  for (int k = 0; k < kSize; ++k) {
    lbSingle[k] = dyeLabel(cut, QString("lbDye%1").arg(k + 1), k);
    cutGrid->addWidget(lbSingle[k], k + 1, 0);
    edSingle[k] = coefEdit(cut, QString("edCoef%1").arg(k + 1));
    cutGrid->addWidget(edSingle[k], k + 1, 1);
  }
  auto* single = new QVBoxLayout(pnlSingle);
  auto* adjust = new QLabel("Adjust Dye:", pnlSingle);
  adjust->setObjectName("Label1");
  single->addWidget(adjust);
  single->addWidget(cbSelDye);
  single->addWidget(cut);
  single->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addWidget(BitBtn1);
  right->addWidget(BitBtn2);
  right->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(rgSwitch);
  left->addWidget(pnlMulti, 1);
  left->addWidget(pnlSingle, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  // Any mode other than 1 opens the single-dye panel.
  Show(RevPullUpForm::load(mode == 1, matrix, dye));
}

void TDlg_RevPullUp::Show(const RevPullUpForm& form) {
  // Stored before anything else, since UpdateMode below writes into m_Form and Form() starts from
  // it.
  m_Form = form;
  for (int r = 0; r < kSize; ++r) {
    setEdit(edSingle[r], form.Single[r], form.SingleEnabled[r]);
    for (int c = 0; c < kSize; ++c) setEdit(edCoef[r][c], form.Coef[r][c], form.CoefEnabled[r][c]);
  }
  {
    // Without the blocker, clear and addItem would run cbSelDyeChange on a half-filled list and
    // overwrite the single-dye edits set just above.
    const QSignalBlocker quiet(cbSelDye);
    cbSelDye->clear();
    for (const std::string& name : form.DyeNames) cbSelDye->addItem(ui::toQString(name));
    // With four names, 0 to 3 select an entry; 4 or a negative number leaves the list without a
    // selection.
    cbSelDye->setCurrentIndex(form.SelectedDye >= 0 && form.SelectedDye < cbSelDye->count() ? form.SelectedDye : -1);
  }
  rbMatrix->setChecked(form.MatrixMode);
  rbSingle->setChecked(!form.MatrixMode);
  // setChecked emits no clicked, so the panels have to be switched by hand here.
  UpdateMode();
}

bool TDlg_RevPullUp::Execute(int& dye, ClMatrix<float>& matrix, int& mode) {
  if (!ui::services().dialogs) return false;
  TDlg_RevPullUp dialog(mode, matrix, dye);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // The result of exec decides here and not the OK button, so the texts are checked once more
  // before the caller's variables are written. Each false return leaves them untouched.
  if (RevPullUpForm::validate(dialog.Form())) return false;
  dialog.GetResult(dye, matrix, mode);
  return true;
}

RevPullUpForm TDlg_RevPullUp::Form() const {
  // Starting from m_Form keeps what the loop does not read from widgets, such as N, the dye names
  // and the selected dye. The dye list is not asked: cbSelDyeChange keeps m_Form.SelectedDye up to
  // date.
  RevPullUpForm form = m_Form;
  for (int r = 0; r < kSize; ++r) {
    form.Single[r] = ui::fromQString(edSingle[r]->text());
    form.SingleEnabled[r] = edSingle[r]->isEnabled();
    for (int c = 0; c < kSize; ++c) {
      form.Coef[r][c] = ui::fromQString(edCoef[r][c]->text());
      form.CoefEnabled[r][c] = edCoef[r][c]->isEnabled();
    }
  }
  form.MatrixMode = rbMatrix->isChecked();
  return form;
}

void TDlg_RevPullUp::GetResult(int& dye, ClMatrix<float>& matrix, int& mode) const {
  bool matrixMode = true;
  RevPullUpForm::result(Form(), dye, matrix, matrixMode);
  mode = matrixMode ? 1 : 0;
}

// Only visibility changes, so the hidden panel keeps its texts and shows them again when the user
// switches back.
void TDlg_RevPullUp::UpdateMode() {
  const bool matrixMode = rbMatrix->isChecked();
  m_Form.MatrixMode = matrixMode;
  pnlMulti->setVisible(matrixMode);
  pnlSingle->setVisible(!matrixMode);
}

void TDlg_RevPullUp::cbSelDyeChange() {
  // At this point the form still carries the previous SelectedDye together with the edits' present
  // texts; selectDye gets the new index beside it.
  RevPullUpForm form = Form();
  RevPullUpForm::selectDye(form, cbSelDye->currentIndex());
  m_Form.SelectedDye = form.SelectedDye;
  for (int k = 0; k < kSize; ++k) setEdit(edSingle[k], form.Single[k], form.SingleEnabled[k]);
}

void TDlg_RevPullUp::btnLoadClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  ui::FileDialogSpec spec;
  spec.filter = kPullUpMatrixFilter;
  spec.mustExist = true;
  const ui::FileDialogResult chosen = files->open(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  // Loading works on a local copy, so after an error the edits are as they were.
  RevPullUpForm form = Form();
  if (const std::optional<std::string> error = RevPullUpForm::loadMatrixFile(form, chosen.file())) {
    ui::message(*error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  // Only the first N rows and columns are written, and only their texts: with N at 4, the edits
  // from index 4 on keep what they hold. Enabled states and colours stay as Show set them.
  for (int r = 0; r < form.N; ++r)
    for (int c = 0; c < form.N; ++c) edCoef[r][c]->setText(ui::toQString(form.Coef[r][c]));
}

void TDlg_RevPullUp::BitBtn1Click() {
  const std::optional<St_PullUpEdit> refused = RevPullUpForm::validate(Form());
  if (!refused) {
    accept();
    return;
  }
  ui::message(kInvalidValueText, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  // A negative row marks a single-dye edit, with column as its index: row -1, column 2 is
  // edSingle[2], while row 1, column 2 is edCoef[1][2].
  QLineEdit* edit = refused->row < 0 ? edSingle[refused->column] : edCoef[refused->row][refused->column];
  edit->setFocus();
  // With the whole text selected, typing replaces the refused value at once.
  edit->selectAll();
}

// TDlgPageSetup.cpp: the "Page Setup" dialog's widgets, binding and page picture.
#include "printing/TDlgPageSetup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "core/UserMessages.h"
#include "printing/headless/DrawPagePreview.h"
#include "ui/core/services.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {
// Edits a page record on a working copy, form_. A user's action changes the form through the
// headless page functions, refresh() copies values from the form back into the widgets, and
// update() has paintEvent draw the page picture again. Execute() returns the copy to the caller
// only after BitBtn1Click has accepted it. The order of this table matters: the constructor ties
// boxes_[i] to kFields[i], while boxFor() indexes boxes_ by the enum's value, so the two orders
// must agree.
constexpr PageSetupField kFields[6] = {PageSetupField::Width,      PageSetupField::Height,   PageSetupField::MarginLeft,
                                       PageSetupField::MarginRight, PageSetupField::MarginTop, PageSetupField::MarginBottom};
}

TDlgPageSetup::TDlgPageSetup(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgPageSetup");
  setWindowTitle("Page Setup");
  setFont(ui::toQFont(ui::FontSpec{}));
  setFixedSize(430, 262);

  auto label = [this](const char* text, int x, int y, QWidget* parent) {
    auto* l = new QLabel(text, parent ? parent : this);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  label("Size Type:", 12, 16, nullptr);
  cbPaperSize_ = new QComboBox(this);
  cbPaperSize_->setObjectName("cbPaperSize");
  for (const St_PaperSize& paper : PaperSizeTable) cbPaperSize_->addItem(ui::toQString(paper.Name));
  cbPaperSize_->setGeometry(90, 12, 140, 22);
  // activated fires only on a user's choice, not on setCurrentIndex, so refresh() cannot start
  // another paper change.
  connect(cbPaperSize_, &QComboBox::activated, this, &TDlgPageSetup::cbPaperSizeChange);

  const char* names[6] = {"edPaperWidth", "edPaperHeight", "edMarginLeft", "edMarginRight", "edMarginTop", "edMarginBottom"};
  for (int i = 0; i < 6; ++i) {
    boxes_[i] = new QLineEdit(this);
    boxes_[i]->setObjectName(names[i]);
    const PageSetupField field = kFields[i];
    // textEdited reports typing but not setText, so refresh() can fill the boxes without coming
    // back into boxEdited. The lambda holds its own copy of field, which ties it to this one box.
    connect(boxes_[i], &QLineEdit::textEdited, this, [this, field](const QString& text) { boxEdited(field, text); });
  }
  label("Width (mm):", 12, 46, nullptr);
  boxes_[0]->setGeometry(90, 42, 70, 22);
  label("Height (mm):", 12, 76, nullptr);
  boxes_[1]->setGeometry(90, 72, 70, 22);

  auto* rdgOrientation = new QGroupBox(" Orientation ", this);
  rdgOrientation->setObjectName("rdgOrientation");
  rdgOrientation->setGeometry(12, 102, 218, 48);
  auto* group = new QButtonGroup(this);
  const char* items[2] = {"Portrait", "Landscape"};
  for (int i = 0; i < 2; ++i) {
    orientation_[i] = new QRadioButton(items[i], rdgOrientation);
    orientation_[i]->setObjectName(QString("rdgOrientation%1").arg(i));
    orientation_[i]->move(12 + i * 100, 20);
    orientation_[i]->adjustSize();
    // The button id is the index the slot receives: 0 for portrait, 1 for landscape.
    group->addButton(orientation_[i], i);
  }
  connect(group, &QButtonGroup::idClicked, this, &TDlgPageSetup::rdgOrientationClick);

  auto* margins = new QGroupBox(" Margin (mm) ", this);
  margins->setObjectName("grpMargin");
  margins->setGeometry(12, 156, 218, 62);
  const char* captions[4] = {"Left:", "Right:", "Top:", "Bottom:"};
  for (int i = 0; i < 4; ++i) {
    // Two columns and two rows: i = 3 (Bottom) gives x = 8 + 108 = 116 and y = 20 + 20 = 40, with
    // its box starting at x = 160.
    const int x = 8 + (i % 2) * 108, y = 20 + (i / 2) * 20;
    label(captions[i], x, y + 2, margins);
    // Reparenting moves a widget to (0, 0) of its new parent, so the geometry has to be set
    // afterwards.
    boxes_[2 + i]->setParent(margins);
    boxes_[2 + i]->setGeometry(x + 44, y, 52, 19);
  }

  pnlPreview_ = new QWidget(this);
  pnlPreview_->setObjectName("pnlPreview");
  pnlPreview_->setGeometry(246, 14, 172, 196);
  pnlPreview_->hide();  // only gives the picture its place

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  ok->setGeometry(250, 228, 80, 25);
  connect(ok, &QPushButton::clicked, this, &TDlgPageSetup::BitBtn1Click);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BitBtn2");
  cancel->setGeometry(338, 228, 80, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TDlgPageSetup::boxFor(PageSetupField field) const { return boxes_[int(field)]; }

// The pointer leads into form_, so writing through it changes the form directly.
std::string* TDlgPageSetup::textFor(PageSetupField field) {
  switch (field) {
    case PageSetupField::Width: return &form_.Width;
    case PageSetupField::Height: return &form_.Height;
    case PageSetupField::MarginLeft: return &form_.MarginLeft;
    case PageSetupField::MarginRight: return &form_.MarginRight;
    case PageSetupField::MarginTop: return &form_.MarginTop;
    case PageSetupField::MarginBottom: return &form_.MarginBottom;
  }
  // Reached only by a value outside the enum; it gives every path a valid pointer.
  return &form_.Width;
}

void TDlgPageSetup::refresh() {
  {
    QSignalBlocker block(cbPaperSize_);
    cbPaperSize_->setCurrentIndex(form_.Page.PaperIndex);
  }
  for (PageSetupField f : kFields) {
    QLineEdit* box = boxFor(f);
    const QString text = ui::toQString(*textFor(f));
    // Unchanged boxes are left alone, since setText would move the cursor to the end and drop the
    // selection.
    if (box->text() != text) box->setText(text);
  }
  boxFor(PageSetupField::Width)->setReadOnly(form_.SizeReadOnly);
  boxFor(PageSetupField::Height)->setReadOnly(form_.SizeReadOnly);
  orientation_[0]->setEnabled(form_.PortraitEnabled);
  // The button group is exclusive, so checking one button unchecks the other.
  orientation_[form_.Page.Portrait ? 0 : 1]->setChecked(true);
}

// Call this before showing the dialog, as showEvent applies the paper index found in the form.
void TDlgPageSetup::Load(const St_PageSetupOption& page) {
  LoadPageSetup(form_, page);
  refresh();
}

void TDlgPageSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ApplyPaperSize(form_, form_.Page.PaperIndex);
  refresh();
}

void TDlgPageSetup::cbPaperSizeChange(int index) {
  ApplyPaperSize(form_, index);
  refresh();
  update();
}

void TDlgPageSetup::rdgOrientationClick(int index) {
  // Only id 0 means portrait.
  ChooseOrientation(form_, index == 0);
  update();
}

// The text is stored before it is checked, so a refused entry stays in the form and OK meets it
// again. Until the box is valid, no repaint is asked for.
void TDlgPageSetup::boxEdited(PageSetupField field, const QString& text) {
  *textFor(field) = ui::fromQString(text);
  if (!ValidatePageSetup(form_, field)) update();
}

void TDlgPageSetup::BitBtn1Click() {
  // Without a field argument the check covers the whole form; the error names the box to focus,
  // and selecting its text lets the user type over it.
  std::optional<PageSetupError> error = ValidatePageSetup(form_);
  if (!error) {
    accept();
    return;
  }
  ui::message(error->text, "Input Error", MsgBox::kOk | MsgBox::kIconWarning);
  QLineEdit* box = boxFor(error->field);
  box->setFocus();
  box->selectAll();
}

void TDlgPageSetup::DrawPagePreview(QPainter& painter) {
  // The leading :: picks the free function; without it the name would find this member. The panel
  // is hidden, but its geometry is in dialog coordinates, as is the painter opened on the dialog.
  ui::DisplayList list = ::DrawPagePreview(form_.Page, ui::fromQRect(pnlPreview_->geometry()));
  ui::paint(painter, list);
}

void TDlgPageSetup::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawPagePreview(painter);
}

bool TDlgPageSetup::Execute(St_PageSetupOption& page) {
  TDlgPageSetup dialog;
  dialog.Load(page);
  // On any answer but Accepted the caller's record stays untouched.
  if (ui::runDialog(dialog) != QDialog::Accepted) return false;
  page = dialog.form_.Page;
  return true;
}

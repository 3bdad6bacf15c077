// TNameEditForm.cpp: the name editor's grid, its in-place editor and its OK.
#include "clustering/TNameEditForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "clustering/headless/NameEditGrid.h"
#include "clustering/headless/NameEditRules.h"
#include "ui/core/app_message.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

TNameEditForm::TNameEditForm(QWidget* owner, bool suffixMode, std::vector<std::string> names)
    : QDialog(owner), SuffixMode(suffixMode), keys_(NameEditKeys(names, suffixMode)) {
  setObjectName("NameEditForm");
  setWindowTitle("Group Name Edit");
  auto* top = new QVBoxLayout(this);
  auto* title = new QLabel(" Name Edit", this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  top->addWidget(title);

  vlNameEdit = new ui::GridView(this);
  vlNameEdit->setObjectName("vlNameEdit");
  vlNameEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui::Grid& grid = vlNameEdit->grid();
  FillNameEditGrid(grid.model, keys_);
  grid.model.canSelectCell = [](int col, int) { return col == 1; };
  grid.model.selectionChanged = [this] { PlaceEditor(); };
  // A press on a key edits the name beside it.
  grid.input.onMouseDown = [this](const ui::GridMouse& m) {
    ui::GridModel& model = vlNameEdit->model();
    if (m.button != ui::GridButton::Left || m.cell.col != 0) return false;
    const int row = NameEditValueRowAt(model, m.cell.row);
    if (row >= 0) model.setCurrent(1, row);
    return true;
  };
  edtValue = new ui::CellEditor(*vlNameEdit);
  edtValue->setObjectName("edtValue");
  connect(edtValue, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (edtValue->placed()) vlNameEdit->model().setCell(edtValue->col(), edtValue->row(), ui::fromQString(text));
  });
  // Row keys move the editor; the rest edit the text.
  edtValue->onKeyDown = [this](int vk, int modifiers) {
    switch (vk) {
      case ui::Vk::Up:
      case ui::Vk::Down:
      case ui::Vk::Prior:
      case ui::Vk::Next: return vlNameEdit->grid().input.keyDown(vk, modifiers);
      default: return false;
    }
  };
  // Clicks on the current cell and tabbing into the grid land in the editor.
  vlNameEdit->setFocusProxy(edtValue);
  vlNameEdit->viewport()->installEventFilter(this);
  top->addWidget(vlNameEdit, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* finish = new QPushButton("OK", this);
  finish->setObjectName("btnFinish");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(finish);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(finish, &QPushButton::clicked, this, &TNameEditForm::btnFinishClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Both columns whole beside a vertical scroll bar.
  const QMargins margins = top->contentsMargins();
  const int frame = 2 * vlNameEdit->frameWidth();
  setMinimumWidth(NameEditGridWidth() + frame + vlNameEdit->verticalScrollBar()->sizeHint().width() + margins.left() +
                  margins.right());
  resize(minimumWidth(), 420);
  grid.model.setCurrent(1, 1);
  PlaceEditor();
}

void TNameEditForm::PlaceEditor() {
  const ui::GridCoord at = vlNameEdit->model().current();
  edtValue->leave();
  edtValue->setText(ui::toQString(vlNameEdit->model().cell(at.col, at.row)));
  edtValue->placeOn(at.col, at.row);
  edtValue->selectAll();
  if (isVisible()) edtValue->setFocus();
}

void TNameEditForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  edtValue->setFocus();
}

bool TNameEditForm::eventFilter(QObject* watched, QEvent* e) {
  // The value column follows the viewport, so the grid always fills the form.
  if (watched == vlNameEdit->viewport() && e->type() == QEvent::Resize)
    vlNameEdit->model().setColWidth(1, NameEditValueColumnWidth(vlNameEdit->viewport()->width()));
  return QDialog::eventFilter(watched, e);
}

void TNameEditForm::btnFinishClick() {
  Names = NameEditResult(keys_, NameEditValues(vlNameEdit->model()), SuffixMode);
  accept();
}

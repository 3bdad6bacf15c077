// TdlgManualCalibration.cpp: the manual calibration form, its grid editor and its five buttons.
#include "editors/TdlgManualCalibration.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/UserMessages.h"
#include "ui/core/app_message.h"
#include "ui/core/services.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

// A stay-on-top form takes a typed size for each calibration scan, beside a list of standard
// sizes. Form holds the assignment and the grid is a text copy of it: FillGrid writes it, and
// typed text reaches Form only through ReadGrid. One line edit, moved by PlaceEditor, lies over
// the size cell of the current row and copies its changes into the grid model. m_Filling keeps
// changes made by the code from passing as user input. OnApply tells the owner that GetAssignment
// has something to fetch.
TdlgManualCalibration::TdlgManualCalibration(QWidget* owner) : QDialog(owner) {
  setObjectName("dlgManualCalibration");
  setWindowTitle("Manual Calibration");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(334, 403);

  pnlSize = new QFrame(this);
  pnlSize->setObjectName("pnlSize");
  lblStandard = new QLabel("Standard Size", pnlSize);
  lvSizeStd = new QTreeWidget(pnlSize);
  lvSizeStd->setObjectName("lvSizeStd");
  lvSizeStd->setColumnCount(1);
  lvSizeStd->setHeaderHidden(true);
  lvSizeStd->setColumnWidth(0, 48);
  lvSizeStd->setRootIsDecorated(false);
  lvSizeStd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvSizeStd->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvSizeStd->setFixedWidth(72);

  sgCalibration = new ui::GridView(pnlSize);
  sgCalibration->setObjectName("sgCalibration");
  sgCalibration->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgCalibration->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui::GridModel& model = sgCalibration->model();
  model.setDefaultRowHeight(21);
  model.setColCount(2);
  model.setRowCount(2);
  model.setFixedRows(1);
  model.setFixedCols(1);
  model.setColWidth(0, 52);
  model.setColWidth(1, 51);
  model.canSelectCell = [](int col, int) { return col == 1; };
  model.selectionChanged = [this] {
    // FillGrid may move the current cell while it rebuilds the rows. This test keeps that from
    // reporting a peak the user did not pick; FillGrid places the editor itself afterwards.
    if (m_Filling) return;
    const ui::GridCoord at = sgCalibration->model().current();
    PlaceEditor();
    sgCalibrationSelectCell(at.col, at.row);
  };
  edSize = new ui::CellEditor(*sgCalibration);
  edSize->setObjectName("edSize");
  connect(edSize, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Each change goes to the model at once, so GridTexts can read the cells without committing
    // the editor first. Text set by PlaceEditor is left out because it comes from the model
    // already.
    if (edSize->placed() && !m_Filling)
      sgCalibration->model().setCell(edSize->col(), edSize->row(), ui::fromQString(text));
  });
  // Enter applies; the row keys move the editor; the rest edit the text.
  edSize->onKeyDown = [this](int vk, int modifiers) {
    switch (vk) {
      // The key is reported as taken because bnRefresh is also the dialog's default button, and a
      // Return passed on could apply twice.
      case ui::Vk::Return: bnRefreshClick(); return true;
      case ui::Vk::Up:
      case ui::Vk::Down:
      case ui::Vk::Prior:
      case ui::Vk::Next: return sgCalibration->grid().input.keyDown(vk, modifiers);
      default: return false;
    }
  };
  sgCalibration->setFocusProxy(edSize);

  auto* sizeLayout = new QVBoxLayout(pnlSize);
  sizeLayout->setContentsMargins(4, 4, 4, 4);
  sizeLayout->addWidget(lblStandard);
  auto* lists = new QHBoxLayout;
  lists->addWidget(lvSizeStd);
  lists->addWidget(sgCalibration, 1);
  sizeLayout->addLayout(lists, 1);

  pnlTool = new QFrame(this);
  pnlTool->setObjectName("pnlTool");
  pnlTool->setFixedWidth(76);
  auto* toolLayout = new QVBoxLayout(pnlTool);
  toolLayout->setContentsMargins(12, 8, 12, 8);
  auto button = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, pnlTool);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(52, 25);
    // Push buttons in a dialog are auto-default, so a focused one would take Enter away from
    // bnRefresh.
    b->setAutoDefault(false);
    toolLayout->addWidget(b);
    return b;
  };
  bnRestore = button("bnRestore", "&Restore", "Restore to beginning");
  bnClear = button("bnClear", "Cl&ear", "Clear all sizes");
  bnAuto = button("bnAuto", "A&uto", "Auto complete the rest");
  bnRefresh = button("bnRefresh", "&Apply", "Apply");
  bnRefresh->setDefault(true);
  bnClose = button("bnClose", "&Close", "Close");
  toolLayout->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlSize, 1);
  layout->addWidget(pnlTool);

  connect(bnRestore, &QPushButton::clicked, this, &TdlgManualCalibration::bnRestoreClick);
  connect(bnClear, &QPushButton::clicked, this, &TdlgManualCalibration::bnClearClick);
  connect(bnAuto, &QPushButton::clicked, this, &TdlgManualCalibration::bnAutoClick);
  connect(bnRefresh, &QPushButton::clicked, this, &TdlgManualCalibration::bnRefreshClick);
  // Close accepts without calling ReadGrid, so text typed since the last read stays out of Form.
  connect(bnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TdlgManualCalibration::SetData(const std::vector<float>& standardSizes, const std::vector<int>& scans,
                                    const std::vector<float>& sizes, const std::vector<float>& fixedSizes) {
  // Form comes first, since both fill methods take their content from it.
  Form.SetData(standardSizes, scans, sizes, fixedSizes);
  FillSizeList();
  FillGrid();
}

void TdlgManualCalibration::GetAssignment(std::vector<int>& scans, std::vector<float>& sizes) const {
  Form.GetAssignment(scans, sizes);
}

void TdlgManualCalibration::FillSizeList() {
  lvSizeStd->clear();
  for (const std::string& item : Form.SizeListItems()) lvSizeStd->addTopLevelItem(new QTreeWidgetItem({ui::toQString(item)}));
}

void TdlgManualCalibration::FillGrid() {
  const std::vector<ManualCalibrationForm::Row> rows = Form.GridRows();
  ui::GridModel& model = sgCalibration->model();
  m_Filling = true;
  // Row 0 is fixed, so at least two rows are kept to leave cell (1, 1) valid without peaks. If
  // Form gives one row, the grid still has two and the loop blanks the second.
  model.setRowCount(std::max<int>(2, static_cast<int>(rows.size())));
  model.setFixedRows(1);
  model.setFixedCols(1);
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < 2; ++c)
      model.setCell(c, r, r < static_cast<int>(rows.size()) ? rows[size_t(r)][size_t(c)] : std::string());
  // The user's place survives a refill while it is in range: with 6 rows, current rows 1 to 5 are
  // kept and any other becomes 1.
  if (model.current().row < 1 || model.current().row >= model.rowCount()) model.setCurrent(1, 1);
  m_Filling = false;
  PlaceEditor();
}

std::vector<ManualCalibrationForm::Row> TdlgManualCalibration::GridTexts() const {
  std::vector<ManualCalibrationForm::Row> rows;
  const ui::GridModel& model = sgCalibration->grid().model;
  // The count comes from Form, so the blank filler row of FillGrid is not read as a peak. Row 0 is
  // included, which keeps indices equal to grid rows.
  const int count = static_cast<int>(Form.GridRows().size());
  for (int r = 0; r < count && r < model.rowCount(); ++r) rows.push_back({model.cell(0, r), model.cell(1, r)});
  return rows;
}

bool TdlgManualCalibration::ReadGrid() {
  const std::optional<ManualCalibrationForm::ReadError> error = Form.ReadGrid(GridTexts());
  if (!error) return true;
  ui::Grid& grid = sgCalibration->grid();
  grid.model.setCurrent(1, error->row);
  grid.layout.setTopRow(ManualCalibrationForm::TopRowShowing(error->row, grid.layout.topRow(),
                                                              grid.layout.visibleRowCount()));
  // Placed again after scrolling, because the new top row may have moved the cell, and the
  // selection may not have changed if the row was already current.
  PlaceEditor();
  edSize->setFocus();
  ui::message(error->text, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  return false;
}

// Takes the editor off its old cell, loads the current row's size and lays it there; with no valid
// row it stays off the grid. m_Filling is cleared at the end, not restored, so call this outside a
// filling section, as FillGrid does.
void TdlgManualCalibration::PlaceEditor() {
  const ui::GridModel& model = sgCalibration->model();
  const ui::GridCoord at = model.current();
  m_Filling = true;
  edSize->leave();
  if (at.row >= 1 && at.row < model.rowCount()) {
    edSize->setText(ui::toQString(model.cell(1, at.row)));
    edSize->placeOn(1, at.row);
  }
  m_Filling = false;
}

void TdlgManualCalibration::bnRefreshClick() {
  if (ReadGrid() && OnApply) OnApply();
}

void TdlgManualCalibration::bnAutoClick() {
  // Typed sizes must reach Form before Auto works on it, or FillGrid would overwrite them. One
  // wrong size stops the whole step.
  if (!ReadGrid()) return;
  Form.Auto();
  FillGrid();
  if (OnApply) OnApply();
}

void TdlgManualCalibration::bnRestoreClick() {
  // The grid is not read first: typed text, even invalid, is dropped when FillGrid rewrites the
  // cells.
  Form.Restore();
  FillGrid();
  if (OnApply) OnApply();
}

// OnApply is not called here, so the owner hears of the cleared sizes only through a later Apply
// or Auto.
void TdlgManualCalibration::bnClearClick() {
  Form.Clear();
  FillGrid();
}

void TdlgManualCalibration::sgCalibrationSelectCell(int, int row) {
  const std::vector<int>& scans = Form.Scans();
  // Peaks start at grid row 1, so row 3 reports scans[2]. Without scans the filler row 1 gives
  // index 0, which fails the upper test, and nothing is reported.
  if (OnSelectPeak && row >= 1 && row - 1 < static_cast<int>(scans.size())) OnSelectPeak(scans[size_t(row - 1)]);
}

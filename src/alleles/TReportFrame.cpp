// TReportFrame.cpp: the report grid frame's form and the binding of its commands.
#include "alleles/TReportFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <numeric>
#include <ostream>

#include "model/ClProject.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// Builds a report view's window and ties its buttons, menu, mouse and keys to the grid logic
// inherited from ClReportGrid. The content passes through virtual operations: CollectSamples fills
// samples, rowOrder lists their indices in display order, and BuildTable turns both into cells.
// SetProject comes before ReloadReport, which collects nothing without a project. RefreshTable and
// ApplySettings later rebuild from the samples already collected. One flag shared by the report
// grids holds back their drawing during longer updates.
QToolButton* speedButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(16, 16));
  b->setFixedSize(24, 22);
  return b;
}

}  // namespace

TReportFrame::TReportFrame(QWidget* owner) : QFrame(owner) {
  setObjectName("TReportFrame");

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(26);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  lblCaption = new QLabel("  Report", Panel1);
  lblCaption->setObjectName("lblCaption");
  // Plain text keeps a caption with characters such as < from being read as rich text.
  lblCaption->setTextFormat(Qt::PlainText);
  ui::FontSpec captionFont = ui::FontSpec::pixels("Times New Roman", 15);
  captionFont.bold = true;
  lblCaption->setFont(ui::toQFont(captionFont));
  spbReportSetting = speedButton(Panel1, "spbReportSetting", "Report Settings", QStyle::SP_FileDialogDetailedView);
  sbSaveReport = speedButton(Panel1, "sbSaveReport", "Save Report", QStyle::SP_DialogSaveButton);
  spbFileGroupEdit = speedButton(Panel1, "spbFileGroupEdit", "File Group Edit", QStyle::SP_DirOpenIcon);
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(2, 0, 4, 0);
  bar->setSpacing(2);
  bar->addWidget(lblCaption);
  bar->addStretch(1);
  bar->addWidget(spbFileGroupEdit);
  bar->addWidget(spbReportSetting);
  bar->addWidget(sbSaveReport);

  grdReport = new ui::GridView(this);
  grdReport->setObjectName("grdReport");
  ui::Grid& grid = grdReport->grid();
  grid.font = ui::FontSpec::pixels("Courier", 12);
  grid.model.setDefaultRowHeight(18);
  grid.model.setFixedCols(0);
  grid.model.setFixedRows(0);
  grid.model.options.rangeSelect = true;
  grid.model.options.drawFocusSelected = true;
  grid.model.options.colSizing = true;
  grid.model.options.thumbTracking = true;
  BindGrid(grid);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(Panel1);
  column->addWidget(grdReport, 1);

  pmnGrid = new QMenu(this);
  pmnGrid->setObjectName("pmnGrid");
  Copy1 = pmnGrid->addAction("&Copy");
  Copy1->setObjectName("Copy1");
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // This context covers the frame and the widgets inside it, so two frames in one window do not
  // compete for the key.
  Copy1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Copy1);  // Ctrl+C works while the grid has the focus
  N1 = pmnGrid->addSeparator();
  N1->setObjectName("N1");
  Sort1 = pmnGrid->addMenu("Sort");
  Sort1->setObjectName("Sort1");
  // An action group is exclusive by default: checking one direction clears the other, so
  // IsSortAscending need only look at Ascend1.
  auto* direction = new QActionGroup(this);
  Ascend1 = Sort1->addAction("&Ascend");
  Ascend1->setObjectName("Ascend1");
  Decend1 = Sort1->addAction("&Descend");
  Decend1->setObjectName("Decend1");
  for (QAction* item : {Ascend1, Decend1}) {
    item->setCheckable(true);
    direction->addAction(item);
  }
  Ascend1->setChecked(true);

  connect(Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
  // triggered also comes when the direction already checked is chosen again, so the same entry can
  // sort by a newly clicked column.
  connect(Ascend1, &QAction::triggered, this, [this] { SortClick(Ascend1); });
  connect(Decend1, &QAction::triggered, this, [this] { SortClick(Decend1); });
  connect(sbSaveReport, &QToolButton::clicked, this, [this] { sbSaveReportClick(); });
  connect(spbReportSetting, &QToolButton::clicked, this, [this] { spbReportSettingClick(); });
  grid.input.onMouseDown = [this](const ui::GridMouse& e) { return grdReportMouseDown(e); };
  grid.input.onMouseMove = [this](const ui::GridMouse& e) { grdReportMouseMove(e); };
  grid.input.onMouseUp = [this](const ui::GridMouse& e) { grdReportMouseUp(e); };
  grid.input.onKeyDown = [this](int vk, int modifiers) { return grdReportKeyDown(vk, modifiers); };
  grdReport->onContextMenu = [this](int x, int y) { ShowGridPopup(x, y); };

  // The button starts hidden, and nothing in this class shows it again.
  spbFileGroupEdit->hide();
  TReportFrame::ClearReport();
}

TReportFrame::~TReportFrame() { ForgetReportFrame(this); }

bool TReportFrame::ClearGrid() { return ResetGrid(); }

void TReportFrame::WriteReportHeader(std::ostream& out) {
  // Without a project no header lines are written.
  if (project) project->WriteReportHeader(out);
}

int TReportFrame::CollectSamples() { return CollectProjectSamples(); }

void TReportFrame::SortTable() {
  // Other values of sortMode do nothing here; a subclass that uses them has to override SortTable.
  if (sortMode == 0) SortRowsByColumn(clickedCol, IsSortAscending());
}

void TReportFrame::SetProject(ClProject* newProject, ClSampleViewer* newViewer) {
  // Has to come first: ClearReport sets project to null and would wipe out a project stored before
  // it.
  ClearReport();
  project = newProject;
  viewer = newViewer;
  // Comes last because it takes the flags of the viewer just stored.
  CopyViewerDyeVisibility();
}

void TReportFrame::ClearReport() {
  project = nullptr;
  // -1 stands for no clicked cell.
  clickedCol = clickedRow = -1;
  samples.clear();
  ui::GridModel& m = grdReport->model();
  for (int c = 0; c < m.colCount(); ++c) m.clearCol(c);
  ValidateReportStyle();
}

void TReportFrame::ValidateReportStyle() {}

void TReportFrame::ReloadReport() {
  rowOrder.clear();
  if (project) {
    // CollectSamples can be overridden, and a negative count would become a huge size_t, so it is
    // raised to 0. With 4 samples rowOrder becomes 0, 1, 2, 3.
    rowOrder.resize(size_t(std::max(0, CollectSamples())));
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
  }
  // Runs without a project too, so each BuildTable has to accept a null project and an empty
  // rowOrder.
  BuildTable();
}

void TReportFrame::RefreshTable(bool resort, bool keepPosition) {
  if (resort) SortTable();
  // The place must be noted before BuildTable replaces the cells and can be restored only
  // afterwards.
  const St_GridPlace place = NotePlace();
  BuildTable();
  // With both flags false the view stays where BuildTable leaves it.
  if (resort || keepPosition) RestorePlace(place);
}

void TReportFrame::ApplySettings() {
  // samples and rowOrder are not collected anew, so a sort outlasts a change of the dye buttons.
  CopyViewerDyeVisibility();
  BuildTable();
}

void TReportFrame::MoveSelection(int) {}

// rowOrder and the cells stay as they were, so when the number of samples changes, ReloadReport
// has to run before the table is built again.
void TReportFrame::ReloadSamples() { CollectSamples(); }

void TReportFrame::DetachFromParent() {
  // Hidden first, because setParent(nullptr) makes the frame a top-level widget. From then on no
  // parent deletes it, so whoever detached it must.
  hide();
  setParent(nullptr);
}

bool TReportFrame::IsSortAscending() const { return Ascend1->isChecked(); }

void TReportFrame::SaveReport() {
  // The qualifier is needed, since this class's SaveReport hides the inherited one. The lambda
  // calls the virtual WriteReportHeader, so a subclass's header gets into the file.
  ClReportGrid::SaveReport(GetDefaultFileName(), [this](std::ostream& out) { WriteReportHeader(out); });
}

// The cast gives null both for another kind of view and for no active view.
TReportFrame* TReportFrame::Active() { return dynamic_cast<TReportFrame*>(ActiveReportFrame()); }

void TReportFrame::Copy1Click() { CopySelection(); }

void TReportFrame::SortClick(QAction* item) {
  // SortTable reads the direction from the menu, so the item is checked here for callers other
  // than a click as well.
  item->setChecked(true);
  sortMode = 0;
  RefreshTable(true, false);
}

void TReportFrame::pmnGridPopup() {
  const bool transposed = IsTransposed();
  Sort1->menuAction()->setText(transposed ? "Sort by This Row" : "Sort by This Column");
  // The sort orders rows by a column, so the entry is greyed while the table is transposed.
  Sort1->menuAction()->setEnabled(!transposed);
}

void TReportFrame::sbSaveReportClick() { SaveReport(); }

void TReportFrame::spbReportSettingClick() {
  const int result = EditSettings();
  if (result == -1) return;
  // Result 0 makes keepPosition true, 1 makes it false. resort is false, so the row order is kept.
  RefreshTable(false, result == 0);
}

bool TReportFrame::grdReportMouseDown(const ui::GridMouse& e) { return GridMouseDown(e); }

void TReportFrame::grdReportMouseMove(const ui::GridMouse& e) {
  GridMouseMove(e);
  // Follows GridMouseMove so that the cursor fits this move. isResizing keeps the split cursor
  // during a drag even when the pointer has left the edge.
  grdReport->setSplitCursor(isOverColumnEdge || isResizing);
}

void TReportFrame::grdReportMouseUp(const ui::GridMouse& e) { GridMouseUp(e); }

bool TReportFrame::grdReportKeyDown(int vk, int modifiers) { return GridKeyDown(vk, modifiers); }

void TReportFrame::ShowGridPopup(int x, int y) {
  // The Sort entry is brought up to date only here; opening pmnGrid another way would show its
  // previous caption and state.
  pmnGridPopup();
  pmnGrid->popup(grdReport->viewport()->mapToGlobal(QPoint(x, y)));
}

// This is a flag, not a count, so pairs must not be nested: the first EndReportUpdate turns
// drawing on again.
void BeginReportUpdate() { ReportDrawingSuppressed = true; }

void EndReportUpdate() {
  ReportDrawingSuppressed = false;
  // update() only queues the repaint, which then runs with the flag already cleared.
  if (TReportFrame* frame = TReportFrame::Active()) frame->grdReport->viewport()->update();
}

// TAlleleReportFrame.cpp: the allele report's form, its help menu and the binding of the report
// grid frame's slots to the headless report.
#include "alleles/TAlleleReportFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include "alleles/TAlleleInfoDlg.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TReportBinSiteDialog.h"
#include "alleles/headless/AlleleReportHelp.h"
#include "alleles/headless/ClAlleleReportViewer.h"
#include "charts/ClImageList.h"
#include "core/ClFragConfig.h"
#include "ui/core/app_message.h"
#include "ui/core/color.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_metrics.h"

namespace {

// The help items' tag is their index in their table; a heading has none.
constexpr const char* kTag = "helpTag";

// Builds a flat 24 x 22 button with a 16 x 16 icon from the parent's style. The parent owns the
// button, but the caller still has to put it into a layout and connect its click.
QToolButton* editButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(16, 16));
  b->setFixedSize(24, 22);
  return b;
}

// One 16 x 16 icon per quality code: Pass, Check, Undetermined, Unknown, Non-RealPeak.
void AddQualityIcons(ClImageList& list) {
  // The order of the AddDrawn calls decides each icon's place in the list, so a new or moved icon
  // shifts the ones after it.
  const ui::Color pass{0, 160, 0}, check{230, 170, 0}, undetermined{220, 0, 0}, unknown{128, 128, 128};
  auto disc = [&list](const ui::Color& fill, const char* mark) {
    ui::DisplayList d;
    d.setPen(ui::Color{60, 60, 60});
    d.setBrush(fill);
    // The disc is an octagon whose corners run from 1 to 15, which keeps a one-pixel margin inside
    // the 16-pixel cell.
    d.polygon({{8, 1}, {13, 3}, {15, 8}, {13, 13}, {8, 15}, {3, 13}, {1, 8}, {3, 3}});
    // An empty mark is the string "", not null, so the test reads its terminating zero and leaves
    // the disc plain.
    if (*mark) {
      ui::FontSpec font = ui::FontSpec::pixels("Arial", 11);
      font.bold = true;
      font.color = ui::Color{255, 255, 255};
      d.setFont(font);
      // The brush is cleared so that the white mark is drawn on the disc without a filled text
      // background.
      d.setBrush(fill, ui::BrushStyle::Clear);
      d.textOut(5, 2, mark);
    }
    list.AddDrawn(d);
  };
  disc(pass, "");
  disc(check, "!");
  disc(undetermined, "?");
  disc(unknown, "");
  // The last icon has no disc, only two strokes in the red of undetermined. They stop at 3 and 13
  // because the pen is three pixels wide.
  ui::DisplayList cross;
  cross.setPen(undetermined, 3);
  cross.line(3, 3, 13, 13);
  cross.line(13, 3, 3, 13);
  list.AddDrawn(cross);
}

}  // namespace

// Builds the form on top of the base frame's widgets: the help button, the editing buttons, the
// popup items, the grid hooks and last the help menu. It relies on Panel1, pmnGrid and grdReport
// already existing from the base constructor.
TAlleleReportFrame::TAlleleReportFrame(QWidget* owner) : TReportFrame(owner) {
  setObjectName("TAlleleReportFrame");
  grdReport->grid().font = ui::FontSpec::pixels("Courier New", 11);

  pnlHelp = new QWidget(Panel1);
  pnlHelp->setObjectName("pnlHelp");
  pnlHelp->setFixedWidth(64);
  btnHelp = new QToolButton(pnlHelp);
  btnHelp->setObjectName("btnHelp");
  btnHelp->setText("Help");
  btnHelp->setAutoRaise(true);
  btnHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  btnHelp->setIconSize(QSize(14, 14));
  btnHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ui::FontSpec helpFont = ui::FontSpec::pixels("Times New Roman", 13);
  helpFont.bold = helpFont.italic = helpFont.underline = true;
  btnHelp->setFont(ui::toQFont(helpFont));
  QPalette blue = btnHelp->palette();
  blue.setColor(QPalette::ButtonText, ui::toQColor(ui::Color::fromTColor(ui::tc::clBlue)));
  btnHelp->setPalette(blue);
  auto* helpLayout = new QHBoxLayout(pnlHelp);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->addWidget(btnHelp);
  // The cast is unchecked, so Panel1 must keep a QHBoxLayout. The help panel is appended and so
  // becomes the last item of the bar.
  static_cast<QHBoxLayout*>(Panel1->layout())->addWidget(pnlHelp);

  // The editing buttons go before the inherited ones, after a bevel.
  auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
  // All four widgets are inserted at this same index, so each one pushes the earlier ones to the
  // right and the calls run in reverse of the visible order. With inherited = 2 the result is
  // delete at 2, confirm at 3, bin at 4, bevel at 5 and spbFileGroupEdit at 6.
  const int inherited = bar->indexOf(spbFileGroupEdit);
  sqbDeleteUndeterminedAlleles =
      editButton(Panel1, "sqbDeleteUndeterminedAlleles", "Delete Undetermined Alleles", QStyle::SP_TrashIcon);
  spbConfirmAllPeaks = editButton(Panel1, "spbConfirmAllPeaks", "Confirm All Checked Alleles", QStyle::SP_DialogApplyButton);
  spbBinColumn = new QToolButton(Panel1);
  spbBinColumn->setObjectName("spbBinColumn");
  spbBinColumn->setText("Bin");
  spbBinColumn->setToolTip("Customize Bin Columns");
  spbBinColumn->setAutoRaise(true);
  spbBinColumn->setFixedSize(28, 22);
  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::VLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  bar->insertWidget(inherited, Bevel1);
  bar->insertWidget(inherited, spbBinColumn);
  bar->insertWidget(inherited, spbConfirmAllPeaks);
  bar->insertWidget(inherited, sqbDeleteUndeterminedAlleles);
  connect(sqbDeleteUndeterminedAlleles, &QToolButton::clicked, this, [this] { spbDeleteUndeterminedAllelesClick(); });
  connect(spbConfirmAllPeaks, &QToolButton::clicked, this, [this] { spbConfirmAllPeaksClick(); });
  connect(spbBinColumn, &QToolButton::clicked, this, [this] { spbBinColumnClick(); });

  // The popup's own items, after the inherited Copy and Sort.
  miSortbyMarker = pmnGrid->addMenu("Sort by Marker");
  miSortbyMarker->setObjectName("miSortbyMarker");
  // An action group is exclusive by default, so exactly one direction stays checked once one has
  // been set.
  auto* markerDirection = new QActionGroup(this);
  miMarkerAscend = miSortbyMarker->addAction("&Ascend");
  miMarkerAscend->setObjectName("miMarkerAscend");
  miMarkerDescend = miSortbyMarker->addAction("&Descend");
  miMarkerDescend->setObjectName("miMarkerDescend");
  for (QAction* item : {miMarkerAscend, miMarkerDescend}) {
    item->setCheckable(true);
    markerDirection->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { miSortByMarkerClick(item); });
  }
  // SortTable reads this check mark, so a direction must be set before the first sort. setChecked
  // does not emit triggered, so nothing is sorted here.
  miMarkerAscend->setChecked(true);
  N2 = pmnGrid->addSeparator();
  N2->setObjectName("N2");
  // Adds one popup item and binds it to a member function without arguments. An empty key sequence
  // gives an item that works from the menu only.
  auto item = [this](const char* name, const char* caption, QKeySequence key, void (TAlleleReportFrame::*handler)()) {
    QAction* a = pmnGrid->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      // Limits the key to this frame and its children, so Insert or Delete pressed elsewhere in
      // the window does not edit peaks. The context counts from the widgets that hold the action,
      // hence the addAction on the frame as well as on the menu.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);  // the key works while the grid has the focus
    }
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  miInsertPeak = item("miInsertPeak", "Insert a Peak at this Bin Site", QKeySequence(Qt::Key_Insert),
                      &TAlleleReportFrame::miInsertPeakClick);
  miDeletePeak = item("miDeletePeak", "Delete Peaks", QKeySequence(Qt::Key_Delete), &TAlleleReportFrame::miDeletePeakClick);
  // Stays hidden until OnBuildFinished shows it, as does miConfirmPeak below.
  miDeletePeak->setVisible(false);
  mniDeleteUndetermined = item("mniDeleteUndetermined", "Delete Undetermined Peaks", QKeySequence(),
                               &TAlleleReportFrame::mniDeleteUndeterminedClick);
  mniDeleteChecked =
      item("mniDeleteChecked", "Delete Checked Peaks", QKeySequence(), &TAlleleReportFrame::mniDeleteCheckedClick);
  miConfirmPeak = item("miConfirmPeak", "Confirm Peaks", QKeySequence(Qt::CTRL | Qt::Key_M),
                       &TAlleleReportFrame::miConfirmPeakClick);
  miConfirmPeak->setVisible(false);
  N3 = pmnGrid->addSeparator();
  N3->setObjectName("N3");
  miDeleteBinSite =
      item("miDeleteBinSite", "Delete Bin Columns", QKeySequence(), &TAlleleReportFrame::miDeleteBinSiteClick);

  // These two pointers hand the dialogs to the inherited report code, which calls them through
  // plain function pointers.
  peakInfoPresenter = &TAlleleInfoDlg::ShowPeakInfo;
  binSiteEditor = &TReportBinSiteDialog::Execute;

  ImageList1 = std::make_unique<ClImageList>(16, 16);
  AddQualityIcons(*ImageList1);
  // The id goes to the image list unchanged, so the ids in the grid must match the order used in
  // AddQualityIcons.
  grdReport->icons = [this](int id) { return ImageList1->Image(id); };
  ui::Grid& grid = grdReport->grid();
  grid.drawCell = [this](int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
    grdReportDrawCell(col, row, rect, state, ctx);
  };
  // The assignment replaces any handler set earlier, so grdReportMouseUp has to call the base
  // frame's version itself.
  grid.input.onMouseUp = [this](const ui::GridMouse& e) { grdReportMouseUp(e); };
  // Tool tip and resize events of a scrolling view arrive at its viewport, so eventFilter has to
  // watch that and not grdReport.
  grdReport->viewport()->installEventFilter(this);
  grid.input.onDoubleClick = [this](const ui::GridMouse& e) { grdReportDblClick(e); };
  // The click position is stored first, so that whatever pmnGridPopup runs sees the current click,
  // and the items are set up before the menu opens. popup returns at once; the chosen item's
  // handler runs later.
  grdReport->onContextMenu = [this](int x, int y) {
    mouseX = x;
    mouseY = y;
    pmnGridPopup();
    pmnGrid->popup(grdReport->viewport()->mapToGlobal(QPoint(x, y)));
  };

  PopActionHelp = new QMenu(this);
  PopActionHelp->setObjectName("PopActionHelp");
  miActionHelp = PopActionHelp->addAction("Report Table Actions:");
  miActionHelp->setObjectName("miActionHelp");
  N7 = PopActionHelp->addSeparator();
  N7->setObjectName("N7");
  // Follows N7 directly for now; the action topics are inserted between the two below.
  miSeparator = PopActionHelp->addSeparator();
  miSeparator->setObjectName("miSeparator");
  miQualityReasonsHelp = PopActionHelp->addAction("Peak Quality Reasons:");
  miQualityReasonsHelp->setObjectName("miQualityReasonsHelp");
  N5 = PopActionHelp->addSeparator();
  N5->setObjectName("N5");
  connect(miActionHelp, &QAction::triggered, this, [this] { miActionHelpClick(miActionHelp); });
  connect(miQualityReasonsHelp, &QAction::triggered, this, [this] { miQualityReasonsHelpClick(miQualityReasonsHelp); });
  // The actions go in before miSeparator (after N7), the reasons at the end (after N5).
  auto topic = [this](const St_HelpEntry& entry, int tag, QAction* before, void (TAlleleReportFrame::*handler)(QAction*)) {
    QAction* item = nullptr;
    if (!entry.title || !*entry.title) {
      item = new QAction(PopActionHelp);
      item->setSeparator(true);
      tag = -1;
    } else {
      item = new QAction(ui::toQString(entry.title), PopActionHelp);
      connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    }
    // The tag is the table index and not the menu position. If entry 2 is a separator, entry 3
    // still carries tag 3 and opens its own text.
    item->setProperty(kTag, tag);
    // With a null before, insertAction appends, which is how the quality reasons end up after N5.
    PopActionHelp->insertAction(before, item);
  };
  for (int i = 0; i < kReportActionHelpCount; ++i)
    topic(ReportActionHelp[i], i, miSeparator, &TAlleleReportFrame::miActionHelpClick);
  for (int i = 0; i < kPeakQualityHelpCount; ++i)
    topic(PeakQualityHelp[i], i, nullptr, &TAlleleReportFrame::miQualityReasonsHelpClick);
  connect(btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });

  // The base constructor reached only its own operations.
  ClearReport();
}

// Defined here because the header only forward declares ClImageList, and the unique_ptr needs the
// complete type to delete it.
TAlleleReportFrame::~TAlleleReportFrame() = default;

// This and the similar one-line overrides route the frame's virtual calls to the ClAlleleReport
// implementation. The class name in the call is essential: without it the override would call
// itself without end.
bool TAlleleReportFrame::ClearGrid() { return ClAlleleReport::ClearGrid(); }

void TAlleleReportFrame::WriteReportHeader(std::ostream& out) { ClAlleleReport::WriteReportHeader(out); }

std::string TAlleleReportFrame::GetDefaultFileName() { return ClAlleleReport::GetDefaultFileName(); }

void TAlleleReportFrame::BuildTable() { ClAlleleReport::BuildTable(); }

// Copies the menu's check marks into the report's fields before sorting, because the sort itself
// takes its directions from those fields and not from the widgets.
void TAlleleReportFrame::SortTable() {
  columnSortAscending = IsSortAscending();
  markerSortAscending = miMarkerAscend->isChecked();
  ClAlleleReport::SortTable();
}

// Unlike its neighbours, this one goes to the base frame's implementation.
void TAlleleReportFrame::RefreshTable(bool resort, bool keepPosition) { TReportFrame::RefreshTable(resort, keepPosition); }

void TAlleleReportFrame::MoveSelection(int direction) { ClAlleleReport::MoveSelection(direction); }

// Asks for the keys' state at this moment, whereas keyboardModifiers would give the state as of
// the last event received.
bool TAlleleReportFrame::CtrlHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TAlleleReportFrame::SelectCellOf(ClSample* sample, St_AllelePeak* peak) { ClAlleleReport::SelectCellOf(sample, peak); }

void TAlleleReportFrame::SelectBinSiteCell(ClSample* sample, St_PeakSite* site) {
  ClAlleleReport::SelectBinSiteCell(sample, site);
}

// Handles tool tips completely and resizes in passing; every other event goes straight to the base
// filter.
bool TAlleleReportFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdReport->viewport()) {
    if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const ui::GridLayout& layout = grdReport->grid().layout;
      const ui::GridCoord cell = layout.mouseToCell(help->pos().x(), help->pos().y());
      std::string whole;
      // Outside the cells the coordinates are negative. The text then stays empty, and so a tip
      // left from another cell is hidden.
      if (cell.col >= 0 && cell.row >= 0)
        whole = CutCellText(cell.col, cell.row, layout.cellRect(cell.col, cell.row), ui::QtTextMetrics(grdReport->viewport()));
      if (whole.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), ui::toQString(whole), grdReport->viewport());
      // Consumes the event, so that the viewport's default tool tip handling does not run as well.
      return true;
    }
    // Without a grid there is no sample column to fit. The event is passed on afterwards, so the
    // view still does its own resizing.
    if (event->type() == QEvent::Resize && HasGrid())
      FitSampleColumn(ui::QtTextMetrics(grdReport->viewport()), grdReport->viewport()->width());
  }
  return TReportFrame::eventFilter(watched, event);
}

// Refits the sample column, since a rebuild gives no resize event, and shows the peak items that
// only make sense with a table.
void TAlleleReportFrame::OnBuildFinished() {
  FitSampleColumn(ui::QtTextMetrics(grdReport->viewport()), grdReport->viewport()->width());
  miInsertPeak->setVisible(false);
  miDeletePeak->setVisible(true);
  miConfirmPeak->setVisible(true);
  spbBinColumn->setEnabled(false);
}

void TAlleleReportFrame::grdReportDrawCell(int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
  DrawReportCell(col, row, rect, state, ctx);
}

// The same click is offered to three handlers in turn, the base frame first, then the peak
// information, then the editing.
void TAlleleReportFrame::grdReportMouseUp(const ui::GridMouse& e) {
  TReportFrame::grdReportMouseUp(e);
  PeakInfoClick(e);
  EditAlleleClick(e);
}

// Takes Ctrl from the mouse event itself, so the result does not depend on the key still being
// held.
void TAlleleReportFrame::grdReportDblClick(const ui::GridMouse& e) { OpenClickedCell((e.modifiers & ui::Mod::Ctrl) != 0); }

void TAlleleReportFrame::pmnGridPopup() {
  TReportFrame::pmnGridPopup();
  const St_PopupState state = PreparePopup();
  // A submenu's caption and enabled state in its parent menu belong to its menuAction.
  miSortbyMarker->menuAction()->setEnabled(state.sortEnabled);
  miSortbyMarker->menuAction()->setText(ui::toQString(state.sortCaption));
  miInsertPeak->setVisible(false);
  miInsertPeak->setEnabled(false);
  miDeleteBinSite->setVisible(state.deleteBinColumnsVisible);
  // The separator goes with the only item below it, so the popup does not end in a stray line.
  N3->setVisible(state.deleteBinColumnsVisible);
}

// The check mark is set before sorting because SortTable reads it. Choosing the direction already
// checked sorts again.
void TAlleleReportFrame::miSortByMarkerClick(QAction* sender) {
  sender->setChecked(true);
  SortByMarker(sender == miMarkerAscend);
}

// The begin and end calls must stay paired, so an early return must not be added between them.
void TAlleleReportFrame::spbBinColumnClick() {
  BeginReportUpdate();
  EditBinColumns();
  EndReportUpdate();
}

void TAlleleReportFrame::miInsertPeakClick() { InsertPeakAtBinSite(); }
// The number selects which peaks go: 1 for the plain delete, 2 for undetermined ones and 3 for
// checked ones.
void TAlleleReportFrame::miDeletePeakClick() { DeleteSelectedPeaks(1); }
void TAlleleReportFrame::mniDeleteUndeterminedClick() { DeleteSelectedPeaks(2); }
void TAlleleReportFrame::mniDeleteCheckedClick() { DeleteSelectedPeaks(3); }
void TAlleleReportFrame::miConfirmPeakClick() { ConfirmSelectedPeaks(); }
void TAlleleReportFrame::miDeleteBinSiteClick() { DeleteBinColumns(); }
void TAlleleReportFrame::spbDeleteUndeterminedAllelesClick() { DeleteAllUndetermined(); }
void TAlleleReportFrame::spbConfirmAllPeaksClick() { ConfirmAllChecked(); }

void TAlleleReportFrame::SetProject(ClProject* newProject, ClSampleViewer* newViewer) {
  TReportFrame::SetProject(newProject, newViewer);
  BindAlleleViewer(newViewer);
}

void TAlleleReportFrame::ValidateReportStyle() { ClAlleleReport::ValidateReportStyle(); }

void TAlleleReportFrame::ReloadReport() {
  ValidateReportStyle();
  TReportFrame::ReloadReport();
}

int TAlleleReportFrame::EditSettings() {
  // The dialog writes straight into reportSettings, so the old values must be saved before it
  // opens. Changing style from 0 to 2 returns 1; changing only some other option returns 0.
  const int style = reportSettings.style;
  const bool vertical = reportSettings.IsVertical;
  if (!TAlleleReportSettingDlg::Execute(&reportSettings)) return -1;
  return reportSettings.style != style || reportSettings.IsVertical != vertical ? 1 : 0;
}

void TAlleleReportFrame::ApplySettings() {
  // Cleared before the base call, whose rebuild would otherwise still use the old filter.
  // sortMarker is left as it is.
  markerFilter = nullptr;
  TReportFrame::ApplySettings();
}

// Both fields are set before the viewer and the table are updated, so that anything reacting to
// those calls sees the new marker. The viewer is skipped when none is bound.
void TAlleleReportFrame::SetCurrentMarker(ClLocus* marker) {
  markerFilter = marker;
  sortMarker = marker;
  if (alleleViewer) alleleViewer->ShowMarker(marker, true);
  RefreshTable(FragConfig.AutoSort, false);
}

void TAlleleReportFrame::btnHelpClick() {
  // Opens the menu at the button's lower left edge, overlapping it by one pixel.
  PopActionHelp->popup(btnHelp->mapToGlobal(QPoint(1, btnHelp->height() - 1)));
}

void TAlleleReportFrame::miActionHelpClick(QAction* sender) {
  // The heading has no tag, and a missing property reads as 0, the same as the first topic. The
  // first argument is therefore needed to tell the two apart.
  ShowReportActionHelp(sender == miActionHelp, sender->property(kTag).toInt());
}

void TAlleleReportFrame::miQualityReasonsHelpClick(QAction* sender) {
  // Uses the same heading test as miActionHelpClick, but the tag is an index into PeakQualityHelp.
  ShowPeakQualityHelp(sender == miQualityReasonsHelp, sender->property(kTag).toInt());
}

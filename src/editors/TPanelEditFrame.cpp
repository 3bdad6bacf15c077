// TPanelEditFrame.cpp: the panel edit frame's widgets, bound to ClPanelEditor and PanelEditMouse.
#include "editors/TPanelEditFrame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "alleles/TDlgBinEditor.h"
#include "core/AppMsgManager.h"
#include "core/UserMessages.h"
#include "editors/TCreateMarkerDlg.h"
#include "editors/TDlgModifyPanel.h"
#include "editors/headless/panel_edit_drawing.h"
#include "model/ClSample.h"
#include "ui/core/services.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_text_metrics.h"

namespace {
// Shows a panel's markers and alleles over the sample charts and lets the user edit them by mouse,
// menu, table and toolbar. Editor holds the panel, the selection and the modified flag; Mouse
// turns pointer and key input into a set of effects, which Apply carries out on the chart, the
// table, the title and the menus. Commands change the panel through Editor or a dialog, then mark
// it modified and repaint. The editor's ShownDye is a copy of the frame's, refreshed before the
// steps that depend on it.
constexpr int kAlleleStage = 2;
constexpr int kWarning = MsgBox::kOk | MsgBox::kIconWarning;
constexpr int kConfirm = MsgBox::kYesNo | MsgBox::kIconQuestion;

QToolButton* ToolButton(QToolBar* bar, const char* name, const char* text, const char* hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  bar->addWidget(b);
  return b;
}
}  // namespace

// Extends the toolbar of the base frame, moves its chart into a splitter above the bin table and
// the information text, and connects chart and table to Editor and Mouse. Qt parents own the
// widgets.
TPanelEditFrame::TPanelEditFrame(QWidget* owner) : TSampleOverlayChartFrame(owner) {
  setObjectName("PanelEditFrame");
  SetDataKind(kAlleleStage);
  ToolBar->addSeparator();
  tbRangeCheck = ToolButton(ToolBar, "tbRangeCheck", "Range", "Check Range in Edit");
  tbRangeCheck->setCheckable(true);
  tbRangeCheck->setChecked(true);
  ToolBar->addSeparator();
  tbMatchPanel = ToolButton(ToolBar, "tbMatchPanel", "Major", "Major Adjustment of Panel");
  tbAdjustPanel = ToolButton(ToolBar, "tbAdjustPanel", "Minor", "Minor Adjustment of Panel");
  connect(tbMatchPanel, &QToolButton::clicked, this, &TPanelEditFrame::tbMatchPanelClick);
  connect(tbAdjustPanel, &QToolButton::clicked, this, &TPanelEditFrame::tbAdjustPanelClick);

  pnlTitle = new QLabel("Panel", this);
  pnlTitle->setObjectName("pnlTitle");
  // A label does not paint its own background by default; without this the palette's window colour
  // would not show.
  pnlTitle->setAutoFillBackground(true);
  QPalette palette = pnlTitle->palette();
  palette.setColor(QPalette::Window, ui::toQColor(ui::Color::fromTColor(ui::tc::clWindow)));
  pnlTitle->setPalette(palette);
  // TColor keeps blue in the high byte, so 0xFF0000 is blue.
  SetTitleColor(0xFF0000);

  lvLocusTable = new TListEditFrame(this);
  lvLocusTable->setObjectName("lvLocusTable");
  rtfInfo = new QPlainTextEdit(this);
  rtfInfo->setObjectName("rtfInfo");
  rtfInfo->setReadOnly(true);
  rtfInfo->setFont(QFont("Courier New", 9));
  rtfInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* lower = new QSplitter(Qt::Vertical, this);
  lower->setObjectName("Panel3");
  lower->addWidget(lvLocusTable);
  lower->addWidget(rtfInfo);
  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  // The cast is unchecked: the base frame must have set a QVBoxLayout as its layout.
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The chart leaves the base frame's column before the splitter adopts it, so that only one of
  // them manages its geometry.
  column->removeWidget(pnlSampleChart);
  Splitter->addWidget(pnlSampleChart);
  Splitter->addWidget(lower);
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 2);
  pnlSampleChart->setMinimumHeight(50);
  // The starting heights have the same 3 to 2 proportion as the stretch factors above.
  Splitter->setSizes({420, 280});
  lower->setSizes({170, 110});
  column->addWidget(pnlTitle);
  column->addWidget(Splitter, 1);
  // The information text keeps its height; the chart keeps its share of the rest.
  lower->setStretchFactor(0, 1);
  lower->setStretchFactor(1, 0);
  // FrameResize and SplitterMoved take the height of the information text through this second
  // pointer.
  Panel2 = rtfInfo;
  connect(Splitter, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });
  // The resize of the gray bar reaches this frame only through eventFilter, which then adjusts the
  // slider.
  pnlGrayBar->installEventFilter(this);

  pmnEditBin = new QMenu(this);
  pmnEditBin->setObjectName("pmnEditBin");
  auto item = [this](const char* text, void (TPanelEditFrame::*slot)()) {
    QAction* a = pmnEditBin->addAction(text);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  miEditBin = item("&Edit Allele", &TPanelEditFrame::miEditBinClick);
  miInsertBin = item("&Insert Allele", &TPanelEditFrame::miInsertBinClick);
  miDeleteBin = item("&Delete Allele", &TPanelEditFrame::miDeleteBinClick);
  miEditMarker = item("&Edit Marker...", &TPanelEditFrame::miEditMarkerClick);
  miDelMarker = item("&Delete Marker", &TPanelEditFrame::miDelMarkerClick);
  miCreateMarker = item("&Create Marker", &TPanelEditFrame::miCreateMarkerClick);
  miDeleteAlleles = item("&Delete Alleles", &TPanelEditFrame::miDeleteAllelesClick);
  miAdjustMarker = item("Adjust Marker", &TPanelEditFrame::miAdjustMarkerClick);
  connect(pmnEditBin, &QMenu::aboutToShow, this, &TPanelEditFrame::pmnEditBinPopup);
  // The bin table shares the chart's menu for customised panels (the hit test decides).
  ui::Grid& table = lvLocusTable->grid().grid();
  // The table's own handler is captured before it is replaced. It runs first and its answer is
  // returned, so the extra reset does not change whether the click counts as handled.
  table.input.onMouseDown = [this, own = table.input.onMouseDown](const ui::GridMouse& e) {
    const bool eaten = own && own(e);
    lvLocusTableMouseDown();
    return eaten;
  };
  lvLocusTable->grid().onContextMenu = [this](int x, int y) {
    // Apply sets this flag from the popup owner; when it is off, a right click on the table opens
    // nothing.
    if (!m_TableHasPopup) return;
    pmnEditBin->popup(lvLocusTable->grid().viewport()->mapToGlobal(QPoint(x, y)));
  };

  // The size scale runs along the top, as on the sample charts; the marker bars and their titles
  // stand above its labels, the bin labels under the plot.
  SetHorizontalAxis(ui::AxisId::Top);
  Chart.axis(ui::AxisId::Top).setVisible(true);
  Chart.setMargin(ui::Side::Top, 2, ui::MarginUnit::Pixels);
  // The base frame draws first, so the panel lies over its drawing. The scene holds pointers only,
  // so the dye and display mode stored in Editor just before the call are the ones drawn.
  Chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) {
    ChartBeforeDrawSeries(ctx);
    St_PanelEditScene scene;
    scene.Editor = &Editor;
    scene.Chart = &Chart;
    Editor.ShownDye = GetShownDye();
    Editor.DisplayMode = SetDisplayMode(-1);
    DrawPanelEdit(ctx, scene);
  };
  // Each pointer handler runs in the same order: the base frame reacts, Mouse gets the present
  // chart geometry, then its effects are applied. The geometry is copied at each event because a
  // zoom or resize may have changed it since the last.
  Chart.onMouseDown = [this](const ui::PointerInput& in) {
    ChartMouseDown(in);
    Mouse.Geometry = Chart.geometry();
    Apply(Mouse.press(in));
  };
  Chart.onMouseMove = [this](const ui::PointerInput& in) {
    ChartMouseMove(in);
    Mouse.Geometry = Chart.geometry();
    Apply(Mouse.move(in));
  };
  Chart.onMouseUp = [this](const ui::PointerInput& in) {
    ChartMouseUp(in);
    Mouse.Geometry = Chart.geometry();
    Apply(Mouse.release(in));
  };
  Chart.onUserUndoZoom = [this] { ChartUndoZoomPanel(); };
  // Lets Mouse ask for a new allele. The dialog lives only for this call and its result goes
  // straight back to Mouse.
  Mouse.InsertBin = [this](ClPanel* panel, float size, float left, float right, int dye) -> St_Allele* {
    TDlgBinEditor dialog(this, panel);
    return dialog.InsertBin(panel, size, left, right, dye);
  };
  UpdateAdjustButtons();
}

TPanelEditFrame::~TPanelEditFrame() = default;

// Starts over with an unmodified editor. The count is set after the reset, so the reset cannot
// overwrite it.
void TPanelEditFrame::SetDyeCount(int count) {
  TSampleOverlayChartFrame::SetDyeCount(count);
  Editor.Reset();
  Editor.DyeCount = count;
  SetModified(false, false);
  UpdateAdjustButtons();
}

// The full repaint also rebuilds the table without a selected row. Code that must keep the
// selection calls the base class version directly, as SelectMarker, SelectBin and Apply do.
void TPanelEditFrame::RepaintChart() {
  TSampleOverlayChartFrame::RepaintChart();
  FillLocusTable(nullptr);
  UpdateAdjustButtons();
}

void TPanelEditFrame::SetTitleColor(std::uint32_t tcolor) {
  QPalette palette = pnlTitle->palette();
  palette.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(tcolor)));
  pnlTitle->setPalette(palette);
}

// The vertical scale is fitted again after each change of the visible sizes.
void TPanelEditFrame::SetSizeRange(double from, double to) {
  Chart.axis(HorizontalAxis()).setRange(from, to);
  AutoScaleY();
}

// Takes over a panel as unmodified, zooms to it and brings the menus, information text, table and
// buttons in line with it.
void TPanelEditFrame::SetPanel(ClPanel* panel) {
  Editor.SetPanel(panel);
  // The menus follow the new panel's kind before the mouse first crosses the chart.
  St_PanelMouseEffects owners;
  owners.popupOwner = Mouse.PopupOwner();
  Apply(owners);
  // The larger count wins: 5 in the editor and 4 in the frame leaves 5.
  Editor.DyeCount = std::max(Editor.DyeCount, m_DyeCount);
  SetModified(false, false);
  ShowInfo(true);
  ZoomToDye();
  FillLocusTable(nullptr);
  UpdateAdjustButtons();
}

// The flag is set before the title is built, since the title text comes from Editor. A repaint
// needs both arguments true; clearing the flag never repaints.
void TPanelEditFrame::SetModified(bool modified, bool repaint) {
  Editor.Modified = modified;
  if (modified && repaint) RepaintChart();
  pnlTitle->setText(ui::toQString(Editor.Title()));
}

void TPanelEditFrame::ZoomToDye() {
  Editor.ShownDye = GetShownDye();
  // With no range to offer, the axis stays where it is; the repaint follows either way.
  if (const auto range = Editor.PanelZoomRange()) SetSizeRange(range->first, range->second);
  RepaintChart();
}

void TPanelEditFrame::ChartUndoZoomPanel() {
  // Without samples the zoom goes back to the panel's own range; with samples the base frame
  // undoes it.
  if (GetSampleCount() == 0)
    ZoomToDye();
  else
    ChartUndoZoom();
}

// Follows the marker to its dye and size range, then refreshes information, table and chart in
// that order.
void TPanelEditFrame::SelectMarker(const std::string& name) {
  Editor.ShownDye = GetShownDye();
  const auto result = Editor.SelectMarker(name);
  // The index is checked against the menu entries, as the editor's dye may lie beyond those the
  // frame offers.
  if (result.dyeChanged && Editor.ShownDye < int(m_DyeEntries.size()))
    SelectDyeMenuItem(m_DyeEntries[size_t(Editor.ShownDye)]);
  if (result.range) SetSizeRange(result.range->first, result.range->second);
  // When no marker is current, the text describes the whole panel.
  ShowInfo(Editor.CurrentMarker == nullptr);
  FillLocusTable(Editor.SelectedBin);
  // The frame's own RepaintChart would refill the table and drop the row just selected.
  TSampleOverlayChartFrame::RepaintChart();
}

// A null bin clears the selection: the table is refilled with no row chosen.
void TPanelEditFrame::SelectBin(St_Allele* bin) {
  Editor.SelectedBin = bin;
  FillLocusTable(bin);
  TSampleOverlayChartFrame::RepaintChart();
}

void TPanelEditFrame::ShowInfo(bool panelLevel) {
  const auto lines = Editor.InfoLines(panelLevel);
  // No lines at all means the present text stays; an empty list would clear it.
  if (!lines) return;
  QString text;
  for (const std::string& line : *lines) text += ui::toQString(line) + "\n";
  rtfInfo->setPlainText(text);
}

// Rebuilds the table from the editor's rows and selects the row of current; null selects none.
void TPanelEditFrame::FillLocusTable(St_Allele* current) {
  Editor.ShownDye = GetShownDye();
  if (!Editor.Panel) {
    if (lvLocusTable->GetItemCount() > 0) lvLocusTable->Clear();
    return;
  }
  lvLocusTable->Clear();
  const std::vector<St_PanelBinRow> rows = Editor.TableRows();
  // Columns are made once, sized to the first rows; a width the user drags stays after.
  if (lvLocusTable->GetColumnCount() == 0) {
    const ui::QtTextMetrics metrics(lvLocusTable->grid().viewport());
    const ui::FontSpec font = lvLocusTable->grid().grid().font;
    const std::vector<int> widths =
        PanelTableColumnWidths(rows, [&](const std::string& text) { return metrics.width(font, text); });
    for (int c = 0; c < kPanelTableColumns; ++c) {
      ui::St_LEColumn* column =
          lvLocusTable->AddColumn(kPanelTableTitles[c], uint16_t(widths[size_t(c)]), uint16_t(kPanelTableMaxLengths[c]));
      column->editable = 0;
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    // The row index goes into the item's data and is how the callbacks and the selection below
    // find the row. The first cell is passed to AddItem, the others become its texts.
    ui::St_LEItem* item = lvLocusTable->AddItem(rows[i].cells[0], int32_t(i), 0);
    item->texts.assign(rows[i].cells.begin() + 1, rows[i].cells.end());
  }
  // Both callbacks hold their own copy of the rows, since they run after this method has returned.
  // The copies still point at the panel's alleles, so the table has to be refilled after alleles
  // are deleted; each refill replaces both callbacks.
  lvLocusTable->model().onCellColor = [this, rows](ui::St_LEItem* item, int column, ui::DisplayList& canvas) {
    if (!item || item->data < 0 || size_t(item->data) >= rows.size()) return;
    const St_PanelBinRow& row = rows[size_t(item->data)];
    ui::FontSpec font = canvas.font();
    // The first two columns take the dye colour, the others black.
    font.color = ui::Color::fromTColor(column <= 1 ? row.dyeColor : 0x0);
    font.bold = row.bold;
    canvas.setFont(font);
    // Only the last column is marked, in yellow (0x00FFFF as a TColor).
    if (column == kPanelTableColumns - 1 && row.highlight) canvas.setBrush(ui::Color::fromTColor(0x00FFFF));
  };
  // Selects the row's allele and scrolls the chart to it if it lies outside the visible sizes. It
  // repaints through the base class, because the frame's own version would rebuild the table from
  // within its callback.
  lvLocusTable->model().onSelectItem = [this, rows](ui::St_LEItem* item) {
    if (!item || item->data < 0 || size_t(item->data) >= rows.size()) return;
    St_Allele* bin = rows[size_t(item->data)].bin;
    Editor.SelectedBin = bin;
    const ui::ChartAxis& axis = Chart.axis(HorizontalAxis());
    const double span = axis.max() - axis.min();
    // The width of the view is kept and the allele lands a tenth from the edge it was beyond. With
    // 100 to 200 visible, size 80 gives 70 to 170 and size 250 gives 160 to 260.
    if (bin->Size < axis.min()) SetSizeRange(bin->Size - span * 0.1, bin->Size + span * 0.9);
    if (bin->Size > axis.max()) SetSizeRange(bin->Size - span * 0.9, bin->Size + span * 0.1);
    TSampleOverlayChartFrame::RepaintChart();
  };
  for (size_t i = 0; i < rows.size(); ++i)
    if (current && rows[i].bin == current) lvLocusTable->SelectItemByData(int32_t(i));
}

// Gathers the traces that the editor's adjustments work on. Mean and max are pointers into this
// frame, so the result is built for each command and not kept.
St_PanelOverlay TPanelEditFrame::Overlay() const {
  St_PanelOverlay overlay;
  overlay.samples = AlleleStagesOf(Samples());
  overlay.mean = &m_MeanTraces;
  overlay.max = &m_MaxTraces;
  // The first sample speaks for all; -1 stands for no standard dye when there is none or its entry
  // is null.
  overlay.standardDye = Samples().empty() || !Samples()[0] ? -1 : Samples()[0]->SizingState.StandardDye;
  return overlay;
}

// The kind of panel decides whether the two buttons are seen, the editor whether they can be used,
// given that samples are present.
void TPanelEditFrame::UpdateAdjustButtons() {
  const bool shown = Editor.PanelKind == PanelKindCustomized || Editor.PanelKind == PanelKindProject;
  const bool enabled = Editor.AdjustmentsEnabled(GetSampleCount() > 0);
  for (QToolButton* b : {tbMatchPanel, tbAdjustPanel}) {
    if (!b) continue;
    b->setVisible(shown || Editor.PanelKind == PanelKindTemplate);
    b->setEnabled(enabled);
  }
}

// Carries out what Mouse asked for; a field left unset changes nothing. Dye and range come before
// the information and table, which depend on the shown state. The command runs after them because
// it may open a dialog, and the chart is repainted last.
void TPanelEditFrame::Apply(const St_PanelMouseEffects& fx) {
  if (fx.cancelMouse) Chart.cancelMouse = *fx.cancelMouse;
  if (fx.popupOwner) {
    const bool menu = *fx.popupOwner != En_PanelPopupOwner::None;
    // Menu and automatic popup are set in one call, so each of these two steps passes the other's
    // present value through unchanged.
    Chart.setPopupMenu(menu ? pmnEditBin : nullptr, Chart.autoPopup());
    m_TableHasPopup = *fx.popupOwner == En_PanelPopupOwner::ChartAndTable;
  }
  if (fx.autoPopup) Chart.setPopupMenu(Chart.popupMenu(), *fx.autoPopup);
  if (fx.cursor) {
    const Qt::CursorShape shape = *fx.cursor == En_PanelCursor::HSplit  ? Qt::SplitHCursor
                                  : *fx.cursor == En_PanelCursor::Cross ? Qt::CrossCursor
                                                                        : Qt::ArrowCursor;
    if (ChartControl()) ChartControl()->setCursor(shape);
  }
  if (fx.titleColor) SetTitleColor(*fx.titleColor);
  if (fx.setOverlay) Chart.setOverlay(fx.overlay);
  if (fx.clearOverlay) Chart.clearOverlay();
  if (fx.dyeChanged && Editor.ShownDye < int(m_DyeEntries.size())) SelectDyeMenuItem(m_DyeEntries[size_t(Editor.ShownDye)]);
  if (fx.range) SetSizeRange(fx.range->first, fx.range->second);
  if (fx.showInfo) ShowInfo(Editor.CurrentMarker == nullptr);
  if (fx.refillTable) FillLocusTable(Editor.SelectedBin);
  // Not tied to any effect: input may have changed the editor's title text without asking for a
  // refresh.
  pnlTitle->setText(ui::toQString(Editor.Title()));
  switch (fx.command) {
    case En_PanelCommand::EditAllele: miEditBinClick(); break;
    case En_PanelCommand::EditMarker: miEditMarkerClick(); break;
    case En_PanelCommand::MarkerSelected:
      // The context pointer is handed back to the listener untouched.
      if (Editor.OnMarkerSelected) Editor.OnMarkerSelected(Editor.OnMarkerSelectedContext, Editor.ClickedMarker);
      break;
    case En_PanelCommand::None: break;
  }
  if (fx.repaint) TSampleOverlayChartFrame::RepaintChart();
}

// A click in the table forgets the chart position. With MarkedX at -1 the popup is built as having
// no marked point, and miInsertBinClick does nothing.
void TPanelEditFrame::lvLocusTableMouseDown() {
  Editor.HotMarker = nullptr;
  Mouse.MarkedX = -1;
  Mouse.MarkedY = -1;
  Mouse.AutoPopup = true;
  Chart.setPopupMenu(Chart.popupMenu(), true);
}

void TPanelEditFrame::resizeEvent(QResizeEvent* event) {
  TSampleOverlayChartFrame::resizeEvent(event);
  FrameResize();
}

bool TPanelEditFrame::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed here; the base class decides whether it is consumed.
  if (watched == pnlGrayBar && event->type() == QEvent::Resize) Panel4Resize();
  return TSampleOverlayChartFrame::eventFilter(watched, event);
}

void TPanelEditFrame::FrameResize() {
  // The share is taken from the first laid-out heights; until then nothing is moved.
  if (m_ChartRatio < 0) {
    if (isVisible()) SplitterMoved();
    return;
  }
  const QList<int> sizes = Splitter->sizes();
  if (sizes.size() != 2) return;
  // The information text keeps its height and the chart gets its share of the rest, at least 10
  // pixels. A frame of 800 with a text of 100 and a share of 0.5 gives the chart 350.
  const int chart = std::max(10, int((height() - Panel2->height()) * m_ChartRatio));
  const int total = sizes[0] + sizes[1];
  // Keeps this resize from reaching SplitterMoved, which would measure the share anew and let
  // rounding shift it.
  QSignalBlocker quiet(Splitter);
  Splitter->setSizes({chart, std::max(0, total - chart)});
}

// Stores the chart's share of the height left beside the information text, for example 350 of 800
// - 100 as 0.5. The check keeps the divisor above zero.
void TPanelEditFrame::SplitterMoved() {
  if (height() > 0 && height() > Panel2->height()) m_ChartRatio = double(pnlSampleChart->height()) / (height() - Panel2->height());
}

void TPanelEditFrame::Panel4Resize() {
  // The slider takes half the bar, rounded down; a bar of 5 pixels or less leaves it as it was.
  if (pnlGrayBar->height() > 5) trkGrayScale->setFixedHeight(pnlGrayBar->height() / 2);
}

void TPanelEditFrame::HandleAppMessage(AppMessage& msg, bool&) {
  if (msg.kind != ui::MsgKind::KeyDown && msg.kind != ui::MsgKind::KeyUp) return;
  // Key messages for other windows are still passed on, but marked as not active, so Mouse sees
  // every press and release and can tell which are meant for this frame.
  const bool active = isVisible() && msg.window == static_cast<const void*>(window()) &&
                      QApplication::activeWindow() == window();
  Apply(Mouse.message(msg, active));
}

// Runs just before the menu opens. The editor decides which commands fit the present selection;
// the rest are hidden and disabled together.
void TPanelEditFrame::pmnEditBinPopup() {
  const St_PanelPopup p = Editor.Popup(Mouse.MarkedX >= 1, GetSampleCount() > 0);
  const std::pair<QAction*, bool> items[] = {{miEditBin, p.editAllele},       {miInsertBin, p.insertAllele},
                                             {miDeleteBin, p.deleteAllele},   {miEditMarker, p.editMarker},
                                             {miDelMarker, p.deleteMarker},   {miCreateMarker, p.createMarker},
                                             {miDeleteAlleles, p.deleteAlleles}, {miAdjustMarker, p.adjustMarker}};
  for (const auto& [action, on] : items) {
    action->setVisible(on);
    action->setEnabled(on);
  }
}

void TPanelEditFrame::miEditBinClick() {
  St_Allele* bin = Editor.SelectedBin;
  if (!Editor.Panel || !bin || !bin->owner) return;
  ClLocus* former = bin->owner;
  // The name is copied before the dialog runs, as the edit may move the allele to another marker.
  const std::string formerName = former->MarkerTitle;
  TDlgBinEditor dialog(this, Editor.Panel);
  if (St_Allele* edited = dialog.EditBin(Editor.Panel, bin)) {
    // This repaint empties the table's selection, so the marker and allele are selected after it.
    SetModified(true, true);
    SelectMarker(edited->owner ? edited->owner->MarkerTitle : "");
    SelectBin(edited);
    // The former marker is looked up again by name, so the notice concerns the marker the allele
    // came from, even if it now belongs to another.
    Editor.NotifyMarkerChanged(Editor.Panel->FindLocus(formerName, -1));
  } else {
    // No edit was made: the earlier selection is restored and the panel does not count as
    // modified.
    SelectMarker(formerName);
    SelectBin(bin);
  }
}

// Needs a marked point on the chart; -1 means there is none.
void TPanelEditFrame::miInsertBinClick() {
  if (!Editor.Panel || Mouse.MarkedX < 0) return;
  // The pixel becomes a size rounded to one decimal, so 123.47 turns into 123.5.
  const float size = RoundHalfEven(float(Chart.toValue(HorizontalAxis(), Mouse.MarkedX)), 0.1f);
  TDlgBinEditor dialog(this, Editor.Panel);
  if (St_Allele* bin = dialog.InsertBin(Editor.Panel, size, 0.5f, 0.5f, GetShownDye())) {
    SetModified(true, true);
    SelectMarker(bin->owner ? bin->owner->MarkerTitle : "");
    SelectBin(bin);
    Editor.NotifyMarkerChanged(bin->owner);
  }
}

void TPanelEditFrame::miDeleteBinClick() {
  if (!Editor.SelectedBin ||
      ui::message("You are going to delete an allele, continue?", "Confirm", kConfirm) != MsgBox::kIdYes)
    return;
  // Reached only with a selected allele and a Yes. The repaint below then rebuilds the table,
  // whose callbacks still hold the deleted allele's row.
  Editor.DeleteBin(Editor.SelectedBin);
  SetModified(true, false);
  RepaintChart();
}

// Edits the marker under the mouse or, if there is none, the current one. Template panels are
// shown read-only and stay unmodified.
void TPanelEditFrame::miEditMarkerClick() {
  if (!Editor.Panel) return;
  if (Editor.HotMarker) SelectMarker(Editor.HotMarker->MarkerTitle);
  ClLocus* marker = Editor.CurrentMarker;
  if (!marker) return;
  // The neighbours' limits start at -1, and GetNeighborLimits fills them in for the dialog.
  float prevUpper = -1, nextLower = -1;
  Editor.Panel->GetNeighborLimits(marker, prevUpper, nextLower);
  // The dialog works from a copy, so leaving it without OK does not touch the panel. The copy is
  // declared before the dialog and so outlives it.
  const ClLocus copy(*marker);
  TDlgModifyPanel dialog(this);
  dialog.SetMarker(&copy, prevUpper, nextLower);
  if (Editor.PanelKind == PanelKindTemplate) dialog.SetReadOnly();
  if (Editor.PanelKind == PanelKindProject) dialog.SetProjectMode();
  if (!dialog.Run()) return;
  std::string name;
  bool changed = false;
  // All values but the name go straight into the marker; the name comes back separately, since it
  // has to be unique in the panel.
  if (Editor.PanelKind != PanelKindTemplate) dialog.GetMarker(name, *marker, changed);
  if (changed && !name.empty() && name != marker->MarkerTitle) {
    // A name held by another marker is refused with a message, while the other changes stay in
    // force.
    ClLocus* other = Editor.Panel->FindLocus(name, -1);
    if (other && other != marker) {
      ui::message("Marker '" + name + "' already exists!", "Error", kWarning);
    } else {
      // Writes into the marker's fixed array; a longer name is cut to fit, with its terminating
      // zero.
      std::snprintf(marker->MarkerTitle, sizeof marker->MarkerTitle, "%s", name.c_str());
      Editor.NotifyMarkerChanged(marker);
    }
  }
  Editor.RecordChangedMarker(marker);  // project panels only, once per name
  if (Editor.PanelKind != PanelKindTemplate) SetModified(true, true);
  ShowInfo(false);
}

void TPanelEditFrame::miDelMarkerClick() {
  if (!Editor.HotMarker ||
      ui::message("You are going to delete a marker, continue?", "Confirm", kConfirm) != MsgBox::kIdYes)
    return;
  Editor.DeleteMarker(Editor.HotMarker);
  SetModified(true, false);
  RepaintChart();
}

// Deletes the alleles inside the marked region after a Yes.
void TPanelEditFrame::miDeleteAllelesClick() {
  if (!Editor.Panel || Editor.RegionBins.empty()) return;
  if (ui::message("You are going to delete the selected alleles, continue?", "Confirm", kConfirm) == MsgBox::kIdYes) {
    Editor.DeleteRegionBins();
    SetModified(true, false);
  }
  // The region is dropped after a No as well, so the marking disappears either way.
  Editor.RegionRect = {};
  Editor.RegionBins.clear();
  RepaintChart();
}

void TPanelEditFrame::miCreateMarkerClick() {
  // The editor gets the dialog as a function and runs it itself when it needs the user's choices.
  Editor.CreateMarkerFromRegion(Overlay(), MarkerCreateOptions, &TCreateMarkerDlg::Execute);
  // The editor has already settled the flag; passing it back unchanged only renews the title.
  SetModified(Editor.Modified, false);
  RepaintChart();
}

// Shared end of the successful adjustments: mark as modified, then one full repaint with table and
// buttons.
void TPanelEditFrame::AfterAdjustment() {
  SetModified(true, false);
  RepaintChart();
}

void TPanelEditFrame::miAdjustMarkerClick() {
  // The marker under the mouse is the one adjusted; a false result leaves flag and chart alone.
  if (Editor.AdjustMarker(Overlay(), Editor.HotMarker)) AfterAdjustment();
}

void TPanelEditFrame::tbMatchPanelClick() {
  if (!Editor.MajorAdjustment(Overlay())) return;
  // The listener runs before the repaint, so what it changes is already on the chart when it is
  // drawn.
  if (OnMajorAdjusted) OnMajorAdjusted();
  AfterAdjustment();
}

void TPanelEditFrame::tbAdjustPanelClick() {
  if (Editor.MinorAdjustment(Overlay())) AfterAdjustment();
}

// A null panel keeps the present one. A given panel is put into Editor directly, without SetPanel,
// so neither the zoom nor the modified flag is reset here.
void TPanelEditFrame::AutoCreatePanelMarkers(ClPanel* panel, int analysisType, int minIntensity) {
  if (panel) Editor.Panel = panel;
  Editor.AutoCreatePanelMarkers(Overlay(), analysisType, minIntensity);
  RepaintChart();
}

// False means that no marker was given or the editor refused it; the panel then stays unmodified.
bool TPanelEditFrame::InsertTemplateMarker(ClLocus* templateMarker) {
  if (!templateMarker || !Editor.InsertTemplateMarker(*templateMarker)) return false;
  SetModified(true, false);
  RepaintChart();
  return true;
}

// The argument serves to name the marker to remove. True says only that one was given, as the
// editor's removal reports nothing back here.
bool TPanelEditFrame::RemoveMarkerByName(ClLocus* marker) {
  if (!marker) return false;
  Editor.RemoveMarkerByName(*marker);
  SetModified(true, true);
  return true;
}

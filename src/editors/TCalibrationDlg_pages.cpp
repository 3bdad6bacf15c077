// TCalibrationDlg_pages.cpp: the score list, the paging of the small charts and the selection of
// the current sample.
#include "editors/TCalibrationDlg.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

#include "editors/TCalibrationChart.h"
#include "editors/headless/ClCalibrationPaging.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// Keeps the score list, the page of small charts and the current sample in step. ScoreRows holds
// the rows in shown order, and the data of a row is the sample's index in Samples, so SampleOfRow
// still finds the sample after a sort. Selecting a row turns the page if needed and then calls
// SelectSample; a double click on a chart goes the other way and moves the list's selection
// silently. ShowChartPage fills PageCharts with frames from ChartPool, which are reused between
// pages, and LayoutCharts places them and sets the scroll bar.
uint32_t TitleColor(const ClSample* sample, bool current) {
  if (current) return ui::tc::clRed;
  return sample && sample->IsDisabled() ? ui::tc::clGray : ui::tc::clBlue;
}

}  // namespace

// Gives null for a position outside the list and for a row whose index no longer fits Samples, so
// callers may pass the -1 of SelectedRow straight in.
ClSample* TCalibrationDlg::SampleOfRow(int listPosition) const {
  if (!Samples || listPosition < 0 || listPosition >= static_cast<int>(ScoreRows.size())) return nullptr;
  const int index = ScoreRows[size_t(listPosition)].data;
  return index >= 0 && index < Samples->GetCount() ? Samples->GetVector()[size_t(index)] : nullptr;
}

int TCalibrationDlg::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvScore->selectedItems();
  return selected.isEmpty() ? -1 : lvScore->indexOfTopLevelItem(selected.front());
}

// Searches the whole pool, hidden frames included. The result is an index into ChartPool, not into
// PageCharts.
int TCalibrationDlg::FindChartOfSample(const ClSample* sample) const {
  if (!sample) return -1;
  for (size_t i = 0; i < ChartPool.size(); ++i)
    if (ChartPool[i]->Sample == sample) return static_cast<int>(i);
  return -1;
}

void TCalibrationDlg::SetChartTitle(TCalibrationChart& frame, ClSample* sample) {
  frame.SetTitle(sample ? sample->GetFileName() : std::string(), TitleColor(sample, sample && sample == View.Current));
}

void TCalibrationDlg::FillScoreList() {
  const std::vector<ClSample*> samples = Samples ? Samples->GetVector() : std::vector<ClSample*>{};
  St_ScoreList list = BuildScoreList(samples);
  {
    // Names open whole where the dialog has room: the score panel takes at most half of it.
    const QFontMetrics metrics(lvScore->font());
    const int margins = 2 * lvScore->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvScore) + 8;
    FitScoreColumns(list, [&](const std::string& text) { return metrics.horizontalAdvance(ui::toQString(text)); },
                       margins, width() / 2);
  }
  ScoreColumns = static_cast<int>(list.columns.size());
  // Only the rows are moved out of list; its columns, width and statistics are still read below.
  ScoreRows = std::move(list.rows);
  Statistics = list.statistics;
  {
    const QSignalBlocker quiet(lvScore);
    lvScore->clear();
    lvScore->setColumnCount(ScoreColumns);
    QStringList captions;
    for (const St_ScoreColumn& c : list.columns) captions << ui::toQString(c.caption);
    lvScore->setHeaderLabels(captions);
    for (int c = 0; c < ScoreColumns; ++c) lvScore->setColumnWidth(c, list.columns[size_t(c)].width);
  }
  if (list.showStatistics) {
    ui::GridModel& m = grdStatDisabledSize->model();
    m.setRowCount(4);
    // With showStatistics set, statisticCells must hold at least four rows, each as long as the
    // first. It is indexed by row and then column, while setCell takes the column first.
    m.setColCount(static_cast<int>(list.statisticCells.front().size()));
    m.setColWidth(0, 120);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < m.colCount(); ++c) m.setCell(c, r, list.statisticCells[size_t(r)][size_t(c)]);
    grdStatDisabledSize->show();
  } else {
    grdStatDisabledSize->hide();
  }
  pnlScoreTable->resize(list.width, pnlScoreTable->height());
  // The second pane asks for at least 100 pixels. In a dialog 180 wide with a list of 90, the
  // remaining 90 is raised to 100, and the splitter shares out what it really has in proportion.
  Splitter1->setSizes({list.width, std::max(100, width() - list.width)});
  // This call also creates the items, so it must come before a row is selected. Column 2 is the
  // one SampleResized writes the score into.
  SortScoreList(2);
  // No blocker is active here, so the list's selection signals go out for the first row.
  if (!ScoreRows.empty()) lvScore->setCurrentItem(lvScore->topLevelItem(0));
}

// Rebuilds the items so that item r belongs to ScoreRows[r], which the other methods rely on when
// they use one number for both. Clearing the list also drops the selection; the blocker keeps that
// silent, and the callers restore a selection themselves.
void TCalibrationDlg::FillScoreItems() {
  const QSignalBlocker quiet(lvScore);
  lvScore->clear();
  QList<QTreeWidgetItem*> items;
  for (const St_ScoreRow& row : ScoreRows) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, ui::toQString(row.caption));
    for (size_t c = 0; c < row.subItems.size(); ++c) item->setText(int(c) + 1, ui::toQString(row.subItems[c]));
    // A name cut at its end shows whole as its tool tip.
    if (!row.subItems.empty()) item->setToolTip(1, ui::toQString(row.subItems[0]));
    item->setData(0, Qt::UserRole, row.data);
    items << item;
  }
  lvScore->addTopLevelItems(items);
  lvScoreCustomDrawItem();
}

void TCalibrationDlg::SortScoreList(int column) {
  ScoreSort.SortScoreList(ScoreRows, column, ScoreColumns);
  FillScoreItems();
}

void TCalibrationDlg::lvScoreColumnClick(int column) {
  const int selected = SelectedRow();
  // The selection is remembered by sample index, because the sort changes positions. If the
  // selected row 0 carries data 5 and that row ends up at position 3, row 3 is selected again and
  // its page is shown.
  const int selectedIndex = selected >= 0 ? ScoreRows[size_t(selected)].data : -1;
  if (!ScoreSort.ColumnClick(ScoreRows, column, ScoreColumns)) return;
  FillScoreItems();
  int position = 0;
  for (size_t i = 0; i < ScoreRows.size(); ++i)
    if (ScoreRows[i].data == selectedIndex) position = static_cast<int>(i);
  if (selectedIndex >= 0) {
    // The sample is still the same one, so selecting its row again must not run the selection
    // handling.
    const QSignalBlocker quiet(lvScore);
    lvScore->setCurrentItem(lvScore->topLevelItem(position));
  }
  ShowChartPage(selectedIndex >= 0 ? position : 0);
}

void TCalibrationDlg::lvScoreSelectItem() {
  const int row = SelectedRow();
  ClSample* sample = SampleOfRow(row);
  if (!sample) return;
  // The page is turned only when the sample is not on it already. A frame built by this turn still
  // gets its title while the previous sample is current; SelectSample then makes it red.
  if (std::find_if(PageCharts.begin(), PageCharts.end(), [&](TCalibrationChart* c) { return c->Sample == sample; }) ==
      PageCharts.end())
    ShowChartPage(row);
  SelectSample(sample);
}

// Goes through all rows, since a change of the current sample affects both the old row and the new
// one. Being current wins over being disabled, so such a row is red and not gray.
void TCalibrationDlg::lvScoreCustomDrawItem() {
  for (int i = 0; i < lvScore->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvScore->topLevelItem(i);
    const ClSample* sample = SampleOfRow(i);
    QColor color = Qt::black;
    if (sample && sample == View.Current)
      color = Qt::red;
    else if (sample && sample->IsDisabled())
      color = QColor(0x80, 0x80, 0x80);
    for (int c = 0; c < item->columnCount(); ++c) item->setForeground(c, color);
  }
}

void TCalibrationDlg::SelectSample(ClSample* sample) {
  ClSample* previous = View.Current;
  const int before = FindChartOfSample(previous);
  const int after = FindChartOfSample(sample);
  // The old title is reset first and the new one is set last. If the sample is already current,
  // both indexes are the same and red must win. A frame found for previous also means that
  // previous is not null.
  if (before >= 0) ChartPool[size_t(before)]->SetTitle(previous->GetFileName(), TitleColor(previous, false));
  if (after >= 0) ChartPool[size_t(after)]->SetTitle(sample->GetFileName(), ui::tc::clRed);
  View.SelectSample(sample, gCurrentSettings ? &gCurrentSettings->Options : nullptr);
  lvScoreCustomDrawItem();
}

void TCalibrationDlg::OnChartDblClick(TCalibrationChart* frame) {
  if (!frame || !frame->Sample) return;
  SelectSample(frame->Sample);
  const std::vector<ClSample*>& all = Samples->GetVector();
  const int index = static_cast<int>(std::find(all.begin(), all.end(), frame->Sample) - all.begin());
  QTreeWidgetItem* item = nullptr;
  // Items and ScoreRows share their order, so the row is found by its data. A sample without a row
  // stays selected in View, and the list is left alone.
  for (int i = 0; i < lvScore->topLevelItemCount() && !item; ++i)
    if (ScoreRows[size_t(i)].data == index) item = lvScore->topLevelItem(i);
  if (!item) return;
  {
    // The row follows the chart without paging again.
    const QSignalBlocker quiet(lvScore);
    lvScore->setCurrentItem(item);
  }
  ScrollRowIntoView(item);
}

void TCalibrationDlg::ScrollRowIntoView(QTreeWidgetItem* item) {
  const int y = lvScore->visualItemRect(item).top();
  const int f = lvScore->fontMetrics().height();
  const int client = lvScore->viewport()->height();
  QScrollBar* bar = lvScore->verticalScrollBar();
  // A row that starts within the first text height counts as hidden too. With f 16 and client 300,
  // a top of -40 changes the bar's value by -72 and a top of 310 by 26, while tops from 16 to 299
  // leave it as it is.
  if (y < f)
    bar->setValue(bar->value() + y - 2 * f);
  else if (y >= client)
    bar->setValue(bar->value() + y - client + f);
}

void TCalibrationDlg::ShowChartPage(int listPosition) {
  const int n = Samples ? Samples->GetCount() : 0;
  const int start = ClCalibrationPaging::PageStart(listPosition, n, MaxColumns, MaxRows);
  std::vector<const void*> rowSamples;
  for (int k = 0; k < static_cast<int>(ScoreRows.size()); ++k) rowSamples.push_back(SampleOfRow(k));
  std::vector<const void*> pool;
  for (TCalibrationChart* c : ChartPool) pool.push_back(c->Sample);
  PageCharts.clear();
  for (const ClCalibrationPaging::St_PageSlot& slot :
       ClCalibrationPaging::PlanPage(start, MaxColumns, MaxRows, rowSamples, pool)) {
    // A frame number past the end of the pool asks for a new frame. Since it is appended, new
    // numbers must follow on without gaps: with 4 frames in the pool, slots 4 and 5 add two.
    if (slot.frame >= static_cast<int>(ChartPool.size())) {
      auto* frame = new TCalibrationChart(pnlChartContainer);
      frame->hide();
      frame->OnDblClick = [this](TCalibrationChart* f) { OnChartDblClick(f); };
      ChartPool.push_back(frame);
    }
    TCalibrationChart& frame = *ChartPool[size_t(slot.frame)];
    // A frame that already shows the right sample keeps its contents. Its title colour is still
    // right, because SelectSample recolours hidden frames of the pool as well.
    if (slot.rebuild) {
      ClSample* sample = SampleOfRow(slot.listPosition);
      frame.setObjectName(QString());
      SetCalibrationChartSample(frame, sample);
      SetChartTitle(frame, sample);
    }
    PageCharts.push_back(&frame);
  }
  LayoutCharts(listPosition);
}

void TCalibrationDlg::LayoutCharts(int listPosition) {
  // Everything in the pool is hidden first, so frames left over from another page disappear. A
  // chart without a rectangle stays hidden.
  for (TCalibrationChart* c : ChartPool) c->hide();
  const int n = Samples ? Samples->GetCount() : 0;
  const std::vector<ui::IRect> rects =
      ClCalibrationPaging::LayoutCharts(static_cast<int>(PageCharts.size()), n, MaxColumns, MaxRows,
                                        pnlChartContainer->width(), pnlChartContainer->height());
  for (size_t i = 0; i < PageCharts.size() && i < rects.size(); ++i) {
    PageCharts[i]->setGeometry(ui::toQRect(rects[i]));
    PageCharts[i]->show();
  }
  UpdateChartScrollBar(listPosition);
}

void TCalibrationDlg::UpdateChartScrollBar(int listPosition) {
  const int n = Samples ? Samples->GetCount() : 0;
  const ClCalibrationPaging::St_ScrollBar bar = ClCalibrationPaging::ScrollBar(listPosition, n, MaxColumns, MaxRows);
  // Changing the range or value would otherwise emit a signal as if the user had scrolled, and the
  // page would be turned again.
  const QSignalBlocker quiet(sbChartSroll);
  sbChartSroll->setRange(bar.minimum, bar.maximum);
  sbChartSroll->setSingleStep(bar.smallChange);
  sbChartSroll->setPageStep(bar.largeChange);
  sbChartSroll->setValue(bar.position);
  m_ScrollPosition = bar.position;
}

void TCalibrationDlg::sbChartSrollScroll(int position) {
  if (position == m_ScrollPosition) return;
  m_ScrollPosition = position;
  // The bar counts rows of charts from 1. With 3 columns, position 2 gives (2 - 1) * 3 = 3, so the
  // page is asked for from the fourth sample in the list.
  ShowChartPage((position - 1) * MaxColumns);
}

void TCalibrationDlg::pnlChartContainerResize() {
  const int row = SelectedRow();
  // The page keeps its charts and only their rectangles change. The row passed on matters just for
  // the scroll bar.
  LayoutCharts(row >= 0 ? row : 0);
}

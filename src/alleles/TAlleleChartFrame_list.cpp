// TAlleleChartFrame_list.cpp: the allele chart's peak list, its columns, copy and the shared
// peak selection of list and chart.
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/headless/AllelePeakListRows.h"
#include "charts/ClChartController.h"
#include "charts/ClTableChartController.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "model/PeakTableRows.h"
#include "panels/St_Peak.h"
#include "ui/core/chart/chart_series.h"
#include "ui/core/reentry_guard.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Fills the peak list from the rows BuildAllelePeakListRows makes, and keeps the list's selected
// rows, m_SelectedPeaks and the chart in step. Column 0 of a row shows its caption and also
// carries the peak's address, which PeakOf and ItemOf use to go between rows and peaks.
// FillPeakTable rebuilds list and m_RowInfos together, while UpdatePeakRow refreshes a single row.
// lstReportSelectItem carries a row's selection to the peaks and the chart, and SyncListSelection
// carries m_SelectedPeaks back to the rows under a guard that stops the two from calling each
// other without end.
void SetRowTexts(QTreeWidgetItem* item, const PeakTableRow& texts, const std::vector<uint32_t>& colors) {
  for (size_t k = 0; k < texts.size(); ++k) {
    const int column = int(k) + 1;
    item->setText(column, ui::toQString(texts[k]));
    // A text without a color of its own falls back to 0, which is black as a TColor.
    const uint32_t c = k < colors.size() ? colors[k] : 0;
    item->setForeground(column, ui::toQColor(ui::Color::fromTColor(c)));
  }
}

}  // namespace

St_AllelePeak* TAlleleChartFrame::PeakOf(const QTreeWidgetItem* item) const {
  // A row without stored data gives an invalid variant, which reads as 0 and so as a null peak,
  // the same answer as for a null item.
  return item ? reinterpret_cast<St_AllelePeak*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TAlleleChartFrame::ItemOf(const St_AllelePeak* peak) const {
  // Rows are matched by the peak's address, not by its values, so a copy of a peak is not found.
  for (int i = 0; i < lstReport->topLevelItemCount(); ++i)
    if (PeakOf(lstReport->topLevelItem(i)) == peak) return lstReport->topLevelItem(i);
  return nullptr;
}

void TAlleleChartFrame::FillPeakTable() {
  // A chart drawn off screen for a report or an export never shows its list; those print
  // their own tables.
  if (IsPrintMode()) return;
  // Held for the whole rebuild, so that a SyncListSelection called meanwhile returns at once
  // instead of walking a half-filled list.
  ui::ReentryGuard guard(m_SyncingSelection);
  // Clearing the list drops its selection; with the model's signals blocked this is not taken for
  // the user deselecting rows.
  const QSignalBlocker blocker(lstReport->selectionModel());
  // One entry per row in row order, so it is emptied and refilled together with the list.
  m_RowInfos.clear();
  lstReport->setUpdatesEnabled(false);
  lstReport->clear();

  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  // The caption column comes first, so peak column k is list column k + 1 here and in the rest of
  // the file.
  QStringList headers{"No."};
  for (const std::string& t : titles) headers << ui::toQString(t);
  lstReport->setColumnCount(int(headers.size()));
  lstReport->setHeaderLabels(headers);
  lstReport->header()->resizeSection(0, 30);
  ApplyPeakTableColumns();

  std::vector<St_AllelePeak*>* peaks = GetPeakList();
  St_AllelePeakTable* table = GetAllelePeakList();
  if (peaks && table) {
    // Slots past m_SeriesCount stay false, and so does a dye whose series is missing or inactive.
    bool shown[kDyeSlots] = {};
    for (int d = 0; d < m_SeriesCount; ++d) shown[d] = m_DyeSeries[d] && m_DyeSeries[d]->active();
    const std::vector<St_AllelePeakListRow> rows =
        BuildAllelePeakListRows(*peaks, table->GetVector(), shown, m_SeriesCount, m_Sample->StatusMessage);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    m_RowInfos.reserve(rows.size());
    for (const St_AllelePeakListRow& row : rows) {
      auto* item = new QTreeWidgetItem();
      item->setText(0, ui::toQString(row.Caption));
      // The row only notes the address and does not own the peak. Refill the list when peaks are
      // freed or moved, or PeakOf hands out a dangling pointer.
      item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(row.Peak)));
      SetRowTexts(item, row.Texts, row.Colors);
      item->setForeground(0, ui::toQColor(ui::Color::fromTColor(row.Colors.empty() ? 0 : row.Colors[0])));
      items.push_back(item);
      m_RowInfos.push_back({row.Peak, row.TableIndex, row.Colors});
    }
    lstReport->addTopLevelItems(items);
  }
  // The call inside ApplyPeakTableColumns ran on an empty list; only now are there texts to
  // measure.
  FitReasonsColumn();
  lstReport->setUpdatesEnabled(true);
}

// Refreshes one row in place. Info and item may be null and are then looked up by the peak's
// address; a peak that has no row changes nothing.
void TAlleleChartFrame::UpdatePeakRow(St_AllelePeak* peak, St_RowInfo* info, QTreeWidgetItem* item) {
  if (!peak) return;
  if (!info)
    for (St_RowInfo& r : m_RowInfos)
      if (r.Peak == peak) info = &r;
  if (!item) item = ItemOf(peak);
  if (!info || !item) return;
  St_AllelePeakListRow row;
  row.Peak = peak;
  FillAllelePeakListRow(row, m_Sample ? m_Sample->StatusMessage : std::string());
  if (row.Texts.empty()) return;
  // A caller that passes info and item may be giving the row a different peak, so the address is
  // rewritten in both places. The caption and the TableIndex stay as they were.
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(peak)));
  SetRowTexts(item, row.Texts, row.Colors);
  item->setForeground(0, ui::toQColor(ui::Color::fromTColor(row.Colors.empty() ? 0 : row.Colors[0])));
  info->Peak = peak;
  info->Colors = row.Colors;
  FitReasonsColumn();
}

void TAlleleChartFrame::ApplyPeakTableColumns() {
  QHeaderView* header = lstReport->header();
  // Before the first fill the list can have fewer columns than the table defines, hence the bound.
  // The loop also puts the reasons column back to its plain width, so it has to be fitted again
  // afterwards.
  for (int k = 0; k < kPeakColumnCount; ++k)
    if (k + 1 < lstReport->columnCount()) header->resizeSection(k + 1, PeakListColumnWidth(k));
  FitReasonsColumn();
}

void TAlleleChartFrame::FitReasonsColumn() {
  // A close pull-up call names its source dye and ratio, longer than the column's width: the
  // column opens to its longest text so that the reason is read whole.
  const int column = ColQualityReasons + 1;
  // A hidden column must not be widened, since that would bring it back into view.
  if (!PeakColumnVisible[ColQualityReasons] || column >= lstReport->columnCount()) return;
  const QFontMetrics metrics(lstReport->font());
  int need = 0;
  for (int i = 0; i < lstReport->topLevelItemCount(); ++i)
    need = std::max(need, metrics.horizontalAdvance(lstReport->topLevelItem(i)->text(column)));
  // The cell's text margins on either side.
  need += 2 * lstReport->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstReport) + 8;
  QHeaderView* header = lstReport->header();
  // The column only grows: a need of 162 opens a width of 120 to 162 but leaves a width of 200
  // alone.
  if (need > header->sectionSize(column)) header->resizeSection(column, need);
}

void TAlleleChartFrame::ShowColumnClick(QAction* item) {
  const int column = item->data().toInt();
  if (column < 0 || column >= kPeakColumnCount) return;
  // Set before the widths are applied, because FitReasonsColumn reads it.
  PeakColumnVisible[column] = item->isChecked();
  ApplyPeakTableColumns();
  if (auto* table = dynamic_cast<ClTableChartController*>(m_Controller)) table->ApplyPeakTableColumnsToOthers(this);
}

void TAlleleChartFrame::miCopyTableClick() {
  if (!m_Editable) return;
  std::vector<std::vector<std::string>> rows;
  // Takes every row, selected or not, with the caption column but without the header titles.
  for (int i = 0; i < lstReport->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lstReport->topLevelItem(i);
    std::vector<std::string> cells;
    for (int c = 0; c < lstReport->columnCount(); ++c) cells.push_back(ui::fromQString(item->text(c)));
    rows.push_back(std::move(cells));
  }
  if (ui::Clipboard* clipboard = ui::services().clipboard) clipboard->setText(PeakListCopyText(rows));
}

// ---- Selection


void TAlleleChartFrame::lstReportSelectItem(QTreeWidgetItem* item, bool selected) {
  St_AllelePeak* peak = PeakOf(item);
  if (!peak) return;
  bool scrolled = false;
  if (!selected) {
    // The last argument is false because the list already shows the change and needs no update.
    SetPeakSelected(peak, false, false);
  } else {
    // A lone selected row replaces the old selection, while further rows add to it. With A and B
    // selected, a plain click on C empties the vector before C is set; if B and C are both marked
    // in the list, C joins what is there.
    if (lstReport->selectedItems().size() == 1 && !(m_SelectedPeaks.size() == 1 && m_SelectedPeaks.front() == peak)) {
      m_SelectedPeaks.clear();
    }
    SetPeakSelected(peak, true, false);
    scrolled = ScrollToSelection();
  }
  if (!scrolled) RepaintChart();
  m_Mouse.NoteListSelection();
  // The first selected peak is passed on, which need not be the one whose row was just selected.
  if (selected) SelectReportCell(m_SelectedPeaks.empty() ? nullptr : m_SelectedPeaks.front());
}

void TAlleleChartFrame::SyncListSelection() {
  ui::ReentryGuard guard(m_SyncingSelection);
  // lstReportSelectItem below can lead back here through the mouse effects; the nested call ends
  // here.
  if (!guard) return;
  QItemSelectionModel* model = lstReport->selectionModel();
  QTreeWidgetItem* first = nullptr;
  {
    const QSignalBlocker blocker(model);
    // NoUpdate moves the current item without touching the selection, which the next lines set
    // themselves.
    lstReport->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    model->clearSelection();
    for (int i = 0; i < lstReport->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = lstReport->topLevelItem(i);
      const bool on = std::find(m_SelectedPeaks.begin(), m_SelectedPeaks.end(), PeakOf(item)) != m_SelectedPeaks.end();
      item->setSelected(on);
      if (on && !first) first = item;
    }
  }
  // A single peak takes the same path as a selected row, so the chart and the report cell follow.
  // The signals are live again by now, but the guard still holds.
  if (m_SelectedPeaks.size() == 1 && first) {
    lstReportSelectItem(first, true);
    lstReport->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
  }
  // The view did not hear of the blocked selection changes, so it has to be repainted by hand.
  lstReport->viewport()->update();
  // No row matches when nothing is selected or the selected peaks are not listed; then only the
  // chart is brought up to date.
  if (!first) {
    if (!ScrollToSelection()) RepaintChart();
  } else {
    lstReport->scrollToItem(first);
  }
}

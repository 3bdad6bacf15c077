// TMergeProjReportFrame.cpp: the merged report's form and its binding to the band table and the
// layout builders.
#include "compare/TMergeProjReportFrame.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <ostream>

#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "charts/ClImageList.h"
#include "compare/headless/AlleleFrequencyExport.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeReportCell.h"
#include "compare/headless/MergeReportFile.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// One 16 x 16 icon per quality code: Pass, Check, Undetermined, Unknown, Non-RealPeak.
void AddQualityIcons(ClImageList& list) {
  // The array index is the quality code, and the icons are added in that same order.
  const ui::Color fills[5] = {{0, 160, 0}, {230, 170, 0}, {220, 0, 0}, {128, 128, 128}, {90, 0, 160}};
  for (int q = 0; q < 5; ++q) {
    ui::DisplayList d;
    d.setPen(ui::Color{60, 60, 60});
    d.setBrush(fills[q]);
    // Code 4 is a square and the others octagons, so it differs by shape as well as by colour.
    if (q == 4) {
      d.rectangle(ui::DRect{2, 2, 14, 14});
    } else {
      d.polygon({{8, 1}, {13, 3}, {15, 8}, {13, 13}, {8, 15}, {3, 13}, {1, 8}, {3, 3}});
    }
    list.AddDrawn(d);
  }
}

}  // namespace

TMergeProjReportFrame::TMergeProjReportFrame(QWidget* owner) : TReportFrame(owner) {
  setObjectName("TMergeProjReportFrame");
  // m_Settings owns the record; settings, set below, is a plain pointer to the same one. Replacing
  // the record would mean setting that pointer again.
  m_Settings = std::make_unique<St_AlleleReportSettings>(FragConfig);
  m_Settings->style = StylePeakTable;
  settings = m_Settings.get();
  GroupingLibrary = DefaultGroupingLibrary();

  spbExpAFTable = new QToolButton(Panel1);
  spbExpAFTable->setObjectName("spbExpAFTable");
  spbExpAFTable->setToolTip("Export Allele Frequency Table");
  spbExpAFTable->setAutoRaise(true);
  spbExpAFTable->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  spbExpAFTable->setFixedSize(sbSaveReport->sizeHint());
  // With the save button at index 2 the new one goes in at 3, directly to its right. Under another
  // kind of layout the button stays a child of Panel1 without a place in it.
  if (auto* bar = qobject_cast<QHBoxLayout*>(Panel1->layout()))
    bar->insertWidget(bar->indexOf(sbSaveReport) + 1, spbExpAFTable);
  spbFileGroupEdit->show();

  // The base's save and the hidden group button get this frame's handlers.
  disconnect(sbSaveReport, &QToolButton::clicked, this, nullptr);
  // The disconnect drops every connection from this signal to this object, so it has to come
  // before the connect; after it, the new handler would be dropped too.
  connect(sbSaveReport, &QToolButton::clicked, this, [this] { sbSaveReportClick(); });
  disconnect(spbFileGroupEdit, &QToolButton::clicked, this, nullptr);
  connect(spbFileGroupEdit, &QToolButton::clicked, this, [this] { spbFileGroupEditClick(); });
  connect(spbExpAFTable, &QToolButton::clicked, this, [this] { spbExpAFTableClick(); });

  // Names are measured in the font the grid draws them in.
  m_BandTable = std::make_unique<ClMergeBandTable>(grdReport->model(), [this](const std::string& text) {
    // The font is read at each call, so the measured widths follow a later change of the grid's
    // font.
    return QFontMetrics(ui::toQFont(grdReport->grid().font)).horizontalAdvance(ui::toQString(text));
  });

  ImageList1 = std::make_unique<ClImageList>(kMergeIconSize, kMergeIconSize);
  AddQualityIcons(*ImageList1);
  grdReport->icons = [this](int id) { return ImageList1->Image(id); };
  grdReport->grid().drawCell = [this](int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
    grdReportDrawCell(col, row, rect, state, ctx);
  };
  // Comes last because it calls into m_BandTable, and it gives headerRows and headerCols their
  // starting values.
  ResetReport();
}

TMergeProjReportFrame::~TMergeProjReportFrame() {
  // The grid points into the cells: emptied before they go.
  grdReport->model().clear();
  m_Cells.Clear();
}

// The grid is emptied before m_Cells, since its cells hold plain pointers to those objects. The
// fixed counts drop to zero first, so they cannot exceed what is left while the grid shrinks.
bool TMergeProjReportFrame::ClearGrid() {
  ui::GridModel& g = grdReport->model();
  g.setFixedCols(0);
  g.setFixedRows(0);
  ClearMergeGrid(g, headerCols);
  m_Cells.Clear();
  return true;
}

void TMergeProjReportFrame::WriteReportHeader(std::ostream& out) {
  // Without an analysis nothing is written. The time comes from the clock service, so whichever
  // clock is installed there decides it.
  if (m_Analysis) out << MergeReportHeader(*m_Analysis, ui::services().clock->now());
}

std::string TMergeProjReportFrame::GetDefaultFileName() {
  return m_Analysis ? MergeReportDefaultFileName(m_Analysis->GetName()) : std::string();
}

// BuildTable takes these options afresh each time, so a changed setting reaches the grid at the
// next build and not before.
St_MergeLayoutOptions TMergeProjReportFrame::LayoutOptions() const {
  const St_AlleleReportSettings& s = *m_Settings;
  St_MergeLayoutOptions o;
  o.showFileName = *s.ShowSampleFileName;
  o.showBlankSymbol = *s.ShowSymbolForBlankMarker;
  o.blankSymbol = *s.SymbolForBlankMarker;
  o.uncertainOnly = *s.ShowUncertainOnly;
  o.possiblyTrue = *s.ShowPossiblyTrueAlleles;
  o.hideExtraName = *s.HideExtraSampleName;
  o.extendDiploid = s.FragmentOptions->Fragment_IsAutoExtendDiploid;
  o.showAlleleName = s.FragmentOptions->Fragment_IsShowAlleleName;
  o.showSize = s.FragmentOptions->Fragment_IsShowAlleleSize;
  o.showHeight = s.FragmentOptions->Fragment_IsShowAlleleHeight;
  o.showArea = s.FragmentOptions->Fragment_IsShowAlleleArea;
  o.showScore = s.FragmentOptions->Fragment_isShowAlleleScore;
  o.peakColumns = *s.PeakTableColumn;
  o.peakColumnsByMarker = *s.MarkerGroupedPeakTableColumn;
  o.abideByPanel = s.PeakTableOptions->PeakTable_IsAbideByPanel;
  o.groupedByMarkers = s.PeakTableOptions->PeakTable_IsGroupedByMarker;
  // The size bounds below are handed over whether or not this flag is set.
  o.inSizeRange = s.PeakTableOptions->PeakTable_IsInSizeRange;
  o.sizeStart = s.PeakTableOptions->PeakTable_SizeStart;
  o.sizeEnd = s.PeakTableOptions->PeakTable_SizeEnd;
  return o;
}

// Names what the grid holds: while the band table is shown, the style chosen in the settings is
// not the one on screen.
std::string TMergeProjReportFrame::StyleName() const {
  return m_BandTableShown ? std::string(kBandTableStyleName) : m_Settings->GetName();
}

// Clears the grid, lets BuildMergeLayout fill it through the context, then takes back the fixed
// counts the builder left there. Without samples or an analysis it stops after clearing, so no
// earlier report stays in the grid. The cells created go into m_Cells and live until the next
// clear.
void TMergeProjReportFrame::BuildTable() {
  if (!ClearGrid()) return;
  m_BandTableShown = false;
  if (samples.empty() || !m_Analysis) return;
  __RunCursorSetup wait;
  ui::GridModel& g = grdReport->model();
  St_MergeLayoutContext c;
  c.analysis = m_Analysis;
  c.samples = samples;
  c.groups = m_BandTable->Groups();
  c.options = LayoutOptions();
  c.grid = &g;
  c.cells = &m_Cells;
  // Works both ways: it goes in as the current headerCols and is read back after the build.
  c.fixedCols = headerCols;
  {
    // Destroyed at the closing brace, so whatever it puts in force covers BuildMergeLayout alone.
    ScopedMergeSettings scope(m_BandTable->Settings(), *m_Analysis);
    BuildMergeLayout(c, m_Settings->style, m_Settings->IsVertical, m_BandTable->IsGrouped());
  }
  // Leaves at least one row and column that is not fixed. With one header row and no data,
  // rowCount goes from 1 to 2; otherwise the limit below would be min(1, 0) and the header would
  // lose its fixed row.
  if (g.rowCount() == c.fixedRows) g.setRowCount(g.rowCount() + 1);
  if (g.colCount() == c.fixedCols) g.setColCount(g.colCount() + 1);
  headerRows = c.fixedRows;
  headerCols = c.fixedCols;
  // The grid's own counts are capped one below its size, while headerRows and headerCols keep the
  // builder's values for drawing.
  g.setFixedRows(std::min(headerRows, g.rowCount() - 1));
  g.setFixedCols(std::min(headerCols, g.colCount() - 1));
  grdReport->viewport()->update();
}

// Switches the grid to the band table with the present grouping. The grid is cleared before
// m_Cells because it points into it, and the band table needs the column count before it fills.
void TMergeProjReportFrame::ShowBandTable() {
  ui::GridModel& g = grdReport->model();
  g.setFixedCols(0);
  g.setFixedRows(0);
  g.clear();
  g.setRowCount(3);
  g.setColCount(5);
  m_Cells.Clear();
  m_BandTable->SetFixedCols(headerCols);
  m_BandTable->FillBandTable(m_BandTable->IsGrouped());
  headerRows = 2;
  g.setFixedCols(std::min(headerCols, g.colCount() - 1));
  m_BandTableShown = true;
  grdReport->viewport()->update();
}

// Unlike ShowBandTable, this has the band table reload itself instead of only refilling the grid,
// and it does nothing without an analysis.
void TMergeProjReportFrame::ReloadReport() {
  if (!m_Analysis) return;
  ui::GridModel& g = grdReport->model();
  g.setFixedCols(0);
  g.setFixedRows(0);
  g.clear();
  m_Cells.Clear();
  m_BandTable->SetFixedCols(headerCols);
  m_BandTable->ReloadReport();
  headerRows = 2;
  // The inner max covers a grid left with no columns: 0 - 1 would ask for -1 fixed columns, and
  // this gives 0.
  g.setFixedCols(std::min(headerCols, std::max(0, g.colCount() - 1)));
  m_BandTableShown = true;
  grdReport->viewport()->update();
}

// The dialog edits the record in place, so style and orientation are noted beforehand for the
// comparison. A change to any other option returns 0, the same as no change.
int TMergeProjReportFrame::EditSettings() {
  const int style = m_Settings->style;
  const bool vertical = m_Settings->IsVertical;
  if (!TAlleleReportSettingDlg::Execute(m_Settings.get())) return -1;
  return m_Settings->style != style || m_Settings->IsVertical != vertical ? 1 : 0;
}

St_MergeCellData* TMergeProjReportFrame::GetCellData(int row, int col) const {
  if (row < 0 || col < 0) return nullptr;
  // The model takes the column first, this method the row. The object belongs to m_Cells, so the
  // pointer is good only until the next clear or rebuild.
  return static_cast<St_MergeCellData*>(grdReport->model().object(col, row));
}

bool TMergeProjReportFrame::SaveReportFile() {
  if (!m_Analysis) return false;
  // Writes the grid as it stands; nothing is rebuilt first.
  return RunMergeReportSave(m_Analysis, grdReport->model(), StyleName(), *m_Settings->ShowUncertainOnly);
}

// The frame and the band table must hold the same analysis, so both are set here. Nothing is
// loaded or drawn yet, and the load methods return early while it is null.
void TMergeProjReportFrame::SetAnalysis(ClMergeProjAnalysis* analysis) {
  m_Analysis = analysis;
  m_BandTable->SetAnalysis(analysis);
}

void TMergeProjReportFrame::LoadMergedSamples() {
  if (!m_Analysis) return;
  samples = m_Analysis->Samples.GetVector();
  rowOrder.resize(samples.size());
  // Starts in the analysis's own order: three samples give 0, 1, 2.
  for (size_t i = 0; i < rowOrder.size(); ++i) rowOrder[i] = static_cast<int>(i);
}

void TMergeProjReportFrame::BuildGroupItems() {
  m_GroupItems.clear();
  if (!m_Analysis) return;
  for (const ClSample* s : m_Analysis->Samples.GetVector()) m_GroupItems.push_back(s->GetFileName());
}

// Returns the pane to its empty state but keeps m_Analysis and the settings record.
void TMergeProjReportFrame::ResetReport() {
  ui::GridModel& g = grdReport->model();
  g.setFixedCols(0);
  g.setFixedRows(0);
  m_BandTable->Reset();
  m_Cells.Clear();
  m_GroupItems.clear();
  samples.clear();
  rowOrder.clear();
  headerRows = 1;
  headerCols = 2;
  m_BandTableShown = false;
  grdReport->viewport()->update();
}

void TMergeProjReportFrame::spbFileGroupEditClick() {
  if (!m_Analysis) return;
  if (m_Analysis->Samples.GetCount() == 0) {
    ui::message("Please Load the Report Files !", "Information", MsgBox::kIconInformation);
    return;
  }
  std::string error;
  const int groups = m_BandTable->GroupByFileNames(error, GroupingLibrary);
  // The error is tested before the count. No groups and no error leaves the grid as it was.
  if (!error.empty()) {
    ui::message(error, "Error", MsgBox::kIconWarning);
    return;
  }
  if (groups > 0) ShowBandTable();
}

void TMergeProjReportFrame::sbSaveReportClick() { SaveReportFile(); }

// A null analysis may be passed: the export checks for it.
void TMergeProjReportFrame::spbExpAFTableClick() { RunAlleleFrequencyExport(m_Analysis); }

void TMergeProjReportFrame::grdReportDrawCell(int col, int row, const ui::IRect& rect, int state,
                                              ui::DrawContext& ctx) {
  // Uses the stored header counts, not the grid's fixed counts, which may have been capped lower.
  DrawMergeReportCell(grdReport->model(), headerRows, headerCols, grdReport->grid().font, col, row, rect, state, ctx);
}

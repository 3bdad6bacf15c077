// TFrmMergeProject.cpp: the merge window's form and commands.
#include "compare/TFrmMergeProject.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "compare/headless/AlleleFrequencyExport.h"
#include "compare/headless/MergeReportFile.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/NavigatorViews.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

constexpr const char* kProjectFilter = "Corvanthiles Kestrova Project(*.KVF;*.KFP)|*.[Kk][Vv][Ff];*.[Kk][Ff][Pp]";

QToolButton* ToolButton(const char* name, const char* text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(text);
  b->setAutoRaise(true);
  return b;
}

struct LayoutChoice {
  const char* caption;
  int style;
  bool vertical;
  const char* styleName;
};

// Index 0 is the band table.
const LayoutChoice kLayouts[] = {
    {"Bin Table", -1, false, kBandTableStyleName},
    {"Allele List", LayoutAlleleList, false, "Allele List"},
    {"Marker Table", LayoutMarkerTable, false, "Marker Table"},
    {"Marker Table (Vertical)", LayoutMarkerTable, true, "Marker Table"},
    {"Peak Table", LayoutPeakTable, false, "Peak Table"},
    {"Allele Count", LayoutAlleleCount, false, "Allele Count"},
    {"Allele Count (Vertical)", LayoutAlleleCount, true, "Allele Count"},
};

}  // namespace

TFrmMergeProject::TFrmMergeProject(QWidget* owner) : QDialog(owner) {
  setObjectName("FrmMergeProject");
  setWindowTitle("Merge Projects");
  resize(1000, 640);

  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  tbMerge = ToolButton("tbMerge", "Merge Projects", ToolBar1);
  tbCloseAll = ToolButton("tbCloseAll", "Close All", ToolBar1);
  spbFileGroupEdit = ToolButton("spbFileGroupEdit", "File Group Edit", ToolBar1);
  sbSaveReport = ToolButton("sbSaveReport", "Save Report", ToolBar1);
  spbExpAFTable = ToolButton("spbExpAFTable", "Export Allele Frequency Table", ToolBar1);
  cbLayout = new QComboBox(ToolBar1);
  cbLayout->setObjectName("cbLayout");
  for (const LayoutChoice& c : kLayouts) cbLayout->addItem(c.caption);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  for (QWidget* w : {static_cast<QWidget*>(tbMerge), static_cast<QWidget*>(tbCloseAll),
                     static_cast<QWidget*>(spbFileGroupEdit), static_cast<QWidget*>(cbLayout),
                     static_cast<QWidget*>(sbSaveReport), static_cast<QWidget*>(spbExpAFTable)})
    bar->addWidget(w);
  bar->addStretch(1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  tvProjects = new QTreeWidget(Splitter1);
  tvProjects->setObjectName("tvProjects");
  tvProjects->setHeaderHidden(true);
  grdReport = new ui::GridView(Splitter1);
  grdReport->setObjectName("grdReport");
  Splitter1->addWidget(tvProjects);
  Splitter1->addWidget(grdReport);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addWidget(Splitter1, 1);

  m_Analysis = std::make_unique<ClMergeProjAnalysis>();
  const QFontMetrics metrics(grdReport->font());
  m_BandTable = std::make_unique<ClMergeBandTable>(grdReport->model(), [metrics](const std::string& text) {
    return metrics.horizontalAdvance(ui::toQString(text));
  });
  m_BandTable->SetAnalysis(m_Analysis.get());
  m_BandTable->Reset();
  GroupingLibrary = DefaultGroupingLibrary();
  LayoutOptions.showFileName = true;

  connect(tbMerge, &QToolButton::clicked, this, [this] { tbMergeClick(); });
  connect(tbCloseAll, &QToolButton::clicked, this, [this] { tbCloseAllClick(); });
  connect(spbFileGroupEdit, &QToolButton::clicked, this, [this] { spbFileGroupEditClick(); });
  connect(sbSaveReport, &QToolButton::clicked, this, [this] { sbSaveReportClick(); });
  connect(spbExpAFTable, &QToolButton::clicked, this, [this] { spbExpAFTableClick(); });
  connect(cbLayout, &QComboBox::currentIndexChanged, this, [this](int index) { SelectLayout(index); });
  UpdateEnabling();
}

TFrmMergeProject::~TFrmMergeProject() {
  // The grid holds pointers into the cells and the samples: emptied before they go.
  grdReport->model().clear();
  m_LayoutCells.Clear();
  m_BandTable.reset();
  m_Analysis.reset();
}

bool TFrmMergeProject::Merged() const { return !m_Analysis->Groups.empty(); }

void TFrmMergeProject::UpdateEnabling() {
  const bool merged = Merged();
  tbMerge->setEnabled(!merged);
  tbCloseAll->setEnabled(merged);
  spbFileGroupEdit->setEnabled(merged);
  sbSaveReport->setEnabled(merged);
  spbExpAFTable->setEnabled(merged);
  cbLayout->setEnabled(merged);
}

bool TFrmMergeProject::MergeFiles(const std::vector<std::string>& paths) {
  if (Merged() || paths.empty()) return false;
  const bool ok = m_Analysis->OpenProjects(paths);
  m_Analysis->SetMergedPanelName();
  m_Analysis->BuildMergedPanel();
  if (Merged()) {
    m_BandTable->ReloadReport();
    m_Layout = 0;
    cbLayout->blockSignals(true);
    cbLayout->setCurrentIndex(0);
    cbLayout->blockSignals(false);
    ShowLayout();
  }
  FillTree();
  UpdateEnabling();
  return ok;
}

void TFrmMergeProject::FillTree() {
  tvProjects->clear();
  int first = 0;
  const std::vector<std::string> names = m_Analysis->GetProjectNames();
  for (size_t g = 0; g < m_Analysis->Groups.size(); ++g) {
    auto* root = new QTreeWidgetItem(tvProjects);
    root->setText(0, ui::toQString(g < names.size() ? names[g] : m_Analysis->Groups[g].Name));
    for (int i = 0; i < m_Analysis->Groups[g].Count; ++i) {
      auto* item = new QTreeWidgetItem(root);
      item->setText(0, ui::toQString(m_Analysis->Samples.GetAt(first + i)->GetFileName()));
    }
    first += m_Analysis->Groups[g].Count;
  }
  if (tvProjects->topLevelItemCount() > 0) tvProjects->topLevelItem(0)->setExpanded(true);
}

void TFrmMergeProject::tbMergeClick() {
  if (Merged()) return;
  ui::FileDialogSpec spec;
  spec.title = "Merge Projects";
  spec.filter = kProjectFilter;
  spec.multiSelect = true;
  spec.mustExist = true;
  const ui::FileDialogResult chosen = ui::services().files->open(spec);
  if (!chosen.ok || chosen.files.empty()) return;
  MergeFiles(chosen.files);
}

void TFrmMergeProject::tbCloseAllClick() {
  grdReport->model().clear();
  m_LayoutCells.Clear();
  m_BandTable->Reset();
  m_Analysis->Reset();
  tvProjects->clear();
  UpdateEnabling();
  grdReport->viewport()->update();
}

void TFrmMergeProject::SelectLayout(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kLayouts))) return;
  m_Layout = index;
  if (Merged()) ShowLayout();
}

void TFrmMergeProject::ShowLayout() {
  ui::GridModel& grid = grdReport->model();
  m_LayoutCells.Clear();
  if (m_Layout == 0) {
    ClearMergeGrid(grid, 2);
    grid.setFixedCols(0);
    grid.setFixedRows(0);
    m_BandTable->FillBandTable(m_BandTable->IsGrouped());
    grid.setFixedCols(std::min(2, grid.colCount()));
  } else {
    const LayoutChoice& choice = kLayouts[m_Layout];
    St_MergeLayoutContext c;
    c.analysis = m_Analysis.get();
    c.samples = m_Analysis->Samples.GetVector();
    c.groups = m_BandTable->Groups();
    c.options = LayoutOptions;
    c.grid = &grid;
    c.cells = &m_LayoutCells;
    grid.setFixedCols(0);
    grid.setFixedRows(0);
    ScopedMergeSettings scope(m_BandTable->Settings(), *m_Analysis);
    BuildMergeLayout(c, choice.style, choice.vertical, m_BandTable->IsGrouped());
    grid.setFixedRows(std::min(c.fixedRows, grid.rowCount()));
    grid.setFixedCols(std::min(c.fixedCols, grid.colCount()));
  }
  grdReport->viewport()->update();
}

void TFrmMergeProject::spbFileGroupEditClick() {
  if (m_Analysis->Samples.GetCount() == 0) {
    ui::message("Please Load the Report Files !", "Information", MsgBox::kIconInformation);
    return;
  }
  std::string error;
  const int groups = m_BandTable->GroupByFileNames(error, GroupingLibrary);
  if (!error.empty()) {
    ui::message(error, "Error", MsgBox::kIconWarning);
    return;
  }
  if (groups > 0) ShowLayout();
}

void TFrmMergeProject::sbSaveReportClick() {
  if (!Merged()) return;
  RunMergeReportSave(m_Analysis.get(), grdReport->model(), kLayouts[m_Layout].styleName, LayoutOptions.uncertainOnly);
}

void TFrmMergeProject::spbExpAFTableClick() {
  if (!Merged()) return;
  RunAlleleFrequencyExport(m_Analysis.get());
}

void TFrmMergeProject::Execute() {
  // The report commands of the main window have no target while the window is open, and get
  // theirs back when it closes.
  SaveActiveReportFrame();
  SetActiveReportFrame(nullptr);
  {
    TFrmMergeProject window;
    ui::services().dialogs->exec(window);
  }
  RestoreActiveReportFrame();
}

void ShowMergeProjects() { TFrmMergeProject::Execute(); }

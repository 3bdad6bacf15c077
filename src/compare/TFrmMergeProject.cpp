// TFrmMergeProject.cpp: the merge window's form, its tree, marker list, dye and rename menus,
// and its commands.
#include "compare/TFrmMergeProject.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/NavigatorImages.h"
#include "charts/headless/DyeColors.h"
#include "charts/headless/NavigatorImageIndex.h"
#include "charts/ClChartController.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "compare/TMergeProjReportFrame.h"
#include "compare/TMergeViewerFrame.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "model/NavigatorViews.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Merges several project files into one analysis and shows the result three ways: a navigator
// tree, allele charts and a report. MergeFiles fills m_Analysis, builds the merged panel, then
// feeds the report, the marker list, the tree, the viewer and the menus from it, in that order.
// The report and the viewer keep pointers into the analysis, so it has to outlive both. Dye
// choices from the menu, the dye button and the marker list all end in m_DyeChosen, which
// ApplyDyeChoice passes on to the menu, charts and button. Close All empties everything and is
// what enables merging again.
TFrmMergeProject::ProjectListChooser TFrmMergeProject::ChooseProjects;

namespace {

constexpr const char* kProjectFilter = "Corvanthiles Kestrova Project(*.KVF;*.KFP)|*.[Kk][Vv][Ff];*.[Kk][Ff][Pp]";
// Holds a sample's index in the whole merged list, not its position within its project.
// BuildNavigatorTree writes it and ChartNotify uses it to find the matching entry of m_TreeItems.
constexpr int kSampleIndexRole = Qt::UserRole + 1;

QToolButton* ToolButton(const char* name, const char* text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(text);
  b->setAutoRaise(true);
  return b;
}

QAction* MenuItem(QMenu* menu, const char* name, const char* text, bool enabled = true) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  a->setEnabled(enabled);
  return a;
}

// Draws one upright stripe per colour into a 16 by 16 icon; an empty list gives a fully
// transparent one.
QIcon Swatch(const std::vector<QColor>& colours) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(60, 60, 60));
  const int n = static_cast<int>(colours.size());
  for (int k = 0; k < n; ++k) {
    p.setBrush(colours[k]);
    // Integer division places the stripes. With 5 colours they start at x = 1, 3, 6, 9 and 12,
    // each 2 wide except the last, which is 1 wide. A single colour gives one box at x = 1, 13
    // wide. The outline adds one pixel to each width.
    p.drawRect(1 + k * 14 / n, 1, 14 / n - (k + 1 == n ? 1 : 0), 13);
  }
  return QIcon(pixmap);
}

// The index goes into the colour table unchecked, so callers must keep it within the table; the
// constructor stays below kMergeMaxDyes.
QColor DyeColour(int dye) {
  const ui::Color c = ui::Color::fromTColor(DyeDrawColors[dye]);
  return QColor(c.r, c.g, c.b);
}

}  // namespace

// The order matters: widgets first, then the picture table, then the analysis, then the signals
// and menus. BuildProjectMenu and BuildDyeMenu at the end read m_Analysis and write to the tool
// buttons, so both must exist by then.
TFrmMergeProject::TFrmMergeProject(QWidget* owner) : QDialog(owner) {
  setObjectName("FrmMergeProject");
  setWindowTitle("Merge Projects");
  resize(1200, 700);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  mnProject = MainMenu->addMenu("Project");
  mnProject->setObjectName("mnProject");
  miMergeProj = MenuItem(mnProject, "miMergeProj", "Merge Projects");
  miLoadProjects = MenuItem(mnProject, "miLoadProjects", "Load Projects File", false);
  miSaveProjects = MenuItem(mnProject, "miSaveProjects", "Save Projects", false);
  mnProject->addSeparator();
  miCloseAll = MenuItem(mnProject, "miCloseAll", "Close All");
  mnEdit = MainMenu->addMenu("Edit");
  mnEdit->setObjectName("mnEdit");
  miAddProject = MenuItem(mnEdit, "miAddProject", "Add Project");
  miRemoveProject = MenuItem(mnEdit, "miRemoveProject", "Remove Project");
  // Disabling the menu's own action greys out the whole menu in the bar, whatever the state of its
  // items.
  mnEdit->menuAction()->setEnabled(false);
  mnApplication = MainMenu->addMenu("Application");
  mnApplication->setObjectName("mnApplication");
  miClustering = MenuItem(mnApplication, "miClustering", "Clustering Analysis");
  mnApplication->menuAction()->setEnabled(false);

  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  tbOpenProjects = ToolButton("tbOpenProjects", "Merge Projects", ToolBar1);
  tbCloseAll = ToolButton("tbCloseAll", "Close All", ToolBar1);
  tbAddProject = ToolButton("tbAddProject", "Add Project", ToolBar1);
  tbDeleteProject = ToolButton("tbDeleteProject", "Remove Project", ToolBar1);
  tbAddProject->setEnabled(false);
  tbDeleteProject->setEnabled(false);
  tbtnChangeSampleName = ToolButton("tbtnChangeSampleName", "Change Sample Names", ToolBar1);
  pmChangeName = new QMenu(this);
  pmChangeName->setObjectName("pmChangeName");
  tbtnChangeSampleName->setMenu(pmChangeName);
  // The button has two parts: a click on its face runs the clicked handler, and the arrow opens
  // the menu. The dye button below works the same way.
  tbtnChangeSampleName->setPopupMode(QToolButton::MenuButtonPopup);
  tbtnColor = ToolButton("tbtnColor", "Dyes", ToolBar1);
  pmColor = new QMenu(this);
  pmColor->setObjectName("pmColor");
  // This separator is also the anchor for BuildDyeMenu, which inserts the dye items before it so
  // that they stand above Show All and Hide All.
  miTool = pmColor->addSeparator();
  miTool->setObjectName("miTool");
  miShowAll = MenuItem(pmColor, "miShowAll", "Show All");
  miHideAll = MenuItem(pmColor, "miHideAll", "Hide All");
  tbtnColor->setMenu(pmColor);
  tbtnColor->setPopupMode(QToolButton::MenuButtonPopup);
  cbMarkerList = new QComboBox(ToolBar1);
  cbMarkerList->setObjectName("cbMarkerList");
  cbMarkerList->setPlaceholderText("Marker");
  cbMarkerList->setMinimumWidth(120);
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  for (QWidget* w : std::vector<QWidget*>{tbOpenProjects, tbCloseAll, tbAddProject, tbDeleteProject,
                                          tbtnChangeSampleName, tbtnColor, cbMarkerList})
    bar->addWidget(w);
  bar->addStretch(1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  tvNavigatorTree = new QTreeWidget(Splitter1);
  tvNavigatorTree->setObjectName("tvNavigatorTree");
  tvNavigatorTree->setHeaderHidden(true);
  pnlChartView = new QWidget(Splitter1);
  pnlChartView->setObjectName("pnlChartView");
  auto* chartLayout = new QVBoxLayout(pnlChartView);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  pnlReport = new QWidget(Splitter1);
  pnlReport->setObjectName("pnlReport");
  auto* reportLayout = new QVBoxLayout(pnlReport);
  reportLayout->setContentsMargins(0, 0, 0, 0);
  // Adding the panes explicitly fixes their order as tree, charts, report. The stretch factors and
  // sizes below refer to them by that position.
  Splitter1->addWidget(tvNavigatorTree);
  Splitter1->addWidget(pnlChartView);
  Splitter1->addWidget(pnlReport);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 3);
  Splitter1->setStretchFactor(2, 3);
  Splitter1->setSizes({200, 520, 480});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A menu bar set on the layout sits above the contents and is not one of the layout's items.
  layout->setMenuBar(MainMenu);
  layout->addWidget(ToolBar1);
  layout->addWidget(Splitter1, 1);

  // The window's pictures: the tree's from the navigator's, then the dye button's.
  m_Images.resize(MergeImage::FirstDye + kMergeMaxDyes);
  auto nav = [](int image) { return NavigatorIcon(image, image); };
  m_Images[MergeImage::Project] = nav(NavigatorImage::Root);
  // Tree pictures come in pairs, at an index and the one after it. A disabled sample has a single
  // picture, so both slots get it and no lookup finds an empty icon.
  m_Images[MergeImage::Disabled] = m_Images[MergeImage::Disabled + 1] = nav(NavigatorImage::Disabled);
  const std::pair<int, int> pages[] = {{MergeImage::NoScore, NavigatorImage::WhitePage},
                                       {MergeImage::Good, NavigatorImage::GreenPage},
                                       {MergeImage::Middle, NavigatorImage::YellowPage},
                                       {MergeImage::Poor, NavigatorImage::RedPage}};
  for (const auto& [own, page] : pages) {
    m_Images[own] = nav(page);
    m_Images[own + 1] = nav(page + 1);
  }
  std::vector<QColor> all;
  for (int d = 0; d < kMergeMaxDyes; ++d) {
    all.push_back(DyeColour(d));
    // The slots from FirstDye on are the last ones in the table, one for each dye below
    // kMergeMaxDyes, which is why the table was sized to their sum.
    m_Images[MergeImage::FirstDye + d] = Swatch({DyeColour(d)});
  }
  m_Images[MergeImage::AllDyes] = Swatch(all);

  m_Analysis = std::make_unique<ClMergeProjAnalysis>();

  connect(miMergeProj, &QAction::triggered, this, [this] { miMergeProjClick(); });
  connect(tbOpenProjects, &QToolButton::clicked, this, [this] { miMergeProjClick(); });
  connect(miCloseAll, &QAction::triggered, this, [this] { miCloseAllClick(); });
  connect(tbCloseAll, &QToolButton::clicked, this, [this] { miCloseAllClick(); });
  connect(miClustering, &QAction::triggered, this, [this] { miClusteringClick(); });
  connect(tvNavigatorTree, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* node, int) { tvNavigatorTreeDblClick(node); });
  connect(cbMarkerList, &QComboBox::currentIndexChanged, this, [this](int index) { cbMarkerListChange(index); });
  connect(tbtnChangeSampleName, &QToolButton::clicked, this, [this] { tbtnChangeSampleNameClick(); });
  connect(tbtnColor, &QToolButton::clicked, this, [this] { tbtnColorClick(); });
  connect(miShowAll, &QAction::triggered, this, [this] { miShowAllClick(); });
  connect(miHideAll, &QAction::triggered, this, [this] { miHideAllClick(); });
  BuildProjectMenu();
  BuildDyeMenu();
  // Nothing is merged yet. MergeFiles enables these two and miCloseAllClick disables them again.
  tbCloseAll->setEnabled(false);
  miCloseAll->setEnabled(false);
}

// m_Report is a child widget, so left alone it would be deleted by the base class, after this
// class's members, and with them the analysis, are gone. That is why it is deleted by hand here.
// Close All is skipped when it has already run since the last merge.
TFrmMergeProject::~TFrmMergeProject() {
  if (!m_Closed) miCloseAllClick();
  // The report reads the analysis: it goes first.
  delete m_Report;
  m_Report = nullptr;
  // The viewer was built on a pointer to the analysis's sample array, so it goes before the
  // analysis.
  m_Viewer.reset();
  m_Analysis.reset();
}

// A merge counts as shown as soon as the analysis has a project group; this blocks a second merge
// until Close All.
bool TFrmMergeProject::Merged() const { return !m_Analysis->Groups.empty(); }

// An index outside the table gives an empty icon instead of reading past the end.
QIcon TFrmMergeProject::Image(int index) const {
  return index >= 0 && index < static_cast<int>(m_Images.size()) ? m_Images[index] : QIcon();
}

// Unused slots are left out. BuildDyeMenu fills the slots from 0 without gaps, so a position in
// the result is also the dye's index.
std::vector<QAction*> TFrmMergeProject::DyeItems() const {
  std::vector<QAction*> out;
  for (QAction* a : m_DyeItems)
    if (a) out.push_back(a);
  return out;
}

void TFrmMergeProject::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Creates the report frame once; later calls return at once. MergeFiles calls it too, so files can
// be merged before the window has ever been shown.
void TFrmMergeProject::FormShow() {
  if (m_Report) return;
  m_Report = new TMergeProjReportFrame(pnlReport);
  pnlReport->layout()->addWidget(m_Report);
}

// For a visible dialog the base handler goes on to reject(), which leads to done(). Close All can
// therefore run twice for one closing and has to cope with an analysis that is already empty.
void TFrmMergeProject::closeEvent(QCloseEvent* event) {
  miCloseAllClick();
  QDialog::closeEvent(event);
}

// Accepting, rejecting or pressing Escape ends here without a close event, so Close All is needed
// here as well as in closeEvent.
void TFrmMergeProject::done(int result) {
  miCloseAllClick();
  QDialog::done(result);
}

// Works with whatever was opened, even when OpenProjects reports a failure, and hands that failure
// back at the end.
bool TFrmMergeProject::MergeFiles(const std::vector<std::string>& paths) {
  if (Merged() || paths.empty()) return false;
  FormShow();
  m_Closed = false;
  // Merging stays disabled from here until Close All, even if no file could be opened.
  miMergeProj->setEnabled(false);
  tbOpenProjects->setEnabled(false);
  const bool ok = m_Analysis->OpenProjects(paths);
  if (m_Analysis->Samples.GetCount() > 0) {
    // The merged panel must be named and built before the steps below, since the marker list is
    // filled from it and the report is loaded from the same analysis.
    m_Analysis->SetMergedPanelName();
    m_Analysis->BuildMergedPanel();
    m_Report->SetAnalysis(m_Analysis.get());
    m_Report->LoadMergedSamples();
    m_Report->ReloadReport();
    FillMarkerList();
    m_Report->BuildGroupItems();
  }
  // Close All destroys the viewer, so the first merge after it builds a new one. The window itself
  // is registered as the context that ChartNotify casts back.
  if (!m_Viewer) {
    m_Viewer = std::make_unique<TMergeViewerFrame>(nullptr, &m_Analysis->Samples);
    static_cast<TChartContainFrame*>(m_Viewer.get())->SetChartNotifier(&TFrmMergeProject::ChartNotify, this);
  }
  // The tree comes before the charts, so a chart event raised while the viewer is being attached
  // finds nodes and tree items to update.
  BuildNavigatorTree();
  AttachViewer();
  BuildProjectMenu();
  BuildDyeMenu();
  tbCloseAll->setEnabled(true);
  miCloseAll->setEnabled(true);
  return ok;
}

void TFrmMergeProject::miMergeProjClick() {
  if (Merged()) return;
  std::vector<std::string> files;
  bool chosen = false;
  if (ChooseProjects) {
    chosen = ChooseProjects(this, files);
  } else {
    ui::FileDialogSpec spec;
    spec.title = "Open Project Files";
    spec.filter = kProjectFilter;
    spec.multiSelect = true;
    spec.mustExist = true;
    const ui::FileDialogResult result = ui::services().files->open(spec);
    chosen = result.ok;
    files = result.files;
  }
  // Cancelling ends quietly, while a confirmed choice without files gets a message.
  if (!chosen) return;
  if (files.empty()) {
    ui::message("Fail to Merge Project", "Error", MsgBox::kIconWarning);
    return;
  }
  MergeFiles(files);
}

// Returns the window to its state before a merge. It can run with nothing merged and before the
// first show, hence the test on m_Report.
void TFrmMergeProject::miCloseAllClick() {
  m_Closed = true;
  m_Analysis->Reset();
  if (m_Report) m_Report->ResetReport();
  // Clearing the list changes its current index, which would otherwise call cbMarkerListChange in
  // the middle of the reset.
  cbMarkerList->blockSignals(true);
  cbMarkerList->clear();
  cbMarkerList->blockSignals(false);
  tvNavigatorTree->clear();
  // The tree items hold plain pointers to the samples that were just reset, so they must not
  // outlive them.
  m_TreeItems.Clear();
  miMergeProj->setEnabled(true);
  tbOpenProjects->setEnabled(true);
  tbCloseAll->setEnabled(false);
  miCloseAll->setEnabled(false);
  m_Viewer.reset();
  // With no groups and no samples left, these two calls disable the rename and dye buttons.
  BuildProjectMenu();
  BuildDyeMenu();
}

void TFrmMergeProject::miClusteringClick() {
  if (m_Analysis->Samples.GetCount() > 0) TdlgAFLPCluster::ExecuteForMerge(this, &m_Analysis->Samples);
}

void TFrmMergeProject::SetNodeImage(QTreeWidgetItem* node, int image) { node->setIcon(0, Image(image)); }

// Rebuilds the nodes and m_TreeItems together, in sample order, so that entry i of m_TreeItems
// always belongs to sample i. The double-click handler and ChartNotify depend on this.
void TFrmMergeProject::BuildNavigatorTree() {
  tvNavigatorTree->clear();
  m_TreeItems.Clear();
  int first = 0;
  for (const ClMergeProjAnalysis::St_ProjectGroup& group : m_Analysis->Groups) {
    auto* root = new QTreeWidgetItem(tvNavigatorTree);
    root->setText(0, ui::toQString(group.Name));
    SetNodeImage(root, MergeImage::Project);
    for (int i = 0; i < group.Count; ++i) {
      // Samples of all projects lie in one list, so the index runs on across groups: with groups
      // of 3 and 2 samples, the second project's nodes get 3 and 4.
      const int index = first + i;
      ClSample* sample = m_Analysis->Samples.GetAt(index);
      ClTreeItem* item = m_TreeItems.Add(new ClTreeItem());
      item->Caption = sample->GetFileName();
      item->Data = sample;
      // A rebuild marks the first sample alone as shown and forgets which other charts were open.
      // Callers follow it with AttachViewer, which opens the default charts.
      item->Shown = index == 0;
      auto* node = new QTreeWidgetItem(root);
      node->setText(0, ui::toQString(item->Caption));
      node->setData(0, kSampleIndexRole, index);
      SetNodeImage(node, MergeTreeImage(*sample, item->Shown));
    }
    first += group.Count;
  }
  if (tvNavigatorTree->topLevelItemCount() > 0) tvNavigatorTree->topLevelItem(0)->setExpanded(true);
}

void TFrmMergeProject::AttachViewer() {
  if (!m_Viewer) return;
  // This is a program-wide setting, so it is switched off just for the attaching and then put back
  // for the other windows.
  const bool qcPlot = FragConfig.IsGelImageShown;
  FragConfig.IsGelImageShown = false;
  m_Viewer->AttachToParent(pnlChartView, nullptr, true);
  FragConfig.IsGelImageShown = qcPlot;
  // The viewer has no report of its own: the main window's report commands have no target
  // while the window is open (Execute puts the previous one back).
  SetActiveReportFrame(nullptr);
  std::vector<void*> opened;
  m_Viewer->OpenDefaultCharts(opened);
}

// Toggles a sample's chart. Project nodes are passed over, recognised by their text or by having
// no parent.
void TFrmMergeProject::tvNavigatorTreeDblClick(QTreeWidgetItem* node) {
  if (!node || !m_Viewer) return;
  const std::string text = ui::fromQString(node->text(0));
  if (IsMergeProjectNodeText(text) || !node->parent()) return;
  int index = -1;
  for (int i = 0; i < m_Analysis->Samples.GetCount(); ++i)
    if (m_Analysis->Samples.GetAt(i)->GetFileName() == text) {
      index = i;
      break;
    }
  if (index < 0 || index >= m_TreeItems.GetCount()) return;
  ClSample* sample = m_Analysis->Samples.GetAt(index);
  ClTreeItem* item = m_TreeItems.GetAt(index);
  // A disabled sample never gets a chart opened here; one that is still open is closed, and the
  // node keeps its picture.
  if (sample->IsDisabled()) {
    m_Viewer->CloseChartOf(static_cast<void*>(sample), true);
    item->Shown = false;
    return;
  }
  if (item->Shown) {
    m_Viewer->CloseChartOf(static_cast<void*>(sample), true);
    item->Shown = false;
  } else {
    // The sample counts as shown only if a chart really came back, so a failed opening leaves the
    // node ready for another try.
    item->Shown = m_Viewer->OpenChart(static_cast<void*>(sample), true) != nullptr;
  }
  SetNodeImage(node, MergeTreeImage(*sample, item->Shown));
}

// Called by the viewer with the window as context and the sample as item. Without it, a chart
// closed in the viewer would still be marked as shown, and the next double-click would try to
// close it instead of opening it.
void TFrmMergeProject::ChartNotify(void* context, TChartContainFrame*, void* item, int event) {
  auto* window = static_cast<TFrmMergeProject*>(context);
  if (!window || event != TChartContainFrame::kChartClosed || !item) return;
  const auto* sample = static_cast<const ClSample*>(item);
  const QString text = ui::toQString(sample->GetFileName());
  for (int r = 0; r < window->tvNavigatorTree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = window->tvNavigatorTree->topLevelItem(r);
    for (int k = 0; k < root->childCount(); ++k)
      if (root->child(k)->text(0) == text) {
        const int index = root->child(k)->data(0, kSampleIndexRole).toInt();
        if (index >= 0 && index < window->m_TreeItems.GetCount()) window->m_TreeItems.GetAt(index)->Shown = false;
        window->SetNodeImage(root->child(k), MergeTreeImage(*sample, false));
        return;
      }
  }
}

void TFrmMergeProject::FillMarkerList() {
  // Signals stay blocked while filling, so that selecting the first entry is not taken for a
  // user's choice.
  cbMarkerList->blockSignals(true);
  cbMarkerList->clear();
  // This entry takes index 0, so markers start at 1 and cbMarkerListChange ignores anything at or
  // below 0.
  cbMarkerList->addItem("--None--");
  if (ClPanel* panel = m_Analysis->GetMergedPanel())
    for (ClLocus* marker : panel->Loci.GetVector()) cbMarkerList->addItem(ui::toQString(marker->MarkerTitle));
  cbMarkerList->setCurrentIndex(0);
  cbMarkerList->blockSignals(false);
}

// Narrows the dyes to the marker's own and then shows the marker. Choosing the first entry changes
// nothing: the dyes and the charts stay as they are.
void TFrmMergeProject::cbMarkerListChange(int index) {
  ClPanel* panel = m_Analysis->GetMergedPanel();
  if (index <= 0 || !panel || !m_Viewer) return;
  const std::string name = ui::fromQString(cbMarkerList->itemText(index));
  for (ClLocus* marker : panel->Loci.GetVector()) {
    if (name != marker->MarkerTitle) continue;
    // Exactly one flag is left on: a marker with DyeIndex 2 sets flag 2 and clears the rest.
    for (int d = 0; d < kMergeDyeFlags; ++d) m_DyeChosen[d] = d == marker->DyeIndex;
    ApplyDyeChoice();
    m_Viewer->ShowMarker(marker, true);
    return;
  }
}

void TFrmMergeProject::BuildProjectMenu() {
  // Clearing the menu deletes the actions it owns, so the pointers kept in m_ProjectItems must be
  // dropped with it.
  pmChangeName->clear();
  m_ProjectItems.clear();
  for (size_t g = 0; g < m_Analysis->Groups.size(); ++g) {
    QAction* item = pmChangeName->addAction(ui::toQString(m_Analysis->Groups[g].Name));
    item->setData(static_cast<int>(g));
    // The group number is captured by value, as the loop variable is gone by the time the item is
    // clicked.
    connect(item, &QAction::triggered, this, [this, g] { tbChangeProjectClick(static_cast<int>(g)); });
    m_ProjectItems.push_back(item);
  }
  tbtnChangeSampleName->setEnabled(!m_ProjectItems.empty());
}

// A click on the button's face acts as the first project's menu item.
void TFrmMergeProject::tbtnChangeSampleNameClick() {
  if (!m_ProjectItems.empty()) m_ProjectItems.front()->trigger();
}

// Edits the sample names of one project. Cancelling the editor leaves every path untouched.
void TFrmMergeProject::tbChangeProjectClick(int group) {
  if (group < 0 || group >= static_cast<int>(m_Analysis->Groups.size())) return;
  const int first = m_Analysis->FirstSampleOf(group);
  const int count = m_Analysis->Groups[group].Count;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(m_Analysis->Samples.GetAt(first + i)->GetSampleName());
  TNameEditForm editor(this, false, names);
  if (ui::services().dialogs->exec(editor) != QDialog::Accepted) return;
  // Stops at the shorter of the two lists, so missing names leave the remaining samples as they
  // were and surplus names are ignored.
  for (int i = 0; i < count && i < static_cast<int>(editor.Names.size()); ++i) {
    ClSample* sample = m_Analysis->Samples.GetAt(first + i);
    sample->FilePath = RenamedSamplePath(sample->FilePath, editor.Names[i]);
  }
  // Nodes carry copies of the file names, which the double-click handler and ChartNotify compare
  // with the samples' current ones. They have to be refreshed after a rename or those lookups
  // would find nothing.
  BuildNavigatorTree();
  AttachViewer();
  if (m_Report) {
    m_Report->BuildTable();
    m_Report->BuildGroupItems();
  }
}

// Offers the dyes when the merged samples agree on a dye count. Without samples, or without a
// common count, it just disables the button and leaves the existing items in place.
void TFrmMergeProject::BuildDyeMenu() {
  const std::optional<int> count = CommonDyeCount(m_Analysis->Samples.GetVector());
  if (m_Analysis->Samples.GetCount() == 0 || !count) {
    // Samples that share no dye count are marked with -1, which makes tbtnColorClick do nothing
    // and is passed on as 0 by ApplyDyeChoice.
    if (m_Analysis->Samples.GetCount() > 0) m_DyeCount = -1;
    tbtnColor->setEnabled(false);
    return;
  }
  tbtnColor->setEnabled(true);
  // All slots are emptied, not just the first m_DyeCount, because the previous merge may have had
  // more dyes. Deleting an action also takes it out of the menu.
  for (QAction*& item : m_DyeItems) {
    delete item;
    item = nullptr;
  }
  // The menu has a name for every dye of the dye table.
  m_DyeCount = std::min(*count, kMergeMaxDyes);
  for (int d = 0; d < m_DyeCount; ++d) {
    auto* item = new QAction(Image(MergeImage::FirstDye + d), DyeColorNames[d], pmColor);
    item->setObjectName(QString("miDye%1").arg(d));
    item->setCheckable(true);
    item->setData(d);
    connect(item, &QAction::triggered, this, [this, d] { miDyeClick(d); });
    // Each item goes in directly before the separator, after those already inserted, so the dyes
    // keep ascending order.
    pmColor->insertAction(miTool, item);
    m_DyeItems[d] = item;
  }
  // A rebuilt menu starts with no dye ticked; the viewer is not told here.
  for (bool& chosen : m_DyeChosen) chosen = false;
  tbtnColor->setIcon(Image(MergeImage::AllDyes));
}

// The flags are the source and the ticks, charts and button picture follow them, so code that
// changes m_DyeChosen calls this afterwards.
void TFrmMergeProject::ApplyDyeChoice() {
  for (int d = 0; d < kMergeDyeFlags; ++d)
    if (m_DyeItems[d]) m_DyeItems[d]->setChecked(m_DyeChosen[d]);
  if (m_Viewer && m_Viewer->GetController())
    m_Viewer->GetController()->SetDyeVisibility(m_DyeChosen, std::max(m_DyeCount, 0), false);
  tbtnColor->setIcon(Image(DyeButtonImage(m_DyeChosen, std::max(m_DyeCount, 0))));
}

// Qt has already flipped the item's tick when this runs; flipping the flag keeps the two in step.
void TFrmMergeProject::miDyeClick(int dye) {
  if (dye < 0 || dye >= kMergeDyeFlags) return;
  m_DyeChosen[dye] = !m_DyeChosen[dye];
  ApplyDyeChoice();
}

void TFrmMergeProject::miShowAllClick() {
  // Sets the flags beyond the current dye count too; they have no menu item.
  for (bool& chosen : m_DyeChosen) chosen = true;
  ApplyDyeChoice();
}

void TFrmMergeProject::miHideAllClick() {
  for (bool& chosen : m_DyeChosen) chosen = false;
  ApplyDyeChoice();
}

void TFrmMergeProject::tbtnColorClick() {
  if (m_DyeCount <= 0) return;
  CycleDyeChoice(m_DyeChosen, m_DyeCount);
  ApplyDyeChoice();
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

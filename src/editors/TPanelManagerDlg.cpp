// TPanelManagerDlg.cpp: the panel manager's trees, the leave question and the samples shown in
// the panel edit frame.
#include "editors/TPanelManagerDlg.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>

#include "core/AppMsgManager.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "editors/ActionHelpMenu.h"
#include "editors/LibraryManagerParts.h"
#include "editors/TAddMarkerForm.h"
#include "editors/TDlgImportGeneMapperPanel.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TIntensitySettingsForm.h"
#include "editors/TNewPanelDlg.h"
#include "editors/headless/GeneMapperPanelImport.h"
#include "editors/TPanelEditFrame.h"
#include "editors/headless/LadderSubPanel.h"
#include "editors/headless/LibraryFileDialogs.h"
#include "editors/headless/PanelManagerRules.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClPanelManager.h"
#include "ui/core/services.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

// Runs the dialog in which panels and their markers are picked from one tree, samples from
// another, and the chosen panel is edited over the traces of the shown samples. SetProject lends
// the dialog a project and fills the trees; a new current node goes through treePanelChange, which
// settles pending edits with LeavePanel before the frame gets the next panel. Changes made in the
// chart come back through callbacks that bring the tree into line. The commands act on
// m_CurrentPanel and m_CurrentMarker, and m_Changing mutes the panel tree's signal while nodes are
// rebuilt. ShowEditor and Choose each wrap one modal run between two SetProject calls, so the
// borrowed project pointers are dropped afterwards.
TPanelManagerDlg* PanelManagerDlg = nullptr;

namespace {

// Kind tags stored in a node beside its object pointer. PanelOf, MarkerOf and SampleOf each ask
// for one kind, and their callers take a null answer to mean a node of another kind. The samples
// root carries 0, which matches none of these.
constexpr int kPanelNode = 2;
constexpr int kMarkerNode = 3;
constexpr int kSampleNode = 4;

// Compares node addresses, so it has to be given the branch itself: callers pass the parent of a
// panel node. A null pointer, the root or a panel node gives PanelBranchNone.
En_PanelBranch BranchOf(const TPanelManagerDlg& dlg, const QTreeWidgetItem* branch) {
  if (!branch) return PanelBranchNone;
  if (branch == dlg.ProjectBranch()) return PanelBranchProject;
  if (branch == dlg.TemplateBranch()) return PanelBranchTemplate;
  if (branch == dlg.CustomizedBranch()) return PanelBranchCustomized;
  return PanelBranchNone;
}

// Compares addresses and never reads through the marker pointer, so OnMarkerChanged may ask about
// a marker that has just been deleted.
bool HasMarker(const ClPanel& panel, const ClLocus* marker) {
  for (int i = 0; i < panel.Loci.GetCount(); ++i)
    if (panel.Loci.GetAt(i) == marker) return true;
  return false;
}

// A quality of 0 or below counts as not scored.
bool HasScore(const ClSample* s) { return s->SizingState.Quality > 0; }

// Marker names as the changed-marker list compares them: ignoring case.
bool SameTextNoCase(const char* a, const char* b) {
  // The loop ends at the first difference or at the end of the shorter name; the last test then
  // demands that both ended. "D3" against "D3S" stops with the terminator facing 'S' and gives
  // false. The casts are needed because toupper is undefined for negative char values.
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

TPanelManagerDlg::TPanelManagerDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("PanelManagerDlg");
  setWindowTitle("Panel Editor");
  resize(1000, 680);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The handlers take no argument, so the checked state that triggered carries is dropped. Naming
  // the dialog as the receiver ends the connection when the dialog is destroyed.
  auto action = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu("&File");
  QAction* miCreatePanel = action(file, "miCreatePanel", "&Create New Panel", [this] { tbCreatePanelClick(); });
  action(file, "miImportPanels", "&Import Panels", [this] { ImportPanelFiles(); });
  action(file, "miImportPanelsfromGeneMapper", "Import ABI Panels", [this] { miImportPanelsfromGeneMapperClick(); });
  action(file, "miExportPanel", "&Export Panel", [this] { miExportPanelClick(); });
  file->addSeparator();
  action(file, "Exit1", "E&xit", [this] { reject(); });
  // The Help menu stays hidden; its hot-key list is reached through the help button.
  QMenu* help = menuBar->addMenu("&Help");
  action(help, "miMouseHelp", "Hot &Keys", [this] { miMouseHelpClick(); });
  help->menuAction()->setVisible(false);

  pmnPanel = new QMenu(this);
  pmnPanel->setObjectName("pmnPanel");
  miRename = action(pmnPanel, "miRename", "&Rename", [this] { miRenameClick(); });
  miRename->setShortcut(QKeySequence(Qt::Key_F2));
  miEdit = action(pmnPanel, "miEdit", "&Edit ...", [this] { miEditClick(); });
  miDelete1 = action(pmnPanel, "miDelete1", "&Delete", [this] { MiDeleteClick(); });
  miDelete1->setShortcut(QKeySequence(Qt::Key_Delete));
  pmnPanel->addSeparator();
  Export1 = action(pmnPanel, "Export1", "E&xport", [this] { miExportPanelClick(); });
  pmnPanel->addSeparator();
  miAddMarker = action(pmnPanel, "miAddMarker", "Add Marker", [this] { miAddMarkerClick(); });
  mniIntensitySettings = action(pmnPanel, "mniIntensitySettings", "Intensity Settings", [this] { mniIntensitySettingsClick(); });
  mniIntensitySettings->setToolTip("Apply All Marker Intensity as RunWizard");
  pmnPanel->setToolTipsVisible(true);
  // An action that sits just in a pop-up menu does not answer its shortcut while the menu is
  // closed. Adding both to the dialog makes F2 and Delete work there, and the context confines
  // them to the dialog and its child widgets.
  for (QAction* a : {miRename, miDelete1}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }

  const St_ManagerToolRow toolRow = MakeManagerToolRow(this);
  pnlToolBar = toolRow.panel;
  // No menu items behind these: the tree enables save and delete itself.
  tbCreatePanel = AddManagerTool(toolRow.tools, "tbCreatePanel", nullptr, QStyle::SP_FileIcon, "Create New Panel");
  tbSave = AddManagerTool(toolRow.tools, "tbSave", nullptr, QStyle::SP_DialogSaveButton,
                          "Save Customized Panel Changes");
  tlbDelete = AddManagerTool(toolRow.tools, "tlbDelete", nullptr, QStyle::SP_TrashIcon, "Delete");
  // The button triggers the menu action instead of calling the command, so both ways in share one
  // path.
  connect(tbCreatePanel, &QToolButton::clicked, miCreatePanel, &QAction::trigger);
  connect(tbSave, &QToolButton::clicked, this, [this] { tbSaveClick(); });
  connect(tlbDelete, &QToolButton::clicked, this, [this] { MiDeleteClick(); });
  btnHelp = MakeHelpButton(pnlToolBar);
  connect(btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });
  toolRow.row->addWidget(btnHelp);

  std::vector<const char*> helpTitles;
  for (const St_PanelEditorHelpEntry& e : PanelEditorHelpEntries()) helpTitles.push_back(e.title);
  PopActionHelp = MakeActionHelpMenu(
      this, "miHelp", helpTitles, [this] { miMouseHelpClick(); }, [this](int tag) { miHelpClick(tag); });

  // Built without a parent; the body splitter becomes its owner when the browser is added to it
  // below.
  m_Browser = new QSplitter(Qt::Vertical);
  m_Browser->setObjectName("pnlBrowser");
  treePanel = new QTreeWidget(m_Browser);
  treePanel->setObjectName("treePanel");
  treePanel->setHeaderHidden(true);
  treePanel->setRootIsDecorated(true);
  treePanel->setContextMenuPolicy(Qt::CustomContextMenu);
  treeSamples = new QTreeWidget(m_Browser);
  treeSamples->setObjectName("treeSamples");
  treeSamples->setHeaderHidden(true);
  treeSamples->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeSamples->setContextMenuPolicy(Qt::CustomContextMenu);
  // The browser is narrow: a panel or run name cut at its end shows whole as its tool tip.
  ui::showCutItemsWhole(*treePanel);
  ui::showCutItemsWhole(*treeSamples);

  pmnSamples = new QMenu(this);
  pmnSamples->setObjectName("pmnSamples");
  auto sampleItem = [this](const char* name, const char* caption, void (TPanelManagerDlg::*slot)()) {
    QAction* a = pmnSamples->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  };
  sampleItem("mnSelSamples", "&Select", &TPanelManagerDlg::mnSelSamplesClick);
  sampleItem("mnUnselSamples", "&De-select", &TPanelManagerDlg::mnUnselSamplesClick);
  pmnSamples->addSeparator();
  sampleItem("mnSelAllSamples", "Select &All", &TPanelManagerDlg::mnSelAllSamplesClick);
  sampleItem("mnUnselAllSamples", "De-select All", &TPanelManagerDlg::mnUnselAllSamplesClick);
  pmnSamples->addSeparator();
  QMenu* sortBy = pmnSamples->addMenu("&Sort By");
  action(sortBy, "miSortBySampleName", "Sample &Name", [this] { miSortBySampleNameClick(); });
  action(sortBy, "miSortBySizeScore", "Size &Score", [this] { miSortBySizeScoreClick(); });

  PanelEditor = new TPanelEditFrame(this);
  PanelEditor->setObjectName("PanelEditor");
  auto* body = new QSplitter(Qt::Horizontal, this);
  body->addWidget(m_Browser);
  body->addWidget(PanelEditor);
  // Just the frame gets a stretch factor, so extra width goes to the chart while the browser stays
  // near its 220 pixels.
  body->setStretchFactor(1, 1);
  body->setSizes({220, 780});

  pnlDialog = MakeChooserButtons(this).panel;
  // Hidden until showEvent, which shows the OK and Cancel row when PickMode is set.
  pnlDialog->setVisible(false);

  LayOutManager(this, menuBar, pnlToolBar, body, pnlDialog);

  // Removing or rebuilding nodes can move the current item. Without the guard that would run
  // treePanelChange, and perhaps its leave question, over a half-built tree.
  connect(treePanel, &QTreeWidget::currentItemChanged, this, [this] {
    if (!m_Changing) treePanelChange();
  });
  // The node under the pointer becomes current first, because pmnPanelPopup chooses the menu items
  // from the current node. A click on empty space keeps the node that was current.
  connect(treePanel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QTreeWidgetItem* node = treePanel->itemAt(at)) treePanel->setCurrentItem(node);
    pmnPanelPopup();
    pmnPanel->popup(treePanel->viewport()->mapToGlobal(at));
  });
  connect(treeSamples, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* node) { treeSamplesDblClick(node); });
  connect(treeSamples, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QTreeWidgetItem* node = treeSamples->itemAt(at)) treeSamples->setCurrentItem(node);
    pmnSamples->popup(treeSamples->viewport()->mapToGlobal(at));
  });
  FollowOpenImage(this, treeSamples, [this] { return m_SamplesRoot; }, &SetNodeImage);

  // The frame reports marker changes and selections so the tree follows the chart.
  PanelEditor->Editor.OnMarkerChanged = [](void* self, ClLocus* m) { static_cast<TPanelManagerDlg*>(self)->OnMarkerChanged(m); };
  // The callbacks are plain functions without captures, so the dialog travels as a context
  // pointer. Each callback casts it back, which makes the pair of assignments inseparable.
  PanelEditor->Editor.OnMarkerChangedContext = this;
  PanelEditor->OnMajorAdjusted = [this] { NameAdjustedLadder(); };
  PanelEditor->Editor.OnMarkerSelected = [](void* self, ClLocus* m) { static_cast<TPanelManagerDlg*>(self)->OnMarkerSelected(m); };
  PanelEditor->Editor.OnMarkerSelectedContext = this;
  PanelEditor->OnSampleClick = [](void* self, ClSample* s) { static_cast<TPanelManagerDlg*>(self)->OnSampleClicked(s); };
  PanelEditor->OnSampleClickContext = this;

  // The frame's tool bar sits in the manager's row; the range check does not apply here.
  m_Holder.SetHost(toolRow.frameTools);
  m_Holder.Hold(PanelEditor, PanelEditor->ToolBar);
  // A tool-bar widget hides through its action; the separator before it goes too.
  const QList<QAction*> tools = PanelEditor->ToolBar->actions();
  // Walked by index because the separator to hide is the action just before the button's own.
  for (qsizetype i = 0; i < tools.size(); ++i)
    if (PanelEditor->ToolBar->widgetForAction(tools[i]) == PanelEditor->tbRangeCheck) {
      tools[i]->setVisible(false);
      if (i > 0 && tools[i - 1]->isSeparator()) tools[i - 1]->setVisible(false);
    }
  if (PanelEditor->tbSetMode) PanelEditor->tbSetMode->setVisible(true);

  // Filling comes last: it runs SelectSamples and treePanelChange, which use the edit frame, the
  // save and delete buttons and the callbacks set up above.
  FillSamplesTree();
  RefreshPanelTree();
}

TPanelManagerDlg::~TPanelManagerDlg() {
  // done() clears this flag, so the branch serves a dialog destroyed without a completed done().
  // Skipping it would leave the dispatcher with a handler on a frame that is gone.
  if (m_KeysRegistered)
    AppMsgManager::Unregister(this, &AppMsgManager::Method<TPanelEditFrame, &TPanelEditFrame::HandleAppMessage>,
                              PanelEditor);
  m_Holder.Release();
  // Another dialog may have taken over the global pointer, so it is reset just when it still names
  // this one.
  if (PanelManagerDlg == this) PanelManagerDlg = nullptr;
}

ClPanel* TPanelManagerDlg::PanelOf(const QTreeWidgetItem* node) { return NodeObject<ClPanel>(node, kPanelNode); }
ClLocus* TPanelManagerDlg::MarkerOf(const QTreeWidgetItem* node) { return NodeObject<ClLocus>(node, kMarkerNode); }
ClSample* TPanelManagerDlg::SampleOf(const QTreeWidgetItem* node) { return NodeObject<ClSample>(node, kSampleNode); }

// Takes borrowed pointers: both objects must outlive their use here, until the next SetProject
// call. Null for either is allowed. No leave question is asked and pending edits are not looked
// at, so LeavePanel has to have run before, as done() sees to.
void TPanelManagerDlg::SetProject(ClSampleArray* samples, St_ProjectSettings* settings, bool refresh) {
  m_Settings = settings;
  // This copy is what LeavePanel restores when changes to the project panel are refused.
  if (settings) m_SettingsCopy.Assign(*settings);
  // Goes to the frame directly instead of through HideSample, which would erase from m_Shown
  // during the loop and would pass over disabled samples.
  for (ClSample* s : m_Shown) PanelEditor->RemoveSample(s, false);
  m_Shown.clear();
  m_Samples = samples;
  int dyes = 5;
  // The first sample speaks for the whole project, with at least 1 dye; without samples the frame
  // is set up for 5.
  if (samples && samples->GetCount() > 0) dyes = std::max(1, samples->GetAt(0)->GetDyeCount());
  PanelEditor->SetDyeCount(dyes);
  m_CurrentPanel = nullptr;
  m_CurrentMarker = nullptr;
  PanelEditor->SetPanel(nullptr);
  FillSamplesTree();
  // The project branch holds the settings' own panel: it goes with them.
  m_Changing = true;
  if (m_ProjectBranch) qDeleteAll(m_ProjectBranch->takeChildren());
  m_Changing = false;
  // Without a refresh the project branch stays empty while the template and customized branches
  // keep their nodes.
  if (refresh) RefreshPanelTree();
}

// Finds the node by the panel's address and reuses it, so a renamed or reloaded panel keeps its
// place in the branch; otherwise a node is appended. Either way the text and the marker nodes are
// made afresh.
QTreeWidgetItem* TPanelManagerDlg::AddPanelNode(QTreeWidgetItem* branch, ClPanel* panel) {
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < branch->childCount() && !node; ++i)
    if (PanelOf(branch->child(i)) == panel) node = branch->child(i);
  if (node) {
    // Marker nodes are thrown away, not matched, since a restored or reloaded panel may hold new
    // marker objects. This can take away the tree's current node.
    qDeleteAll(node->takeChildren());
  } else {
    node = new QTreeWidgetItem(branch);
    SetNodeObject(node, kPanelNode, panel, 1);
  }
  node->setText(0, ui::toQString(PanelNodeText(panel->GetName(), BranchOf(*this, branch))));
  for (int i = 0; i < panel->Loci.GetCount(); ++i) {
    ClLocus* marker = panel->Loci.GetAt(i);
    auto* child = new QTreeWidgetItem(node, {ui::toQString(marker->MarkerTitle)});
    SetNodeObject(child, kMarkerNode, marker, 2);
  }
  return node;
}

void TPanelManagerDlg::RefreshPanelNode(QTreeWidgetItem* branch, ClPanel* panel) {
  if (branch && panel) AddPanelNode(branch, panel);
}

// Builds the whole panel tree anew and then selects the first panel found, looking at the project,
// the templates and the customized panels in that order. The current panel and marker are dropped
// without a question before the nodes go.
void TPanelManagerDlg::RefreshPanelTree() {
  m_Changing = true;
  m_CurrentPanel = nullptr;
  m_CurrentMarker = nullptr;
  PanelEditor->SetPanel(nullptr);
  treePanel->clear();
  m_Root = new QTreeWidgetItem(treePanel, {"Panels"});
  m_ProjectBranch = new QTreeWidgetItem(m_Root, {"Project Panel"});
  m_TemplateBranch = new QTreeWidgetItem(m_Root, {"Panel Templates"});
  m_CustomizedBranch = new QTreeWidgetItem(m_Root, {"Customized Panel Templates"});
  m_Root->setExpanded(true);
  // An empty panel name means that the project has no panel, and its branch stays without
  // children.
  if (m_Settings && !m_Settings->Panel.PanelName.empty()) AddPanelNode(m_ProjectBranch, &m_Settings->Panel);
  for (int i = 0; i < StandardPanelLibrary.panels.GetCount(); ++i) AddPanelNode(m_TemplateBranch, StandardPanelLibrary.panels.GetAt(i));
  for (int i = 0; i < CustomizedPanelLibrary.panels.GetCount(); ++i)
    AddPanelNode(m_CustomizedBranch, CustomizedPanelLibrary.panels.GetAt(i));
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_TemplateBranch, m_CustomizedBranch})
    if (!first && branch->childCount() > 0) {
      branch->setExpanded(true);
      first = branch->child(0);
    }
  // Lowered before the selection so that setCurrentItem reaches treePanelChange. When no panel
  // exists there is no signal to rely on, and the direct call brings the buttons and the frame to
  // their empty state.
  m_Changing = false;
  if (first) treePanel->setCurrentItem(first);
  else treePanelChange();
}

void TPanelManagerDlg::SelectPanel(const std::string& name) {
  // The project's own panel wins over a library panel of the same name, so the project's copy is
  // the one selected.
  ClPanel* panel = (m_Settings && name == m_Settings->Panel.GetName()) ? &m_Settings->Panel : ClPanelManager::FindPanel(name);
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_CustomizedBranch})
    for (int i = 0; panel && i < branch->childCount(); ++i)
      if (PanelOf(branch->child(i)) == panel) {
        treePanel->setCurrentItem(branch->child(i));
        return;
      }
  // Reached for an unknown name and for a standard template, whose branch is not searched.
  // Clearing the current item leaves m_CurrentPanel null, and a chooser then refuses OK until the
  // user picks a panel.
  treePanel->setCurrentItem(nullptr);
  treePanel->clearSelection();
}

// Resolves the current node to a panel and perhaps a marker; a marker node takes its panel from
// its parent. Moving between markers of one panel therefore keeps the edits without a question,
// while a move to another panel or to a branch goes through LeavePanel first.
void TPanelManagerDlg::treePanelChange() {
  QTreeWidgetItem* node = treePanel->currentItem();
  ClPanel* panel = nullptr;
  ClLocus* marker = nullptr;
  QTreeWidgetItem* panelNode = nullptr;
  if (PanelOf(node)) {
    panel = PanelOf(node);
    panelNode = node;
  } else if (MarkerOf(node)) {
    marker = MarkerOf(node);
    panelNode = node->parent();
    panel = PanelOf(panelNode);
  }
  const En_PanelBranch branch = panelNode ? BranchOf(*this, panelNode->parent()) : PanelBranchNone;
  tbSave->setEnabled(branch == PanelBranchCustomized);
  tlbDelete->setEnabled(branch == PanelBranchCustomized);
  if (panel) {
    if (panel != m_CurrentPanel) {
      // LeavePanel works on m_CurrentPanel, so it must run before the new panel is stored. It is
      // called without a Cancel choice because the tree has already moved to the new node.
      LeavePanel(false);
      m_CurrentPanel = panel;
      // The cast relies on the branch values agreeing with the frame's panel kinds. The kind is
      // set ahead of SetPanel so that the frame never holds the new panel with the old kind.
      PanelEditor->Editor.PanelKind = std::uint8_t(branch);
      PanelEditor->SetPanel(panel);
    } else if (!marker) {
      // Clicking the node of the panel already shown takes the marker selection off and leaves the
      // edits alone.
      PanelEditor->SelectMarker("");
    }
  } else {
    LeavePanel(false);
    PanelEditor->Editor.PanelKind = PanelKindNone;
    PanelEditor->SetPanel(nullptr);
    m_CurrentPanel = nullptr;
  }
  PanelEditor->UpdateAdjustButtons();
  m_CurrentMarker = marker;
  if (marker) PanelEditor->SelectMarker(marker->MarkerTitle);
}

// Calls the markers again after the project panel's changes are accepted. Needs both m_Settings
// and m_Samples, and the editor's changed-marker list must still be filled: LeavePanel clears it
// just after this returns.
void TPanelManagerDlg::RecallKeptPanel() {
  // The project's ladder keeps its own bins in step with the kept panel, and the samples are
  // called against the kept panel (not the project's, which the caller only replaces later),
  // so that the ladder is called bin by bin again.
  const int ladder = m_Settings->LadderSampleIndex;
  // An index outside the list, such as -1 for no ladder, skips the ladder work; the samples are
  // still called below.
  if (ladder >= 0 && ladder < m_Samples->GetCount()) {
    ClSample* own = m_Samples->GetAt(ladder);
    // A ladder named by the adjustment becomes one now that the adjustment is kept.
    own->SizingState.AllelicLadder = 1;
    for (ClSample* sample : m_Samples->GetVector()) sample->LadderSample = own;
    const ClPanelEditor& editor = PanelEditor->Editor;
    // Adjusted over the ladder alone, the ladder keeps only the bins it was found to hold.
    const bool overLadder = editor.FilledBy.size() == 1 && editor.FilledBy[0] == &own->AlleleData;
    KeepLadderSubPanel(m_Settings->Panel, own->GetFileName(), editor.ChangedMarkers,
                       overLadder ? &editor.FilledBins : nullptr);
  }
  std::vector<ClPanel*> projectPanels;
  for (ClSample* sample : m_Samples->GetVector()) {
    // Remembers each sample's panel in list order, so the last loop can hand them back by index.
    // The sample list must not be reordered in between.
    projectPanels.push_back(sample->ProjectPanel);
    sample->SetProjectPanel(&m_Settings->Panel);
    sample->SetPanel(nullptr);
  }
  // The changed markers are passed along with the samples, which limits the new calls to what the
  // edit touched.
  m_Samples->CallMarkers(m_Settings->Options, m_Progress, PanelEditor->Editor.ChangedMarkers, nullptr);
  for (int i = 0; i < m_Samples->GetCount(); ++i) m_Samples->GetAt(i)->SetProjectPanel(projectPanels[static_cast<size_t>(i)]);
}

void TPanelManagerDlg::NameAdjustedLadder() {
  // The ladder the user adjusted on is the ladder the project shows: its sub-panel is the one
  // the adjustment writes. Only the settings change until the adjustment is kept.
  if (!m_Settings || !m_Samples || m_CurrentPanel != &m_Settings->Panel || m_Shown.size() != 1) return;
  // Exactly one shown sample is required above: with two or more it would not be clear which run
  // the adjustment was made on.
  ClSample* ladder = m_Shown.front();
  for (int i = 0; i < m_Samples->GetCount(); ++i)
    if (m_Samples->GetAt(i) == ladder) m_Settings->LadderSampleIndex = i;
  // Processed as a plain sample, the run lost ladder peaks to the enhanced pull-up step; the
  // bins a Minor Adjustment then finds on it must be all of the ladder's. Processed again as a
  // ladder (quietly, with the last calibration answer) and shown again.
  if (ladder->SizingState.AllelicLadder == 1 || !TracesWereCut(*ladder)) return;
  const uint8_t flag = ladder->SizingState.AllelicLadder;
  const bool asked = FragConfig.IsOldCalibrationAsked;
  ladder->SizingState.AllelicLadder = 1;
  m_Samples->ProcessNewSamples(m_Settings->Options, m_Settings->AnalysisType, {ladder}, nullptr);
  // The ladder flag was raised for the processing alone. RecallKeptPanel sets it for good once the
  // user accepts, so a refused adjustment leaves the sample as it was.
  ladder->SizingState.AllelicLadder = flag;
  FragConfig.IsOldCalibrationAsked = asked;
  // ShowSample returns early for a sample already in m_Shown, so it has to be hidden first for the
  // frame to take the new traces.
  HideSample(ladder);
  ShowSample(ladder, true);
}

// Settles the edits of the current panel. Gives true when nothing was modified or the user
// answered Yes or No, and false for any other answer, in which case the edits stay pending.
// Project panels live in the settings and are kept or restored in memory; customized panels are
// written to or read back from their file.
bool TPanelManagerDlg::LeavePanel(bool withCancel) {
  if (!m_CurrentPanel || !PanelEditor->IsModified()) return true;
  const bool project = m_Settings && m_CurrentPanel == &m_Settings->Panel;
  std::vector<std::string> names;
  for (int i = 0; i < PanelEditor->Editor.ChangedMarkers.GetCount(); ++i)
    names.emplace_back(PanelEditor->Editor.ChangedMarkers.GetAt(i)->MarkerTitle);
  const int answer = ui::message(LeavePanelQuestion(project, names, m_CurrentPanel->GetName()), "Confirm",
                                 (withCancel ? MsgBox::kYesNoCancel : MsgBox::kYesNo) | MsgBox::kIconWarning);
  if (answer != MsgBox::kIdYes && answer != MsgBox::kIdNo) return false;
  const bool yes = answer == MsgBox::kIdYes;
  if (project && yes) {
    if (m_Samples) RecallKeptPanel();
    PanelEditor->Editor.ChangedMarkers.Clear();
    PanelEditor->SetModified(false, false);
    // The accepted state becomes the new fallback, so a later No goes back to this point and not
    // to the state at opening.
    m_SettingsCopy.Assign(*m_Settings);
  } else if (yes) {
    if (!ClPanelManager::SavePanel(m_CurrentPanel))
      ui::message("Fail to save panel to file!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    else
      RefreshPanelNode(m_CustomizedBranch, m_CurrentPanel);
    PanelEditor->SetModified(false, false);
  } else if (project) {
    // Restores the whole settings object and not just the panel, which also takes back a ladder
    // index that NameAdjustedLadder had set.
    m_Settings->Assign(m_SettingsCopy);
    m_CurrentPanel = &m_Settings->Panel;
    PanelEditor->Editor.ChangedMarkers.Clear();
    PanelEditor->SetModified(false, false);
    m_Changing = true;
    RefreshPanelNode(m_ProjectBranch, m_CurrentPanel);
    m_Changing = false;
  } else {
    const std::string file = ClPanelManager::GetPanelFileName(m_CurrentPanel->GetName());
    // The file is read into the same ClPanel object, so pointers to the panel stay good. Its
    // markers may be replaced, which is why the node is rebuilt below.
    if (!file.empty()) m_CurrentPanel->LoadFromFile(file.c_str());
    PanelEditor->SetModified(false, false);
    m_Changing = true;
    RefreshPanelNode(m_CustomizedBranch, m_CurrentPanel);
    m_Changing = false;
  }
  return true;
}

// Compares the tree with the panel in both directions: nodes whose marker is gone are deleted, and
// markers without a node get one. Untouched nodes survive with their selection. Their titles are
// not refreshed, so the rename and edit commands set the text themselves.
void TPanelManagerDlg::OnMarkerChanged(ClLocus*) {
  if (!m_CurrentPanel) return;
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_CustomizedBranch}) {
    for (int i = 0; branch && i < branch->childCount(); ++i) {
      QTreeWidgetItem* node = branch->child(i);
      if (PanelOf(node) != m_CurrentPanel) continue;
      m_Changing = true;
      // Counts down because takeChild shifts the later nodes: after taking child 1 of four, the
      // old child 2 sits at 1, and a rising index would step over it.
      for (int c = node->childCount() - 1; c >= 0; --c)
        if (!HasMarker(*m_CurrentPanel, MarkerOf(node->child(c)))) delete node->takeChild(c);
      for (int m = 0; m < m_CurrentPanel->Loci.GetCount(); ++m) {
        ClLocus* marker = m_CurrentPanel->Loci.GetAt(m);
        bool has = false;
        for (int c = 0; c < node->childCount() && !has; ++c) has = MarkerOf(node->child(c)) == marker;
        if (!has)
          SetNodeObject(new QTreeWidgetItem(node, {ui::toQString(marker->MarkerTitle)}), kMarkerNode, marker, 2);
      }
      m_Changing = false;
      return;
    }
  }
}

// Follows a marker picked in the chart. Setting the current item runs treePanelChange, which
// selects the same marker in the frame again; the round ends there because a node that is already
// current raises no new signal.
void TPanelManagerDlg::OnMarkerSelected(ClLocus* marker) {
  if (!m_CurrentPanel || !marker) return;
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_CustomizedBranch}) {
    QTreeWidgetItem* node = CurrentPanelNode(branch);
    for (int c = 0; node && c < node->childCount(); ++c)
      if (MarkerOf(node->child(c)) == marker) {
        node->setExpanded(true);
        treePanel->setCurrentItem(node->child(c));
        return;
      }
  }
}

void TPanelManagerDlg::OnSampleClicked(ClSample* sample) {
  QTreeWidgetItem* node = SampleNode(sample);
  if (!node) return;
  // The tree allows several selected samples, so the old selection is cleared to leave just the
  // clicked one marked. Which samples are shown does not change.
  treeSamples->clearSelection();
  treeSamples->setCurrentItem(node);
  node->setSelected(true);
}

// ---- Samples

void TPanelManagerDlg::FillSamplesTree() {
  treeSamples->clear();
  m_SamplesRoot = new QTreeWidgetItem(treeSamples, {"Samples"});
  SetNodeObject(m_SamplesRoot, 0, nullptr, 0);
  // The browser may have no real height yet while the dialog is being built; at least 3 keeps both
  // shares above zero. The first share is taken as the remainder so that rounding loses nothing: a
  // height of 100 without samples splits into 67 and 33.
  const int height = std::max(3, m_Browser->height());
  if (!m_Samples) {
    m_Browser->setSizes({height - height / 3, height / 3});
    return;
  }
  m_Browser->setSizes({height - height / 2, height / 2});
  for (int i = 0; i < m_Samples->GetCount(); ++i) {
    ClSample* s = m_Samples->GetAt(i);
    auto* node = new QTreeWidgetItem(m_SamplesRoot, {ui::toQString(s->GetFileName())});
    SetNodeObject(node, kSampleNode, s, SampleImageIndex(s->IsDisabled(), HasScore(s), s->SizingState.Quality, false));
  }
  // A negative key means that no sort has been chosen, and the samples stay in project order.
  if (m_SortKey >= 0) SortSamples();
  std::vector<ClSample*> all;
  for (int i = 0; i < m_Samples->GetCount(); ++i) all.push_back(m_Samples->GetAt(i));
  // Tries to show each sample at once. Those without usable traces are passed over silently, since
  // nobody asked for them by hand.
  SelectSamples(all, false);
  m_SamplesRoot->setExpanded(true);
}

void TPanelManagerDlg::SortSamples() {
  // The nodes are detached, sorted and put back, so they keep their sample pointers and images.
  // The sort is stable: samples that the chosen key ranks equal keep their former order, for
  // example the name order from an earlier sort.
  QList<QTreeWidgetItem*> nodes = m_SamplesRoot->takeChildren();
  auto key = [](QTreeWidgetItem* n) {
    const ClSample* s = SampleOf(n);
    return St_SampleSortKey{s->GetFileName(), s->SizingState.Confirmed != 0, s->SizingState.Quality};
  };
  std::stable_sort(nodes.begin(), nodes.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return SampleSortsBefore(key(a), key(b), m_SortKey);
  });
  m_SamplesRoot->addChildren(nodes);
}

QTreeWidgetItem* TPanelManagerDlg::SampleNode(const ClSample* sample) const {
  for (int i = 0; m_SamplesRoot && i < m_SamplesRoot->childCount(); ++i)
    if (SampleOf(m_SamplesRoot->child(i)) == sample) return m_SamplesRoot->child(i);
  return nullptr;
}

// The image depends on whether the sample is in m_Shown, so ShowSample and HideSample update that
// list before they call this.
void TPanelManagerDlg::SetSampleImage(ClSample* sample) {
  if (QTreeWidgetItem* node = SampleNode(sample)) {
    const bool shown = std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end();
    SetNodeImage(node, SampleImageIndex(sample->IsDisabled(), HasScore(sample), sample->SizingState.Quality, shown));
  }
}

// True means that there is nothing to complain about and false that the sample was refused, for a
// null pointer, for being disabled, or for its sizing quality or missing traces. It does not mean
// that something was added.
bool TPanelManagerDlg::ShowSample(ClSample* sample, bool redraw) {
  if (!sample) return false;
  const DynMatrix* traces = PanelEditor->TraceOf(sample);
  if (!CanShowSample(sample->IsDisabled(), sample->GetSizingQualityLevel(), traces && traces->GetColCount() > 0))
    return false;
  // A sample already shown is not added twice, and one without a tree node is left out; neither
  // counts as a failure.
  if (!SampleNode(sample) || std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end()) return true;
  m_Shown.push_back(sample);
  PanelEditor->AddSample(sample, redraw);
  SetSampleImage(sample);
  return true;
}

void TPanelManagerDlg::HideSample(ClSample* sample) {
  const auto at = std::find(m_Shown.begin(), m_Shown.end(), sample);
  // Disabled samples are left as they are. The removal does not redraw, so the sample commands
  // follow it with SelectSamples.
  if (!sample || sample->IsDisabled() || at == m_Shown.end()) return;
  m_Shown.erase(at);
  PanelEditor->RemoveSample(sample, false);
  SetSampleImage(sample);
}

// Adds to the shown samples and hides none. The chart is rebuilt once after the loop instead of
// per sample, which is also why callers pass an empty list when they just need a redraw.
void TPanelManagerDlg::SelectSamples(const std::vector<ClSample*>& samples, bool report) {
  bool failed = false;
  for (ClSample* s : samples)
    if (s && !s->IsDisabled() && !ShowSample(s, false)) failed = true;
  // One message covers all the refused samples, and the others are shown regardless.
  if (failed && report)
    ui::message("No sized data found in some samples, please do size calling first!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
  PanelEditor->UpdateMeanAndMaxTraces();
  PanelEditor->RebuildChart();
  PanelEditor->UpdateAdjustButtons();
}

void TPanelManagerDlg::mnSelSamplesClick() {
  std::vector<ClSample*> chosen;
  // The samples root can be part of the selection; SampleOf gives null for it and it is dropped.
  for (QTreeWidgetItem* node : treeSamples->selectedItems())
    if (ClSample* s = SampleOf(node)) chosen.push_back(s);
  SelectSamples(chosen, true);
}

void TPanelManagerDlg::mnUnselSamplesClick() {
  for (QTreeWidgetItem* node : treeSamples->selectedItems()) HideSample(SampleOf(node));
  SelectSamples({}, false);
}

void TPanelManagerDlg::mnSelAllSamplesClick() {
  std::vector<ClSample*> all;
  for (int i = 0; m_Samples && i < m_Samples->GetCount(); ++i) all.push_back(m_Samples->GetAt(i));
  SelectSamples(all, true);
}

void TPanelManagerDlg::mnUnselAllSamplesClick() {
  // Works on a copy because HideSample erases from m_Shown, which would invalidate the loop.
  const std::vector<ClSample*> shown = m_Shown;
  for (ClSample* s : shown) HideSample(s);
  SelectSamples({}, false);
}

// Toggles one sample: hides it when shown, otherwise tries to show it and explains a refusal. The
// empty SelectSamples at the end redraws in each of these cases.
void TPanelManagerDlg::treeSamplesDblClick(QTreeWidgetItem* node) {
  ClSample* sample = SampleOf(node);
  if (!sample || sample->IsDisabled()) return;
  if (std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end()) {
    HideSample(sample);
  } else if (!ShowSample(sample, false)) {
    const DynMatrix* traces = PanelEditor->TraceOf(sample);
    ui::message(SampleRefusalMessage(sample->GetFileName(), HasScore(sample), sample->SizingState.Quality,
                                     traces && traces->GetColCount() > 0),
                "Error", MsgBox::kOk | MsgBox::kIconWarning);
  }
  SelectSamples({}, false);
}

void TPanelManagerDlg::treeSamplesKeyUp(int key, bool shift) {
  // A plain Up or Down replaces the shown samples with the one now current. Shift is left out
  // because it extends the tree's selection.
  if ((key != Qt::Key_Up && key != Qt::Key_Down) || shift) return;
  const std::vector<ClSample*> shown = m_Shown;
  for (ClSample* s : shown) HideSample(s);
  // With the shown samples hidden first, the toggle finds the current one absent and shows it.
  treeSamplesDblClick(treeSamples->currentItem());
}

void TPanelManagerDlg::keyReleaseEvent(QKeyEvent* event) {
  // Acts on the release because the tree moves its current item on the press, so the new sample is
  // already current by now.
  if (treeSamples->hasFocus()) treeSamplesKeyUp(event->key(), event->modifiers() & Qt::ShiftModifier);
  QDialog::keyReleaseEvent(event);
}

// ---- Showing and closing

void TPanelManagerDlg::showEvent(QShowEvent* event) {
  // A dialog can receive more than one show event, for instance after being minimized; the flag
  // prevents a second registration.
  if (!m_KeysRegistered)
    m_KeysRegistered = AppMsgManager::Register(
        this, &AppMsgManager::Method<TPanelEditFrame, &TPanelEditFrame::HandleAppMessage>, PanelEditor);
  pnlDialog->setVisible(PickMode);
  PanelEditor->SetDisplayMode(FragConfig.TraceViewMode);
  QDialog::showEvent(event);
}

// OK, Cancel, Exit and the window's close button all end here. Returning early keeps the dialog
// open, so an unsettled leave question or a chooser without a panel stops the closing before
// anything is unregistered.
void TPanelManagerDlg::done(int result) {
  if (!LeavePanel(true)) return;
  // A chooser must name a panel on OK; Cancel leaves the caller's own panel in place.
  if (PickMode && result == QDialog::Accepted && !m_CurrentPanel) {
    ui::message("Please select a panel first!", "Inform", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  if (m_KeysRegistered)
    AppMsgManager::Unregister(this, &AppMsgManager::Method<TPanelEditFrame, &TPanelEditFrame::HandleAppMessage>,
                              PanelEditor);
  m_KeysRegistered = false;
  // The mode returned by the frame is stored for the next showEvent, which applies it again.
  FragConfig.TraceViewMode = PanelEditor->SetDisplayMode(-1);
  QDialog::done(result);
}

void TPanelManagerDlg::ShowEditor(ClSampleArray* samples, St_ProjectSettings* settings) {
  PickMode = false;
  SetProject(samples, settings, true);
  if (ui::services().dialogs) ui::services().dialogs->exec(*this);
  // Lets go of the borrowed samples and settings, even when there was no dialog service to run the
  // dialog. The tree is not refilled, since the next ShowEditor or Choose does that.
  SetProject(nullptr, nullptr, false);
}

bool TPanelManagerDlg::Choose(ClSampleArray& samples, St_ProjectSettings& settings, const std::string& selected,
                              std::string& chosen) {
  // PickMode has to be set before the dialog runs: showEvent reads it for the button row and
  // done() for the demand that a panel be chosen.
  PickMode = true;
  SetProject(&samples, &settings, true);
  if (!selected.empty()) SelectPanel(selected);
  const bool ok = ui::services().dialogs && ui::services().dialogs->exec(*this) == QDialog::Accepted;
  // Read before SetProject below resets m_CurrentPanel. On Cancel the caller's string stays
  // untouched.
  if (ok) chosen = m_CurrentPanel ? m_CurrentPanel->GetName() : std::string();
  SetProject(nullptr, nullptr, false);
  PickMode = false;
  return ok;
}

// ---- Commands

namespace {
constexpr int kWarning = MsgBox::kOk | MsgBox::kIconWarning;
constexpr int kConfirm = MsgBox::kYesNo | MsgBox::kIconWarning;

std::vector<std::string> MarkerNames(const ClPanel& panel) {
  std::vector<std::string> names;
  for (const ClLocus* m : panel.Loci.GetVector()) names.emplace_back(m->MarkerTitle);
  return names;
}
}  // namespace

// Resolves the current node the way treePanelChange does, but changes nothing. For a marker the
// branch is that of its panel, two levels up; nodes that are neither panel nor marker give
// PanelNodeOther and no branch.
En_PanelNodeKind TPanelManagerDlg::SelectedKind(En_PanelBranch* branch) const {
  const QTreeWidgetItem* node = treePanel->currentItem();
  En_PanelNodeKind kind = PanelNodeOther;
  const QTreeWidgetItem* panelNode = nullptr;
  if (PanelOf(node)) {
    kind = PanelNodePanel;
    panelNode = node;
  } else if (MarkerOf(node)) {
    kind = PanelNodeMarker;
    panelNode = node->parent();
  }
  *branch = panelNode ? BranchOf(*this, panelNode->parent()) : PanelBranchNone;
  return kind;
}

// Commands reached by shortcut obey the same table as the popup.
bool TPanelManagerDlg::Allowed(bool St_PanelPopupItems::*item) const {
  En_PanelBranch branch = PanelBranchNone;
  const En_PanelNodeKind kind = SelectedKind(&branch);
  // The argument is a pointer to one flag of the table, so a single function can answer for each
  // command.
  return PanelPopupItems(kind, branch).*item;
}

void TPanelManagerDlg::pmnPanelPopup() {
  En_PanelBranch branch = PanelBranchNone;
  const En_PanelNodeKind kind = SelectedKind(&branch);
  const St_PanelPopupItems items = PanelPopupItems(kind, branch);
  const std::pair<QAction*, bool> shown[] = {{miRename, items.rename},  {miEdit, items.edit},
                                             {miDelete1, items.del},    {Export1, items.exportPanel},
                                             {miAddMarker, items.addMarker}, {mniIntensitySettings, items.intensity}};
  for (const auto& [a, on] : shown) {
    a->setVisible(on);
    a->setEnabled(on);
  }
}

QTreeWidgetItem* TPanelManagerDlg::CurrentPanelNode(QTreeWidgetItem* branch) const {
  for (int i = 0; branch && i < branch->childCount(); ++i)
    if (PanelOf(branch->child(i)) == m_CurrentPanel) return branch->child(i);
  return nullptr;
}

void TPanelManagerDlg::SelectPanelNode(QTreeWidgetItem* node) {
  if (!node) return;
  if (node->parent()) node->parent()->setExpanded(true);
  // Setting a node that is already current raises no signal, so the change handler is called
  // directly; otherwise a panel just rebuilt would not be taken up.
  if (treePanel->currentItem() == node)
    treePanelChange();
  else
    treePanel->setCurrentItem(node);
}

void TPanelManagerDlg::ShowSaveFailure() { ui::message("Fail to save panel to file!", "Error", kWarning); }

void TPanelManagerDlg::tbSaveClick() {
  // Does not consult Allowed: the button is enabled by treePanelChange for the customized branch
  // alone.
  if (!m_CurrentPanel) return;
  if (ClPanelManager::SavePanel(m_CurrentPanel)) {
    m_Changing = true;
    RefreshPanelNode(m_CustomizedBranch, m_CurrentPanel);
    m_Changing = false;
  } else {
    ShowSaveFailure();
  }
  PanelEditor->SetModified(false, false);
}

void TPanelManagerDlg::tbCreatePanelClick() {
  std::string name;
  int ploidy = 2, method = 0;
  bool allSamples = true, fixedWidth = false;
  float width = 0.5f;
  if (!TNewPanelDlg::Execute(name, ploidy, method, allSamples, fixedWidth, width)) return;
  // AddPanel registers the panel under the prefixed name; a null result ends the command before
  // anything is saved or shown.
  ClPanel* panel = ClPanelManager::AddPanel(WithCustomizedPrefix(name));
  if (!panel) return;
  panel->n_Ploidy = ploidy;
  if (method == 1) {
    // Markers are derived from the samples on display, so the display mode and, if wanted, the
    // full sample set are put in place first. Otherwise the samples already shown are used.
    PanelEditor->SetDisplayMode(0);
    if (allSamples) mnSelAllSamplesClick();
    // The lowest intensity comes from the project's options, or is 100 when no project is loaded.
    PanelEditor->AutoCreatePanelMarkers(panel, 4, m_Settings ? m_Settings->Options.MinIntensity : 100);
  }
  // Applied after the markers are created so that their bins get the fixed width too, and before
  // the save so that the file holds it.
  if (fixedWidth) panel->SetBinWidth(width);
  panel->AnalysisType = 4;
  if (!ClPanelManager::SavePanel(panel)) ShowSaveFailure();
  m_Changing = true;
  QTreeWidgetItem* node = AddPanelNode(m_CustomizedBranch, panel);
  m_Changing = false;
  // Done with m_Changing lowered, so the usual path runs: edits on the panel shown before are
  // settled, then the frame gets the new one.
  SelectPanelNode(node);
  node->setExpanded(true);
}

void TPanelManagerDlg::miRenameClick() {
  if (!m_CurrentPanel || !Allowed(&St_PanelPopupItems::rename)) return;
  QTreeWidgetItem* node = treePanel->currentItem();
  if (m_CurrentMarker) {
    std::string value = m_CurrentMarker->MarkerTitle;
    // Asks again until the name is free, unchanged or the input is cancelled. The refused text
    // stays in value, so the user can correct it instead of typing it anew.
    while (TInputQueryDlg::Execute("Input Dialog", "New marker name", value)) {
      const En_RenameResult r = CheckMarkerRename(m_CurrentMarker->MarkerTitle, value, MarkerNames(*m_CurrentPanel));
      if (r == RenameNothing) return;
      if (r == RenameTaken) {
        ui::message(MarkerExistsMessage(value), "Error", kWarning);
        continue;
      }
      // The title is a fixed array: a longer name is cut to fit and always terminated. The node is
      // then given the stored title, so the tree shows what was really kept.
      std::snprintf(m_CurrentMarker->MarkerTitle, sizeof m_CurrentMarker->MarkerTitle, "%s", value.c_str());
      node->setText(0, ui::toQString(m_CurrentMarker->MarkerTitle));
      PanelEditor->SetModified(true, true);
      return;
    }
    return;
  }
  // The user sees and types the name without the customized prefix; CheckPanelRename hands back
  // the full name to store.
  std::string value = WithoutCustomizedPrefix(m_CurrentPanel->GetName());
  while (TInputQueryDlg::Execute("Input Dialog", "New Panel Name", value)) {
    std::string newName;
    switch (CheckPanelRename(m_CurrentPanel->GetName(), value, newName)) {
      case PanelRenameNothing:
        return;
      case PanelRenameTaken:
        ui::message(PanelExistsMessage(newName), "Error", kWarning);
        // Inside the switch, continue belongs to the while loop and brings the input dialog up
        // again.
        continue;
      case PanelRenameNoFile:
        ui::message("Panel '" + value + "' cannot be used as a file name!", "Error", kWarning);
        continue;
      case PanelRenameFree:
        // Changes the name in memory and marks the panel as modified; writing it is left to the
        // save button or the leave question.
        m_CurrentPanel->PanelName = newName;
        node->setText(0, ui::toQString(PanelNodeText(newName, PanelBranchCustomized)));
        PanelEditor->SetModified(true, true);
        return;
    }
  }
}

void TPanelManagerDlg::MiDeleteClick() {
  if (!m_CurrentPanel || !Allowed(&St_PanelPopupItems::del)) return;
  QTreeWidgetItem* node = treePanel->currentItem();
  if (m_CurrentMarker) {
    if (ui::message("You are going to delete the marker '" + std::string(m_CurrentMarker->MarkerTitle) +
                        "' and all its alleles, continue anyway?",
                    "Confirm", kConfirm) != MsgBox::kIdYes)
      return;
    ClLocus* marker = m_CurrentMarker;
    // Cleared before the marker is deleted, so nothing run by the deletion finds a current marker
    // that is going away.
    m_CurrentMarker = nullptr;
    PanelEditor->Editor.DeleteMarker(marker);
    OnMarkerChanged(nullptr);  // drops the node with the marker
    PanelEditor->SetModified(true, true);
    // OnMarkerChanged muted the tree while it removed the node, so the new current node has to be
    // taken up by hand.
    treePanelChange();
    return;
  }
  if (ui::message("You are going to delete the panel '" + WithoutCustomizedPrefix(m_CurrentPanel->GetName()) +
                      "', continue anyway?",
                  "Confirm", kConfirm) != MsgBox::kIdYes)
    return;
  ClPanel* panel = m_CurrentPanel;
  // The frame lets go of the panel before it is deleted, and gets it back if the deletion fails.
  PanelEditor->SetPanel(nullptr);
  if (!ClPanelManager::DeletePanel(panel)) {
    PanelEditor->SetPanel(panel);
    ui::message("Fail to delete panel", "Error", kWarning);
    return;
  }
  m_CurrentPanel = nullptr;
  m_CurrentMarker = nullptr;
  PanelEditor->SetModified(false, false);
  m_Changing = true;
  // Deleting the item also removes it from the tree, along with its marker nodes. The signal is
  // muted meanwhile, hence the direct treePanelChange call after it.
  delete (PanelOf(node) ? node : node->parent());
  m_Changing = false;
  treePanelChange();
}

void TPanelManagerDlg::miEditClick() {
  if (!m_CurrentMarker || !Allowed(&St_PanelPopupItems::edit)) return;
  ClLocus* marker = m_CurrentMarker;
  QTreeWidgetItem* node = treePanel->currentItem();
  // The tree already selected it in the frame; the frame's edit works on that marker.
  PanelEditor->Editor.HotMarker = nullptr;
  PanelEditor->Editor.CurrentMarker = marker;
  PanelEditor->miEditMarkerClick();
  // The edit may have changed the title, and OnMarkerChanged does not refresh the text of existing
  // nodes.
  if (MarkerOf(node) == marker) node->setText(0, ui::toQString(marker->MarkerTitle));
}

void TPanelManagerDlg::miAddMarkerClick() {
  if (!m_CurrentPanel || !Allowed(&St_PanelPopupItems::addMarker)) return;
  const std::vector<ClLocus*> preselection = TemplatePreselection(*m_CurrentPanel, StandardPanelLibrary);
  std::vector<ClLocus*> selection = preselection;
  if (!TAddMarkerForm::Execute(&StandardPanelLibrary, selection)) return;
  const St_AddMarkerPlan plan = PlanAddMarkers(preselection, selection);
  // Removals come before insertions, so the room they free is available to the new markers.
  for (ClLocus* m : plan.remove) PanelEditor->RemoveMarkerByName(m);
  std::vector<std::string> overlapping;
  for (ClLocus* m : plan.insert)
    if (!PanelEditor->InsertTemplateMarker(m)) overlapping.emplace_back(m->MarkerTitle);
  // The tree is brought into line once, after the whole plan has been carried out.
  OnMarkerChanged(nullptr);
  if (!overlapping.empty()) ui::message(OverlapMessage(overlapping), "Information", kWarning);
}

void TPanelManagerDlg::mniIntensitySettingsClick() {
  if (!m_CurrentPanel) return;
  // The form works on the members themselves, so the next opening starts from the values last
  // used.
  if (!TIntensitySettingsForm::Execute(m_MinIntensity, m_MaxIntensity)) return;
  const std::vector<ClLocus*> changed = ApplyMarkerIntensity(*m_CurrentPanel, m_MinIntensity, m_MaxIntensity);
  const bool project = m_Settings && m_CurrentPanel == &m_Settings->Panel;
  // The project's calls are renewed from the list of changed markers, so each change has to be
  // recorded there. A library panel is saved as a whole and needs no records.
  if (project) {
    const int before = PanelEditor->Editor.ChangedMarkers.GetCount();
    for (ClLocus* m : changed) {
      PanelEditor->Editor.RecordChangedMarker(m);
      // A marker recorded by an earlier adjustment keeps its record's wider range, but the
      // re-call reads the intensities from the record too.
      for (ClLocus* record : PanelEditor->Editor.ChangedMarkers.GetVector())
        if (SameTextNoCase(record->MarkerTitle, m->MarkerTitle)) {
          record->MinIntensity = m->MinIntensity;
          record->MaxIntensity = m->MaxIntensity;
        }
    }
    if (PanelEditor->Editor.ChangedMarkers.GetCount() == before) return;
  }
  PanelEditor->SetModified(true, true);
  PanelEditor->ShowInfo(false);
}

void TPanelManagerDlg::miExportPanelClick() {
  if (!m_CurrentPanel) return;
  const std::string file = AskExportFile("Panel File (*.XML)|*.XML", PanelExportFileName(m_CurrentPanel->GetName()));
  // An empty name means that the user cancelled. An export does not count as saving: the modified
  // state stays as it was.
  if (!file.empty() && !m_CurrentPanel->SaveToXmlFile(file.c_str())) ShowSaveFailure();
}

// False means just that the file choice was cancelled. A file that fails is reported with its
// reason, if there is one, and the remaining files are still tried.
bool TPanelManagerDlg::ImportPanelFiles() {
  const ui::FileDialogResult chosen = AskImportFiles("Panel Template(*.XML)|*.XML", "");
  if (!chosen.ok) return false;
  QTreeWidgetItem* last = nullptr;
  for (const std::string& path : chosen.files) {
    std::string why;
    ClPanel* panel = ClPanelManager::ImportPanel(path, &why);
    if (!panel) {
      ui::message("Cannot import panel file: " + path + (why.empty() ? std::string() : "\n" + why), "Error", kWarning);
      continue;
    }
    m_Changing = true;
    last = AddPanelNode(m_CustomizedBranch, panel);
    m_Changing = false;
    // Each imported panel is selected in turn, so the first one settles any edits on the panel
    // shown before and the last one stays current.
    SelectPanelNode(last);
  }
  if (last) last->setExpanded(true);
  return true;
}

void TPanelManagerDlg::miImportPanelsfromGeneMapperClick() {
  const std::vector<GMPanel> ticked = TDlgImportGeneMapperPanel::Execute();
  // An empty list, whether from a cancelled dialog or from nothing ticked, ends the import without
  // a message.
  if (ticked.empty()) return;
  std::vector<std::string> failed;
  for (ClPanel* panel : ImportGeneMapperPanels(ticked, &failed)) {
    m_Changing = true;
    QTreeWidgetItem* node = AddPanelNode(m_CustomizedBranch, panel);
    m_Changing = false;
    SelectPanelNode(node);
  }
  // Failures are reported after the imported panels are in the tree, one message for each name.
  for (const std::string& name : failed) ui::message("Cannot import panel: " + name, "Error", kWarning);
}

void TPanelManagerDlg::btnHelpClick() {
  // The offset of one button height opens the menu right below the help button.
  PopActionHelp->popup(btnHelp->mapToGlobal(QPoint(0, btnHelp->height())));
}

void TPanelManagerDlg::miHelpClick(int tag) { ShowPanelEditorHelp(tag); }

void TPanelManagerDlg::miMouseHelpClick() { ShowAllPanelEditorHelp(); }

void TPanelManagerDlg::miSortBySampleNameClick() {
  // The key is kept as well as used, so FillSamplesTree sorts the next project's samples the same
  // way.
  m_SortKey = 0;
  SortSamples();
}

void TPanelManagerDlg::miSortBySizeScoreClick() {
  m_SortKey = 1;
  SortSamples();
}

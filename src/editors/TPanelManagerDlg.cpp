// TPanelManagerDlg.cpp: the panel manager's trees, the leave question and the samples shown in
// the panel edit frame.
#include "editors/TPanelManagerDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/headless/LadderSubPanel.h"
#include "editors/headless/PanelManagerRules.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanelManager.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

TPanelManagerDlg* PanelManagerDlg = nullptr;

namespace {

constexpr int kObjectRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kPanelNode = 2;
constexpr int kMarkerNode = 3;
constexpr int kSampleNode = 4;

void SetNode(QTreeWidgetItem* node, int kind, const void* object, int image) {
  node->setData(0, kKindRole, kind);
  node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  node->setData(0, kImageRole, image);
}

template <class T>
T* ObjectOf(const QTreeWidgetItem* node, int kind) {
  if (!node || node->data(0, kKindRole).toInt() != kind) return nullptr;
  return reinterpret_cast<T*>(node->data(0, kObjectRole).value<quintptr>());
}

En_PanelBranch BranchOf(const TPanelManagerDlg& dlg, const QTreeWidgetItem* branch) {
  if (!branch) return PanelBranchNone;
  if (branch == dlg.ProjectBranch()) return PanelBranchProject;
  if (branch == dlg.TemplateBranch()) return PanelBranchTemplate;
  if (branch == dlg.CustomizedBranch()) return PanelBranchCustomized;
  return PanelBranchNone;
}

bool HasMarker(const ClPanel& panel, const ClLocus* marker) {
  for (int i = 0; i < panel.Loci.GetCount(); ++i)
    if (panel.Loci.GetAt(i) == marker) return true;
  return false;
}

bool HasScore(const ClSample* s) { return s->SizingState.Quality > 0; }

}  // namespace

TPanelManagerDlg::TPanelManagerDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("PanelManagerDlg");
  setWindowTitle("Panel Editor");
  resize(1000, 680);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu("&File");
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("Exit1");
  connect(exit, &QAction::triggered, this, [this] { reject(); });

  pnlToolBar = new QWidget(this);
  pnlToolBar->setObjectName("pnlToolBar");
  auto* toolRow = new QHBoxLayout(pnlToolBar);
  toolRow->setContentsMargins(2, 0, 2, 0);
  auto* frameTools = new QWidget(pnlToolBar);
  frameTools->setObjectName("pnlFrameTools");
  toolRow->addWidget(frameTools);
  toolRow->addStretch(1);

  m_Browser = new QSplitter(Qt::Vertical);
  m_Browser->setObjectName("pnlBrowser");
  treePanel = new QTreeWidget(m_Browser);
  treePanel->setObjectName("treePanel");
  treePanel->setHeaderHidden(true);
  treePanel->setRootIsDecorated(true);
  treeSamples = new QTreeWidget(m_Browser);
  treeSamples->setObjectName("treeSamples");
  treeSamples->setHeaderHidden(true);
  treeSamples->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeSamples->setContextMenuPolicy(Qt::CustomContextMenu);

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

  PanelEditor = new TPanelEditFrame(this);
  PanelEditor->setObjectName("PanelEditor");
  auto* body = new QSplitter(Qt::Horizontal, this);
  body->addWidget(m_Browser);
  body->addWidget(PanelEditor);
  body->setStretchFactor(1, 1);
  body->setSizes({220, 780});

  pnlDialog = new QWidget(this);
  pnlDialog->setObjectName("pnlDialog");
  auto* dialogRow = new QHBoxLayout(pnlDialog);
  dialogRow->addStretch(1);
  auto* ok = new QPushButton("OK", pnlDialog);
  ok->setObjectName("BitBtn1");
  auto* cancel = new QPushButton("Cancel", pnlDialog);
  cancel->setObjectName("BitBtn2");
  cancel->setAutoDefault(false);
  dialogRow->addWidget(ok);
  dialogRow->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  pnlDialog->setVisible(false);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setMenuBar(menuBar);
  column->addWidget(pnlToolBar);
  column->addWidget(body, 1);
  column->addWidget(pnlDialog);

  connect(treePanel, &QTreeWidget::currentItemChanged, this, [this] {
    if (!m_Changing) treePanelChange();
  });
  connect(treeSamples, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* node) { treeSamplesDblClick(node); });
  connect(treeSamples, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QTreeWidgetItem* node = treeSamples->itemAt(at)) treeSamples->setCurrentItem(node);
    pmnSamples->popup(treeSamples->viewport()->mapToGlobal(at));
  });
  connect(treeSamples, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    if (node == m_SamplesRoot) node->setData(0, kImageRole, node->data(0, kImageRole).toInt() + 1);
  });
  connect(treeSamples, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
    if (node == m_SamplesRoot) node->setData(0, kImageRole, node->data(0, kImageRole).toInt() - 1);
  });

  // The frame reports marker changes and selections so the tree follows the chart.
  PanelEditor->Editor.OnMarkerChanged = [](void* self, ClLocus* m) { static_cast<TPanelManagerDlg*>(self)->OnMarkerChanged(m); };
  PanelEditor->Editor.OnMarkerChangedContext = this;

  // The frame's tool bar sits in the manager's row; the range check does not apply here.
  m_Holder.SetHost(frameTools);
  m_Holder.Hold(PanelEditor, PanelEditor->ToolBar);
  if (PanelEditor->tbRangeCheck) PanelEditor->tbRangeCheck->setVisible(false);
  if (PanelEditor->tbSetMode) PanelEditor->tbSetMode->setVisible(true);

  FillSamplesTree();
  RefreshPanelTree();
}

TPanelManagerDlg::~TPanelManagerDlg() {
  m_Holder.Release();
  if (PanelManagerDlg == this) PanelManagerDlg = nullptr;
}

ClPanel* TPanelManagerDlg::PanelOf(const QTreeWidgetItem* node) { return ObjectOf<ClPanel>(node, kPanelNode); }
ClLocus* TPanelManagerDlg::MarkerOf(const QTreeWidgetItem* node) { return ObjectOf<ClLocus>(node, kMarkerNode); }
ClSample* TPanelManagerDlg::SampleOf(const QTreeWidgetItem* node) { return ObjectOf<ClSample>(node, kSampleNode); }

void TPanelManagerDlg::SetProject(ClSampleArray* samples, St_ProjectSettings* settings, bool refresh) {
  m_Settings = settings;
  if (settings) m_SettingsCopy.Assign(*settings);
  for (ClSample* s : m_Shown) PanelEditor->RemoveSample(s, false);
  m_Shown.clear();
  m_Samples = samples;
  int dyes = 5;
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
  if (refresh) RefreshPanelTree();
}

QTreeWidgetItem* TPanelManagerDlg::AddPanelNode(QTreeWidgetItem* branch, ClPanel* panel) {
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < branch->childCount() && !node; ++i)
    if (PanelOf(branch->child(i)) == panel) node = branch->child(i);
  if (node) {
    qDeleteAll(node->takeChildren());
  } else {
    node = new QTreeWidgetItem(branch);
    SetNode(node, kPanelNode, panel, 1);
  }
  node->setText(0, ui::toQString(PanelNodeText(panel->GetName(), BranchOf(*this, branch))));
  for (int i = 0; i < panel->Loci.GetCount(); ++i) {
    ClLocus* marker = panel->Loci.GetAt(i);
    auto* child = new QTreeWidgetItem(node, {ui::toQString(marker->MarkerTitle)});
    SetNode(child, kMarkerNode, marker, 2);
  }
  return node;
}

void TPanelManagerDlg::RefreshPanelNode(QTreeWidgetItem* branch, ClPanel* panel) {
  if (branch && panel) AddPanelNode(branch, panel);
}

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
  if (m_Settings && m_Settings->Panel.Loci.GetCount() > 0) AddPanelNode(m_ProjectBranch, &m_Settings->Panel);
  for (int i = 0; i < StandardPanelLibrary.panels.GetCount(); ++i) AddPanelNode(m_TemplateBranch, StandardPanelLibrary.panels.GetAt(i));
  for (int i = 0; i < CustomizedPanelLibrary.panels.GetCount(); ++i)
    AddPanelNode(m_CustomizedBranch, CustomizedPanelLibrary.panels.GetAt(i));
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_TemplateBranch, m_CustomizedBranch})
    if (!first && branch->childCount() > 0) {
      branch->setExpanded(true);
      first = branch->child(0);
    }
  m_Changing = false;
  if (first) treePanel->setCurrentItem(first);
  else treePanelChange();
}

void TPanelManagerDlg::SelectPanel(const std::string& name) {
  ClPanel* panel = (m_Settings && name == m_Settings->Panel.GetName()) ? &m_Settings->Panel : ClPanelManager::FindPanel(name);
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_CustomizedBranch})
    for (int i = 0; panel && i < branch->childCount(); ++i)
      if (PanelOf(branch->child(i)) == panel) {
        treePanel->setCurrentItem(branch->child(i));
        return;
      }
  treePanel->setCurrentItem(nullptr);
  treePanel->clearSelection();
}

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
  if (panel) {
    if (panel != m_CurrentPanel) {
      LeavePanel(false);
      m_CurrentPanel = panel;
      PanelEditor->Editor.PanelKind = std::uint8_t(branch);
      PanelEditor->SetPanel(panel);
    } else if (!marker) {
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

void TPanelManagerDlg::RecallKeptPanel() {
  // The project's ladder keeps its own bins in step with the kept panel, and the samples are
  // called against the kept panel (not the project's, which the caller only replaces later),
  // so that the ladder is called bin by bin again.
  const int ladder = m_Settings->LadderSampleIndex;
  if (ladder >= 0 && ladder < m_Samples->GetCount() && m_Samples->GetAt(ladder)->SizingState.AllelicLadder == 1) {
    const ClSample* own = m_Samples->GetAt(ladder);
    const ClPanelEditor& editor = PanelEditor->Editor;
    // Adjusted over the ladder alone, the ladder keeps only the bins it was found to hold.
    const bool overLadder = editor.FilledBy.size() == 1 && editor.FilledBy[0] == &own->AlleleData;
    KeepLadderSubPanel(m_Settings->Panel, own->GetFileName(), editor.ChangedMarkers,
                       overLadder ? &editor.FilledBins : nullptr);
  }
  std::vector<ClPanel*> projectPanels;
  for (ClSample* sample : m_Samples->GetVector()) {
    projectPanels.push_back(sample->ProjectPanel);
    sample->SetProjectPanel(&m_Settings->Panel);
    sample->SetPanel(nullptr);
  }
  m_Samples->CallMarkers(m_Settings->Options, m_Progress, PanelEditor->Editor.ChangedMarkers, nullptr);
  for (int i = 0; i < m_Samples->GetCount(); ++i) m_Samples->GetAt(i)->SetProjectPanel(projectPanels[static_cast<size_t>(i)]);
}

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
    m_SettingsCopy.Assign(*m_Settings);
  } else if (yes) {
    if (!ClPanelManager::SavePanel(m_CurrentPanel))
      ui::message("Fail to save panel to file!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    else
      RefreshPanelNode(m_CustomizedBranch, m_CurrentPanel);
    PanelEditor->SetModified(false, false);
  } else if (project) {
    m_Settings->Assign(m_SettingsCopy);
    m_CurrentPanel = &m_Settings->Panel;
    PanelEditor->Editor.ChangedMarkers.Clear();
    PanelEditor->SetModified(false, false);
    m_Changing = true;
    RefreshPanelNode(m_ProjectBranch, m_CurrentPanel);
    m_Changing = false;
  } else {
    const std::string file = ClPanelManager::GetPanelFileName(m_CurrentPanel->GetName());
    if (!file.empty()) m_CurrentPanel->LoadFromFile(file.c_str());
    PanelEditor->SetModified(false, false);
    m_Changing = true;
    RefreshPanelNode(m_CustomizedBranch, m_CurrentPanel);
    m_Changing = false;
  }
  return true;
}

void TPanelManagerDlg::OnMarkerChanged(ClLocus*) {
  if (!m_CurrentPanel) return;
  for (QTreeWidgetItem* branch : {m_ProjectBranch, m_CustomizedBranch}) {
    for (int i = 0; branch && i < branch->childCount(); ++i) {
      QTreeWidgetItem* node = branch->child(i);
      if (PanelOf(node) != m_CurrentPanel) continue;
      m_Changing = true;
      for (int c = node->childCount() - 1; c >= 0; --c)
        if (!HasMarker(*m_CurrentPanel, MarkerOf(node->child(c)))) delete node->takeChild(c);
      for (int m = 0; m < m_CurrentPanel->Loci.GetCount(); ++m) {
        ClLocus* marker = m_CurrentPanel->Loci.GetAt(m);
        bool has = false;
        for (int c = 0; c < node->childCount() && !has; ++c) has = MarkerOf(node->child(c)) == marker;
        if (!has) SetNode(new QTreeWidgetItem(node, {ui::toQString(marker->MarkerTitle)}), kMarkerNode, marker, 2);
      }
      m_Changing = false;
      return;
    }
  }
}

// ---- Samples

void TPanelManagerDlg::FillSamplesTree() {
  treeSamples->clear();
  m_SamplesRoot = new QTreeWidgetItem(treeSamples, {"Samples"});
  SetNode(m_SamplesRoot, 0, nullptr, 0);
  const int height = std::max(3, m_Browser->height());
  if (!m_Samples) {
    m_Browser->setSizes({height - height / 3, height / 3});
    return;
  }
  m_Browser->setSizes({height - height / 2, height / 2});
  for (int i = 0; i < m_Samples->GetCount(); ++i) {
    ClSample* s = m_Samples->GetAt(i);
    auto* node = new QTreeWidgetItem(m_SamplesRoot, {ui::toQString(s->GetFileName())});
    SetNode(node, kSampleNode, s, SampleImageIndex(s->IsDisabled(), HasScore(s), s->SizingState.Quality, false));
  }
  if (m_SortKey >= 0) SortSamples();
  std::vector<ClSample*> all;
  for (int i = 0; i < m_Samples->GetCount(); ++i) all.push_back(m_Samples->GetAt(i));
  SelectSamples(all, false);
  m_SamplesRoot->setExpanded(true);
}

void TPanelManagerDlg::SortSamples() {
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

void TPanelManagerDlg::SetSampleImage(ClSample* sample) {
  if (QTreeWidgetItem* node = SampleNode(sample)) {
    const bool shown = std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end();
    node->setData(0, kImageRole, SampleImageIndex(sample->IsDisabled(), HasScore(sample), sample->SizingState.Quality, shown));
  }
}

bool TPanelManagerDlg::ShowSample(ClSample* sample, bool redraw) {
  if (!sample) return false;
  const DynMatrix* traces = PanelEditor->TraceOf(sample);
  if (!CanShowSample(sample->IsDisabled(), sample->GetSizingQualityLevel(), traces && traces->GetColCount() > 0))
    return false;
  if (!SampleNode(sample) || std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end()) return true;
  m_Shown.push_back(sample);
  PanelEditor->AddSample(sample, redraw);
  SetSampleImage(sample);
  return true;
}

void TPanelManagerDlg::HideSample(ClSample* sample) {
  const auto at = std::find(m_Shown.begin(), m_Shown.end(), sample);
  if (!sample || sample->IsDisabled() || at == m_Shown.end()) return;
  m_Shown.erase(at);
  PanelEditor->RemoveSample(sample, false);
  SetSampleImage(sample);
}

void TPanelManagerDlg::SelectSamples(const std::vector<ClSample*>& samples, bool report) {
  bool failed = false;
  for (ClSample* s : samples)
    if (s && !s->IsDisabled() && !ShowSample(s, false)) failed = true;
  if (failed && report)
    ui::message("No sized data found in some samples, please do size calling first!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
  PanelEditor->UpdateMeanAndMaxTraces();
  PanelEditor->RebuildChart();
  PanelEditor->UpdateAdjustButtons();
}

void TPanelManagerDlg::mnSelSamplesClick() {
  std::vector<ClSample*> chosen;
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
  const std::vector<ClSample*> shown = m_Shown;
  for (ClSample* s : shown) HideSample(s);
  SelectSamples({}, false);
}

void TPanelManagerDlg::treeSamplesDblClick(QTreeWidgetItem* node) {
  ClSample* sample = SampleOf(node);
  if (!sample || sample->IsDisabled()) return;
  if (std::find(m_Shown.begin(), m_Shown.end(), sample) != m_Shown.end()) {
    HideSample(sample);
  } else if (!ShowSample(sample, false)) {
    ui::message("No sized data found in sample '" + sample->GetFileName() + "' , please do size calling first!", "Error",
                MsgBox::kOk | MsgBox::kIconWarning);
  }
  SelectSamples({}, false);
}

void TPanelManagerDlg::treeSamplesKeyUp(int key, bool shift) {
  if ((key != Qt::Key_Up && key != Qt::Key_Down) || shift) return;
  const std::vector<ClSample*> shown = m_Shown;
  for (ClSample* s : shown) HideSample(s);
  treeSamplesDblClick(treeSamples->currentItem());
}

void TPanelManagerDlg::keyReleaseEvent(QKeyEvent* event) {
  if (treeSamples->hasFocus()) treeSamplesKeyUp(event->key(), event->modifiers() & Qt::ShiftModifier);
  QDialog::keyReleaseEvent(event);
}

// ---- Showing and closing

void TPanelManagerDlg::showEvent(QShowEvent* event) {
  pnlDialog->setVisible(PickMode);
  QDialog::showEvent(event);
}

void TPanelManagerDlg::done(int result) {
  if (!LeavePanel(true)) return;
  // A chooser must name a panel on OK; Cancel leaves the caller's own panel in place.
  if (PickMode && result == QDialog::Accepted && !m_CurrentPanel) {
    ui::message("Please select a panel first!", "Inform", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  QDialog::done(result);
}

void TPanelManagerDlg::ShowEditor(ClSampleArray* samples, St_ProjectSettings* settings) {
  PickMode = false;
  SetProject(samples, settings, true);
  if (ui::services().dialogs) ui::services().dialogs->exec(*this);
  SetProject(nullptr, nullptr, false);
}

bool TPanelManagerDlg::Choose(ClSampleArray& samples, St_ProjectSettings& settings, const std::string& selected,
                              std::string& chosen) {
  PickMode = true;
  SetProject(&samples, &settings, true);
  if (!selected.empty()) SelectPanel(selected);
  const bool ok = ui::services().dialogs && ui::services().dialogs->exec(*this) == QDialog::Accepted;
  if (ok) chosen = m_CurrentPanel ? m_CurrentPanel->GetName() : std::string();
  SetProject(nullptr, nullptr, false);
  PickMode = false;
  return ok;
}

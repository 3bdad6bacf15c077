// TSizeManagerDlg.cpp: the size-standard manager's trees, commands and help.
#include "editors/TSizeManagerDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "core/AppFolders.h"
#include "core/UserMessages.h"
#include "editors/ActionHelpMenu.h"
#include "editors/LibraryManagerParts.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TSizeEditChartFrame.h"
#include "editors/headless/LibraryFileDialogs.h"
#include "editors/headless/SizeManagerRules.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClSizeManager.h"
#include "ui/core/fit_width.h"
#include "ui/core/services.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

// Lets the user browse size standards and samples in two trees and shows the chosen pair in one
// chart editor. The standard in the editor is tracked by m_Current and the sample by m_Opened;
// both must be kept in step with what the editor was given. Selecting a standard runs
// treeSizeStdChange, which sets the editing mode, offers to save the standard being left and only
// then hands over the new one. ShowEditor and Choose refill both trees before running the dialog,
// because nodes hold plain pointers to library standards and project samples. Ending the dialog
// passes through done, which offers to save once more.
TSizeManagerDlg* SizeManagerDlg = nullptr;

namespace {

constexpr int kStandardNode = 1;
constexpr int kSampleNode = 2;

const char* const kSaveFailed = "Fail to save size standard to file!";

// Only an explicit Yes counts; any other result of the message box is taken as No, so callers
// change nothing in that case.
bool AskYesNo(const std::string& text) {
  return ui::message(text, "Confirm", MsgBox::kYesNo | MsgBox::kIconWarning) == MsgBox::kIdYes;
}

void ShowError(const std::string& text) { ui::message(text, "Error", MsgBox::kOk); }

}  // namespace

TSizeManagerDlg::TSizeManagerDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("SizeManagerDlg");
  setWindowTitle("Size Template Editor");
  resize(769, 631);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Commands: the menu items own the actions the tool buttons share.
  auto* menuBar = new QMenuBar(this);
  File1 = menuBar->addMenu("&File");
  File1->setObjectName("File1");
  // Actions join the File menu in the order of the calls below. With an empty hint the tool tip is
  // left unset, and Qt then derives it from the caption.
  auto item = [this](const char* name, const char* caption, const char* hint) {
    QAction* a = File1->addAction(caption);
    a->setObjectName(name);
    if (*hint) a->setToolTip(hint);
    return a;
  };
  miNewSizeStd = item("miNewSizeStd", "&New  Size Standard", "Create New Size Standard");
  MiDeleteSizeStd = item("MiDeleteSizeStd", "&Delete Current Size Standard", "");
  miSave = item("miSave", "&Save Changes", "Save Changes");
  miImport = item("miImport", "Import Size Standard", "");
  miExport = item("miExport", "Export Size Standard", "");
  File1->addSeparator();
  Exit1 = item("Exit1", "E&xit", "");
  connect(miNewSizeStd, &QAction::triggered, this, [this] { miNewSizeStdClick(); });
  connect(MiDeleteSizeStd, &QAction::triggered, this, [this] { MiDeleteSizeStdClick(); });
  connect(miSave, &QAction::triggered, this, [this] { miSaveClick(); });
  connect(miImport, &QAction::triggered, this, [this] { miImportClick(); });
  connect(miExport, &QAction::triggered, this, [this] { miExportClick(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  const St_ManagerToolRow toolRow = MakeManagerToolRow(this);
  pnlToolBar = toolRow.panel;
  tbNewSize = AddManagerTool(toolRow.tools, "tbNewSize", miNewSizeStd, QStyle::SP_FileIcon, "Create New Size Standard");
  tbSave = AddManagerTool(toolRow.tools, "tbSave", miSave, QStyle::SP_DialogSaveButton, "Save Changes");
  tbDelete = AddManagerTool(toolRow.tools, "tbDelete", MiDeleteSizeStd, QStyle::SP_TrashIcon,
                            "Delete Current Size Standard");
  auto* pnlHelp = new QWidget(pnlToolBar);
  pnlHelp->setObjectName("pnlHelp");
  auto* helpRow = new QHBoxLayout(pnlHelp);
  helpRow->setContentsMargins(0, 0, 4, 0);
  btnHelp = MakeHelpButton(pnlHelp);
  connect(btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });
  helpRow->addWidget(btnHelp);
  toolRow.row->addWidget(pnlHelp);

  std::vector<const char*> helpTitles;
  for (const St_SizeEditorHelpEntry& e : SizeEditorHelpEntries()) helpTitles.push_back(e.title);
  PopActionHelp = MakeActionHelpMenu(
      this, "HotKeys1", helpTitles, [this] { HotKeys1Click(); }, [this](int tag) { miHelpClick(tag); });

  // Browser: the standards above, the samples below.
  auto* body = new QSplitter(Qt::Horizontal, this);
  body->setObjectName("SplitterBody");
  pnlBrowser = new QSplitter(Qt::Vertical, body);
  pnlBrowser->setObjectName("pnlBrowser");
  treeSizeStd = new QTreeWidget(pnlBrowser);
  treeSizeStd->setObjectName("treeSizeStd");
  treeSizeStd->setHeaderHidden(true);
  treeSizeStd->setContextMenuPolicy(Qt::CustomContextMenu);
  treeSamples = new QTreeWidget(pnlBrowser);
  treeSamples->setObjectName("treeSamples");
  treeSamples->setHeaderHidden(true);
  treeSamples->installEventFilter(this);
  static_cast<QSplitter*>(pnlBrowser)->setSizes({249, 300});
  SizeEditor = new TSizeEditChartFrame(body);
  SizeEditor->setObjectName("SizeEditor");
  SizeEditor->ShowModeButton(false);
  SizeEditor->tbMatch->setVisible(true);
  body->setSizes({kBrowserDesignWidth, 769 - kBrowserDesignWidth});
  body->setStretchFactor(1, 1);

  popSizeStandard = new QMenu(this);
  popSizeStandard->setObjectName("popSizeStandard");
  mnuDeleteStd = popSizeStandard->addAction("Delete");
  mnuDeleteStd->setObjectName("mnuDeleteStd");
  mnuExport = popSizeStandard->addAction("Export ...");
  mnuExport->setObjectName("mnuExport");
  connect(mnuDeleteStd, &QAction::triggered, this, [this] { MiDeleteSizeStdClick(); });
  connect(mnuExport, &QAction::triggered, this, [this] { miExportClick(); });

  const St_ChooserButtons chooser = MakeChooserButtons(this);
  pnlDialog = chooser.panel;
  pnlDialog->setFixedHeight(46);
  BitBtn1 = chooser.ok;
  BitBtn1->setDefault(true);
  BitBtn2 = chooser.cancel;

  LayOutManager(this, menuBar, pnlToolBar, body, pnlDialog);

  connect(treeSizeStd, &QTreeWidget::currentItemChanged, this, [this] { treeSizeStdChange(); });
  connect(treeSizeStd, &QTreeWidget::itemExpanded, this, [this] { FitBrowserToNames(); });
  connect(treeSizeStd, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { treeSizeStdMouseDown(at); });
  connect(treeSamples, &QTreeWidget::itemDoubleClicked, this, [this] { treeSamplesDblClick(); });
  // The root is passed as a lambda because the samples tree is still empty here, and
  // FillSamplesTree makes a new root on every fill; a pointer taken now would not follow it.
  FollowOpenImage(this, treeSamples, [this] { return m_SamplesRoot; }, &TSizeManagerDlg::SetImage);

  // The frame's own tool bar sits beside the manager's while the manager lives.
  m_Holder.SetHost(toolRow.frameTools);
  m_Holder.Hold(SizeEditor, SizeEditor->ToolBar);
  FillSizeStandardTree();
  FillSamplesTree(nullptr);
  // Default for a manager shown without ShowEditor or Choose: showEvent reads this flag and leaves
  // the OK/Cancel panel visible.
  m_Choice = true;
}

TSizeManagerDlg::~TSizeManagerDlg() {
  // The frame and its tool bar are child widgets that Qt destroys only after this body, so they
  // still exist while the holder lets go of them.
  m_Holder.Release();
  // Cleared only when the global names this very dialog, so destroying a second manager leaves the
  // pointer to the first one intact.
  if (SizeManagerDlg == this) SizeManagerDlg = nullptr;
}

ClSizeManager& TSizeManagerDlg::GetSizeStandardLibrary(bool standard) {
  return standard ? ClSizeManager::StandardLibrary() : ClSizeManager::CustomizedLibrary();
}

void TSizeManagerDlg::SetProgress(ProgressBase* progress) { SizeEditor->SetProgress(progress); }

ClSizeStandard* TSizeManagerDlg::StandardOf(const QTreeWidgetItem* node) {
  return NodeObject<ClSizeStandard>(node, kStandardNode);
}

ClSample* TSizeManagerDlg::SampleOf(const QTreeWidgetItem* node) { return NodeObject<ClSample>(node, kSampleNode); }

int TSizeManagerDlg::ImageOf(const QTreeWidgetItem* node) { return NodeImage(node); }

// The number is recorded on the node before the icon is picked, so ImageOf can read it back. 0 is
// a closed folder, 1 an open one, 2 a file and 3 the arrow of the open sample. A number outside 0
// to 3, or a node that is in no tree yet, gets no icon.
void TSizeManagerDlg::SetImage(QTreeWidgetItem* node, int image) {
  if (!node) return;
  SetNodeImage(node, image);
  static const QStyle::StandardPixmap icons[] = {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,
                                                 QStyle::SP_FileIcon, QStyle::SP_ArrowRight};
  if (image >= 0 && image < 4 && node->treeWidget())
    node->setIcon(0, node->treeWidget()->style()->standardIcon(icons[image]));
}

void TSizeManagerDlg::SetProject(ClSampleArray* samples) {
  m_Samples = samples;
  // Must be emptied before FillSamplesTree, which opens the first sample through ToggleSample: if
  // that sample were still listed from an earlier showing, the toggle would close it instead.
  m_Opened.clear();
  // Setting the dye count makes the frame forget its size standard, so m_Current has to be handed
  // over again after it, not before. Without a project, or with a dye count of 0, five dyes are
  // assumed.
  SizeEditor->SetDyeCount(samples && samples->DyeCount > 0 ? samples->DyeCount : 5);
  SizeEditor->SetSizeStandard(m_Current);
  FillSamplesTree(samples);
}

void TSizeManagerDlg::FillSizeStandardTree() {
  // Clearing and refilling would otherwise fire currentItemChanged for half-built contents. While
  // signals are blocked, the selection handler has to be called by hand below, and it runs once on
  // the finished tree.
  const QSignalBlocker quiet(treeSizeStd);
  // A reading of the libraries since the last fill freed the standards the editor still shows.
  m_Current = nullptr;
  SizeEditor->SetSizeStandard(nullptr);
  treeSizeStd->clear();
  m_Root = new QTreeWidgetItem(treeSizeStd, {"Size Standards"});
  SetImage(m_Root, 0);
  m_Templates = new QTreeWidgetItem(m_Root, {"size standard templates"});
  SetImage(m_Templates, 0);
  m_Customized = new QTreeWidgetItem(m_Root, {"Customized Size Standards"});
  SetImage(m_Customized, 0);
  m_Root->setExpanded(true);
  for (ClSizeStandard* s : ClSizeManager::StandardLibrary().standards.GetVector()) AddStandardNode(m_Templates, s);
  for (ClSizeStandard* s : ClSizeManager::CustomizedLibrary().standards.GetVector()) AddStandardNode(m_Customized, s);
  // Templates have precedence: the first non-empty group is opened and its first standard
  // selected. With no templates and three customized standards, the first customized one is taken;
  // with both groups empty nothing is selected and m_Current stays null.
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItem* group : {m_Templates, m_Customized})
    if (group->childCount() > 0) {
      group->setExpanded(true);
      first = group->child(0);
      break;
    }
  treeSizeStd->setCurrentItem(first);
  if (first) treeSizeStdChange();
  FitBrowserToNames();
}

// Compares the stored pointers, not the captions, so equal names in the two groups cannot be
// confused. A null group or a standard not listed in it gives null.
QTreeWidgetItem* TSizeManagerDlg::FindStandardNode(QTreeWidgetItem* group, const ClSizeStandard* standard) const {
  for (int i = 0; group && i < group->childCount(); ++i)
    if (StandardOf(group->child(i)) == standard) return group->child(i);
  return nullptr;
}

// Keeps one node per standard in a group: a standard that is already listed gets its existing node
// back, scrolled into view. Import depends on this when the library returns a standard that has a
// node. Only customized names pass through DisplayedSizeStandardName; templates show their name
// unchanged.
QTreeWidgetItem* TSizeManagerDlg::AddStandardNode(QTreeWidgetItem* group, ClSizeStandard* standard) {
  if (QTreeWidgetItem* node = FindStandardNode(group, standard)) {
    treeSizeStd->scrollToItem(node);
    return node;
  }
  const std::string caption = group == m_Customized ? DisplayedSizeStandardName(standard->name) : standard->name;
  auto* node = new QTreeWidgetItem(group, {ui::toQString(caption)});
  SetNodeObject(node, kStandardNode, standard, 2);
  SetImage(node, 2);
  return node;
}

void TSizeManagerDlg::FillSamplesTree(ClSampleArray* samples) {
  const QSignalBlocker quiet(treeSamples);
  treeSamples->clear();
  m_SamplesRoot = new QTreeWidgetItem(treeSamples, {"Samples"});
  SetImage(m_SamplesRoot, 0);
  auto* browser = static_cast<QSplitter*>(pnlBrowser);
  const int total = std::max(browser->height(), 1);
  const bool none = !samples || samples->GetCount() == 0;
  // An empty list needs less room. With a browser 600 high the samples get 200 and the standards
  // 400 when there are no samples, otherwise 300 each.
  const int height = none ? total / 3 : total / 2;
  browser->setSizes({total - height, height});
  if (none) return;
  for (ClSample* sample : samples->GetVector()) {
    auto* node = new QTreeWidgetItem(m_SamplesRoot, {ui::toQString(sample->GetFileName())});
    SetNodeObject(node, kSampleNode, sample, 2);
    SetImage(node, 2);
  }
  // The first sample is opened right away. If ToggleSample refuses it for want of raw data, the
  // node keeps its plain file image.
  if (ToggleSample(samples->GetAt(0))) SetImage(m_SamplesRoot->child(0), 3);
  m_SamplesRoot->setExpanded(true);
  // The tree's signals are blocked, so expanding the root announces nothing and its open-folder
  // image is set directly.
  SetImage(m_SamplesRoot, 1);
  FitBrowserToNames();
}

// Returns true only when the sample is open afterwards. With A open, a call for B removes A from
// the editor and leaves B as the one entry of m_Opened; a second call for B removes it and returns
// false.
bool TSizeManagerDlg::ToggleSample(ClSample* sample) {
  if (!sample) return false;
  const auto open = std::find(m_Opened.begin(), m_Opened.end(), sample);
  if (open != m_Opened.end()) {
    SizeEditor->RemoveSample(sample, true);
    m_Opened.erase(open);
    return false;
  }
  // Checked before the open sample is removed, so a refusal here leaves both the editor and
  // m_Opened as they were.
  if (!sample->RawData.HasData() || sample->RawData.Data.GetColCount() == 0) {
    ui::message("No raw data found in this sample, please do size calling first!", "Error",
                MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  for (ClSample* s : m_Opened) SizeEditor->RemoveSample(s, true);
  m_Opened = {sample};
  SizeEditor->AddSample(sample, true);
  return true;
}

void TSizeManagerDlg::ToggleSampleNode(QTreeWidgetItem* node) {
  ClSample* sample = SampleOf(node);
  if (!sample) return;
  ToggleSample(sample);
  // The image follows m_Opened after the toggle, so a sample that was closed or refused goes back
  // to the file image.
  const bool open = std::find(m_Opened.begin(), m_Opened.end(), sample) != m_Opened.end();
  SetImage(node, open ? 3 : 2);
}

// Making a different node current fires currentItemChanged, so this also runs treeSizeStdChange,
// with its save question and the change of the editor's standard.
void TSizeManagerDlg::SelectNode(QTreeWidgetItem* node) {
  treeSizeStd->setCurrentItem(node);
  if (node) treeSizeStd->scrollToItem(node);
}

// Finds the standard by name in the library, then its node by pointer, templates first. A name
// without a node clears the selection; the change handler then empties the editor and m_Current,
// so Choose would give back an empty name unless the user picks another standard.
void TSizeManagerDlg::SelectSizeStandard(const std::string& name) {
  ClSizeStandard* standard = ClSizeManager::FindSizeStandard(name);
  QTreeWidgetItem* node = nullptr;
  if (standard) {
    node = FindStandardNode(m_Templates, standard);
    if (!node) node = FindStandardNode(m_Customized, standard);
  }
  if (node) {
    node->parent()->setExpanded(true);
    SelectNode(node);
  } else {
    treeSizeStd->setCurrentItem(nullptr);
  }
}

// Concerns the standard still held in m_Current, so it must run before that pointer is replaced.
// The modified mark is cleared only after a successful save; a refusal or a failed save leaves it
// set, and neither stops the caller from going on.
void TSizeManagerDlg::PromptSaveChanges() {
  if (!m_Current || !SizeEditor->IsModified()) return;
  if (!AskYesNo("Size Standard '" + DisplayedSizeStandardName(m_Current->name) +
                "' has been changed, save the changes?"))
    return;
  if (ClSizeManager::SaveSizeStandard(m_Current))
    SizeEditor->SetModified(false, true);
  else
    ShowError(kSaveFailed);
}

void TSizeManagerDlg::treeSizeStdChange() {
  for (QAction* a : {miSave, MiDeleteSizeStd}) a->setEnabled(false);
  QTreeWidgetItem* node = treeSizeStd->currentItem();
  ClSizeStandard* standard = StandardOf(node);
  if (standard) {
    // The parent group decides what may change. A template is read-only and keeps Save and Delete
    // disabled; a customized standard is editable with the popups and enables both.
    if (node->parent() == m_Templates) {
      SizeEditor->SetMode(1);
    } else if (node->parent() == m_Customized) {
      SizeEditor->SetMode(2);
      for (QAction* a : {miSave, MiDeleteSizeStd}) a->setEnabled(true);
    } else {
      SizeEditor->SetMode(0);
    }
  }
  // Selecting the standard that is already shown leaves the editor alone, with its unsaved
  // changes. A null standard always goes through, so the editor is emptied even when m_Current was
  // null before, as after a delete.
  if (standard != m_Current || !standard) {
    PromptSaveChanges();
    m_Current = standard;
    SizeEditor->SetSizeStandard(standard);
  }
}

// The menu opens only over the current node, because its commands act on m_Current and not on the
// node under the mouse. Group nodes carry no standard and get no menu, and Delete is offered for
// customized standards only. Qt reports the position in viewport coordinates, hence the mapping
// through the viewport.
void TSizeManagerDlg::treeSizeStdMouseDown(const QPoint& at) {
  QTreeWidgetItem* node = treeSizeStd->itemAt(at);
  if (!node || node != treeSizeStd->currentItem() || !StandardOf(node)) return;
  mnuExport->setVisible(true);
  mnuDeleteStd->setVisible(node->parent() == m_Customized);
  popSizeStandard->popup(treeSizeStd->viewport()->mapToGlobal(at));
}

void TSizeManagerDlg::treeSamplesDblClick() {
  QTreeWidgetItem* node = treeSamples->currentItem();
  ClSample* sample = SampleOf(node);
  // A double-click on the sample that is already open is ignored; without this test ToggleSample
  // would close it.
  if (!sample || (!m_Opened.empty() && m_Opened.front() == sample)) return;
  if (!m_Opened.empty()) {
    ClSample* old = m_Opened.front();
    for (int i = 0; i < m_SamplesRoot->childCount(); ++i)
      if (SampleOf(m_SamplesRoot->child(i)) == old) SetImage(m_SamplesRoot->child(i), 2);
    ToggleSample(old);
  }
  // The pairs were matched against the previous sample's peaks, so they are dropped before the
  // next sample enters the chart.
  SizeEditor->SetMatchPairs({});
  ToggleSampleNode(node);
}

// Acts on the release of the key, when the tree has already moved its current item on the press.
// Sharing the double-click path means that an arrow key at the end of the list does not close the
// open sample.
void TSizeManagerDlg::treeSamplesKeyUp(int key) {
  if (key == Qt::Key_Up || key == Qt::Key_Down) treeSamplesDblClick();
}

void TSizeManagerDlg::miNewSizeStdClick() {
  std::string name;
  if (!TInputQueryDlg::Execute("Input Dialog", "New Size Standard Name", name) || name.empty()) return;
  name = WithCustomizedSizePrefix(name);
  // An empty file name marks a name that cannot be used. It is tested before AddSizeStandard, so a
  // rejected name never enters the library.
  if (ClSizeManager::GetFileName(name).empty()) {
    ShowError('\'' + DisplayedSizeStandardName(name) + "' cannot be used as a size standard name!");
    return;
  }
  ClSizeStandard* standard = ClSizeManager::AddSizeStandard(name);
  if (!standard) return;
  // Written at once, so the new standard has a file before it is edited. A failed write is only
  // reported: the standard still gets its node and becomes the selected one.
  if (!ClSizeManager::SaveSizeStandard(standard)) ShowError(kSaveFailed);
  QTreeWidgetItem* node = AddStandardNode(m_Customized, standard);
  m_Customized->setExpanded(true);
  SelectNode(node);
}

void TSizeManagerDlg::MiDeleteSizeStdClick() {
  if (!m_Current) return;
  if (!AskYesNo("You are going to delete the size standard '" + DisplayedSizeStandardName(m_Current->name) +
                "', continue anyway?"))
    return;
  // Looked up while m_Current still holds the pointer to search for. The search covers the
  // customized group only, and a null result does no harm because deleting null does nothing.
  QTreeWidgetItem* node = FindStandardNode(m_Customized, m_Current);
  if (!ClSizeManager::DeleteSizeStandard(m_Current)) {
    ShowError("Fail to delete size standard");
    return;
  }
  // The frame must not keep the deleted standard.
  m_Current = nullptr;
  SizeEditor->SetSizeStandard(nullptr);
  // Removing the current node can make the tree pick a neighbour and fire the change handler.
  // m_Current is null by now, so the save question in that handler does not touch the deleted
  // standard.
  delete node;
  // Called outright so that the editor, its mode and the commands match the tree even if nothing
  // is left to select; if the handler has already run, the standard is the same and is not set
  // again.
  treeSizeStdChange();
}

// Saves without asking. After a success the modified mark is gone, so leaving the standard raises
// no question; after a failure the mark stays and PromptSaveChanges will ask.
void TSizeManagerDlg::miSaveClick() {
  if (!m_Current) return;
  if (ClSizeManager::SaveSizeStandard(m_Current))
    SizeEditor->SetModified(false, true);
  else
    ShowError(kSaveFailed);
}

void TSizeManagerDlg::miImportClick() {
  const ui::FileDialogResult chosen = AskImportFiles("Size Standard (*.XML)|*.XML", AppFolders::ProgramFolder());
  if (!chosen.ok) return;
  // Files are handled one by one: a failure is reported and skipped, and the files after it are
  // still tried.
  for (const std::string& path : chosen.files) {
    if (IsShippedSizeStandardFile(path, AppFolders::ProgramFolder())) {
      ShowError("Cannot import the opened size standard!");
      continue;
    }
    // Read into a local object first, so a file that fails to load or has an unusable name leaves
    // the library as it was.
    ClSizeStandard read;
    // A read that broke off (below 0) is as unusable as a failed one and is told the same way.
    if (read.LoadFromFile(path) != 1) {
      ShowError("Cannot import size standard file: " + path);
      continue;
    }
    std::string name = WithCustomizedSizePrefix(read.name);
    if (ClSizeManager::GetFileName(name).empty()) {
      ShowError("Cannot import size standard file: " + path);
      continue;
    }
    ClSizeStandard* standard = ClSizeManager::AddSizeStandard(name);
    if (!standard) continue;
    // The assignment below overwrites the whole standard, including its name, with what the file
    // holds. The library's name is kept aside and put back, otherwise the standard would lose its
    // customized prefix whenever the file's name lacks it.
    const std::string kept = standard->name.empty() ? name : standard->name;
    *standard = read;
    standard->name = kept;
    QTreeWidgetItem* node = AddStandardNode(m_Customized, standard);
    m_Customized->setExpanded(true);
    SelectNode(node);
    if (!ClSizeManager::SaveSizeStandard(standard)) ShowError(kSaveFailed);
  }
}

// Works for templates as well as customized standards, since it writes only to the chosen file. An
// empty path means no file was chosen and ends quietly, and the modified mark is not touched.
void TSizeManagerDlg::miExportClick() {
  if (!m_Current) return;
  const std::string file = AskExportFile("All Support Files(*.xml)|*.xml", SizeStandardExportName(m_Current->name));
  if (!file.empty() && !m_Current->SaveToXmlFile(file)) ShowError(kSaveFailed);
}

// Closing a visible QDialog goes through reject and so through done, which means that Exit also
// offers to save changes.
void TSizeManagerDlg::Exit1Click() { close(); }

void TSizeManagerDlg::btnHelpClick() {
  PopActionHelp->popup(btnHelp->mapToGlobal(QPoint(0, btnHelp->height())));
}

void TSizeManagerDlg::HotKeys1Click() { ShowAllSizeEditorHelp(); }

void TSizeManagerDlg::miHelpClick(int tag) { ShowSizeEditorHelp(tag); }

void TSizeManagerDlg::showEvent(QShowEvent* event) {
  pnlDialog->setVisible(m_Choice);
  QDialog::showEvent(event);
  // Fitted again here because fits made while the dialog was hidden were measured against the
  // screen, and the window's own width counts once it is shown.
  FitBrowserToNames();
}

// Widens the browser until the longest shown name of either tree fits, and never narrows it, so a
// wider pane set by the user is kept. In a body 1000 wide the limit passed on is 500. A pane of
// 300 stays when 260 is wanted and grows when 340 is.
void TSizeManagerDlg::FitBrowserToNames() {
  auto* body = qobject_cast<QSplitter*>(pnlBrowser->parentWidget());
  if (!body) return;
  for (QTreeWidget* tree : {treeSizeStd, treeSamples}) ui::setNodeToolTips(*tree);
  std::vector<int> names = ui::shownNodeWidths(*treeSizeStd);
  const std::vector<int> samples = ui::shownNodeWidths(*treeSamples);
  names.insert(names.end(), samples.begin(), samples.end());
  // The trees may take up to half the window; the size editor keeps the rest.
  const int room = body->isVisible() ? body->width() : ui::availableScreenWidth(*this);
  const int want = ui::FitWidth(names, {ui::viewPadding(*treeSizeStd), kBrowserDesignWidth, room / 2});
  if (want > body->sizes().value(0)) ui::sizeSplitterPane(*pnlBrowser, want);
}

// OK, Cancel and closing the window all end here, so unsaved changes are asked about while
// m_Current and the editor are still in place.
void TSizeManagerDlg::done(int result) {
  PromptSaveChanges();
  QDialog::done(result);
}

bool TSizeManagerDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == treeSamples && event->type() == QEvent::KeyRelease)
    treeSamplesKeyUp(static_cast<QKeyEvent*>(event)->key());
  // The key release is observed, not consumed; it goes on to normal handling.
  return QDialog::eventFilter(watched, event);
}

void TSizeManagerDlg::ShowEditor(ClSampleArray* samples) {
  // The libraries may have been read again since the last showing: no node may keep a
  // standard that is gone.
  FillSizeStandardTree();
  // Comes after the standards are filled, because it gives the editor the m_Current which that
  // fill has just selected.
  SetProject(samples);
  m_Choice = false;
  pnlDialog->setVisible(false);
  if (ui::services().dialogs) ui::services().dialogs->exec(*this);
}

// The standards must be listed before the preselection, which searches their nodes. Without a
// dialog runner, or when the dialog is cancelled, the result is false and the caller's chosen name
// is not touched.
bool TSizeManagerDlg::Choose(ClSampleArray& samples, St_ProjectSettings&, const std::string& selected,
                             std::string& chosen) {
  FillSizeStandardTree();
  SetProject(&samples);
  m_Choice = true;
  pnlDialog->setVisible(true);
  if (!selected.empty()) SelectSizeStandard(selected);
  if (!ui::services().dialogs || ui::services().dialogs->exec(*this) != QDialog::Accepted) return false;
  // OK with no standard selected still returns true, with an empty name.
  chosen = m_Current ? m_Current->name : std::string();
  return true;
}

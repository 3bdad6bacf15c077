// TFrmMain.cpp: the main window's layout, commands, start-up steps and closing.
#include "shell/TFrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <clocale>
#include <functional>

#include "core/ClFragConfig.h"
#include "core/SecretMask.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/ProgramArt.h"
#include "charts/TNavigatorFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "shell/TAboutBox.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmSplash.h"
#include "shell/TProgramCover.h"
#include "shell/TProgressDlg.h"
#include "shell/TProjectCommentsDlg.h"
#include "shell/ViewerToolBarWiring.h"
#include "shell/headless/LaunchArguments.h"
#include "shell/headless/PanelSync.h"
#include "shell/headless/ProgramTexts.h"
#include "shell/headless/MainCommandTargets.h"
#include "shell/headless/ThreadLocale.h"
#include "ui/core/key_preview.h"
#include "ui/qt/qt_convert.h"

TFrmMain* FrmMain = nullptr;

namespace {

// Runs a queued call once the window has been exposed, so after its first paint: a message box
// raised before it would stand over an empty frame.
class AfterFirstExpose : public QObject {
 public:
  AfterFirstExpose(QWindow& window, const ui::Lifetime& owner, std::function<void()> fn)
      : QObject(&window), owner_(owner), fn_(std::move(fn)) {
    window.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      ui::post(owner_, std::move(fn_));
      deleteLater();
    }
    return false;
  }

 private:
  const ui::Lifetime& owner_;
  std::function<void()> fn_;
};
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 720;
}  // namespace

TFrmMain::TFrmMain() : QMainWindow(nullptr) {
  setObjectName("FrmMain");
  setWindowIcon(ProgramIcon());
  groupingLibrary_ = DefaultGroupingLibrary();
  BuildActions();
  BuildLayout();
  BuildMenus();
  BuildNavigatorFrame();
  ConnectViewerToolBars(*this);
  ui::KeyPreview::Register(static_cast<const QWidget*>(this), &AppMsgManager::Method<TFrmMain, &TFrmMain::FormKeyDown>,
                           this);
  resize(kDesignWidth, kDesignHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kDesignWidth / 2, kDesignHeight / 2));

  FragConfig.LoadSettings();
  // A negative edge is how a maximised window was stored; the position itself is not reused.
  if (FragConfig.Left < 0 || FragConfig.Top < 0) setWindowState(windowState() | Qt::WindowMaximized);
  SetNavigatorShown(FragConfig.IsShowNavigator);
  SetGelImageShown(FragConfig.IsShowGelImage);
  SetReportShown(FragConfig.IsShowReport);
  UpdateCaption();
  FormCreate();
}

TFrmMain::~TFrmMain() {
  ui::KeyPreview::Unregister(static_cast<const QWidget*>(this),
                             &AppMsgManager::Method<TFrmMain, &TFrmMain::FormKeyDown>, this);
  dataImport_.reset();
  FragConfig.ChartsPerGroup = 0;
  FragConfig.ChartLayoutFlags[0] = true;
  uploadProject_.reset();
  current_ = nullptr;
  if (navigatorPane_) navigatorPane_->SetNavigator(nullptr);
  viewToolBarHolder_.Release();
  navigators_.Clear();
  DisconnectViewerToolBars();
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::BuildActions() {
  for (const St_MainActionInfo& info : MainActionTable()) {
    auto* action = new QAction(ui::toQString(info.caption), this);
    action->setObjectName(info.objectName);
    action->setIcon(ToolImage(info.id));
    action->setCheckable(info.checkable);
    if (*info.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
    actions_[static_cast<size_t>(info.id)] = action;
  }
  using A = En_MainAction;
  Action(A::ShowLastEvent)->setText("Event Log");
  for (int i = 0; i < kRecentProjectItems; ++i) {
    auto* item = new QAction(this);
    item->setObjectName(QString("mnuRecentProject%1").arg(i + 1));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, item] { OpenRecentProject(item->data().toInt()); });
    recentItems_[static_cast<size_t>(i)] = item;
  }
  ConnectCommands();
}

void TFrmMain::BuildMenus() {
  struct St_MenuInfo {
    En_MainMenu menu;
    const char* objectName;
    const char* caption;
  };
  static const St_MenuInfo menus[] = {
      {En_MainMenu::File, "mnuFile", "&File"},           {En_MainMenu::View, "mnuView", "&View"},
      {En_MainMenu::Project, "mnuProject", "&Project"}, {En_MainMenu::Applications, "mnuApplications", "&Applications"},
      {En_MainMenu::Tools, "mnuTools", "&Tools"},       {En_MainMenu::Help, "mnuHelp", "&Help"},
  };
  for (const St_MenuInfo& info : menus) {
    QMenu* menu = menuBar()->addMenu(info.caption);
    menu->setObjectName(info.objectName);
    for (const St_MainActionInfo& action : MainActionTable()) {
      if (action.menu != info.menu) continue;
      if (action.separatorBefore) menu->addSeparator();
      if (action.hiddenItem) {
        // The command keeps working (its tool button, shortcut or caller); only the item is not
        // shown.
        addAction(Action(action.id));
        continue;
      }
      menu->addAction(Action(action.id));
      if (action.id == En_MainAction::OpenProject) {
        mnuReopenProject = menu->addMenu("Reopen Project");
        mnuReopenProject->setObjectName("mnuReopenProject");
        for (QAction* item : recentItems_) mnuReopenProject->addAction(item);
      }
    }
    // The help menu is hidden; its commands keep working through their shortcuts.
    if (info.menu == En_MainMenu::Help) {
      menu->menuAction()->setVisible(false);
      for (QAction* action : menu->actions()) addAction(action);
    }
  }
}

void TFrmMain::BuildLayout() {
  using A = En_MainAction;
  auto* client = new QWidget(this);
  client->setObjectName("pnlClient");
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlToolBar = new QWidget(client);
  pnlToolBar->setObjectName("pnlToolBar");
  auto* bars = new QHBoxLayout(pnlToolBar);
  bars->setContentsMargins(2, 1, 2, 1);
  ToolBar = new QToolBar(pnlToolBar);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setIconSize(QSize(16, 16));
  // Captions under the images keep all the buttons within the window's design width.
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  En_MainMenu group = En_MainMenu::File;
  for (const St_MainActionInfo& info : MainActionTable()) {
    if (!info.toolButton || info.id == A::MagicWizard) continue;
    // One group of buttons per menu, the event log apart.
    if (info.menu != group || info.id == A::ShowLastEvent) ToolBar->addSeparator();
    group = info.menu;
    ToolBar->addAction(Action(info.id));
  }
  ToolbarRight = new QToolBar(pnlToolBar);
  ToolbarRight->setObjectName("ToolbarRight");
  ToolbarRight->setIconSize(QSize(16, 16));
  // The start page's button shows with the start page (ShowStartPage).
  ToolbarRight->addAction(Action(A::MagicWizard));
  if (QWidget* button = ToolbarRight->widgetForAction(Action(A::MagicWizard))) button->setObjectName("tbMagicForm");
  Action(A::MagicWizard)->setVisible(false);
  bars->addWidget(ToolBar);
  bars->addStretch();
  bars->addWidget(ToolbarRight);
  layout->addWidget(pnlToolBar);

  Splitter1 = new QSplitter(Qt::Horizontal, client);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  pnlNavigator = new QFrame(Splitter1);
  pnlNavigator->setObjectName("pnlNavigator");
  pnlNavigator->setFrameShape(QFrame::StyledPanel);
  // The navigator tree docks here (DockNavigatorFrame) and fills the panel.
  auto* navigatorLayout = new QVBoxLayout(pnlNavigator);
  navigatorLayout->setContentsMargins(0, 0, 0, 0);
  pnlNavigator->setMinimumWidth(120);
  pnSampleView = new QWidget(Splitter1);
  pnSampleView->setObjectName("pnSampleView");
  auto* viewLayout = new QVBoxLayout(pnSampleView);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  pnlViewToolBar = new QWidget(pnSampleView);
  pnlViewToolBar->setObjectName("pnlViewToolBar");
  auto* viewBarLayout = new QVBoxLayout(pnlViewToolBar);
  viewBarLayout->setContentsMargins(0, 0, 0, 0);
  viewBarLayout->setSpacing(0);
  // As high as the tool bar it holds; the viewer below takes the rest.
  pnlViewToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  viewLayout->addWidget(pnlViewToolBar);
  viewToolBarHolder_.SetHost(pnlViewToolBar);
  pnlCover = new QWidget(pnSampleView);
  pnlCover->setObjectName("pnlCover");
  auto* coverLayout = new QVBoxLayout(pnlCover);
  coverLayout->setContentsMargins(0, 0, 0, 0);
  ProgramCover1 = new TProgramCover(pnlCover);
  ProgramCover1->setObjectName("ProgramCover1");
  coverLayout->addWidget(ProgramCover1);
  viewLayout->addWidget(pnlCover);
  Splitter1->addWidget(pnlNavigator);
  Splitter1->addWidget(pnSampleView);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({220, kDesignWidth - 220});
  layout->addWidget(Splitter1, 1);
  setCentralWidget(client);
}

void TFrmMain::FormCreate() {
  if (FrmSplash) SetSplashStatus("Initializing Program...");
  SetViewState(-1);
  BuildRecentMenu();
  SetSplashStatus("Loading Size Standards and Panels...");
  ClSizeManager::LoadLibraries();
  ClPanelManager::LoadLibraries();
  // Never switched by the program (only the numeric category is held at "C").
  const char* locale = std::setlocale(LC_TIME, nullptr);
  FragConfig.StartupLocaleId = LcidOfLocaleName(locale ? locale : "");
}

void TFrmMain::SetEditorForms(ClProjectEditorForm* panelManager, ClProjectEditorForm* sizeManager) {
  panelManager_ = panelManager;
  sizeManager_ = sizeManager;
  // A manager that can be opened for a choice serves the run wizard's "Template" page.
  frames_.SetLibraryChoosers(
      {dynamic_cast<ClLibraryChooser*>(panelManager), dynamic_cast<ClLibraryChooser*>(sizeManager)});
}

void TFrmMain::DockNavigatorFrame(QWidget* frame, ClNavigatorPane* pane) {
  if (frame) pnlNavigator->layout()->addWidget(frame);
  navigatorPane_ = pane;
  if (navigatorPane_) navigatorPane_->SetNavigator(current_);
}

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFrmMain::FormShow() {
  if (startPage_) startPage_->ShowPage(false);
  if (!ParseCommandLine()) {
    // Closing from inside the show would leave the show half done: the window closes next.
    ui::post(lifetime_, [this] { close(); });
    return;
  }
  ProgramCover1->UseCachedPicture();
  if (!FragConfig.IsClassicMode && startPage_) ShowStartPage(true);
  const std::string project = ProjectArgument(launchArgs_);
  if (!project.empty()) {
    SetBusy(true);
    OpenProject(project);
    SetBusy(false);
  }
  // Without a service address there is nothing to download from and nothing to warn about.
  if (!FragConfig.LaunchServiceAddress.empty()) {
    auto synchronize = [] {
      const int result = SynchronizePanels();
      if (const auto warning = SynchronizeWarning(result, SynchronizeFailureReason()))
        ui::message(*warning, "Warning", MsgBox::kOk | MsgBox::kIconWarning);
    };
    QWindow* window = windowHandle();
    if (window && !window->isExposed())
      new AfterFirstExpose(*window, lifetime_, std::move(synchronize));
    else
      ui::post(lifetime_, std::move(synchronize));
  }
  UpdateCaption();
}

bool TFrmMain::ParseCommandLine() {
  const bool ok = ::ParseCommandLine(launchArgs_, FragConfig);
  if (ok) SetMaskedSecret(FragConfig.LaunchCredential);
  // The launch string has done its work; only the project argument is read again.
  if (!launchArgs_.empty()) {
    std::string& launch = launchArgs_.front();
    std::fill(launch.begin(), launch.end(), '\0');
    launch.clear();
  }
  return ok;
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  const bool canClose = CloseProject();
  // Stored also when the close is refused: the next start takes whichever was last.
  if (isMaximized()) {
    FragConfig.Left = -1;
    FragConfig.Top = -1;
  } else {
    // A window on a screen left of or above the first is kept off the negative values, which
    // mean "maximised".
    FragConfig.Left = std::max(0, x());
    FragConfig.Top = std::max(0, y());
  }
  if (!canClose) {
    event->ignore();
    return;
  }
  FragConfig.SaveSettings();
  event->accept();
}

void TFrmMain::UpdateCaption() {
  std::string name, plateId;
  if (current_) {
    ClProject& project = current_->Project;
    name = project.GetProjectName();
    if (project.Samples.GetCount() > 0) plateId = project.Samples.GetAt(0)->Info.GetValue("Plate ID");
  }
  setWindowTitle(ui::toQString(MainWindowCaption(FragConfig.LaunchUser, current_ != nullptr, name, plateId)));
}

void TFrmMain::SetViewState(int state) {
  viewState_ = state;
  if (navigatorPane_) navigatorPane_->RebuildTree();
  const St_ViewStatePlan plan = PlanViewState(state);
  if (plan.checkGelImage) Action(En_MainAction::ShowGelImage)->setChecked(FragConfig.IsGelImageShown);
  if (startPage_)
    for (int step : plan.startPageSteps) startPage_->SetStep(step, -1);
  ApplyReportSetting();
  if (plan.hideApplicationLink && startPage_) startPage_->SetApplication({}, nullptr);
  UpdateCoverPanel(plan.showCover);
  UpdateCommandEnabling();
  ProjectChanged(0);
}

void TFrmMain::UpdateCommandEnabling() {
  for (const St_MainActionInfo& info : MainActionTable())
    Action(info.id)->setEnabled(IsCommandEnabled(info.id, viewState_, MainCommandTargets()));
}

void TFrmMain::UpdateCoverPanel(bool showCover) {
  if (showCover) {
    pnlCover->show();
    return;
  }
  // The cover stays behind an empty view; a viewer docked into the panel covers it.
  for (QObject* child : pnSampleView->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget != pnlCover && widget != pnlViewToolBar && !widget->isWindow()) {
      pnlCover->hide();
      return;
    }
  }
}

void TFrmMain::ApplyReportSetting() {
  // Viewers read the flag when they become active.
  FragConfig.IsReportShown = Action(En_MainAction::ShowReport)->isChecked();
}

void TFrmMain::ProjectChanged(int8_t) {
  if (!current_) return;
  if (ClSampleViewer* viewer = current_->GetCurrentViewer()) viewer->ReloadCharts(false);
  current_->ApplyAutoSortReport(true);
}

void TFrmMain::SetNavigatorShown(bool shown) {
  Action(En_MainAction::ShowNavigator)->setChecked(shown);
  pnlNavigator->setVisible(shown);
  Splitter1->setHandleWidth(shown ? 3 : 1);
}

void TFrmMain::SetGelImageShown(bool shown) {
  FragConfig.IsGelImageShown = shown;
  Action(En_MainAction::ShowGelImage)->setChecked(shown);
  // The page on screen follows at once; the others read the flag when they are shown.
  if (ClProjectNavigator* navigator = CurrentNavigator())
    if (auto* viewer = dynamic_cast<TSampleViewerFrame*>(navigator->GetCurrentViewer())) viewer->ShowQcPlot(shown);
}

void TFrmMain::SetReportShown(bool shown) {
  Action(En_MainAction::ShowReport)->setChecked(shown);
  ApplyReportSetting();
}

void TFrmMain::ShowStartPage(bool show) {
  QAction* magic = Action(En_MainAction::MagicWizard);
  magic->setChecked(show);
  magic->setVisible(show);
  if (startPage_) startPage_->ShowPage(show);
}

void TFrmMain::SetBusy(bool busy) {
  if (startPage_) startPage_->SetBusy(busy);
}

void TFrmMain::BuildRecentMenu() {
  const std::vector<St_RecentMenuItem> items = ::BuildRecentMenu(FragConfig.RecentProject);
  for (size_t i = 0; i < items.size(); ++i) {
    QAction* item = recentItems_[i];
    item->setVisible(items[i].visible);
    if (!items[i].visible) continue;
    item->setText(ui::toQString(items[i].caption));
    item->setData(items[i].tag);
  }
}

void TFrmMain::OpenRecentProject(int tag) {
  SetBusy(true);
  const std::vector<std::string>& list = FragConfig.RecentProject;
  if (tag >= 0 && tag < static_cast<int>(list.size()) && !TrimText(list[static_cast<size_t>(tag)]).empty()) {
    const std::string path = list[static_cast<size_t>(tag)];
    OpenProject(path);
  }
  SetBusy(false);
}

void TFrmMain::EditProjectComments() {
  if (!current_) return;
  TProjectCommentsDlg dialog(this);
  dialog.Execute(current_->Project.Comments);
}

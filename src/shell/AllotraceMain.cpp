// AllotraceMain.cpp: the program's entry function.
#include "shell/AllotraceMain.h"

#include <QApplication>

#include <clocale>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/CoreDumps.h"
#include "core/LargePages.h"
#include "core/SecretMask.h"
#include "core/UserMessages.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/CommentsEditorWiring.h"
#include "shell/DatabaseClientWiring.h"
#include "shell/ExportsWiring.h"
#include "shell/MergeProjectWiring.h"
#include "shell/ProjectComparisonWiring.h"
#include "shell/ReportPrintWiring.h"
#include "shell/PanelManagerWiring.h"
#include "shell/SizeManagerWiring.h"
#include "shell/ProgramArt.h"
#include "shell/TDlgShowHelp.h"
#include "shell/TErrorProcessDlg.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"
#include "shell/TProgramCover.h"
#include "shell/ShellPrintPreview.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/ErrorReport.h"
#include "shell/headless/LaunchArguments.h"
#include "ui/core/services.h"
#include "ui/qt/app_event_filter.h"
#include "ui/qt/screen_fit.h"
#include "ui/qt/guarded_application.h"
#include "ui/qt/qt_services.h"

namespace {

// Heap hinted for huge pages at the start. Address space only: the pages are taken as touched. A
// 96-sample plate opened, its raw page and a print preview of its sample report peak at 105-140 MB
// resident (the first-open, page move and print preview benches' fresh children).
constexpr size_t kStartHeapHintBytes = size_t(128) << 20;

// The model's message boxes go to the desktop's, with the credential never in their text.
int ShowModelMessage(const std::string& text, const std::string& caption, int flags) {
  return ui::message(MaskSecret(text), MaskSecret(caption), flags);
}

// What the program holds while it runs, freed in the reverse order of creation.
struct LongLivedForms {
  std::unique_ptr<TFrmMain> main;
  std::unique_ptr<TErrorProcessDlg> error;
  std::unique_ptr<TProgressDlg> progress;
  std::unique_ptr<ClProjectEditorForm> panelManager;
  std::unique_ptr<ClProjectEditorForm> sizeManager;
  std::unique_ptr<ClPrintPreviewForm> printPreview;
  std::unique_ptr<ClStartPage> startPage;

  ~LongLivedForms() {
    startPage.reset();
    printPreview.reset();
    DisconnectSizeManager();
    DisconnectPanelManager();
    sizeManager.reset();
    panelManager.reset();
    if (main) main->SetStartPage(nullptr);
    main.reset();
    FrmMain = nullptr;
    DisconnectDatabaseClient();
    DisconnectProjectComparison();
    DisconnectMergeProject();
    DisconnectCommentsEditor();
    DisconnectExports();
    DisconnectReportPrint();
    progress.reset();
    ProgressDlg = nullptr;
    error.reset();
    ErrorProcessDlg = nullptr;
  }
};

void ShowEscapedException() {
  const St_ExceptionInfo info = DescribeCurrentException();
  ui::message(MaskSecret(info.message.empty() ? info.className : info.message), "Allotrace", MsgBox::kIconError);
}

}  // namespace

int AllotraceMain(int argc, char** argv, const StartOptions& options) {
  // The process holds the credential from its first instruction: a crash must not write it out.
  DisableCoreDumps();
  AdviseHeapLargePages(kStartHeapHintBytes);
  // The credential leaves argv first: /proc/<pid>/cmdline is readable by every local user.
  // Each argument's own text is kept, found again by its pointer once Qt has taken its options.
  std::map<const char*, std::string> given;
  for (int i = 1; i < argc; ++i) {
    given[argv[i]] = argv[i];
    ScrubLaunchArgument(argv[i]);
  }
  std::optional<ui::GuardedApplication> ownApp;
  if (!QApplication::instance()) ownApp.emplace(argc, argv);
  std::vector<std::string> launchArgs;
  for (int i = 1; i < argc; ++i) launchArgs.push_back(given[argv[i]]);
  for (auto& [pointer, text] : given) std::fill(text.begin(), text.end(), '\0');
  // Qt set the user's locale; numbers are read and written with "." whatever it is.
  std::setlocale(LC_NUMERIC, "C");

  int result = 0;
  ClHelpWindowPresenter helpWindow;
  ClHelpPresenter* oldHelp = SetHelpPresenter(&helpWindow);
  MessageBoxHook oldHook = nullptr;
  try {
    if (options.installDesktopServices) ui::installQtServices();
    oldHook = SetMessageBoxHook(&ShowModelMessage);
    ui::AppEventFilter::install(*qApp);
    ui::ScreenFit::install(*qApp);
    TProgramCover::SetProgramPath(options.programPath);
    ShowSplash();
    QApplication::setApplicationName("Allotrace");
    QApplication::setOrganizationName("Corvanthiles");
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setWindowIcon(ProgramIcon());

    // The questions a load or a run asks on the way come from the shell's dialogs.
    ClShellDialogPrompts prompts;
    LongLivedForms forms;
    forms.main = std::make_unique<TFrmMain>();
    FrmMain = forms.main.get();
    FrmMain->SetLaunchArguments(std::move(launchArgs));
    forms.error = std::make_unique<TErrorProcessDlg>();
    ErrorProcessDlg = forms.error.get();
    forms.progress = std::make_unique<TProgressDlg>();
    ProgressDlg = forms.progress.get();
    ConnectDatabaseClient(*FrmMain);
    ConnectProjectComparison(*FrmMain);
    ConnectMergeProject(*FrmMain);
    ConnectCommentsEditor(*FrmMain);
    ConnectExports(*FrmMain);
    ConnectReportPrint(*FrmMain);
    if (options.forms.panelManager) forms.panelManager = options.forms.panelManager();
    if (options.forms.sizeManager) forms.sizeManager = options.forms.sizeManager();
    forms.printPreview = options.forms.printPreview ? options.forms.printPreview()
                                                    : std::make_unique<ClShellPrintPreview>();
    if (options.forms.startPage) forms.startPage = options.forms.startPage();
    FrmMain->SetEditorForms(forms.panelManager.get(), forms.sizeManager.get());
    ConnectSizeManager(*FrmMain, forms.sizeManager.get());
    ConnectPanelManager(*FrmMain, forms.panelManager.get());
    FrmMain->SetStartPage(forms.startPage.get());
    // The start page closes the splash when it is built; without one it closes here.
    CloseSplash();

    FrmMain->show();
    if (options.started) options.started(*FrmMain);
    if (options.runEventLoop) result = QApplication::exec();
  } catch (...) {
    ShowEscapedException();
  }
  CloseSplash();
  SetMessageBoxHook(oldHook);
  SetHelpPresenter(oldHelp);
  SetMaskedSecret("");
  return result;
}

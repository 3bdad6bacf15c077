// ProjectComparisonWiring.cpp: the command opens the comparison window on the current project.
#include "shell/ProjectComparisonWiring.h"

#include <QAction>

#include "compare/TDlgProjectCompare.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"

void ConnectProjectComparison(TFrmMain& main) {
  QAction* command = main.Action(En_MainAction::ProjectComparison);
  // Not in a menu yet: the window carries it, as it does the other commands of their own parts.
  main.addAction(command);
  QObject::connect(command, &QAction::triggered, &main, [&main] {
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ShowProjectComparison(navigator ? &navigator->Project : nullptr, ProgressDlg);
  });
}

// ViewerToolBarWiring.cpp: the all-colour browser behind the sample tool bar, the calibration
// dialog behind the size tool bar, the progress dialog and the main window's panel editor
// behind the allele tool bar.
#include "shell/ViewerToolBarWiring.h"

#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TDlgAllColorBrowse.h"
#include "charts/TSampleViewerFrame.h"
#include "charts/TSizeToolBarFrame.h"
#include "editors/RunSizeCalibration.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

void ConnectViewerToolBars(TFrmMain& main) {
  TSizeToolBarFrame::SetCalibrationCommand([&main](TSizeToolBarFrame& bar) {
    auto* viewer = dynamic_cast<TSampleViewerFrame*>(bar.parentWidget());
    RunSizeCalibration(
        &main, bar.GetSamples(),
        [viewer] {
          if (viewer) viewer->RefreshSamples();
        },
        ProgressDlg);
  });
  TSampleToolBarFrame::SetAllColorBrowseCommand(&ShowAllColorBrowse);
  TAlleleToolBarFrame::SetProgressSource([]() -> ProgressBase* { return ProgressDlg; });
  // The button works once the panel manager is part of the program.
  if (MainCommandTargets().panelEditor)
    TAlleleToolBarFrame::SetPanelEditorCommand([&main] { main.PanelEditorClick(); });
  else
    TAlleleToolBarFrame::SetPanelEditorCommand(nullptr);
}

void DisconnectViewerToolBars() {
  TSizeToolBarFrame::SetCalibrationCommand(nullptr);
  TSampleToolBarFrame::SetAllColorBrowseCommand(nullptr);
  TAlleleToolBarFrame::SetProgressSource(nullptr);
  TAlleleToolBarFrame::SetPanelEditorCommand(nullptr);
}

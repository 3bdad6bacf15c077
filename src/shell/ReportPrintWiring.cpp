// ReportPrintWiring.cpp: Print Report prints the sample report; the all-colour browser's Print
// prints its sample's charts.
#include "shell/ReportPrintWiring.h"

#include "alleles/TDlgAllColorBrowse.h"
#include "charts/ClChartController.h"
#include "printing/TReportPrintForm.h"
#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {
bool g_installed = false;
}  // namespace

void ConnectReportPrint(TFrmMain& main) {
  St_ReportPrintHooks& hooks = ReportPrintHooks();
  hooks.foregroundWindow = [] { return static_cast<QWidget*>(FrmMain); };
  hooks.hideStartPage = [] {
    const bool shown = FrmMagic && FrmMagic->isVisible();
    if (shown) FrmMagic->hide();
    return shown;
  };
  hooks.restoreStartPage = [](bool shown) {
    if (FrmMagic && shown) FrmMagic->show();
  };
  // A test's target stays.
  auto& print = MainCommandTargets().printReport;
  if (!print) {
    print = [](ClProject& project, const std::vector<ClSample*>& samples, void* controller) {
      return TReportPrintForm::PrintReport(&project, &samples, static_cast<ClChartController*>(controller)) ? 1 : 0;
    };
    g_installed = true;
  }
  TDlgAllColorBrowse::SetPrintCommand([](ClProject* project, std::vector<ClSample*>& samples, ClChartController* controller) {
    TReportPrintForm::PrintAllColorBrowse(project, &samples, controller);
  });
  main.UpdateCommandEnabling();
}

void DisconnectReportPrint() {
  if (g_installed) MainCommandTargets().printReport = nullptr;
  g_installed = false;
  TDlgAllColorBrowse::SetPrintCommand(nullptr);
  ReportPrintHooks() = {};
}

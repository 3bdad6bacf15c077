// AlleleReportWidgets.h: the program's [AlleleReport] settings kept for one test, and the small
// plate bound to an allele report frame, for the widget tests and screenshots.
#pragma once

#include <QApplication>

#include "alleles/TAlleleReportFrame.h"
#include "core/ClFragConfig.h"
#include "headless/AlleleReportFixture.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace reportwidgets {

// The frame reads and writes the program's own settings object; each test puts it back.
class ScopedReportSettings {
 public:
  ScopedReportSettings()
      : fragment_(FragConfig.FragmentOptions),
        peakTable_(FragConfig.PeakTableOptions),
        vertical_(FragConfig.IsVertical),
        uncertain_(FragConfig.ShowUncertainOnly),
        possiblyTrue_(FragConfig.ShowPossiblyTrueAlleles),
        hideExtra_(FragConfig.HideExtraSampleName),
        fileName_(FragConfig.ShowSampleFileName),
        showSymbol_(FragConfig.ShowSymbolForBlankMarker),
        symbol_(FragConfig.SymbolForBlankMarker),
        columns_(FragConfig.PeakTableColumn),
        grouped_(FragConfig.MarkerGroupedPeakTableColumn),
        autoSort_(FragConfig.AutoSort) {}
  ~ScopedReportSettings() {
    FragConfig.FragmentOptions = fragment_;
    FragConfig.PeakTableOptions = peakTable_;
    FragConfig.IsVertical = vertical_;
    FragConfig.ShowUncertainOnly = uncertain_;
    FragConfig.ShowPossiblyTrueAlleles = possiblyTrue_;
    FragConfig.HideExtraSampleName = hideExtra_;
    FragConfig.ShowSampleFileName = fileName_;
    FragConfig.ShowSymbolForBlankMarker = showSymbol_;
    FragConfig.SymbolForBlankMarker = symbol_;
    FragConfig.PeakTableColumn = columns_;
    FragConfig.MarkerGroupedPeakTableColumn = grouped_;
    FragConfig.AutoSort = autoSort_;
  }

 private:
  St_FragmentOptions fragment_;
  St_PeakTableOptions peakTable_;
  bool vertical_, uncertain_, possiblyTrue_, hideExtra_, fileName_, showSymbol_;
  std::string symbol_;
  std::vector<int> columns_, grouped_;
  bool autoSort_;
};

// The small plate shown in a frame, bound as the navigator binds it.
struct FramePlate : reportfixture::SmallPlate {
  ScopedReportSettings keep;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  TAlleleReportFrame frame;

  explicit FramePlate(int analysisType = 0, int width = 720, int height = 300) : SmallPlate(analysisType) {
    frame.resize(width, height);
    frame.show();
    QApplication::setActiveWindow(&frame);
  }
  void Bind(ClSampleViewer* boundViewer = nullptr) {
    frame.SetProject(&project, boundViewer);
    frame.ReloadReport();
  }
  ui::GridModel& m() { return frame.grdReport->model(); }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> out;
    for (int c = 0; c < m().colCount(); ++c) out.push_back(m().cell(c, row));
    return out;
  }
};

}  // namespace reportwidgets

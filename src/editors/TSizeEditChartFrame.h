// TSizeEditChartFrame.h: edits one size standard against the trace of one sample: a synthetic
// trace of the standard with a bar per size, the sample's trace with the peaks matched to the
// standard, and a table of the sizes. The manager decides whether the standard may change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/TSampleOverlayChartFrame.h"
#include "core/ClMatrix.h"
#include "panels/St_Point.h"

class ClSizeStandard;
class ProgressBase;
class QAction;
class QLabel;
class QMenu;
class TListEditFrame;
namespace ui {
struct St_LEItem;
}

class TSizeEditChartFrame : public TSampleOverlayChartFrame {
  Q_OBJECT
 public:
  explicit TSizeEditChartFrame(QWidget* owner = nullptr);
  ~TSizeEditChartFrame() override;

  // ---- Overrides, in slot order
  // Also forgets the size standard and shows the last dye.
  void SetDyeCount(int count) override;
  int AddSample(ClSample* sample, bool update) override;
  int RemoveSample(ClSample* sample, bool update) override;
  void RebuildChart() override;

  // ---- Operations
  void SetSizeStandard(ClSizeStandard* standard);
  ClSizeStandard* GetSizeStandard() const { return m_SizeStandard; }
  void SetModified(bool modified, bool rebuild);
  bool IsModified() const { return m_Modified; }
  // 0 table editable without popups, 1 read-only, 2 editable with the popups.
  void SetMode(int mode);
  int GetMode() const { return m_Mode; }
  // Processes the open sample's raw data with the standard lent to it and matches the standard
  // to the shown dye; the sample's sized stage is emptied and its own standard given back
  // afterwards, also when the processing throws. Returns the score (0 without sample or standard).
  int16_t MatchSample(bool showProgress);
  // part 0 or 1 redraws the bars, 0 or 2 selects the table row; negative only stores.
  void SelectSize(int index, int part);
  int GetSelectedSize() const { return m_SelectedSize; }
  // scan -1 when the insertion does not come from the sample chart.
  bool InsertSize(float proposedSize, int scan);
  void SetMatchPairs(const std::vector<St_Point>& pairs);
  const std::vector<St_Point>& MatchPairs() const { return m_Pairs; }
  int16_t MatchScore() const { return m_Score; }
  const std::vector<float>& SizeTrace() const { return m_SizeTrace; }
  void ShowMatchedPeaks();
  void DrawSizeTrace();
  void DrawSizeBars();
  void ScaleSizeChart();
  void FillSizeTable();
  // Where the match reports; null reports nowhere.
  void SetProgress(ProgressBase* progress) { m_Progress = progress; }

  // ---- Event handlers and commands
  void tbMatchClick();
  void ChartSizeClick(int x);
  void ChartClick(int x);
  void ChartSizeMouseDown(const ui::PointerInput& in);
  void ChartSizeMouseMove(const ui::PointerInput& in);
  void SampleChartMouseDown(const ui::PointerInput& in);
  void SampleChartMouseMove(const ui::PointerInput& in);
  void pmnEditSizePopup();
  void miEditSizeClick();
  void miInsertSizeClick();
  void miSampleInsertSizeClick();
  void miDeleteSizeClick();
  void miSetValuetoColumnClick();
  void ChartSizeZoom();
  void ChartSizeUndoZoom();
  bool SetSizeCellText(ui::St_LEItem* item, int column, std::string& text);

  // ---- Components
  QToolButton* tbMatch = nullptr;
  QLabel* pnlSizeName = nullptr;
  ui::Chart ChartSize;
  ui::ChartSeries* seriesSizeBar = nullptr;
  ui::ChartSeries* seriesSelSize = nullptr;
  ui::ChartSeries* sizeSeries = nullptr;
  ui::ChartSeries* srsPeaks = nullptr;
  QLabel* lbScore = nullptr;
  TListEditFrame* lvSizeTable = nullptr;
  QMenu* pmnEditSize = nullptr;
  QAction* miEditSize = nullptr;
  QAction* miInsertSize = nullptr;
  QAction* miDeleteSize = nullptr;
  QAction* miSetValuetoColumn = nullptr;
  QMenu* pmnSample = nullptr;
  QAction* miSampleInsertSize = nullptr;
  ui::ChartHost* ChartSizeControl() const { return m_SizeHost; }

 protected:
  // A press in the size table: "Insert Size" then proposes from the selection.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The processed trace of the shown dye that the last match used, kept here so the sample's
  // own sized stage stays empty.
  bool RematchKeptTrace();
  void UpdatePopups();

  ClSizeStandard* m_SizeStandard = nullptr;
  int m_SelectedSize = -1;
  bool m_Modified = false;
  bool m_FromSizeChart = false;
  int m_SizeChartX = 0;
  int m_SizePressX = 0;
  int m_SizePressY = 0;
  int m_Mode = 0;
  std::vector<float> m_SizeTrace;
  std::vector<St_Point> m_Pairs;
  int16_t m_Score = 0;
  uint16_t m_RawScore = 0;
  std::vector<int> m_MatchedTrace;
  int m_MatchStart = 0;
  int m_MatchEnd = 0;
  ProgressBase* m_Progress = nullptr;
  ui::ChartHost* m_SizeHost = nullptr;
};

// TDlgAllColorBrowse.h: the all-colour browser: one sample at a time, one stacked chart per dye
// on one controller, stepped with a combo box, a scroll bar and the keyboard. Raw data shows
// sample charts; every other kind shows allele charts with bins, marker scaling, peak
// selection by the arrow keys and printing.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "charts/ClImageList.h"
#include "core/AppMsgManager.h"
#include "ui/core/geometry.h"

class ClChartController;
class ClProject;
class ClSample;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QScrollBar;
class QSplitter;
class QToolBar;
class TParentChartFrame;

class TDlgAllColorBrowse : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDyeEntries = 11;

  // Printing lives in a part this one cannot reach: the program installs the print of the
  // listed samples' charts here. Without it Print stays disabled.
  using PrintCommand = std::function<void(ClProject* project, std::vector<ClSample*>& samples, ClChartController* controller)>;
  static void SetPrintCommand(PrintCommand command);

  explicit TDlgAllColorBrowse(QWidget* owner = nullptr);
  ~TDlgAllColorBrowse() override;

  // One chart per dye of the first sample; false (no charts) without samples or dyes.
  bool SetSamples(int dataKind, const std::vector<ClSample*>& samples);
  // Lists the samples and shows sample (null or unlisted: the first); false without samples.
  bool SetCurrentSample(ClSample* sample);
  TParentChartFrame* CreateChartFrame();
  // Flips the dye entry's check mark and lays the charts out again.
  virtual void ToggleMenuOption(QAction* entry);

  // The visible charts (checked dyes, in dye order) share pnlCharts' height.
  void Relayout();
  // Nothing for the sample already shown; source is the selector the user moved (the other
  // one follows), or anything else for both.
  void ShowSampleInCharts(ClSample* sample, const QObject* source);
  void LoadCurrentSample();

  // ---- Event handlers
  void cbSamplesChange(int index);
  void ScrollBar1Change();
  // The form's key preview: Home, End, Page Up, Page Down (taken from the focused control)
  // and the Ctrl flag.
  void FormKeyDown(AppMessage& message, bool& handled);
  // The dispatcher's handler: the arrow keys over the charts, other keys to the active allele
  // chart.
  void OnAppMessage(AppMessage& message, bool& handled);
  void btnZoomInClick();
  void btnZoomOutClick();
  void btnMouseCrossClick();
  void btnShowBinsClick();
  void btnScaleMarkerClick();
  void btnPrintClick();

  // ---- What tests and the tool bar read
  int GetDataKind() const { return m_DataKind; }
  ClSample* GetCurrentSample() const { return m_CurrentSample; }
  ClChartController* GetController() const { return m_Controller.get(); }
  const std::vector<std::unique_ptr<TParentChartFrame>>& Charts() const { return m_Charts; }
  const std::vector<ui::IRect>& ChartRects() const { return m_ChartRects; }
  QAction* DyeEntry(int dye) const { return dye >= 0 && dye < kDyeEntries ? m_DyeEntries[dye] : nullptr; }
  bool IsCtrlHeld() const { return m_CtrlHeld; }
  // How often the charts were loaded with a sample.
  int LoadCount() const { return m_LoadCount; }

  // ---- Components
  QFrame* Panel3 = nullptr;
  QFrame* Panel4 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QFrame* Panel5 = nullptr;
  QComboBox* cbSamples = nullptr;
  QAction* tbShowDye = nullptr;
  QAction* btnZoomIn = nullptr;
  QAction* btnZoomOut = nullptr;
  QAction* btnMouseCross = nullptr;
  QAction* btnShowBins = nullptr;
  QAction* btnScaleMarker = nullptr;
  QAction* tbnShowPeakTable = nullptr;
  QAction* btnPrint = nullptr;
  QCheckBox* cbOnlyShowFlaggedSamples = nullptr;
  QFrame* Panel1 = nullptr;
  QWidget* pnlCharts = nullptr;
  QScrollBar* ScrollBar2 = nullptr;
  QFrame* Panel2 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QMenu* popShowColor = nullptr;
  ClImageList ImageList1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int SamplePosition(const ClSample* sample) const;
  ClSample* ListedSample(int index) const;
  // Moves the scroll bar without its signal and shows the sample there.
  void StepTo(int position);
  // Every chart's cross taken out of its overlay.
  void ClearCrosses();

  int m_DataKind = 0;
  std::vector<ClSample*> m_Samples;
  std::vector<ClSample*> m_ListedSamples;
  std::vector<std::unique_ptr<TParentChartFrame>> m_Charts;
  std::unique_ptr<ClChartController> m_Controller;
  ClSample* m_CurrentSample = nullptr;
  int m_DyeCount = 0;
  std::vector<ui::IRect> m_ChartRects;
  bool m_CtrlHeld = false;
  QAction* m_DyeEntries[kDyeEntries] = {};
  bool m_Selecting = false;
  int m_LoadCount = 0;
};

// Opens the browser modally over the samples with sample shown first (null: the first).
void ShowAllColorBrowse(int dataKind, std::vector<ClSample*>& samples, ClSample* sample);

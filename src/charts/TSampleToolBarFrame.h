// TSampleToolBarFrame.h: the sample viewer's tool bar: dye menu and Show Color, zoom, axis
// ranges and Auto Fit Y, the raw-signal corrections over every sample, manual pull-up, the
// second-derivative trace and the chart-group list. Base of the size and allele tool bars.
#pragma once

#include <functional>
#include <vector>

#include "charts/TToolBarFrame.h"

class ClSample;
class ClSampleArray;
class QAction;
class QComboBox;
class QMenu;
class QToolButton;

class TSampleToolBarFrame : public TToolBarFrame {
  Q_OBJECT

 public:
  static constexpr int kDyeEntries = 11;

  // dataKind is the stage the commands change; samples and controller are the viewer's and
  // are not owned.
  TSampleToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples, ClChartController* controller);
  ~TSampleToolBarFrame() override;

  // The all-colour browser lives in a part the charts cannot reach: the program installs it
  // here as (data kind, enabled samples, current sample or null). Tool bars made while none is
  // installed keep the button disabled.
  using AllColorBrowseCommand = std::function<void(int dataKind, std::vector<ClSample*>& samples, ClSample* current)>;
  static void SetAllColorBrowseCommand(AllColorBrowseCommand command);

  // ---- Virtual operations, in slot order
  // Rebuilds the dye entries of the Show Color menu, one per dye of the samples.
  void InitToolBar() override;
  // Flips the entry's check mark and applies the checks.
  virtual void ToggleMenuOption(QAction* entry);

  // ---- Other operations
  void ApplyMenuChecks();
  // The first min(count, dye count) flags become the entries' checks and the controller's dye
  // visibility.
  void ApplyDyeChecks(const bool* flags, int count);
  void GetDyeVisibility(bool* flags, int count) const;
  // mode 1 shows the dye alone; otherwise it is added to the shown dyes. A dye without an entry
  // is ignored.
  void ShowDye(int dye, int mode);
  // The window of built charts the viewer placed last (container indexes).
  void SetGroupWindow(int first, int last);
  int GetDataKind() const { return m_DataKind; }
  ClSampleArray* GetSamples() const { return m_Samples; }
  QAction* DyeEntry(int dye) const { return dye >= 0 && dye < kDyeEntries ? m_DyeEntries[dye] : nullptr; }
  bool IsFixX() const { return m_FixX; }
  bool IsFixY() const { return m_FixY; }

  // ---- Event handlers
  void tbShowColorClick();
  void miShowAllClick();
  void miHideAllClick();
  void tbZoomInClick();
  void tbZoomOutClick();
  void miIsAutoYClick();
  void miSetAxisClick();
  void tbBrowseAllColorClick();
  void tbSpikeRemovalClick();
  void tbSaturationClick();
  void tbSmoothClick();
  void tbBaselineClick();
  void tbRefineMatrixClick();
  void tbRevPullUpClick();
  void tbDeviationClick();
  void chartsListChange(int index);

  // ---- Components (tool-bar entries are actions; hide one with setVisible)
  QAction* tbShowColor = nullptr;
  QAction* tbZoomIn = nullptr;
  QAction* tbZoomOut = nullptr;
  QAction* tbAxis = nullptr;
  QAction* tbBrowseAllColor = nullptr;
  QAction* Seperator1 = nullptr;
  QAction* tbSpikeRemoval = nullptr;
  QAction* tbSaturation = nullptr;
  QAction* tbSmooth = nullptr;
  QAction* tbBaseline = nullptr;
  QAction* tbRefineMatrix = nullptr;
  QAction* tbRevPullUp = nullptr;
  QAction* sepDT = nullptr;
  QAction* tbDeviation = nullptr;
  QAction* ToolButton1 = nullptr;
  QComboBox* chartsList = nullptr;
  QAction* chartsListAction = nullptr;
  QMenu* popShowColor = nullptr;
  QAction* miTool = nullptr;
  QAction* miShowAll = nullptr;
  QAction* miHideAll = nullptr;
  QMenu* popAxis = nullptr;
  QAction* miSetAxis = nullptr;
  QAction* miIsAutoY = nullptr;

 protected:
  // The Set Axis Ranges dialog over the first chart's ranges (or the fixed ones); false when
  // cancelled. On OK the fix flags are kept for the next time.
  bool RunSetAxisDialog(int& xMin, int& xMax, int& yMin, int& yMax, bool& fixX, bool& fixY);
  QToolButton* ButtonOf(QAction* action) const;
  // Every sample's stage of the tool bar's kind gets the operation, the charts are refreshed
  // and the project is marked modified (raw data edited).
  template <typename Operation>
  void CorrectAllSamples(Operation operation);
  int DyeCount() const;

  int m_DataKind = 0;
  ClSampleArray* m_Samples = nullptr;
  QAction* m_DyeEntries[kDyeEntries] = {};
  int m_WindowFirst = 0;
  int m_WindowLast = 0;
  bool m_FixX = false;
  bool m_FixY = false;
};

// TDlgOutputTraceGraph.h: the "Export Electropherograms" dialog: pictures of the allele-called
// traces of chosen samples and dyes, one per sample or one per sample and dye, as PNG, JPEG or
// BMP files, scaled as the allele viewer's charts were when the dialog opened.
#pragma once

#include <QDialog>
#include <memory>

#include "printing/ClTraceGraphFrame.h"
#include "printing/headless/TraceGraphExport.h"

class ClChartController;
class ClProjectNavigator;
class ClSampleArray;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCheckListBox;

class TDlgOutputTraceGraph : public QDialog {
  Q_OBJECT

 public:
  // Reads the stored options; controller (may be null) gives the ranges and auto-Y to copy.
  TDlgOutputTraceGraph(QWidget* owner, ClSampleArray* samples, ClChartController* controller);
  // Stores the options for the next opening.
  ~TDlgOutputTraceGraph() override;

  void FormShow();
  // The run into folder; false when a check failed or a picture could not be made.
  bool ExportImages(const std::string& folder);
  St_OutputTraceGraphForm Form() const;
  const St_TraceGraphView& View() const { return m_View; }

  QLineEdit* edOutputFolder = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  TCheckListBox* clbSampleFiles = nullptr;
  TCheckListBox* clbDyes = nullptr;
  QLineEdit* edWidth = nullptr;
  QLineEdit* edHeight = nullptr;
  QCheckBox* chkOnefile = nullptr;
  QCheckBox* chkAutoSize = nullptr;
  QCheckBox* chkAutoScaleMarker = nullptr;
  QComboBox* cbFormat = nullptr;
  QLineEdit* edPrefix = nullptr;
  QLineEdit* edSuffix = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* Button2 = nullptr;

 public slots:
  void btnExportClick();
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // The frame the pictures are drawn with (the allele chart) and its marker scaling.
  virtual std::unique_ptr<TSampleChartFrame> CreateChartFrame();
  virtual ClTraceGraphFrame::MarkerScaler MarkerScaling();

 private:
  void LoadSettings(const St_OutputTraceGraphSettings& settings);
  St_OutputTraceGraphSettings Settings() const;

  ClSampleArray* m_Samples;
  St_TraceGraphView m_View;
  std::vector<std::string> m_SampleItems;
  std::vector<std::string> m_DyeItems;
};

// What the controller shows: its auto-Y flag, its X range and the Y range of its chart at
// index 1 (0, 0 without that chart). Without a controller: auto-Y on, ranges 0.
St_TraceGraphView CopyTraceGraphView(const ClChartController* controller);

// The main window's "Export Electropherogram" command on the navigator's project, with the
// chart controller of its allele-call step; nothing without a project.
void ExportElectropherograms(ClProjectNavigator* navigator);

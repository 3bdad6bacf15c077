// TdlgAFLPCluster.h: "Clustering Analysis": the dendrogram of a sample array's band patterns
// with its scale, gel image and names, the cut line and the reports.
#pragma once

#include <QDialog>
#include <memory>

#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/ClusterCutLineMouse.h"
#include "ui/core/rgb_image.h"
#include "ui/qt/qt_text_metrics.h"

class ClProject;
class ClSampleArray;
class ClusterPaintBox;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QToolBar;

class TdlgAFLPCluster : public QDialog {
  Q_OBJECT
 public:
  TdlgAFLPCluster(QWidget* owner, ClSampleArray* samples);
  ~TdlgAFLPCluster() override;

  // Refuses a project without a panel ("Clustering analysis cannot run without a panel!" and
  // how to build one from the samples);
  // otherwise shows the window on its samples modally and returns true.
  static bool Execute(QWidget* owner, ClProject* project);
  // The same on any sample array, without the panel check.
  static bool ExecuteForMerge(QWidget* owner, ClSampleArray* samples);

  ClAFLPClusterAnalysis& Analysis() { return analysis_; }
  ClusterCutLineMouse& CutMouse() { return mouse_; }
  // Rows read from report files (the clustering input editor's groups); false, with "Invalid
  // value!" shown and nothing changed, when a value is not an integer.
  bool LoadFileGroups(const std::vector<St_RawFileGroup>& groups);
  // The picture "Save Dendrogram" writes.
  QImage Picture() const;
  // Clusters (rebuild: from new band rows; recluster: a fresh set; neither: a re-cut), then lays
  // out, draws the gel and repaints.
  void Run(bool rebuild, bool recluster);

  QToolBar* toolBar = nullptr;
  QAction *tbOption, *tbReport, *tbSave, *tbManualFileName, *tbShowDye;
  QPushButton* btnLoadFile = nullptr;
  QSlider* trkGrayScale = nullptr;
  QLabel* lblValue = nullptr;
  ClusterPaintBox* pbLabel = nullptr;  // the scale strip above the dendrogram
  QScrollArea* sbResult = nullptr;
  QWidget* pnlResult = nullptr;
  QSplitter* splitter = nullptr;
  ClusterPaintBox *pbDendrogram, *imgGel, *imgNames;
  QMenu* pmCluster = nullptr;
  QAction *miCluster, *miSnapshot;

 public slots:
  void tbOptionClick();
  void miClusterClick();
  void miSnapshotClick();
  void tbReportClick();
  void tbSaveClick();
  void tbManualFileNameClick();
  // "Load File": the clustering input editor; on OK its groups become the clustered rows.
  void btnLoadFileClick();
  void trkGrayScaleChange(int position);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void DoLayout();
  void RedrawGel();
  void Repaint();
  void DendrogramMouse(int kind, QMouseEvent* e);
  void DrawStrip(ui::DisplayList& list) const;
  void DrawDendrogram(ui::DisplayList& list) const;

  ui::QtTextMetrics metrics_;
  ui::FontSpec font_;
  ClAFLPClusterAnalysis analysis_;
  ClusterCutLineMouse mouse_;
  std::shared_ptr<ui::RgbImage> gel_;
  bool layingOut_ = false;
};

// The main window's "Clustering Analysis" command on the current project.
bool ShowClusteringWindow(ClProject* project, QWidget* owner = nullptr);

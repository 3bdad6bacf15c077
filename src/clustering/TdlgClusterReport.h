// TdlgClusterReport.h: "Clustering Report": every pair of dendrogram rows under the chosen
// measure, saved as tab-separated text with the parameter file beside it.
#pragma once

#include <QDialog>

#include "clustering/headless/ClusterReportTable.h"

namespace ui {
class GridView;
}
class QAction;
class QToolButton;
class QTreeWidget;

class TdlgClusterReport : public QDialog {
  Q_OBJECT
 public:
  TdlgClusterReport(QWidget* owner, St_AFLPClusterOption& options, const ClsAFLPClusterSet& set,
                    const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples);
  void SetRowNames(const std::vector<std::string>& names);

  QTreeWidget* lvSamples = nullptr;
  ui::GridView* sgReport = nullptr;
  QToolButton *tbOption, *tbSave;
  QAction* miMeasure[3];

 public slots:
  // Shows the measure (0, 1, 2 as the methods) and keeps it in the options.
  void ChooseMeasure(int measure);
  void tbSaveClick();

 private:
  void FillGrid();
  St_AFLPClusterOption& options_;
  ClusterReportTable table_;
};

// TdlgGroupReport.h: "Subcluster Report": the tree cut at the threshold into groups with the
// band patterns of their members and what they share.
#pragma once

#include <QDialog>

#include "clustering/headless/SubClusterReportTable.h"

namespace ui {
class GridView;
}
class QMenu;

class TdlgGroupReport : public QDialog {
  Q_OBJECT
 public:
  TdlgGroupReport(QWidget* owner, const ClsAFLPClusterSet& set, float threshold,
                  const std::vector<std::vector<int32_t>>& bandRows, const std::vector<St_Allele*>& bins,
                  const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples);
  const SubClusterReportTable& Table() const { return table_; }

  ui::GridView* SnapshotGrid = nullptr;
  QMenu* pmSave = nullptr;

 public slots:
  void SaveClick();

 private:
  SubClusterReportTable table_;
};

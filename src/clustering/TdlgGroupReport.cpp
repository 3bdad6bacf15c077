// TdlgGroupReport.cpp: the sub-cluster grid with its group colours, and its save.
#include "clustering/TdlgGroupReport.h"

#include <QMenu>
#include <QVBoxLayout>

#include "clustering/headless/ClusterReportGrid.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_text_metrics.h"

TdlgGroupReport::TdlgGroupReport(QWidget* owner, const ClsAFLPClusterSet& set, float threshold,
                                 const std::vector<std::vector<int32_t>>& bandRows, const std::vector<St_Allele*>& bins,
                                 const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples)
    : QDialog(owner), table_(set, threshold, bandRows, bins, leafOrder, samples) {
  setObjectName("dlgGroupReport");
  setWindowTitle("Subcluster Report");
  auto* top = new QVBoxLayout(this);
  SnapshotGrid = new ui::GridView(this);
  SnapshotGrid->setObjectName("SnapshotGrid");
  ui::Grid& grid = SnapshotGrid->grid();
  const ui::QtTextMetrics metrics;
  FillSubClusterReportGrid(grid.model, table_, metrics, grid.font);
  grid.drawCell = [this, &grid](int col, int row, const ui::IRect& rect, int, ui::DrawContext& ctx) {
    DrawSubClusterCell(table_, grid.font, col, row, rect, ctx);
  };
  top->addWidget(SnapshotGrid);
  pmSave = new QMenu(this);
  QAction* save = pmSave->addAction("Save");
  save->setObjectName("miSave");
  connect(save, &QAction::triggered, this, &TdlgGroupReport::SaveClick);
  SnapshotGrid->onContextMenu = [this](int x, int y) {
    pmSave->popup(SnapshotGrid->viewport()->mapToGlobal(QPoint(x, y)));
  };
  resize(900, 520);
}

void TdlgGroupReport::SaveClick() {
  ui::FileDialogSpec spec;
  spec.filter = "*.txt|*.txt";
  spec.defaultExt = "txt";
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok) return;
  std::string why;
  if (!SaveSubClusterReport(table_, chosen.file(), &why))
    ui::message("Failed to save file!\n" + why, "Error", MsgBox::kIconWarning);
}

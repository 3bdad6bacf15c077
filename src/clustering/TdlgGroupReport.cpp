// TdlgGroupReport.cpp: the sub-cluster grid with its group colours, and its save.
#include "clustering/TdlgGroupReport.h"

#include <QFontMetrics>
#include <QMenu>
#include <QVBoxLayout>

#include "clustering/ClusterTableView.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

TdlgGroupReport::TdlgGroupReport(QWidget* owner, const ClsAFLPClusterSet& set, float threshold,
                                 const std::vector<std::vector<int32_t>>& bandRows, const std::vector<St_Allele*>& bins,
                                 const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples)
    : QDialog(owner), table_(set, threshold, bandRows, bins, leafOrder, samples) {
  setObjectName("dlgGroupReport");
  setWindowTitle("Subcluster Report");
  auto* top = new QVBoxLayout(this);
  SnapshotGrid = new ClusterTableView(this);
  SnapshotGrid->setObjectName("SnapshotGrid");
  SnapshotGrid->SetDefaultSizes(64, 20);
  SnapshotGrid->SetCells(table_.Cells(), 2, 2);
  SnapshotGrid->SetColumnWidth(0, 40);
  int widest = 120;
  const QFontMetrics fm(SnapshotGrid->font());
  for (const auto& row : table_.Cells())
    if (row.size() > 1) widest = std::max(widest, fm.horizontalAdvance(ui::toQString(row[1])) + 8);
  SnapshotGrid->SetColumnWidth(1, widest);
  SnapshotGrid->cellColors = [this](int row, int column) -> std::optional<ClusterTableView::CellColors> {
    const auto style = table_.StyleAt(row, column);
    if (!style) return std::nullopt;
    return ClusterTableView::CellColors{style->fill, style->text};
  };
  top->addWidget(SnapshotGrid);
  pmSave = new QMenu(this);
  QAction* save = pmSave->addAction("Save");
  save->setObjectName("miSave");
  connect(save, &QAction::triggered, this, &TdlgGroupReport::SaveClick);
  SnapshotGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SnapshotGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmSave->popup(SnapshotGrid->mapToGlobal(at)); });
  resize(900, 520);
}

void TdlgGroupReport::SaveClick() {
  ui::FileDialogSpec spec;
  spec.filter = "*.txt|*.txt";
  spec.defaultExt = "txt";
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok) return;
  if (!SaveSubClusterReport(table_, chosen.file())) ui::message("Failed to save file!", "Error", MsgBox::kIconWarning);
}

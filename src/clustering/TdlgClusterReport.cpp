// TdlgClusterReport.cpp: the cluster report's sample list, grid, measure menu and save.
#include "clustering/TdlgClusterReport.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "clustering/headless/ClusterReportGrid.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

TdlgClusterReport::TdlgClusterReport(QWidget* owner, St_AFLPClusterOption& options, const ClsAFLPClusterSet& set,
                                     const std::vector<int32_t>& leafOrder, const std::vector<ClSample*>& samples)
    : QDialog(owner), options_(options), table_(options, set, leafOrder, samples) {
  setObjectName("dlgClusterReport");
  setWindowTitle("Clustering Report");
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  tbOption = new QToolButton(this);
  tbOption->setObjectName("tbOption");
  tbOption->setText("Measure");
  tbOption->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(tbOption);
  auto* group = new QActionGroup(this);
  const char* const names[3] = {"Percentage of Same Genotypes", "Correlation Coefficient", "Euclidean Distance"};
  for (int m = 0; m < 3; ++m) {
    miMeasure[m] = menu->addAction(names[m]);
    miMeasure[m]->setCheckable(true);
    group->addAction(miMeasure[m]);
    connect(miMeasure[m], &QAction::triggered, this, [this, m] { ChooseMeasure(m); });
  }
  tbOption->setMenu(menu);
  tbSave = new QToolButton(this);
  tbSave->setObjectName("tbSave");
  tbSave->setText("Save");
  connect(tbSave, &QToolButton::clicked, this, &TdlgClusterReport::tbSaveClick);
  bar->addWidget(tbOption);
  bar->addWidget(tbSave);
  bar->addStretch(1);
  top->addLayout(bar);
  auto* split = new QSplitter(Qt::Horizontal, this);
  lvSamples = new QTreeWidget(split);
  lvSamples->setObjectName("lvSamples");
  lvSamples->setHeaderLabels({"", "Sample Name"});
  lvSamples->setRootIsDecorated(false);
  lvSamples->setColumnWidth(0, 40);
  sgReport = new ui::GridView(split);
  sgReport->setObjectName("sgReport");
  split->setSizes({220, 600});
  top->addWidget(split, 1);
  resize(900, 520);
  SetRowNames({});
}

void TdlgClusterReport::SetRowNames(const std::vector<std::string>& names) {
  table_.SetRowNames(names);
  lvSamples->clear();
  for (int k = 0; k < table_.RowCount(); ++k)
    new QTreeWidgetItem(lvSamples, {QString::number(k + 1), ui::toQString(table_.RowName(k))});
  ChooseMeasure(options_.reportContent);
}

void TdlgClusterReport::ChooseMeasure(int measure) {
  if (measure < 0 || measure > 2) measure = 0;
  options_.reportContent = measure;
  miMeasure[measure]->setChecked(true);
  FillGrid();
}

void TdlgClusterReport::FillGrid() {
  setWindowTitle(ui::toQString(table_.Caption()));
  FillClusterReportGrid(sgReport->model(), table_);
}

void TdlgClusterReport::tbSaveClick() {
  ui::FileDialogSpec spec;
  spec.filter = "Text File|*.TXT";
  spec.defaultExt = "TXT";
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok) return;
  std::string why;
  if (!SaveClusterReport(table_, chosen.file(), options_, &why))
    ui::message("Failed to save file!\n" + why, "Error", MsgBox::kIconWarning);
}

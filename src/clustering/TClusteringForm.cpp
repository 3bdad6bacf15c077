// TClusteringForm.cpp: the editor's panels, preview grid and buttons bound to its model.
#include "clustering/TClusteringForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "clustering/TNameEditForm.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"

TClusteringForm::TClusteringForm(QWidget* owner) : QDialog(owner) {
  setObjectName("ClusteringForm");
  setWindowTitle("Cluster Edit Form");
  auto* top = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  auto* title = new QLabel(" Report", this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  head->addWidget(title);
  head->addStretch(1);
  auto tool = [this, head](const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    head->addWidget(b);
    return b;
  };
  spbReportSetting = tool("spbReportSetting", "Names", "Use Group Identification");
  spbSaveReport = tool("spbSaveReport", "Save", "Save Report");
  top->addLayout(head);

  sgClusterPreview = new ui::GridView(this);
  sgClusterPreview->setObjectName("sgClusterPreview");
  ui::Grid& grid = sgClusterPreview->grid();
  model_ = std::make_unique<ClClusteringInputModel>(grid.model);
  grid.model.options.rangeSelect = true;
  grid.model.options.colSizing = true;
  const int widths[5] = {87, 64, 61, 64, 64};
  for (int c = 0; c < 5; ++c) grid.model.setColWidth(c, widths[c]);
  grid.drawCell = [this, &grid](int col, int row, const ui::IRect& rect, int, ui::DrawContext& ctx) {
    DrawClusteringPreviewCell(*model_, grid.font, col, row, rect, ctx);
  };
  top->addWidget(sgClusterPreview, 1);

  auto* bottom = new QHBoxLayout;
  gbMergeData = new QGroupBox("MergeData", this);
  gbMergeData->setObjectName("gbMergeData");
  auto* radios = new QHBoxLayout(gbMergeData);
  rbMergeClusterData = new QRadioButton("Merge", gbMergeData);
  rbMergeClusterData->setObjectName("rbMergeClusterData");
  rbHoldClusterData = new QRadioButton("Hold", gbMergeData);
  rbHoldClusterData->setObjectName("rbHoldClusterData");
  rbHoldClusterData->setChecked(true);
  radios->addWidget(rbMergeClusterData);
  radios->addWidget(rbHoldClusterData);
  bottom->addWidget(gbMergeData);
  bottom->addStretch(1);
  auto button = [this, bottom](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    bottom->addWidget(b);
    return b;
  };
  btnGroupEdit = button("btnGroupEdit", "Group Edit");
  btnClearAll = button("btnClearAll", "Clear All");
  btnAddData = button("btnAddData", "Add Files");
  btnFinish = button("btnFinish", "Finish Edit");
  top->addLayout(bottom);

  connect(btnAddData, &QPushButton::clicked, this, &TClusteringForm::btnAddDataClick);
  connect(btnGroupEdit, &QPushButton::clicked, this, &TClusteringForm::btnGroupEditClick);
  connect(btnClearAll, &QPushButton::clicked, this, &TClusteringForm::btnClearAllClick);
  connect(btnFinish, &QPushButton::clicked, this, &TClusteringForm::btnFinishClick);
  connect(spbReportSetting, &QToolButton::clicked, this, &TClusteringForm::spbReportSettingClick);
  connect(spbSaveReport, &QToolButton::clicked, this, &TClusteringForm::spbSaveReportClick);
  connect(rbMergeClusterData, &QRadioButton::toggled, this, [this](bool on) { model_->MergeSameNames = on; });

  resize(760, 480);
  SyncButtons();
}

TClusteringForm::~TClusteringForm() {
  // The model lives on the grid's cells: it goes before the grid.
  model_.reset();
}

void TClusteringForm::SyncButtons() {
  const ClusteringInputButtons& b = model_->Buttons;
  btnAddData->setEnabled(b.addFiles);
  btnGroupEdit->setEnabled(b.groupEdit);
  btnClearAll->setEnabled(b.clearAll);
  btnFinish->setEnabled(b.finish);
  spbSaveReport->setEnabled(b.saveReport);
  sgClusterPreview->viewport()->update();
}

// Read errors go on to the application's error handling; the buttons follow what was done.
void TClusteringForm::btnAddDataClick() {
  struct Sync {
    TClusteringForm* f;
    ~Sync() { f->SyncButtons(); }
  } sync{this};
  model_->AddFiles();
}

void TClusteringForm::btnGroupEditClick() {
  struct Sync {
    TClusteringForm* f;
    ~Sync() { f->SyncButtons(); }
  } sync{this};
  model_->GroupEdit();
}

void TClusteringForm::btnClearAllClick() {
  model_->ClearAll();
  SyncButtons();
}

void TClusteringForm::btnFinishClick() {
  if (model_->Finish()) accept();
}

void TClusteringForm::spbReportSettingClick() {
  model_->UseGroupIdentification([this](const std::vector<std::string>& names) {
    TNameEditForm editor(this, true, names);
    ui::services().dialogs->exec(editor);
    return editor.Names;
  });
  SyncButtons();
}

void TClusteringForm::spbSaveReportClick() { model_->SaveGroupReport(); }

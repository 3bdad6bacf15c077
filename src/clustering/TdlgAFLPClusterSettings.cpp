// TdlgAFLPClusterSettings.cpp: the settings dialog's widgets over ClusterSettingsForm.
#include "clustering/TdlgAFLPClusterSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "clustering/headless/St_AFLPClusterOption.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}
}  // namespace

TdlgAFLPClusterSettings::TdlgAFLPClusterSettings(QWidget* owner, St_AFLPClusterOption& options)
    : QDialog(owner), options_(options) {
  setObjectName("dlgAFLPClusterSettings");
  setWindowTitle("Clustering Analysis Settings");
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  auto* top = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  top->addWidget(pages);

  auto* analysis = new QWidget;
  auto* a = new QVBoxLayout(analysis);
  auto* rule = new QGroupBox("Clustering Rule", analysis);
  auto* ruleGrid = new QGridLayout(rule);
  rbBlockNumber = Radio(rule, "rbBlockNumber", "Block Number");
  rbSimilarity = Radio(rule, "rbSimilarity", "Min Similarity");
  edtBlock = new QLineEdit(rule);
  edtBlock->setObjectName("edtBlock");
  edtSimilarity = new QLineEdit(rule);
  edtSimilarity->setObjectName("edtSimilarity");
  ruleGrid->addWidget(rbBlockNumber, 0, 0);
  ruleGrid->addWidget(edtBlock, 0, 1);
  ruleGrid->addWidget(rbSimilarity, 1, 0);
  ruleGrid->addWidget(edtSimilarity, 1, 1);
  a->addWidget(rule);

  auto* markers = new QGroupBox("Marker Selection", analysis);
  auto* m = new QVBoxLayout(markers);
  lvDyeMarker = new QTreeWidget(markers);
  lvDyeMarker->setObjectName("lvDyeMarker");
  lvDyeMarker->setHeaderLabels({"Dye", "Marker"});
  lvDyeMarker->setRootIsDecorated(false);
  lvDyeMarker->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvDyeMarker->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m->addWidget(lvDyeMarker);
  a->addWidget(markers, 1);

  auto* lower = new QHBoxLayout;
  auto* linkage = new QGroupBox("Linkage", analysis);
  auto* l = new QVBoxLayout(linkage);
  rbSingle = Radio(linkage, "rbSingle", "Single");
  rbComplete = Radio(linkage, "rbComplete", "Complete");
  rbAverage = Radio(linkage, "rbAverage", "Average");
  for (QRadioButton* r : {rbSingle, rbComplete, rbAverage}) l->addWidget(r);
  lower->addWidget(linkage);

  auto* measure = new QGroupBox("Distance Measure", analysis);
  auto* ms = new QGridLayout(measure);
  rbMeasureSimilarity = Radio(measure, "rbMeasureSimilarity", "Similarity");
  rbMeasureDissimilarity = Radio(measure, "rbMeasureDissimilarity", "Dissimilarity");
  rbPearson = Radio(measure, "rbPearson", "Correlation Coefficient");
  rbSameGenotype = Radio(measure, "rbSameGenotype", "Percentage of Same Genotypes");
  rbEuclidean = Radio(measure, "rbEuclidean", "Euclidean Distance");
  // Three radio groups: the measure kind, and the methods under each kind.
  auto* kind = new QButtonGroup(this);
  kind->addButton(rbMeasureSimilarity);
  kind->addButton(rbMeasureDissimilarity);
  auto* similarityMethods = new QButtonGroup(this);
  similarityMethods->addButton(rbPearson);
  similarityMethods->addButton(rbSameGenotype);
  auto* distanceMethods = new QButtonGroup(this);
  distanceMethods->addButton(rbEuclidean);
  ms->addWidget(rbMeasureSimilarity, 0, 0, 1, 2);
  ms->addWidget(rbPearson, 1, 1);
  ms->addWidget(rbSameGenotype, 2, 1);
  ms->addWidget(rbMeasureDissimilarity, 3, 0, 1, 2);
  ms->addWidget(rbEuclidean, 4, 1);
  ms->setColumnMinimumWidth(0, 16);
  lower->addWidget(measure, 1);
  a->addLayout(lower);
  cbSaveParameters = Check(analysis, "cbSaveParameters", "Save Parameters when  Save Report");
  a->addWidget(cbSaveParameters);
  pages->addTab(analysis, "Analysis");

  auto* layout = new QWidget;
  auto* ly = new QVBoxLayout(layout);
  cbIsSimilarity = Check(layout, "cbIsSimilarity", "Build Dendrogram According to Similarity");
  cbShowGelImage = Check(layout, "cbShowGelImage", "Show Gel Image");
  ly->addWidget(cbIsSimilarity);
  ly->addWidget(cbShowGelImage);
  grpReportContent = new QGroupBox("Report Content", layout);
  auto* rc = new QVBoxLayout(grpReportContent);
  rbReportSameGenoType = Radio(grpReportContent, "rbReportSameGenoType", "Percentage of Same Genotypes");
  rbReportCorrelation = Radio(grpReportContent, "rbReportCorrelation", "Correlation Coefficient");
  rbReportEuclideanDis = Radio(grpReportContent, "rbReportEuclideanDis", "Euclidean Distance");
  for (QRadioButton* r : {rbReportSameGenoType, rbReportCorrelation, rbReportEuclideanDis}) rc->addWidget(r);
  ly->addWidget(grpReportContent);
  grpReportContent->setVisible(false);  // still loaded and read back
  ly->addStretch(1);
  pages->addTab(layout, "Layout");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("btnOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TdlgAFLPClusterSettings::btnOkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {rbBlockNumber, rbSimilarity, rbSingle, rbComplete, rbAverage})
    connect(r, &QRadioButton::clicked, this, &TdlgAFLPClusterSettings::RuleClick);
  for (QRadioButton* r : {rbMeasureSimilarity, rbMeasureDissimilarity, rbPearson, rbSameGenotype})
    connect(r, &QRadioButton::clicked, this, &TdlgAFLPClusterSettings::MeasureClick);

  form_ = LoadClusterSettings(options_);
  for (const ClusterSettingsForm::MarkerItem& item : form_.markers) {
    auto* row = new QTreeWidgetItem(lvDyeMarker, {ui::toQString(item.dyeName), ui::toQString(item.markerName)});
    row->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
  }
  ShowForm();
  resize(430, 520);
}

void TdlgAFLPClusterSettings::ShowForm() {
  const ClusterSettingsForm& f = form_;
  rbBlockNumber->setChecked(f.blockNumber);
  rbSimilarity->setChecked(f.similarityRule);
  rbSimilarity->setText(ui::toQString(f.similarityCaption));
  edtBlock->setText(ui::toQString(f.blockText));
  edtBlock->setEnabled(f.blockEnabled);
  edtSimilarity->setText(ui::toQString(f.similarityText));
  edtSimilarity->setEnabled(f.similarityEnabled);
  rbSingle->setChecked(f.single);
  rbComplete->setChecked(f.complete);
  rbAverage->setChecked(f.average);
  rbMeasureSimilarity->setChecked(f.measureSimilarity);
  rbMeasureDissimilarity->setChecked(f.measureDissimilarity);
  rbPearson->setChecked(f.pearson);
  rbSameGenotype->setChecked(f.sameGenotype);
  rbEuclidean->setChecked(f.euclidean);
  rbPearson->setEnabled(f.pearsonEnabled);
  rbSameGenotype->setEnabled(f.sameGenotypeEnabled);
  rbEuclidean->setEnabled(f.euclideanEnabled);
  cbSaveParameters->setChecked(f.saveParameters);
  cbIsSimilarity->setChecked(f.drawBySimilarity);
  cbShowGelImage->setChecked(f.showGelImage);
  cbShowGelImage->setEnabled(f.showGelImageEnabled);
  rbReportSameGenoType->setChecked(f.reportSameGenotype);
  rbReportCorrelation->setChecked(f.reportCorrelation);
  rbReportEuclideanDis->setChecked(f.reportEuclidean);
}

ClusterSettingsForm TdlgAFLPClusterSettings::ReadForm() const {
  ClusterSettingsForm f = form_;
  f.blockNumber = rbBlockNumber->isChecked();
  f.similarityRule = rbSimilarity->isChecked();
  f.blockText = ui::fromQString(edtBlock->text());
  f.similarityText = ui::fromQString(edtSimilarity->text());
  f.single = rbSingle->isChecked();
  f.complete = rbComplete->isChecked();
  f.average = rbAverage->isChecked();
  f.measureSimilarity = rbMeasureSimilarity->isChecked();
  f.measureDissimilarity = rbMeasureDissimilarity->isChecked();
  f.pearson = rbPearson->isChecked();
  f.sameGenotype = rbSameGenotype->isChecked();
  f.euclidean = rbEuclidean->isChecked();
  f.saveParameters = cbSaveParameters->isChecked();
  f.drawBySimilarity = cbIsSimilarity->isChecked();
  f.showGelImage = cbShowGelImage->isChecked();
  f.reportSameGenotype = rbReportSameGenoType->isChecked();
  f.reportCorrelation = rbReportCorrelation->isChecked();
  f.reportEuclidean = rbReportEuclideanDis->isChecked();
  for (int i = 0; i < lvDyeMarker->topLevelItemCount() && static_cast<size_t>(i) < f.markers.size(); ++i)
    f.markers[static_cast<size_t>(i)].checked = lvDyeMarker->topLevelItem(i)->checkState(0) == Qt::Checked;
  return f;
}

void TdlgAFLPClusterSettings::RuleClick() {
  form_ = ReadForm();
  ApplyRuleEnabling(form_);
  ShowForm();
}

void TdlgAFLPClusterSettings::MeasureClick() {
  form_ = ReadForm();
  ApplyMeasureRule(form_);
  ShowForm();
}

void TdlgAFLPClusterSettings::btnOkClick() {
  form_ = ReadForm();
  if (const auto error = ValidateClusterSettings(form_)) {
    ui::message(error->text, error->caption, error->flags);
    pages->setCurrentIndex(0);
    (error->field == ClusterSettingsField::Block ? edtBlock : edtSimilarity)->setFocus();
    return;
  }
  accept();
}

bool TdlgAFLPClusterSettings::Execute(St_AFLPClusterOption& options, QWidget* owner) {
  TdlgAFLPClusterSettings dialog(owner, options);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  const ClusterSettingsForm form = dialog.ReadForm();
  // Only a checked form is stored, however the dialog was closed.
  if (ValidateClusterSettings(form)) return false;
  StoreClusterSettings(form, options);
  return true;
}

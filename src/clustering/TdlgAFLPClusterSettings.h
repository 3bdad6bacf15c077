// TdlgAFLPClusterSettings.h: "Clustering Analysis Settings": stop rule, markers, linkage, measure
// and layout of a clustering window, bound to its form model.
#pragma once

#include <QDialog>

#include "clustering/headless/ClusterSettingsForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
struct St_AFLPClusterOption;

class TdlgAFLPClusterSettings : public QDialog {
  Q_OBJECT
 public:
  TdlgAFLPClusterSettings(QWidget* owner, St_AFLPClusterOption& options);
  // Shows the dialog on the record; on OK the record takes the controls and true comes back.
  static bool Execute(St_AFLPClusterOption& options, QWidget* owner = nullptr);

  QTabWidget* pages = nullptr;
  QRadioButton *rbBlockNumber, *rbSimilarity;
  QLineEdit *edtBlock, *edtSimilarity;
  QTreeWidget* lvDyeMarker;
  QRadioButton *rbSingle, *rbComplete, *rbAverage;
  QRadioButton *rbMeasureSimilarity, *rbMeasureDissimilarity, *rbPearson, *rbSameGenotype, *rbEuclidean;
  QCheckBox *cbSaveParameters, *cbIsSimilarity, *cbShowGelImage;
  QGroupBox* grpReportContent;
  QRadioButton *rbReportSameGenoType, *rbReportCorrelation, *rbReportEuclideanDis;

  // The form as the controls now stand.
  ClusterSettingsForm ReadForm() const;

 private slots:
  void RuleClick();
  void MeasureClick();
  void btnOkClick();

 private:
  void ShowForm();
  St_AFLPClusterOption& options_;
  ClusterSettingsForm form_;
};

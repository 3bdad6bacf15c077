// TClusteringForm.h: "Cluster Edit Form": builds clustering input from saved report files.
#pragma once

#include <QDialog>
#include <memory>

#include "clustering/headless/ClusteringInputModel.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class GridView;
}

class TClusteringForm : public QDialog {
  Q_OBJECT
 public:
  explicit TClusteringForm(QWidget* owner);
  ~TClusteringForm() override;

  QToolButton* spbReportSetting = nullptr;  // "Use Group Identification"
  QToolButton* spbSaveReport = nullptr;     // "Save Report"
  ui::GridView* sgClusterPreview = nullptr;
  QGroupBox* gbMergeData = nullptr;
  QRadioButton* rbMergeClusterData = nullptr;
  QRadioButton* rbHoldClusterData = nullptr;
  QPushButton* btnGroupEdit = nullptr;
  QPushButton* btnClearAll = nullptr;
  QPushButton* btnAddData = nullptr;
  QPushButton* btnFinish = nullptr;

  // The form's state and rules; the buttons follow its Buttons after every command.
  ClClusteringInputModel& Model() { return *model_; }
  // The result after OK.
  const std::vector<St_RawFileGroup>& ClusterGroups() const { return model_->ClusterGroups; }

 public slots:
  void btnAddDataClick();
  void btnGroupEditClick();
  void btnClearAllClick();
  void btnFinishClick();
  void spbReportSettingClick();
  void spbSaveReportClick();

 private:
  void SyncButtons();
  std::unique_ptr<ClClusteringInputModel> model_;
};

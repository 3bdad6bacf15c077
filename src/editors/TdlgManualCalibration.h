// TdlgManualCalibration.h: "Manual Calibration": the sizes of every calibration peak of one
// sample typed into a grid beside the standard's sizes; Apply and Auto hand the assignment back
// through OnApply, a selected row names its peak through OnSelectPeak. Knows no samples.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "editors/headless/ManualCalibrationForm.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace ui {
class CellEditor;
class GridView;
}  // namespace ui

class TdlgManualCalibration : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgManualCalibration(QWidget* owner = nullptr);

  void SetData(const std::vector<float>& standardSizes, const std::vector<int>& scans, const std::vector<float>& sizes,
               const std::vector<float>& fixedSizes);
  void GetAssignment(std::vector<int>& scans, std::vector<float>& sizes) const;
  void FillSizeList();
  void FillGrid();
  // Validates and reads the grid back; on an error the row is selected and scrolled into view,
  // the grid focused and the message shown ("Error"). False then.
  bool ReadGrid();

  void bnRefreshClick();
  void bnAutoClick();
  void bnRestoreClick();
  void bnClearClick();
  void sgCalibrationSelectCell(int col, int row);

  std::function<void()> OnApply;
  std::function<void(int scan)> OnSelectPeak;

  ManualCalibrationForm Form;

  QFrame* pnlTool = nullptr;
  QFrame* pnlSize = nullptr;
  QLabel* lblStandard = nullptr;
  QTreeWidget* lvSizeStd = nullptr;
  ui::GridView* sgCalibration = nullptr;
  ui::CellEditor* edSize = nullptr;
  QPushButton* bnRestore = nullptr;
  QPushButton* bnClear = nullptr;
  QPushButton* bnAuto = nullptr;
  QPushButton* bnRefresh = nullptr;
  QPushButton* bnClose = nullptr;

 private:
  void PlaceEditor();
  std::vector<ManualCalibrationForm::Row> GridTexts() const;
  bool m_Filling = false;
};

// TReportBinSiteDialog.h: "Report Bin Columns": which bin sites of the Marker Table are shown,
// and which neighbouring sites are merged into one wider site. It works on its own copy of the
// report's sites and hands the copy back only on OK.
#pragma once

#include <QDialog>

#include "alleles/headless/ReportBinSiteForm.h"

class QAction;
class QCheckBox;
class QFrame;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TReportBinSiteDialog : public QDialog {
  Q_OBJECT
 public:
  TReportBinSiteDialog(bool customize, const ClPointerArray<St_BinSite>& sites, int dyeCount,
                       QWidget* owner = nullptr);

  // Runs the dialog through the dialog runner. On OK sites becomes a copy of the dialog's list
  // and customize the box's state, and true comes back; Cancel leaves both as they were.
  static bool Execute(bool& customize, ClPointerArray<St_BinSite>& sites, int dyeCount);

  const ReportBinSiteForm& Form() const { return form_; }

  // Before the dialog shows (Execute runs it): the list's state, then its items.
  void FormShow();
  void chkCustomizeClick();
  void OnDyeClick(int dye);
  void PopupMenu1Popup();
  void miCheckClick();
  void miUncheckClick();
  void miCheckAllClick();
  void miUncheckAllClick();
  void miMergeBinsClick();

  QCheckBox* chkCustomize;
  QFrame* Panel1;
  QToolButton* spbBlue;
  QToolButton* spbGreen;
  QToolButton* spbYellow;
  QToolButton* spbRed;
  QToolButton* spbOrange;
  QToolButton* spbPurple;
  QToolButton* dyeButtons[ReportBinSiteForm::kDyes];
  QTreeWidget* lstBinCols;
  QPushButton* Button1;
  QPushButton* Button2;
  QMenu* PopupMenu1;
  QAction* miCheck;
  QAction* miUncheck;
  QAction* miCheckAll;
  QAction* miUncheckAll;
  QAction* miMergeBins;

 private:
  void ShowList();
  void ShowChecks();
  void ReadSelection();
  void lstBinColsChange(int row, bool checked);

  ReportBinSiteForm form_;
  bool filling_ = false;
};

// TDlgImportGeneMapperPanel.h: "Import Panels from GeneMapper": reads a panel file and its bin
// file (or builds the bins from each marker's range), lists the panels with their counts and
// lets the user tick the ones to import.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "panels/ClGeneMapperImport.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class TDlgImportGeneMapperPanel : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgImportGeneMapperPanel(QWidget* owner = nullptr);
  // Through the dialog runner: the records the user ticked, empty after Cancel.
  static std::vector<GMPanel> Execute();

  // The panels read, with the ticked ones marked (selected 1) after OK.
  const std::vector<GMPanel>& Panels() const { return m_Import.panels; }
  std::vector<GMPanel> SelectedPanels() const;

  bool ReadPanelFile(const std::string& path);
  bool ReadBinFile(const std::string& path);
  bool LoadBins();
  void FillPanelList();

  void btnBrowsePanelClick();
  void btnBrowseBinClick();
  void rdLoadBinClick();
  void lvPanelsChange(QTreeWidgetItem* item);
  void SetAllTicks(bool selectedOnly, bool on);

  QLineEdit* edtPanel = nullptr;
  QPushButton* btnBrowsePanel = nullptr;
  QRadioButton* rdAutoBin = nullptr;
  QRadioButton* rdLoadBin = nullptr;
  QLineEdit* edtBin = nullptr;
  QPushButton* btnBrowseBin = nullptr;
  QTreeWidget* lvPanels = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // Closing with OK marks every ticked panel.
  void done(int result) override;

 private:
  std::string BrowseTextFile();

  ClGeneMapperImport m_Import;
};

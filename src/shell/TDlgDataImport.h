// TDlgDataImport.h: "Open Data Files": the list of trace (or project) files a command works on;
// it reads no trace data itself. Files come from the chooser, a folder, the recent folders, the
// default folder or the clipboard; the channel settings are one button away.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/headless/ClDataImportList.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

// The main window keeps one for "Open Data" and "Add Samples to Project"; "Upload Projects to
// Database" builds one in project-list mode. The list, the current folder and the group records
// stay between showings; showing refills the lines from ResultList.
class TDlgDataImport : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgDataImport(QWidget* owner = nullptr);

  // mode 1: data import, grouping as the settings ask; 0: add samples, no grouping. The grouping
  // controls stay hidden either way.
  void HideGrouping(uint8_t mode);
  void SetProjectListMode();
  bool IsGroupingRequested() const { return list_.IsGroupingRequested(); }

  ClDataImportList& List() { return list_; }
  std::vector<std::string>& ResultList() { return list_.ResultList; }

  // The event handlers, in the form's order.
  void btnAddClick();
  void btnRemoveClick();
  void btnRemoveAllClick();
  void btnAddDirClick();
  void lbDefaultClick();
  void btnRecentDirClick();
  void mnuRecentDirClick(int index);
  void miPasteClick();
  void btnChannelsClick();
  void btnOkClick();
  // Adds the folder's files under the wait cursor, then groups when asked.
  void AddFolder(const std::string& folder);
  void BuildRecentMenu();

  QLabel* Label1 = nullptr;
  QListWidget* lstFile = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnRemoveAll = nullptr;
  QPushButton* btnAddDir = nullptr;
  QLabel* lbDefault = nullptr;
  QToolButton* btnRecentDir = nullptr;
  QMenu* popRecent = nullptr;
  std::array<QAction*, 4> mnuRecentDir{};
  QPushButton* btnChannels = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QCheckBox* chkDoGroup = nullptr;
  QLabel* lbApplyGroup = nullptr;
  QMenu* popFileMenu = nullptr;
  QAction* miPaste = nullptr;
  QAction* miRemove = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // lstFile from the list's lines, each with its full path as hint.
  void ShowLines();
  void Measure();
  // Groups the list, reporting a missing library; the lines follow.
  void RunGrouping(bool showTool);

  ClDataImportList list_;
  std::string openFilter_;
  std::string defaultExt_;
  int filterIndex_ = 1;
  std::string projectFilter_;
};

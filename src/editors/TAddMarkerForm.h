// TAddMarkerForm.h: "Add Marker": markers picked by name from the template panels.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/headless/PanelDialogForms.h"

class ClLocus;
class ClPanelManager;
class QComboBox;
class QListWidget;
class QPushButton;

class TAddMarkerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAddMarkerForm(QWidget* owner = nullptr);
  // On OK the selection holds the library's own markers of the listed names.
  static bool Execute(ClPanelManager* library, std::vector<ClLocus*>& selection);

  void ShowForm(const AddMarkerForm& form);
  AddMarkerForm ReadForm() const;
  void cmbPanelTemplateChange(int index);
  void btnAddClick();
  void btnRemoveClick();
  void btnAddAllClick();
  void btnRemoveAllClick();

  QComboBox* cmbPanelTemplate;
  QListWidget* lsbPanelTemplateMarkers;
  QListWidget* lsbSelectedMarkers;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QPushButton* btnAddAll;
  QPushButton* btnRemoveAll;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  AddMarkerForm form_;
};

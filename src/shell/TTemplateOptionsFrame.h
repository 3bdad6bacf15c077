// TTemplateOptionsFrame.h: the "Template" options page: keep the project's settings or pick,
// save and delete named run templates, and choose the panel, the size standard and the dye that
// carries it.
#pragma once

#include <memory>

#include "shell/TOptionsFrame.h"
#include "ui/forms/ClLibraryChooser.h"
#include "shell/headless/ClTemplatePage.h"

class ClProject;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class St_ProjectSettings;

class TTemplateOptionsFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  // Starts in "Use last template" with the project's settings; the analysis type becomes 4.
  // The manager buttons stay disabled for a manager that is not there.
  TTemplateOptionsFrame(QWidget* owner, ClProject& project, St_ProjectSettings& settings,
                        const St_LibraryChoosers& choosers = {});

  void EnterPage() override;
  bool CanChangePage() override { return ValidatePage(); }
  bool CanClose() override { return ValidatePage(); }
  void LeavePage() override;
  void FinishPage() override;

  // A refusal shows its message and focuses the control at fault.
  bool ValidatePage();
  void ShowSettings();
  void StoreSettings();
  const ClTemplatePage& Model() const { return page_; }

  // Handlers, public so the page's behaviour can be driven as a click would.
  void rdoDefaultClick();
  void lstTemplateClick();
  void btnSaveTemplateClick();
  void btnDeleteClick();
  void btnPanelManagerClick();
  void spbImportPanelClick();
  void btnSizeStdClick();

  QRadioButton* rdoTemplate = nullptr;
  QListWidget* lstTemplate = nullptr;
  QRadioButton* rdoDefault = nullptr;
  QLabel* lbTemplateName = nullptr;
  QLineEdit* edTemplateName = nullptr;
  QLabel* lbPanel = nullptr;
  QComboBox* cbPanels = nullptr;
  QToolButton* btnPanelManager = nullptr;
  QToolButton* spbImportPanel = nullptr;
  QLabel* lbOwnPanel = nullptr;  // the project's adjusted copy of a library panel, when shown
  QLabel* lbSizeStd = nullptr;
  QComboBox* cbSizeStds = nullptr;
  QToolButton* btnSizeStd = nullptr;
  QLabel* lbStdColor = nullptr;
  QComboBox* cbStdColor = nullptr;
  QLabel* Label15 = nullptr;
  QComboBox* cboAnalysisType = nullptr;
  QPushButton* btnSaveTemplate = nullptr;
  QPushButton* btnDelete = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The model's controls into the widgets (signals held), and the user's edits back.
  void ToWidgets();
  void FromWidgets();
  void FillLists();
  void ShowOwnPanelNote();
  void ShowError(const std::optional<St_FormError>& error);
  void lstTemplateSelectItem();
  // The full text of the item under the mouse in a dropped-down list, beside the list.
  void ShowDropDownHint(QComboBox* box, int index);

  ClProject& project_;
  St_ProjectSettings& settings_;
  St_LibraryChoosers choosers_;
  ClTemplatePage page_;
};

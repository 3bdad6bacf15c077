// TSizeManagerDlg.h: "Size Template Editor": browses the shipped and customised size standards,
// creates, imports, exports, deletes and saves customised ones, and edits a standard against a
// sample of the project. One form for the whole run, opened as an editor by the main window and
// as a chooser (with OK and Cancel) by the "Template" page.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "charts/ClControlHolder.h"
#include "ui/forms/ClLibraryChooser.h"
#include "ui/forms/ShellForms.h"

class ClSample;
class ClSampleArray;
class ClSizeManager;
class ClSizeStandard;
class ProgressBase;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TSizeEditChartFrame;

class TSizeManagerDlg : public QDialog, public ClProjectEditorForm, public ClLibraryChooser {
  Q_OBJECT
 public:
  explicit TSizeManagerDlg(QWidget* owner = nullptr);
  ~TSizeManagerDlg() override;

  // Null detaches the manager: the samples tree keeps only its root.
  void SetProject(ClSampleArray* samples);
  // Standard library first; no node is selected when the name is unknown.
  void SelectSizeStandard(const std::string& name);
  ClSizeStandard* GetSelectedSizeStandard() const { return m_Current; }
  static ClSizeManager& GetSizeStandardLibrary(bool standard);
  // Asks to save a modified current standard; No keeps the edits in memory.
  void PromptSaveChanges();
  // The choice flag: OK and Cancel are shown while it is set.
  void SetChoice(bool choice) { m_Choice = choice; }
  bool IsChoice() const { return m_Choice; }
  // Where the frame's match reports.
  void SetProgress(ProgressBase* progress);
  // The main window's editor: the project's samples (or none), no choice, modal.
  void ShowEditor(ClSampleArray* samples);

  // ClProjectEditorForm
  void DetachProject() override { SetProject(nullptr); }
  // ClLibraryChooser
  bool Choose(ClSampleArray& samples, St_ProjectSettings& settings, const std::string& selected,
              std::string& chosen) override;

  // ---- Operations
  void FillSizeStandardTree();
  QTreeWidgetItem* AddStandardNode(QTreeWidgetItem* group, ClSizeStandard* standard);
  void FillSamplesTree(ClSampleArray* samples);
  bool ToggleSample(ClSample* sample);
  void ToggleSampleNode(QTreeWidgetItem* node);
  const std::vector<ClSample*>& OpenedSamples() const { return m_Opened; }

  // ---- Event handlers
  void treeSizeStdChange();
  void treeSizeStdMouseDown(const QPoint& at);
  void treeSamplesDblClick();
  void treeSamplesKeyUp(int key);
  void miNewSizeStdClick();
  void MiDeleteSizeStdClick();
  void miSaveClick();
  void miImportClick();
  void miExportClick();
  void Exit1Click();
  void btnHelpClick();
  void HotKeys1Click();
  void miHelpClick(int tag);

  // The standard and sample of a node (null for group nodes).
  static ClSizeStandard* StandardOf(const QTreeWidgetItem* node);
  static ClSample* SampleOf(const QTreeWidgetItem* node);
  static int ImageOf(const QTreeWidgetItem* node);

  // ---- Components
  QWidget* pnlToolBar = nullptr;
  QToolButton* tbNewSize = nullptr;
  QToolButton* tbSave = nullptr;
  QToolButton* tbDelete = nullptr;
  QToolButton* btnHelp = nullptr;
  QMenu* PopActionHelp = nullptr;
  QWidget* pnlBrowser = nullptr;
  QTreeWidget* treeSizeStd = nullptr;
  QTreeWidget* treeSamples = nullptr;
  TSizeEditChartFrame* SizeEditor = nullptr;
  QWidget* pnlDialog = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QMenu* File1 = nullptr;
  QAction* miNewSizeStd = nullptr;
  QAction* MiDeleteSizeStd = nullptr;
  QAction* miSave = nullptr;
  QAction* miImport = nullptr;
  QAction* miExport = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* popSizeStandard = nullptr;
  QAction* mnuDeleteStd = nullptr;
  QAction* mnuExport = nullptr;
  QTreeWidgetItem* StandardGroup() const { return m_Templates; }
  QTreeWidgetItem* CustomizedGroup() const { return m_Customized; }
  QTreeWidgetItem* SamplesRoot() const { return m_SamplesRoot; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way out (OK, Cancel, Exit, the close box) asks to save first.
  void done(int result) override;
  // Up and Down in the samples tree open the next or previous sample at once.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kBrowserDesignWidth = 185;
  // Widens the trees' pane to their longest shown name (within half the window) unless the
  // user has dragged it; every node gets its whole name as tool tip.
  void FitBrowserToNames();
  static void SetImage(QTreeWidgetItem* node, int image);
  QTreeWidgetItem* FindStandardNode(QTreeWidgetItem* group, const ClSizeStandard* standard) const;
  void SelectNode(QTreeWidgetItem* node);

  QTreeWidgetItem* m_Root = nullptr;
  QTreeWidgetItem* m_Templates = nullptr;
  QTreeWidgetItem* m_Customized = nullptr;
  QTreeWidgetItem* m_SamplesRoot = nullptr;
  ClSizeStandard* m_Current = nullptr;
  ClControlHolder m_Holder;
  ClSampleArray* m_Samples = nullptr;
  std::vector<ClSample*> m_Opened;
  bool m_Choice = false;
};

// The one manager, created at start; null before and after.
extern TSizeManagerDlg* SizeManagerDlg;

// TPanelManagerDlg.h: "Panel Editor": browses the shipped, customised and project panels and
// edits the chosen one over the project's samples in the panel edit frame. One form for the
// whole run, opened as the main window's editor and as a chooser (with OK and Cancel).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "charts/ClControlHolder.h"
#include "editors/headless/PanelManagerRules.h"
#include "model/St_ProjectSettings.h"
#include "ui/forms/ClLibraryChooser.h"
#include "ui/forms/ShellForms.h"

class ClLocus;
class ClPanel;
class ClSample;
class ClSampleArray;
class ProgressBase;
class QMenu;
class QAction;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TPanelEditFrame;

class TPanelManagerDlg : public QDialog, public ClProjectEditorForm, public ClLibraryChooser {
  Q_OBJECT
 public:
  explicit TPanelManagerDlg(QWidget* owner = nullptr);
  ~TPanelManagerDlg() override;

  // ---- Operations for the rest of the program
  void SetProject(ClSampleArray* samples, St_ProjectSettings* settings, bool refresh);
  void SetProjectSettings(St_ProjectSettings* settings) { m_Settings = settings; }
  void RefreshPanelTree();
  void SelectPanel(const std::string& name);
  ClPanel* GetSelectedPanel() const { return m_CurrentPanel; }
  void SetProgress(ProgressBase* progress) { m_Progress = progress; }
  // The main window's editor: the project's samples and a working copy of its settings.
  void ShowEditor(ClSampleArray* samples, St_ProjectSettings* settings);
  bool PickMode = false;

  // ClProjectEditorForm
  void DetachProject() override { SetProject(nullptr, nullptr, true); }
  // ClLibraryChooser
  bool Choose(ClSampleArray& samples, St_ProjectSettings& settings, const std::string& selected,
              std::string& chosen) override;

  // ---- Panel tree
  QTreeWidgetItem* AddPanelNode(QTreeWidgetItem* branch, ClPanel* panel);
  void treePanelChange();
  // False when the user cancelled (only offered with withCancel).
  bool LeavePanel(bool withCancel);
  // Yes on the project panel: the changed markers called again in every sample.
  void RecallKeptPanel();
  // A Major Adjustment of the project panel over one sample alone names that sample the
  // project's ladder in the settings; Yes makes it the ladder of the samples.
  void NameAdjustedLadder();

  // ---- Commands
  void tbCreatePanelClick();
  void tbSaveClick();
  void MiDeleteClick();
  void miRenameClick();
  void miEditClick();
  void miAddMarkerClick();
  void mniIntensitySettingsClick();
  void miExportPanelClick();
  // "Import Panels": true when the file dialog was confirmed.
  bool ImportPanelFiles();
  void miImportPanelsfromGeneMapperClick();
  // Shows the popup items that apply to the selected node.
  void pmnPanelPopup();
  void btnHelpClick();
  void miHelpClick(int tag);
  void miMouseHelpClick();

  // ---- Samples
  bool ShowSample(ClSample* sample, bool redraw);
  void HideSample(ClSample* sample);
  void SelectSamples(const std::vector<ClSample*>& samples, bool report);
  void mnSelSamplesClick();
  void mnUnselSamplesClick();
  void mnSelAllSamplesClick();
  void mnUnselAllSamplesClick();
  void treeSamplesDblClick(QTreeWidgetItem* node);
  void treeSamplesKeyUp(int key, bool shift);
  void miSortBySampleNameClick();
  void miSortBySizeScoreClick();
  const std::vector<ClSample*>& ShownSamples() const { return m_Shown; }

  // The ok/cancel checks before the window closes.
  void done(int result) override;

  QTreeWidget* treePanel = nullptr;
  QTreeWidget* treeSamples = nullptr;
  TPanelEditFrame* PanelEditor = nullptr;
  QWidget* pnlToolBar = nullptr;
  QWidget* pnlDialog = nullptr;
  QMenu* pmnSamples = nullptr;
  QMenu* pmnPanel = nullptr;
  QMenu* PopActionHelp = nullptr;
  QToolButton* tbCreatePanel = nullptr;
  QToolButton* tbSave = nullptr;
  QToolButton* tlbDelete = nullptr;
  QToolButton* btnHelp = nullptr;
  QAction* miRename = nullptr;
  QAction* miEdit = nullptr;
  QAction* miDelete1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* miAddMarker = nullptr;
  QAction* mniIntensitySettings = nullptr;

  static ClPanel* PanelOf(const QTreeWidgetItem* node);
  static ClLocus* MarkerOf(const QTreeWidgetItem* node);
  static ClSample* SampleOf(const QTreeWidgetItem* node);
  QTreeWidgetItem* ProjectBranch() const { return m_ProjectBranch; }
  QTreeWidgetItem* TemplateBranch() const { return m_TemplateBranch; }
  QTreeWidgetItem* CustomizedBranch() const { return m_CustomizedBranch; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FillSamplesTree();
  void SetSampleImage(ClSample* sample);
  QTreeWidgetItem* SampleNode(const ClSample* sample) const;
  void RefreshPanelNode(QTreeWidgetItem* branch, ClPanel* panel);
  void OnMarkerChanged(ClLocus* marker);
  // The frame's marker bar double-clicked: its node becomes the tree's selection.
  void OnMarkerSelected(ClLocus* marker);
  // A trace clicked in the chart: its sample alone is selected in the samples tree.
  void OnSampleClicked(ClSample* sample);
  void SortSamples();
  // The selected node's kind and branch, as the popup table reads them.
  En_PanelNodeKind SelectedKind(En_PanelBranch* branch) const;
  bool Allowed(bool St_PanelPopupItems::*item) const;
  QTreeWidgetItem* CurrentPanelNode(QTreeWidgetItem* branch) const;
  void SelectPanelNode(QTreeWidgetItem* node);
  void ShowSaveFailure();

  QTreeWidgetItem* m_Root = nullptr;
  QTreeWidgetItem* m_TemplateBranch = nullptr;
  QTreeWidgetItem* m_ProjectBranch = nullptr;
  QTreeWidgetItem* m_CustomizedBranch = nullptr;
  ClPanel* m_CurrentPanel = nullptr;
  ClLocus* m_CurrentMarker = nullptr;
  St_ProjectSettings* m_Settings = nullptr;
  St_ProjectSettings m_SettingsCopy;
  ClSampleArray* m_Samples = nullptr;
  std::vector<ClSample*> m_Shown;
  QTreeWidgetItem* m_SamplesRoot = nullptr;
  ClControlHolder m_Holder;
  QSplitter* m_Browser = nullptr;
  ProgressBase* m_Progress = nullptr;
  int m_SortKey = -1;
  int m_MinIntensity = 100;
  int m_MaxIntensity = 32760;
  bool m_Changing = false;
  bool m_KeysRegistered = false;
};

// The one manager of the run; null until it is made.
extern TPanelManagerDlg* PanelManagerDlg;

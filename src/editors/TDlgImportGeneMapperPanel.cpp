// TDlgImportGeneMapperPanel.cpp: the GeneMapper panel import dialog over the file readers.
#include "editors/TDlgImportGeneMapperPanel.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/UserMessages.h"
#include "editors/headless/GeneMapperPanelImport.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {
// Lets the user choose a panel file, get bins from a second file or have them built, and tick the
// panels to import. The readers fill m_Import, and FillPanelList turns its panels into tree rows
// that each remember the index of their panel. A tick lives only in the tree until the dialog
// closes with OK; done() then copies it into the panel's selected field, where SelectedPanels
// looks for it. Execute runs this whole path through the dialog runner and hands back the result.
constexpr int kPanelRole = Qt::UserRole;
// Holds 1 for a row whose panel has bins and 0 otherwise; lvPanelsChange reads it to refuse a
// tick.
constexpr int kImageRole = Qt::UserRole + 1;
}  // namespace

TDlgImportGeneMapperPanel::TDlgImportGeneMapperPanel(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgImportGeneMapperPanel");
  setWindowTitle("Import Panels from GeneMapper");
  setFixedSize(474, 427);
  auto* panelLabel = new QLabel("Panel File:", this);
  panelLabel->setGeometry(12, 14, 70, 16);
  edtPanel = new QLineEdit(this);
  edtPanel->setObjectName("edtPanel");
  edtPanel->setGeometry(84, 10, 346, 22);
  btnBrowsePanel = new QPushButton("...", this);
  btnBrowsePanel->setObjectName("btnBrowsePanel");
  btnBrowsePanel->setGeometry(434, 10, 28, 22);
  auto* bins = new QGroupBox(" Bins ", this);
  bins->setObjectName("grpBins");
  bins->setGeometry(8, 38, 458, 74);
  rdAutoBin = new QRadioButton("Auto Build", bins);
  rdAutoBin->setObjectName("rdAutoBin");
  rdAutoBin->setGeometry(10, 20, 120, 20);
  rdLoadBin = new QRadioButton("Load From File:", bins);
  rdLoadBin->setObjectName("rdLoadBin");
  rdLoadBin->setGeometry(10, 44, 120, 20);
  // Set before the signals are connected, and setChecked raises no clicked signal anyway, so no
  // bin file is read while the dialog is being built.
  rdLoadBin->setChecked(true);
  edtBin = new QLineEdit(bins);
  edtBin->setObjectName("edtBin");
  edtBin->setGeometry(132, 43, 286, 22);
  btnBrowseBin = new QPushButton("...", bins);
  btnBrowseBin->setObjectName("btnBrowseBin");
  btnBrowseBin->setGeometry(422, 43, 28, 22);
  lvPanels = new QTreeWidget(this);
  lvPanels->setObjectName("lvPanels");
  lvPanels->setRootIsDecorated(false);
  lvPanels->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvPanels->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvPanels->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvPanels->setHeaderLabels({"Panel Name", "Markers Count", "Bins Count"});
  // Three columns of 150 take 450 of the list's 458 pixels.
  for (int c = 0; c < 3; ++c) lvPanels->header()->resizeSection(c, 150);
  lvPanels->setStyleSheet("QTreeWidget::item { border-bottom: 1px solid #d0d0d0; }");
  lvPanels->setGeometry(8, 120, 458, 260);
  lvPanels->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* miSelect = PopupMenu1->addAction("&Select");
  miSelect->setObjectName("miSelect");
  QAction* miDeselect = PopupMenu1->addAction("&Deselect");
  miDeselect->setObjectName("miDeselect");
  PopupMenu1->addSeparator();
  QAction* miSelectAll = PopupMenu1->addAction("Select &All");
  miSelectAll->setObjectName("miSelectAll");
  QAction* miDeselectAll = PopupMenu1->addAction("D&eselect All");
  miDeselectAll->setObjectName("miDeselectAll");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnOK->setGeometry(300, 392, 75, 25);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // A focused auto-default button takes over the Enter key; with this off, Enter still means OK
  // while Cancel has the focus.
  btnCancel->setAutoDefault(false);
  btnCancel->setGeometry(386, 392, 75, 25);

  connect(btnBrowsePanel, &QPushButton::clicked, this, [this] { btnBrowsePanelClick(); });
  connect(btnBrowseBin, &QPushButton::clicked, this, [this] { btnBrowseBinClick(); });
  // Both radio buttons share one handler, which looks at rdLoadBin to see which is on. The clicked
  // signal comes once per user click, whereas toggled would fire for both buttons of the pair.
  connect(rdAutoBin, &QRadioButton::clicked, this, [this] { rdLoadBinClick(); });
  connect(rdLoadBin, &QRadioButton::clicked, this, [this] { rdLoadBinClick(); });
  connect(lvPanels, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { lvPanelsChange(item); });
  // A scroll area reports this position in the coordinates of its viewport, so it is mapped from
  // there and not from the tree itself, whose origin lies above the header.
  connect(lvPanels, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(lvPanels->viewport()->mapToGlobal(at)); });
  // The first argument limits the change to the highlighted rows, the second is the tick to set.
  connect(miSelect, &QAction::triggered, this, [this] { SetAllTicks(true, true); });
  connect(miDeselect, &QAction::triggered, this, [this] { SetAllTicks(true, false); });
  connect(miSelectAll, &QAction::triggered, this, [this] { SetAllTicks(false, true); });
  connect(miDeselectAll, &QAction::triggered, this, [this] { SetAllTicks(false, false); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns an empty string both when there is no file service and when the user cancels, so callers
// need a single test.
std::string TDlgImportGeneMapperPanel::BrowseTextFile() {
  if (!ui::services().files) return {};
  ui::FileDialogSpec spec;
  spec.filter = "Text File (*.txt)|*.txt";
  spec.defaultExt = "txt";
  spec.mustExist = true;
  const ui::FileDialogResult chosen = ui::services().files->open(spec);
  return chosen.ok ? chosen.file() : std::string();
}

// An empty path fails silently, but a failed read is always reported, with a general text when the
// reader left no error.
bool TDlgImportGeneMapperPanel::ReadPanelFile(const std::string& path) {
  if (path.empty()) return false;
  if (m_Import.ReadPanelFile(path)) return true;
  ui::message(m_Import.error.empty() ? "Failed to open the panel file!" : m_Import.error, "Error", MsgBox::kOk);
  return false;
}

// Unlike ReadPanelFile, this stays silent when the reader fails without an error text.
bool TDlgImportGeneMapperPanel::ReadBinFile(const std::string& path) {
  if (m_Import.ReadBinFile(path)) return true;
  if (!m_Import.error.empty()) ui::message(m_Import.error, "Error", MsgBox::kOk);
  return false;
}

// The radio buttons decide where the bins come from. True means that the reading or building
// succeeded; a failure has already been reported here or in ReadBinFile if there was a text for
// it.
bool TDlgImportGeneMapperPanel::LoadBins() {
  if (rdLoadBin->isChecked()) return ReadBinFile(ui::fromQString(edtBin->text()));
  if (m_Import.AutoBuildBins()) return true;
  // Bins too many to build: the panels stay without bins, and the user learns why.
  if (!m_Import.error.empty()) ui::message(m_Import.error, "Error", MsgBox::kOk);
  return false;
}

// Rebuilds the rows from m_Import, which discards the user's earlier ticks and ticks every panel
// that has bins. The row number is stored as the panel index, so GeneMapperPanelRows must keep the
// order of m_Import.panels.
void TDlgImportGeneMapperPanel::FillPanelList() {
  // Each setData, setText and setCheckState below would otherwise raise itemChanged and call
  // lvPanelsChange on a half-filled row.
  const QSignalBlocker quiet(lvPanels);
  lvPanels->clear();
  const std::vector<St_GeneMapperPanelRow> rows = GeneMapperPanelRows(m_Import.panels);
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QTreeWidgetItem(lvPanels, {ui::toQString(rows[i].name)});
    item->setData(0, kPanelRole, int(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(0, kImageRole, rows[i].hasBins ? 1 : 0);
    // A panel without bins shows its name alone; its marker count stays blank too.
    if (rows[i].hasBins) {
      item->setText(1, QString::number(rows[i].markers));
      item->setText(2, QString::number(rows[i].bins));
    }
    item->setCheckState(0, rows[i].hasBins ? Qt::Checked : Qt::Unchecked);
  }
}

void TDlgImportGeneMapperPanel::btnBrowsePanelClick() {
  const std::string path = BrowseTextFile();
  if (path.empty()) return;
  edtPanel->setText(ui::toQString(path));
  if (ReadPanelFile(path) && !edtBin->text().isEmpty()) LoadBins();
  // Refilled after a failed read as well, so the rows follow whatever m_Import holds now.
  FillPanelList();
}

void TDlgImportGeneMapperPanel::btnBrowseBinClick() {
  const std::string path = BrowseTextFile();
  if (path.empty()) return;
  edtBin->setText(ui::toQString(path));
  // After a failed load the present rows and their ticks stay as they are.
  if (LoadBins()) FillPanelList();
}

// Switching the source keeps the typed bin path but locks it while bins are built. The bins are
// fetched again at once and the list is refilled, so ticks changed by hand are lost.
void TDlgImportGeneMapperPanel::rdLoadBinClick() {
  const bool fromFile = rdLoadBin->isChecked();
  edtBin->setReadOnly(!fromFile);
  edtBin->setStyleSheet(fromFile ? QString() : QString("QLineEdit { background: palette(button); }"));
  btnBrowseBin->setEnabled(fromFile);
  LoadBins();
  FillPanelList();
}

void TDlgImportGeneMapperPanel::lvPanelsChange(QTreeWidgetItem* item) {
  // A panel without bins can never stay ticked.
  if (item && item->data(0, kImageRole).toInt() == 0 && item->checkState(0) != Qt::Unchecked) {
    // Without the blocker, clearing the tick would raise itemChanged and enter this method again.
    const QSignalBlocker quiet(lvPanels);
    item->setCheckState(0, Qt::Unchecked);
  }
}

// Signals stay on here on purpose: each new tick passes through lvPanelsChange, so "Select All"
// leaves panels without bins unticked.
void TDlgImportGeneMapperPanel::SetAllTicks(bool selectedOnly, bool on) {
  for (int i = 0; i < lvPanels->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvPanels->topLevelItem(i);
    if (!selectedOnly || item->isSelected()) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

// QDialog's accept and reject both end here, so the ticks are copied however OK was given, and a
// cancelled dialog marks nothing.
void TDlgImportGeneMapperPanel::done(int result) {
  if (result == QDialog::Accepted)
    for (int i = 0; i < lvPanels->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = lvPanels->topLevelItem(i);
      const int k = item->data(0, kPanelRole).toInt();
      // The stored index is checked against the current panels before use; with 3 panels only 0 to
      // 2 pass.
      if (item->checkState(0) == Qt::Checked && k >= 0 && k < int(m_Import.panels.size()))
        m_Import.panels[size_t(k)].selected = 1;
    }
  QDialog::done(result);
}

// Returns copies in the order of m_Import.panels, so they outlive the dialog that Execute destroys
// on return. The marks are set in done(), so ticks made in an open dialog do not count yet.
std::vector<GMPanel> TDlgImportGeneMapperPanel::SelectedPanels() const {
  std::vector<GMPanel> ticked;
  for (const GMPanel& p : m_Import.panels)
    if (p.selected == 1) ticked.push_back(p);
  return ticked;
}

// An empty result can mean no dialog runner, Cancel, or OK with nothing ticked; the caller cannot
// tell these apart.
std::vector<GMPanel> TDlgImportGeneMapperPanel::Execute() {
  if (!ui::services().dialogs) return {};
  TDlgImportGeneMapperPanel dialog;
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return {};
  return dialog.SelectedPanels();
}

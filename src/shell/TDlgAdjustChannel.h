// TDlgAdjustChannel.h: "Set Channels (*for  Data Importing)": a display colour and a dye name
// per channel of four-, five- and six-dye data, or the channels left to the import ("Auto Set
// Channels"). Opened by the "Channels..." buttons of the data import dialog and the preferences.
#pragma once

#include <QDialog>

#include <array>

#include "shell/headless/ChannelSettingsForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

class TDlgAdjustChannel : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgAdjustChannel(QWidget* owner = nullptr);

  // Builds the dialog on the settings, shows it modally and frees it; true when OK stored them.
  static bool Execute(QWidget* owner);

  // The widgets as a form, and back.
  ChannelSettingsForm ReadForm() const;
  void ShowForm(const ChannelSettingsForm& form);
  void chkAutoAdjustChannelClick();
  void btnResetClick();
  void PresetClick(En_ChannelPreset preset);
  void btnOkClick();

  QTabWidget* PageControl1 = nullptr;
  QWidget* tsColor4 = nullptr;
  QWidget* tsColor5 = nullptr;
  QWidget* tsColor6 = nullptr;
  std::array<QComboBox*, 4> cbCh4Color{};
  std::array<QLineEdit*, 4> edCh4Color{};
  std::array<QComboBox*, 5> cbCh5Color{};
  std::array<QLineEdit*, 5> edCh5Color{};
  std::array<QComboBox*, 6> cbCh6Color{};
  std::array<QLineEdit*, 6> edCh6Color{};
  QToolButton* btnReset = nullptr;
  QMenu* pmReset = nullptr;
  QCheckBox* chkAutoAdjustChannel = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void ApplyEnabling();
};

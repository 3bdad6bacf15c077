// TDlgSampleInfo.h: "Sample Information": a sample's run information as property/value rows,
// for display only.
#pragma once

#include <QDialog>

class ClSample;
class QPushButton;
class QTreeWidget;

class TDlgSampleInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSampleInfo(QWidget* owner = nullptr);
  // Shows the dialog for the sample through the dialog runner; null shows nothing.
  static void Execute(const ClSample* sample);
  void ShowSample(const ClSample& sample);
  // Esc closes with OK too: the one button is both default and cancel.
  void reject() override { accept(); }

  QTreeWidget* lvSampleInfo = nullptr;
  QPushButton* Button1 = nullptr;
};

// TFormFileTransfer.h: the "File Conversion" window: melting-curve text files (or a time file
// with a KV1 trace file) loaded, their resampled values shown in a grid, and saved as KV1 files.
#pragma once

#include <QDialog>
#include <memory>

#include "printing/headless/ClFileTransfer.h"

class QSplitter;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class TFormFileTranProcess;

namespace ui {
class GridView;
}

class TFormFileTransfer : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFileTransfer(QWidget* owner);
  ~TFormFileTransfer() override;

  // The load run after the open dialog: names as the loader takes them ("path$" each).
  void LoadFiles(const std::string& names, bool xyButton);
  void ResetView();
  // The (X, Y) results of data set index d.
  void ShowXyResults(int d);
  void ShowTimeAndTraceResults();

  ClFileTransfer& Transfer() { return *m_Transfer; }
  TFormFileTranProcess* ProcessForm() const { return m_Process.get(); }

  QToolButton* btnLoadFileXY = nullptr;
  QToolButton* btnLoadFileXFYF = nullptr;
  QToolButton* btnSaveFile = nullptr;
  QTextEdit* redtStatisticInfo = nullptr;
  QTreeWidget* lvSampleList = nullptr;
  QSplitter* Splitter2 = nullptr;
  ui::GridView* sgIntervalResult = nullptr;

 public slots:
  void btnLoadFileXYClick();
  void btnLoadFileXFYFClick();
  void btnSaveFileClick();
  void lvSampleListSelect();

 protected:
  void done(int result) override;

 private:
  void CopyProgressLog();
  void FillDataSetList();
  void ProcessFormClose();

  std::unique_ptr<ClFileTransfer> m_Transfer;
  // A child window, window-modal over this one while it is shown.
  std::unique_ptr<TFormFileTranProcess> m_Process;
};

// The main window's "File Conversion" command.
void ShowFileConversion(QWidget* owner);

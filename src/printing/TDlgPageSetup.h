// TDlgPageSetup.h: the "Page Setup" dialog: paper size, orientation and margins, with a small
// picture of the page.
#pragma once

#include <QDialog>

#include "printing/headless/PageSetupForm.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Binds the widgets to a PageSetupForm. Every edit of a number box checks that box silently and
// redraws the picture when it is valid; OK checks all six with messages and stays open on the
// first refused box.
class TDlgPageSetup : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgPageSetup(QWidget* parent = nullptr);

  // Runs the dialog on the record; on OK copies the dialog's record back and answers true.
  static bool Execute(St_PageSetupOption& page);

  void Load(const St_PageSetupOption& page);
  const PageSetupForm& Form() const { return form_; }
  // The page picture inside pnlPreview's rectangle.
  virtual void DrawPagePreview(QPainter& painter);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void cbPaperSizeChange(int index);
  void rdgOrientationClick(int index);
  void BitBtn1Click();

 private:
  QLineEdit* boxFor(PageSetupField field) const;
  std::string* textFor(PageSetupField field);
  void boxEdited(PageSetupField field, const QString& text);
  void refresh();

  PageSetupForm form_;
  QComboBox* cbPaperSize_;
  QLineEdit* boxes_[6];
  QRadioButton* orientation_[2];
  QWidget* pnlPreview_;
};

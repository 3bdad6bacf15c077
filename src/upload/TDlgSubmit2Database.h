// TDlgSubmit2Database.h: "Submit Data to Database", the samples of the project to send to the
// laboratory database with why the others cannot go; the rules are Submit2DatabaseForm's.
#pragma once

#include <QDialog>
#include <memory>

#include "upload/headless/Submit2DatabaseForm.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class ClProject;

class TDlgSubmit2Database : public QDialog {
  Q_OBJECT

 public:
  // F6's target: the dialog for the project (not owned), modal, destroyed when it closes.
  static void Execute(ClProject* project);

  explicit TDlgSubmit2Database(QWidget* owner, ClProject& project);
  ~TDlgSubmit2Database() override;

  Submit2DatabaseForm& Form() { return form_; }
  QListWidget* chlstSamples = nullptr;
  QLabel* lblSelect = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "&Submit"
  QPushButton* BitBtn2 = nullptr;  // close
  QPushButton* btnSaveLocusImage = nullptr;  // kept hidden
  QMenu* PopupMenu1 = nullptr;
  QAction* miSelectDown = nullptr;
  QAction* miUnselectDown = nullptr;

 public slots:
  void BitBtn1Click();
  void chlstSamplesClickCheck(QListWidgetItem* item);
  void chlstSamplesClick();
  void miSelectDownClick();
  void miUnselectDownClick();
  void btnSaveLocusImageClick();

 private:
  // The list's ticks from the form; entries keep their text, colour and font.
  void ShowTicks();
  void Show(const std::optional<St_FormMessage>& message);

  Submit2DatabaseForm form_;
  bool filling_ = false;
};

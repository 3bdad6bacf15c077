// TDlgCommentsEditor.h: "Comments Editor": the one dialog for short comments (allele, marker and
// sample comments, the reason a sample is disabled), with up to ten reusable texts of each kind
// kept in "CommentsTemplate.ini".
#pragma once

#include <QDialog>
#include <string>

#include "alleles/headless/CommentsEditorForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace ui {
class CellEditor;
class GridView;
}  // namespace ui

class TDlgCommentsEditor : public QDialog {
  Q_OBJECT
 public:
  // Reads the section's templates from the template file.
  TDlgCommentsEditor(QWidget* owner, const std::string& text, const std::string& section);

  // Each runs the dialog through the dialog runner on text; on OK text becomes the result (the
  // flag block it came with, then the edited text) and true comes back; Cancel leaves text.
  // An empty text starts from the last accepted allele comment (remembered without its flag
  // block, and only when it is not empty).
  static bool EditAlleleComments(std::string& text);
  static bool EditSampleComments(std::string& text);
  // An empty text starts from the last reason accepted in this run.
  static bool InputDisableReason(std::string& text);
  static bool EditMarkerComments(std::string& text);

  // The result, as the dialog holds it now.
  std::string Text() const;
  // Closing: the result settled; with OK the templates written, a failure shown as
  // "Cannot write to file <path>!" (the comment is returned all the same).
  void FormClose(bool ok);

  void btnOkClick();
  void stgCommentsSelectCell(int row);
  void stgCommentsSetEditText(int row, const std::string& text);

  QLabel* Label1;
  QLineEdit* edtComments;
  ui::GridView* stgComments;
  ui::CellEditor* cellEditor;
  QListWidget* lbxComments;
  QPushButton* btnOk;
  QPushButton* CancelBtn;

 private:
  static bool Run(std::string& text, const char* section, const char* caption, std::string* remembered,
                  bool rememberEmpty);
  void ShowRows();
  void PlaceEditor();

  CommentsEditorForm form_;
  std::string path_;
};

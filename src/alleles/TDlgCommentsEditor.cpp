// TDlgCommentsEditor.cpp: the comments editor bound to its form and its template file.
#include "alleles/TDlgCommentsEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "core/CommentFlags.h"
#include "core/UserMessages.h"
#include "ui/core/app_message.h"
#include "ui/core/services.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// Drops the characters of the flag block from whatever reaches the text: keys and pastes alike.
class NoFlagCharacters : public QValidator {
 public:
  using QValidator::QValidator;
  // Never refuses input: it edits the text in place and reports Acceptable, so a paste keeps its
  // other characters instead of being rejected as a whole.
  State validate(QString& input, int& pos) const override {
    const std::string text = ui::fromQString(input);
    const std::string kept = CommentsEditorForm::DropFlagCharacters(text);
    if (kept.size() != text.size()) {
      int removedBefore = 0;
      // Counts the dropped characters left of the cursor so that it stays beside the same text.
      // With dropped characters at indexes 1 and 4 and pos 5, removedBefore is 2 and pos becomes
      // 3. The test against 128 comes before the cast to char, which could otherwise turn a wider
      // character into a flag character: U+0141 would be cut to 0x41.
      for (int i = 0; i < pos && i < input.size(); ++i)
        if (input[i].unicode() < 128 && CommentsEditorForm::IsFlagCharacter(char(input[i].unicode())))
          ++removedBefore;
      input = ui::toQString(kept);
      pos -= removedBefore;
    }
    return Acceptable;
  }
};

// These two live as long as the program and offer the last accepted text when a later dialog is
// opened with an empty one.
std::string g_lastAlleleComment;
std::string g_lastDisableReason;

}  // namespace

// Connects three views of one form: the comment line, the template grid and the cell editor laid
// over the current grid cell. form_ holds the state, and the handlers copy changes from it back to
// the widgets.
TDlgCommentsEditor::TDlgCommentsEditor(QWidget* owner, const std::string& text, const std::string& section)
    : QDialog(owner),
      form_(text, section, ReadCommentTemplates(CommentTemplateFile(), section)),
      path_(CommentTemplateFile()) {
  setObjectName("DlgCommentsEditor");
  setWindowTitle("Comments Editor");
  auto* noFlags = new NoFlagCharacters(this);
  Label1 = new QLabel("Comments:", this);
  Label1->setObjectName("Label1");
  edtComments = new QLineEdit(this);
  edtComments->setObjectName("edtComments");
  edtComments->setValidator(noFlags);
  // textChanged also fires for setText, so form_.edit follows the line whether the user or the
  // code changed it.
  connect(edtComments, &QLineEdit::textChanged, this,
          [this](const QString& t) { form_.setEdit(ui::fromQString(t)); });

  stgComments = new ui::GridView(this);
  stgComments->setObjectName("stgComments");
  ui::GridModel& model = stgComments->model();
  model.setColCount(1);
  model.setFixedCols(0);
  // One row more than the templates, for the fixed header in row 0. Grid row r therefore shows
  // form_.rows[r - 1].
  model.setRowCount(CommentsEditorForm::kTemplateRows + 1);
  model.setFixedRows(1);
  model.setColWidth(0, 260);
  model.setDefaultRowHeight(15);
  cellEditor = new ui::CellEditor(*stgComments);
  cellEditor->setObjectName("cellEditor");
  cellEditor->setValidator(noFlags);
  // textEdited fires for the user's typing but not for setText, so PlaceEditor can load another
  // cell's text without it being taken as an edit of a template.
  connect(cellEditor, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (cellEditor->placed()) stgCommentsSetEditText(cellEditor->row(), ui::fromQString(t));
  });
  // Row keys move the editor through the templates; the rest edit the cell.
  cellEditor->onKeyDown = [this](int vk, int modifiers) {
    switch (vk) {
      case ui::Vk::Up:
      case ui::Vk::Down:
      case ui::Vk::Prior:
      // The grid's own key handling moves the current cell, which runs the two model hooks set
      // below. Returning false leaves a key to the cell editor.
      case ui::Vk::Next: return stgComments->grid().input.keyDown(vk, modifiers);
      default: return false;
    }
  };

  // The lines read from the file, as the form keeps them.
  lbxComments = new QListWidget(this);
  lbxComments->setObjectName("lbxComments");
  lbxComments->hide();
  for (const std::string& line : ReadCommentTemplates(path_, section)) lbxComments->addItem(ui::toQString(line));

  btnOk = new QPushButton("&OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  CancelBtn = new QPushButton("&Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &TDlgCommentsEditor::btnOkClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(edtComments);
  layout->addWidget(stgComments, 1);
  layout->addLayout(buttons);
  setFixedSize(290, 310);

  // The rows must be in the grid before PlaceEditor, which copies its text from the current cell.
  ShowRows();
  edtComments->setText(ui::toQString(form_.edit));
  model.setCurrent(0, form_.currentRow);
  // Called by hand, because selectionChanged is not connected yet.
  PlaceEditor();
  // Connected after the start row is set, so it does not replace the given text.
  model.canSelectCell = [this](int, int row) {
    stgCommentsSelectCell(row);
    return true;
  };
  model.selectionChanged = [this] { PlaceEditor(); };
  edtComments->setFocus();
}

bool TDlgCommentsEditor::EditAlleleComments(std::string& text) {
  return Run(text, "AlleleComments", "Edit Allele Comments", &g_lastAlleleComment, false);
}

bool TDlgCommentsEditor::EditSampleComments(std::string& text) {
  return Run(text, "EditSampleComments", "Edit Sample Comments:", nullptr, false);
}

// The only caller that remembers an empty text too: accepting an empty reason clears the
// remembered one, so the next dialog starts empty.
bool TDlgCommentsEditor::InputDisableReason(std::string& text) {
  return Run(text, "DisableSampleComments", "Input Disable Reason", &g_lastDisableReason, true);
}

bool TDlgCommentsEditor::EditMarkerComments(std::string& text) {
  return Run(text, "EditMarkerComments", "Edit Marker Comments:", nullptr, false);
}

// Shared body of the four static editors. The caller's text changes only on OK; section picks the
// group of templates, and a null remembered turns the memory off.
bool TDlgCommentsEditor::Run(std::string& text, const char* section, const char* caption, std::string* remembered,
                             bool rememberEmpty) {
  if (!ui::services().dialogs) return false;
  // The remembered text is used only when none is given: with "" and a remembered "low peak" the
  // dialog opens on "low peak", with "ok" it opens on "ok".
  const std::string start = text.empty() && remembered ? *remembered : text;
  TDlgCommentsEditor dialog(nullptr, start, section);
  dialog.setWindowTitle(caption);
  const bool ok = ui::services().dialogs->exec(dialog) == QDialog::Accepted;
  // Runs before the early return because it has work to do on Cancel as well.
  dialog.FormClose(ok);
  if (!ok) return false;
  text = dialog.Text();
  // Without the flag block: another peak's flags must not reach a peak that had none.
  const std::string plain = GetCommentText(text);
  if (remembered && (rememberEmpty || !plain.empty())) *remembered = plain;
  return true;
}

std::string TDlgCommentsEditor::Text() const { return form_.result(); }

void TDlgCommentsEditor::ShowRows() {
  ui::GridModel& model = stgComments->model();
  model.setCell(0, 0, form_.header);
  for (int r = 1; r <= CommentsEditorForm::kTemplateRows; ++r) model.setCell(0, r, form_.rows[size_t(r - 1)]);
}

void TDlgCommentsEditor::PlaceEditor() {
  const ui::GridCoord at = stgComments->model().current();
  // The editor leaves its old cell before its text is replaced and it is placed on the new one.
  cellEditor->leave();
  cellEditor->setText(ui::toQString(stgComments->model().cell(at.col, at.row)));
  cellEditor->placeOn(at.col, at.row);
}

void TDlgCommentsEditor::stgCommentsSelectCell(int row) {
  // Takes the grid row, header included. The setText that follows sends the same text back to the
  // form through textChanged.
  form_.selectCell(row);
  edtComments->setText(ui::toQString(form_.edit));
}

void TDlgCommentsEditor::stgCommentsSetEditText(int row, const std::string& text) {
  form_.setCellText(row, text);
  // The cell is filled from the form and not from text, so the grid shows what the form kept. row
  // must be at least 1, as row 0 is the header and has no entry in rows.
  stgComments->model().setCell(0, row, form_.rows[size_t(row - 1)]);
  edtComments->setText(ui::toQString(form_.edit));
}

void TDlgCommentsEditor::btnOkClick() { accept(); }

void TDlgCommentsEditor::FormClose(bool ok) {
  // The template file is ensured on Cancel too, but the templates are written only after OK. A
  // failed write brings a warning and does not undo the accepted comment.
  if (!EnsureCommentTemplateFile(path_)) return;
  if (!ok) return;
  std::string error;
  if (!WriteCommentTemplates(path_, form_.section, form_.templatesToSave(), error))
    ui::message("Cannot write to file " + path_ + "!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
}

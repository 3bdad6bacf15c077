// list_edit_frame.cpp: the widgets of the list-edit grid frame and their wiring to the model.
#include "ui/qt/list_edit_frame.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_text_metrics.h"

// Wires three parts together: the grid shows cells, the editor lies over one of them, and the
// model decides what happens. User input reaches the model through the connection, the key closure
// and the event filters set here; the model answers through the ListEditSurface overrides below.
// The model is built last, from the finished grid, and so is destroyed before the child widgets.
TListEditFrame::TListEditFrame(QWidget* parent)
    : QFrame(parent),
      grid_(new ui::GridView(this)),
      editor_(new ui::CellEditor(*grid_)),
      model_(grid_->grid(), this) {
  setObjectName("TListEditFrame");
  grid_->setObjectName("m_StringGrid");
  grid_->setFrameShape(QFrame::NoFrame);  // flat
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);

  editor_->setObjectName("m_Edit");
  editor_->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Base, ui::toQColor(ui::Color::fromTColor(ui::ListEditModel::kEditorBackground)));
  editor_->setPalette(palette);
  editor_->setAutoFillBackground(true);
  editor_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText(), so text the model puts in the
  // editor is not sent back to it.
  connect(editor_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.EditorTextEdited(ui::fromQString(text)); });
  editor_->onKeyDown = [this](int vk, int modifiers) {
    const int selected = editor_->hasSelectedText() ? int(editor_->selectedText().size()) : 0;
    return model_.EditorKeyDown(vk, modifiers, editor_->cursorPosition(), selected, int(editor_->text().size()));
  };
}

TListEditFrame::~TListEditFrame() {
  // The children outlive the model: nothing may reach it from here on.
  editor_->removeEventFilter(this);
  grid_->viewport()->removeEventFilter(this);
  editor_->onKeyDown = nullptr;
  disconnect(editor_, nullptr, this, nullptr);
  // Removing filters and connections does not touch the grid's closures, so these are emptied one
  // by one.
  ui::Grid& g = grid_->grid();
  g.model.canSelectCell = nullptr;
  g.input.onMouseDown = nullptr;
  g.input.onWheel = nullptr;
  g.drawCell = nullptr;
}

ui::St_LEColumn* TListEditFrame::AddColumn(const std::string& title, uint16_t width, uint16_t maxTextLength) {
  return model_.AddColumn(title, width, maxTextLength);
}

ui::St_LEItem* TListEditFrame::AddItem(const std::string& text, int32_t data, uint8_t checked) {
  return model_.AddItem(text, data, checked);
}

// While the grid is disabled, focusGrid() does nothing, so clearing cannot pull the focus into it.
void TListEditFrame::Clear() {
  grid_->setEnabled(false);
  model_.Clear();
  grid_->setEnabled(true);
}

bool TListEditFrame::eventFilter(QObject* watched, QEvent* event) {
  // A focus loss while the editor is hidden is not reported. The event still goes on to the editor
  // itself.
  if (watched == editor_ && event->type() == QEvent::FocusOut && editor_->isVisible()) model_.EditorExit();
  if (watched == grid_->viewport() && event->type() == QEvent::ToolTip) {
    // A text cut at its end shows whole as the cell's tool tip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const ui::GridLayout& layout = grid_->grid().layout;
    const ui::GridCoord cell = layout.mouseToCell(help->pos().x(), help->pos().y());
    std::string whole;
    // A negative column or row means no cell is under the mouse; the text stays empty and an open
    // tip is hidden.
    if (cell.col >= 0 && cell.row >= 0)
      whole = model_.CutCellText(cell.col, cell.row, layout.cellRect(cell.col, cell.row), ui::QtTextMetrics(grid_->viewport()));
    if (whole.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), ui::toQString(whole), grid_->viewport());
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void TListEditFrame::showEditor() {
  const ui::ListEditModel::Editor& e = model_.editor();
  // The limit comes before the text: after a cell limited to 5 characters, a new text of 8 would
  // otherwise be cut. Zero or less means 32767.
  editor_->setMaxLength(e.maxLength > 0 ? e.maxLength : 32767);
  editor_->setText(ui::toQString(e.text));
  editor_->placeOn(e.col, e.row);
  editor_->setFocus();
  editor_->selectAll();
}

void TListEditFrame::hideEditor() {
  // Asked before leave(), since the focus may be gone afterwards.
  const bool hadFocus = editor_->hasFocus();
  editor_->leave();
  if (hadFocus) focusGrid();
}

void TListEditFrame::setEditorText(const std::string& text) {
  // Setting an equal text again would still move the cursor and drop the selection.
  if (editor_->text() != ui::toQString(text)) editor_->setText(ui::toQString(text));
}

void TListEditFrame::focusEditor() {
  if (editor_->isVisible()) editor_->setFocus();
  editor_->selectAll();
}

void TListEditFrame::focusGrid() {
  if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus();
}

// The row is ignored: the whole viewport is scheduled for one later paint.
void TListEditFrame::redrawRow(int) { grid_->viewport()->update(); }

void TListEditFrame::repaint() { grid_->viewport()->update(); }

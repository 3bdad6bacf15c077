// cell_editor.h: the frameless in-place editor that sits on one cell of a GridView.
#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

class GridView;

// A line edit without a frame, parented on the grid's viewport. Tab, Shift+Tab and the arrow
// keys reach its key handler instead of moving the focus or the grid, as the class library's
// edit answers the dialog-code query with "wants arrows and tabs". Used by the list-edit frame,
// the comments editor and the manual calibration dialog.
class CellEditor : public QLineEdit {
  Q_OBJECT
 public:
  explicit CellEditor(GridView& grid);

  // Puts the editor on the cell's rectangle inset by 1 pixel on every side, shows it and brings
  // it to the front. It follows the cell when the grid scrolls or its sizes change, and is
  // hidden while the cell is out of view.
  void placeOn(int col, int row);
  // Hides the editor and forgets its cell.
  void leave();
  int col() const { return col_; }
  int row() const { return row_; }
  bool placed() const { return col_ >= 0; }

  // Runs first for every key (ui::Vk code, ui::Mod bits); true: the key is used up, the text is
  // not edited. Tab, Shift+Tab and the arrows never reach the grid or the focus chain.
  std::function<bool(int vk, int modifiers)> onKeyDown;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void follow();

  GridView& grid_;
  int col_ = -1;
  int row_ = -1;
};

}  // namespace ui

// PeakTableColumnForm.h: the "Set Peak Table Columns" dialog's two lists without widgets: the
// catalogue columns not chosen (always in catalogue order) and the chosen ones (in the order
// they were added).
#pragma once

#include <string>
#include <vector>

struct PeakTableColumnForm {
  struct Item {
    std::string title;
    int column = 0;         // index in the catalogue
    bool selected = false;  // the list box's selection, read from the widget before each command
  };
  std::vector<std::string> catalogue;  // the column titles, by index
  std::vector<Item> all;               // listAll
  std::vector<Item> chosen;            // listSelected

  // chosen from the selection in its order (indexes outside the catalogue are left out), all
  // from the catalogue columns not chosen.
  static PeakTableColumnForm load(const std::vector<std::string>& catalogue, const std::vector<int>& selection);
  // "Add  ->": the selected items of all, top to bottom, appended to chosen and taken out of all.
  void add();
  // "<- Remove": the selected chosen items deleted; all rebuilt in catalogue order.
  void remove();
  // "Add All ->>" and "<< Remove All": every item of the list selected, then add or remove.
  void addAll();
  void removeAll();
  // Ctrl+A in a list: every item of it selected.
  static void selectAll(std::vector<Item>& list);
  // What OK stores: the chosen columns from top to bottom.
  std::vector<int> selection() const;

 private:
  void rebuildAll();
};

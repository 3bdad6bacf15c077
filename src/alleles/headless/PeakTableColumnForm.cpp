// PeakTableColumnForm.cpp: the peak table columns dialog's list commands.
#include "alleles/headless/PeakTableColumnForm.h"

#include <algorithm>

// Moves catalogue columns between an available list and a chosen list, and hands back the chosen
// indexes in order. Commands act on the selected flags, which must be set before add or remove
// runs. The available list is derived from the catalogue and the chosen list, so it is rebuilt
// whenever chosen loses items.
PeakTableColumnForm PeakTableColumnForm::load(const std::vector<std::string>& catalogue,
                                              const std::vector<int>& selection) {
  PeakTableColumnForm form;
  form.catalogue = catalogue;
  for (int column : selection)
    if (column >= 0 && static_cast<size_t>(column) < catalogue.size())
      form.chosen.push_back({catalogue[size_t(column)], column, false});
  form.rebuildAll();
  return form;
}

void PeakTableColumnForm::rebuildAll() {
  all.clear();
  for (size_t c = 0; c < catalogue.size(); ++c) {
    const int column = static_cast<int>(c);
    if (std::none_of(chosen.begin(), chosen.end(), [column](const Item& i) { return i.column == column; }))
      all.push_back({catalogue[c], column, false});
  }
}

void PeakTableColumnForm::add() {
  for (const Item& item : all)
    if (item.selected) chosen.push_back({item.title, item.column, false});
  // Runs after the copying loop, which still needs the items; erasing keeps the rest in catalogue
  // order, so no rebuild is needed.
  all.erase(std::remove_if(all.begin(), all.end(), [](const Item& i) { return i.selected; }), all.end());
}

void PeakTableColumnForm::remove() {
  chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [](const Item& i) { return i.selected; }), chosen.end());
  // Rebuilding puts returned columns at their catalogue position instead of the end: with four
  // columns and 2, 0 chosen, removing 2 leaves 1, 2, 3 available. It also clears selections in
  // that list.
  rebuildAll();
}

void PeakTableColumnForm::addAll() {
  selectAll(all);
  add();
}

void PeakTableColumnForm::removeAll() {
  selectAll(chosen);
  remove();
}

void PeakTableColumnForm::selectAll(std::vector<Item>& list) {
  for (Item& item : list) item.selected = true;
}

std::vector<int> PeakTableColumnForm::selection() const {
  std::vector<int> out;
  for (const Item& item : chosen) out.push_back(item.column);
  return out;
}

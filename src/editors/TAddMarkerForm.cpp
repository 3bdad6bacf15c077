// TAddMarkerForm.cpp: the add-marker dialog bound to its form.
#include "editors/TAddMarkerForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

// Lets the user move markers between a template panel's list and a list of selected ones. The
// state is an AddMarkerForm, and the widgets are a view of it: each handler takes the form with
// ReadForm, has it make the change and puts it back with ShowForm. Execute wraps this in a modal
// run, loading the form from the library and the selection first and storing it into the selection
// after OK.
TAddMarkerForm::TAddMarkerForm(QWidget* owner) : QDialog(owner) {
  setObjectName("AddMarkerForm");
  setWindowTitle("Add Marker");
  cmbPanelTemplate = new QComboBox(this);
  cmbPanelTemplate->setObjectName("cmbPanelTemplate");
  lsbPanelTemplateMarkers = new QListWidget(this);
  lsbPanelTemplateMarkers->setObjectName("lsbPanelTemplateMarkers");
  // Several rows must be selectable at once, for the user and for ShowForm too: in single
  // selection each setSelected(true) would clear the one before.
  lsbPanelTemplateMarkers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lsbSelectedMarkers = new QListWidget(this);
  lsbSelectedMarkers->setObjectName("lsbSelectedMarkers");
  lsbSelectedMarkers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  btnAdd = button("Add  ->", "btnAdd");
  btnRemove = button("<- Remove", "btnRemove");
  btnAddAll = button("Add All ->>", "btnAddAll");
  btnRemoveAll = button("<< Remove All", "btnRemoveAll");
  btnOk = button("&Ok", "btnOk");
  btnOk->setDefault(true);
  btnCancel = button("&Cancel", "btnCancel");
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll}) middle->addWidget(b);
  middle->addStretch(1);
  auto* grid = new QGridLayout;
  grid->addWidget(cmbPanelTemplate, 0, 0);
  grid->addWidget(new QLabel("Panel Template Markers:", this), 1, 0);
  grid->addWidget(new QLabel("Selected Markers:", this), 1, 2);
  grid->addWidget(lsbPanelTemplateMarkers, 2, 0);
  grid->addLayout(middle, 2, 1);
  grid->addWidget(lsbSelectedMarkers, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // The combo box is still empty here, so connecting it sets nothing off; ShowForm fills it later
  // with its signals blocked.
  connect(cmbPanelTemplate, &QComboBox::currentIndexChanged, this, &TAddMarkerForm::cmbPanelTemplateChange);
  connect(btnAdd, &QPushButton::clicked, this, &TAddMarkerForm::btnAddClick);
  connect(btnRemove, &QPushButton::clicked, this, &TAddMarkerForm::btnRemoveClick);
  connect(btnAddAll, &QPushButton::clicked, this, &TAddMarkerForm::btnAddAllClick);
  connect(btnRemoveAll, &QPushButton::clicked, this, &TAddMarkerForm::btnRemoveAllClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The selection is written only after OK; on Cancel, or when there is no dialog runner, it stays
// as it was and the result is false.
bool TAddMarkerForm::Execute(ClPanelManager* library, std::vector<ClLocus*>& selection) {
  TAddMarkerForm dialog;
  AddMarkerForm form;
  form.load(library, selection);
  dialog.ShowForm(form);
  if (!ui::services().dialogs || ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  dialog.ReadForm().store(selection);
  return true;
}

void TAddMarkerForm::ShowForm(const AddMarkerForm& f) {
  // form_ is assigned only here, together with the widgets, so the names it holds and the rows on
  // screen stay in step. ReadForm relies on that when it matches rows to names by index.
  form_ = f;
  {
    // Filling the box changes its current index. Unblocked, that would call
    // cmbPanelTemplateChange, which calls ShowForm again in the middle of this one.
    const QSignalBlocker block(cmbPanelTemplate);
    cmbPanelTemplate->clear();
    for (const std::string& name : f.templates) cmbPanelTemplate->addItem(ui::toQString(name));
    ui::fitComboToNames(*cmbPanelTemplate);
    // A negative templateIndex shows the first template; with no templates at all the box stays
    // without a current entry.
    cmbPanelTemplate->setCurrentIndex(f.templateIndex >= 0 ? f.templateIndex : 0);
  }
  // Clearing deletes the list's items, so no item pointer may be kept across a ShowForm, and thus
  // across any button click.
  lsbPanelTemplateMarkers->clear();
  for (size_t i = 0; i < f.templateMarkers.size(); ++i) {
    lsbPanelTemplateMarkers->addItem(ui::toQString(f.templateMarkers[i]));
    // The item has to be in the list before it can be selected. The flags may be fewer than the
    // names: with three names and one flag, the last two rows are left unselected.
    lsbPanelTemplateMarkers->item(int(i))->setSelected(i < f.templateSelected.size() && f.templateSelected[i]);
  }
  lsbSelectedMarkers->clear();
  for (size_t i = 0; i < f.selected.size(); ++i) {
    lsbSelectedMarkers->addItem(ui::toQString(f.selected[i]));
    lsbSelectedMarkers->item(int(i))->setSelected(i < f.selectedSelected.size() && f.selectedSelected[i]);
  }
}

AddMarkerForm TAddMarkerForm::ReadForm() const {
  // Only the highlighted rows are read from the widgets. The names, the template list and the
  // template index come from the form last shown.
  AddMarkerForm f = form_;
  // Sets one false flag per name, dropping the old highlights; the loop is bounded by both the
  // rows and the flags, so neither is overrun.
  f.templateSelected.assign(f.templateMarkers.size(), false);
  for (int i = 0; i < lsbPanelTemplateMarkers->count() && size_t(i) < f.templateSelected.size(); ++i)
    f.templateSelected[size_t(i)] = lsbPanelTemplateMarkers->item(i)->isSelected();
  f.selectedSelected.assign(f.selected.size(), false);
  for (int i = 0; i < lsbSelectedMarkers->count() && size_t(i) < f.selectedSelected.size(); ++i)
    f.selectedSelected[size_t(i)] = lsbSelectedMarkers->item(i)->isSelected();
  return f;
}

// The new index has to be passed on, because ReadForm does not look at the combo box and still
// returns the earlier templateIndex.
void TAddMarkerForm::cmbPanelTemplateChange(int index) {
  AddMarkerForm f = ReadForm();
  f.templateChange(index);
  ShowForm(f);
}

// ReadForm must come first: it brings the rows highlighted on screen into the form, where add can
// see them. Working on form_ directly would use the highlights of the last ShowForm.
void TAddMarkerForm::btnAddClick() {
  AddMarkerForm f = ReadForm();
  f.add();
  ShowForm(f);
}

// As in btnAddClick, the current highlights are read before the form acts; both lists are then
// refilled from the result.
void TAddMarkerForm::btnRemoveClick() {
  AddMarkerForm f = ReadForm();
  f.remove();
  ShowForm(f);
}

// Goes through ReadForm too, so highlights made since the last ShowForm are in the form and not
// lost when the lists are refilled.
void TAddMarkerForm::btnAddAllClick() {
  AddMarkerForm f = ReadForm();
  f.addAll();
  ShowForm(f);
}

// f is a copy, so form_ keeps the old state until ShowForm replaces it and the rows together.
void TAddMarkerForm::btnRemoveAllClick() {
  AddMarkerForm f = ReadForm();
  f.removeAll();
  ShowForm(f);
}

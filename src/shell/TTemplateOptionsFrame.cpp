// TTemplateOptionsFrame.cpp: the "Template" page bound to its model.
#include "shell/TTemplateOptionsFrame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QToolTip>

#include "model/ClProject.h"
#include "shell/RunRoadArt.h"
#include "ui/core/services.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

namespace {

// Binds the page's widgets to page_, the model that makes the decisions. Most handlers make the
// same round trip: FromWidgets copies the edits into page_.controls, a model call works on them,
// ToWidgets writes the result back and ShowError reports a refusal. Skipping the first step would
// let ToWidgets overwrite what the user has just typed. List and combo signals are held while
// widgets are refilled, so a refresh does not start another round trip. The panel and size
// standard managers are reached through choosers_, and their choice goes back into the model by
// name.
QComboBox* LibraryBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setMaxVisibleItems(15);
  // A list that drops down below the box, 15 rows high, as the styles that centre the popup on
  // the current item ignore the row count.
  box->setStyleSheet("QComboBox { combobox-popup: 0; }");
  // The width follows the 18 characters below and not the longest entry, so a long library name
  // cannot widen the page.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(18);
  box->view()->setMouseTracking(true);
  return box;
}

QToolButton* ManagerButton(QWidget* parent, const char* name, const char* hint, const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setIcon(icon);
  button->setAutoRaise(true);
  return button;
}

void SetItems(QComboBox* box, const std::vector<std::string>& items, int index) {
  // Clearing the box reports index -1 and the first added item index 0. Unblocked, the handler on
  // cbPanels would write these passing values into page_.controls.panel.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const std::string& item : items) box->addItem(ui::toQString(item));
  box->setCurrentIndex(index);
  // Names open whole; the box's own hint names the chosen entry in full.
  ui::fitComboToNames(*box);
}

}  // namespace

// The project and the settings are held by reference and must outlive the frame, while the
// choosers struct is copied. The handlers are connected before the first ToWidgets, so that first
// fill already depends on the signal blockers.
TTemplateOptionsFrame::TTemplateOptionsFrame(QWidget* owner, ClProject& project, St_ProjectSettings& settings,
                                             const St_LibraryChoosers& choosers)
    : TOptionsFrame(owner, 570, 255),
      project_(project),
      settings_(settings),
      choosers_(choosers),
      page_(settings, project) {
  setObjectName("TemplateOptionsFrame");
  PageCaption = "Template";

  rdoTemplate = new QRadioButton("Select an existing template or create one", this);
  rdoTemplate->setObjectName("rdoTemplate");
  lstTemplate = new QListWidget(this);
  lstTemplate->setObjectName("lstTemplate");
  lstTemplate->setViewMode(QListView::ListMode);
  lstTemplate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstTemplate->setSelectionMode(QAbstractItemView::SingleSelection);
  QFont bold = lstTemplate->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  lstTemplate->setFont(bold);
  // Mouse events of an item view arrive at its viewport, so a filter on the list widget itself
  // would not see the clicks.
  lstTemplate->viewport()->installEventFilter(this);
  rdoDefault = new QRadioButton("Use last template", this);
  rdoDefault->setObjectName("rdoDefault");
  rdoDefault->setChecked(true);

  lbTemplateName = new QLabel("Template Name:", this);
  lbTemplateName->setObjectName("lbTemplateName");
  edTemplateName = new QLineEdit(this);
  edTemplateName->setObjectName("edTemplateName");
  lbPanel = new QLabel("Panel:", this);
  lbPanel->setObjectName("lbPanel");
  cbPanels = LibraryBox(this, "cbPanels");
  btnPanelManager = ManagerButton(this, "btnPanelManager", "Panel Editor", PanelEditorIcon());
  spbImportPanel = ManagerButton(this, "spbImportPanel", "Import A Panel", PanelEditorIcon());
  spbImportPanel->hide();
  lbOwnPanel = new QLabel(this);
  lbOwnPanel->setObjectName("lbOwnPanel");
  lbOwnPanel->setWordWrap(true);
  lbSizeStd = new QLabel("Size Standard:", this);
  lbSizeStd->setObjectName("lbSizeStd");
  cbSizeStds = LibraryBox(this, "cbSizeStds");
  btnSizeStd = ManagerButton(this, "btnSizeStd", "Size Template Editor", SizeStandardIcon());
  lbStdColor = new QLabel("Standard Color:", this);
  lbStdColor->setObjectName("lbStdColor");
  cbStdColor = new QComboBox(this);
  cbStdColor->setObjectName("cbStdColor");
  // Items are added in dye order, so the box's index is the dye index and passes to and from
  // controls.stdColor without translation.
  for (int dye = 0; dye < kDyeCount; ++dye) cbStdColor->addItem(DyeIcon(dye), kStandardColorNames[dye]);
  Label15 = new QLabel("Analysis Type:", this);
  Label15->setObjectName("Label15");
  cboAnalysisType = new QComboBox(this);
  cboAnalysisType->setObjectName("cboAnalysisType");
  // Items stand in display order, so a position in this box is not an analysis type number.
  // kTemplateAnalysisItem is such a position, and the disabled box keeps the user from moving off
  // it.
  for (int type : kAnalysisDisplayOrder) cboAnalysisType->addItem(AnalysisTypeNames[type]);
  cboAnalysisType->setCurrentIndex(kTemplateAnalysisItem);
  cboAnalysisType->setEnabled(false);
  btnSaveTemplate = new QPushButton("Save", this);
  btnSaveTemplate->setObjectName("btnSaveTemplate");
  btnDelete = new QPushButton("Delete", this);
  btnDelete->setObjectName("btnDelete");
  // In a dialog, an auto-default button is pressed by Enter. Without this, Enter in the name field
  // could save or delete a template.
  for (QPushButton* button : {btnSaveTemplate, btnDelete}) button->setAutoDefault(false);
  btnPanelManager->setEnabled(choosers_.panels != nullptr);
  btnSizeStd->setEnabled(choosers_.sizeStandards != nullptr);

  auto* left = new QVBoxLayout;
  left->addWidget(rdoTemplate);
  left->addWidget(lstTemplate, 1);
  left->addWidget(rdoDefault);
  auto* fields = new QGridLayout;
  fields->addWidget(lbTemplateName, 0, 0);
  fields->addWidget(edTemplateName, 0, 1);
  fields->addWidget(lbPanel, 1, 0);
  fields->addWidget(cbPanels, 1, 1);
  auto* panelButtons = new QHBoxLayout;
  panelButtons->setSpacing(0);
  panelButtons->addWidget(btnPanelManager);
  panelButtons->addWidget(spbImportPanel);
  fields->addLayout(panelButtons, 1, 2);
  fields->addWidget(lbSizeStd, 2, 0);
  fields->addWidget(cbSizeStds, 2, 1);
  fields->addWidget(btnSizeStd, 2, 2);
  fields->addWidget(lbStdColor, 3, 0);
  fields->addWidget(cbStdColor, 3, 1);
  fields->addWidget(Label15, 4, 0);
  fields->addWidget(cboAnalysisType, 4, 1);
  fields->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnSaveTemplate);
  buttons->addWidget(btnDelete);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addWidget(lbOwnPanel);
  right->addStretch(1);
  right->addLayout(buttons);
  auto* page = new QHBoxLayout(this);
  page->setContentsMargins(10, 8, 10, 8);
  page->addLayout(left, 5);
  page->addSpacing(8);
  page->addLayout(right, 6);

  // The clicked signal comes from a user's click and not from setChecked, so ToWidgets can set
  // both radio buttons without running these two handlers.
  connect(rdoDefault, &QRadioButton::clicked, this, &TTemplateOptionsFrame::rdoDefaultClick);
  connect(rdoTemplate, &QRadioButton::clicked, this, &TTemplateOptionsFrame::lstTemplateClick);
  connect(lstTemplate, &QListWidget::itemSelectionChanged, this, &TTemplateOptionsFrame::lstTemplateSelectItem);
  connect(btnSaveTemplate, &QPushButton::clicked, this, &TTemplateOptionsFrame::btnSaveTemplateClick);
  connect(btnDelete, &QPushButton::clicked, this, &TTemplateOptionsFrame::btnDeleteClick);
  connect(btnPanelManager, &QToolButton::clicked, this, &TTemplateOptionsFrame::btnPanelManagerClick);
  connect(spbImportPanel, &QToolButton::clicked, this, &TTemplateOptionsFrame::spbImportPanelClick);
  connect(btnSizeStd, &QToolButton::clicked, this, &TTemplateOptionsFrame::btnSizeStdClick);
  // The panel index goes to the model at once, unlike the other fields, which wait for
  // FromWidgets. The note is asked from page_, so the index must be stored before ShowOwnPanelNote
  // runs.
  connect(cbPanels, &QComboBox::currentIndexChanged, this, [this](int index) {
    page_.controls.panel = index;
    ShowOwnPanelNote();
  });
  for (QComboBox* box : {cbPanels, cbSizeStds}) {
    connect(box, &QComboBox::highlighted, this, [this, box](int index) { ShowDropDownHint(box, index); });
    // Choosing an entry closes the list, so the hint shown beside it is taken down here. The box's
    // own hint then follows the new text.
    connect(box, &QComboBox::currentIndexChanged, this, [box] {
      QToolTip::hideText();
      if (!box->currentText().isEmpty()) box->setToolTip(box->currentText());
    });
  }
  FillLists();
  ToWidgets();
}

// Signals are held because clearing a list with a selected row would otherwise run
// lstTemplateSelectItem in the middle of the refill. Rows are added in the order of TemplateNames,
// so a row number is also the template's index.
void TTemplateOptionsFrame::FillLists() {
  const QSignalBlocker quiet(lstTemplate);
  lstTemplate->clear();
  const std::vector<std::string>& names = page_.TemplateNames();
  for (size_t i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(ui::toQString(names[i]), lstTemplate);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
}

void TTemplateOptionsFrame::ToWidgets() {
  // This is a reference to the live controls, not a copy. A handler running FromWidgets during the
  // refresh would change these values while they are still being shown, which is why the list and
  // the boxes are blocked.
  const ClTemplatePage::St_Controls& c = page_.controls;
  if (lstTemplate->count() != static_cast<int>(page_.TemplateNames().size())) FillLists();
  {
    const QSignalBlocker quiet(lstTemplate);
    lstTemplate->clearSelection();
    // A selected value of -1, or one past the end, leaves the list with no selection.
    if (c.selected >= 0 && c.selected < lstTemplate->count()) {
      lstTemplate->setCurrentRow(c.selected);
      lstTemplate->scrollToItem(lstTemplate->item(c.selected));
    }
  }
  // The checked button of an exclusive pair ignores setChecked(false); it is cleared when the
  // other one is checked. Both calls are therefore needed: with templateMode false the first does
  // nothing and the second switches the pair.
  rdoTemplate->setChecked(c.templateMode);
  rdoDefault->setChecked(!c.templateMode);
  edTemplateName->setText(ui::toQString(c.name));
  edTemplateName->setEnabled(c.nameEnabled);
  btnDelete->setEnabled(c.deleteEnabled);
  SetItems(cbPanels, page_.PanelItems(), c.panel);
  SetItems(cbSizeStds, page_.SizeStandardItems(), c.sizeStandard);
  const QSignalBlocker quiet(cbStdColor);
  cbStdColor->setCurrentIndex(c.stdColor);
  cboAnalysisType->setCurrentIndex(kTemplateAnalysisItem);
  // SetItems held the signal of cbPanels, so its handler has not refreshed the note.
  ShowOwnPanelNote();
}

void TTemplateOptionsFrame::ShowOwnPanelNote() {
  const std::string note = page_.OwnPanelNote();
  lbOwnPanel->setText(ui::toQString(note));
  // Hiding the empty label also gives its space in the layout back.
  lbOwnPanel->setVisible(!note.empty());
}

// Copies only what the user can edit. nameEnabled and deleteEnabled go one way, from the model to
// the widgets, and are not read back.
void TTemplateOptionsFrame::FromWidgets() {
  ClTemplatePage::St_Controls& c = page_.controls;
  c.templateMode = rdoTemplate->isChecked();
  c.name = ui::fromQString(edTemplateName->text());
  // A list can have a current row that is not selected, so the selection is asked and not the
  // current row. No selection gives -1.
  c.selected = lstTemplate->selectedItems().isEmpty() ? -1 : lstTemplate->row(lstTemplate->selectedItems().front());
  c.panel = cbPanels->currentIndex();
  c.sizeStandard = cbSizeStds->currentIndex();
  c.stdColor = cbStdColor->currentIndex();
}

// Handlers that refresh the page call this after ToWidgets. By then the name field has its new
// enabled state, and a disabled field could not take the focus. An empty error does nothing.
void TTemplateOptionsFrame::ShowError(const std::optional<St_FormError>& error) {
  if (!error) return;
  ui::message(error->text, error->caption, error->flags);
  if (error->field == tfTemplateName) edTemplateName->setFocus();
  if (error->field == tfStdColor) cbStdColor->setFocus();
  if (error->field == tfSizeStandard) cbSizeStds->setFocus();
}

void TTemplateOptionsFrame::EnterPage() {
  PageTitle = "Template Selection";
  PageDescription = "Set the template of the project";
  ShowSettings();
}

void TTemplateOptionsFrame::LeavePage() {
  FromWidgets();
  page_.LeavePage();
}

void TTemplateOptionsFrame::FinishPage() { StoreSettings(); }

// CanChangePage and CanClose both return this result, so a refusal holds the user on the page. The
// widgets are left as typed, since ToWidgets is not called.
bool TTemplateOptionsFrame::ValidatePage() {
  FromWidgets();
  const std::optional<St_FormError> error = page_.ValidatePage();
  ShowError(error);
  return !error;
}

// Pending edits are handed to the model first, so the model decides what survives the refresh.
void TTemplateOptionsFrame::ShowSettings() {
  FromWidgets();
  page_.ShowSettings();
  ToWidgets();
}

void TTemplateOptionsFrame::StoreSettings() {
  FromWidgets();
  page_.StoreSettings();
}

void TTemplateOptionsFrame::rdoDefaultClick() {
  FromWidgets();
  page_.DefaultClick();
  ToWidgets();
}

// Runs for a click on rdoTemplate and, through eventFilter, for a left button release in the list.
// A click on a new row therefore runs lstTemplateSelectItem on the press and this on the release.
void TTemplateOptionsFrame::lstTemplateClick() {
  FromWidgets();
  const std::optional<St_FormError> error = page_.ListClick();
  ToWidgets();
  ShowError(error);
}

void TTemplateOptionsFrame::lstTemplateSelectItem() {
  FromWidgets();
  // Losing the selection also raises the signal. There is then no row to load, so the handler
  // stops before calling the model.
  if (page_.controls.selected < 0) return;
  const std::optional<St_FormError> error = page_.SelectItem(page_.controls.selected);
  ToWidgets();
  ShowError(error);
}

void TTemplateOptionsFrame::btnSaveTemplateClick() {
  FromWidgets();
  const std::optional<St_FormError> error = page_.Save();
  // The page is refreshed after a refusal too, so the widgets already show the model's state when
  // the message appears.
  ToWidgets();
  ShowError(error);
}

void TTemplateOptionsFrame::btnDeleteClick() {
  FromWidgets();
  const std::optional<St_FormError> error = page_.Delete();
  ToWidgets();
  ShowError(error);
}

void TTemplateOptionsFrame::btnPanelManagerClick() {
  if (!choosers_.panels) return;
  FromWidgets();
  // Only an index above 0 is passed on by name; entry 0 and no entry (-1) both open the manager
  // with an empty name.
  const std::string selected = page_.controls.panel > 0 ? page_.SelectedPanelName() : std::string();
  std::string chosen;
  // A false result ends the handler with the widgets unchanged. The edits read by FromWidgets stay
  // in page_.controls, which does no harm as they equal what is on screen.
  if (!choosers_.panels->Choose(project_.Samples, settings_, selected, chosen)) return;
  page_.SelectPanelName(chosen);
  ToWidgets();
}

void TTemplateOptionsFrame::spbImportPanelClick() {
  if (!choosers_.panels) return;
  FromWidgets();
  std::string chosen;
  if (!choosers_.panels->Import(chosen)) return;
  page_.SelectPanelName(chosen);
  ToWidgets();
}

void TTemplateOptionsFrame::btnSizeStdClick() {
  if (!choosers_.sizeStandards) return;
  FromWidgets();
  // As with panels, index 0 or -1 is passed as an empty name.
  const std::string selected = page_.controls.sizeStandard > 0 ? page_.SelectedSizeStandardName() : std::string();
  std::string chosen;
  if (!choosers_.sizeStandards->Choose(project_.Samples, settings_, selected, chosen)) return;
  page_.SelectSizeStandardName(chosen);
  ToWidgets();
}

bool TTemplateOptionsFrame::eventFilter(QObject* watched, QEvent* event) {
  // A release on a row that is already selected changes no selection and raises no
  // itemSelectionChanged, so the click is caught here. The type is tested before the cast, which
  // is valid only for mouse events. The event still goes on to the base class, so the list handles
  // the release as usual.
  if (watched == lstTemplate->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    lstTemplateClick();
  return TOptionsFrame::eventFilter(watched, event);
}

void TTemplateOptionsFrame::ShowDropDownHint(QComboBox* box, int index) {
  QAbstractItemView* list = box->view();
  const QString text = box->itemText(index);
  // Rows are also highlighted from the keyboard, so the hint is shown only while the list is open
  // and the pointer lies over it. An entry without text also takes down the hint of the previous
  // row.
  if (!list->isVisible() || text.isEmpty() || !list->rect().contains(list->mapFromGlobal(QCursor::pos()))) {
    QToolTip::hideText();
    return;
  }
  // visualRect answers in viewport coordinates, so the point is mapped from the viewport and not
  // from the list. With a viewport 200 pixels wide the hint starts at x = 204, level with the top
  // of the row.
  const QRect row = list->visualRect(box->model()->index(index, box->modelColumn()));
  const QPoint beside = list->viewport()->mapToGlobal(QPoint(list->viewport()->width() + 4, row.top()));
  QToolTip::showText(beside, text, list);
}

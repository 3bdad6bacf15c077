// TDlgAdjustChannel.cpp: the channel settings dialog bound to its form.
#include "shell/TDlgAdjustChannel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// Edits channel colours and names on three tab pages, moving the values between the widgets, a
// plain ChannelSettingsForm and the shared FragConfig. The constructor builds the pages, then
// loads the form from FragConfig and shows it. Later actions read the widgets into a fresh form
// and let the form class work on it; a preset is then shown back in the widgets. FragConfig is
// written at one point only, when OK passes validation, so leaving by Cancel changes no setting.
QIcon ColorImage(int dye) {
  QPixmap picture(14, 14);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(Qt::black);
  p.setBrush(ui::toQColor(ui::Color::fromTColor(DyeDisplayColors[dye])));
  // With a one-pixel pen the outline covers pixels 1 to 12 both ways, which leaves a clear border
  // of one pixel in the 14 by 14 picture.
  p.drawRect(1, 1, 11, 11);
  return QIcon(picture);
}

// One page: the column heads, then per channel its label, colour box and name edit.
template <size_t N>
QWidget* BuildPage(QWidget* parent, const char* pageName, int pageColors, std::array<QComboBox*, N>& colors,
                   std::array<QLineEdit*, N>& names) {
  // N sets the number of rows and pageColors the number of colours in each box; the constructor
  // passes matching values, such as 4 with arrays of four. The widgets belong to the page, and the
  // arrays keep plain pointers to them.
  auto* page = new QWidget(parent);
  page->setObjectName(pageName);
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel("Channels", page), 0, 0);
  grid->addWidget(new QLabel("Color", page), 0, 1);
  grid->addWidget(new QLabel("Name", page), 0, 2);
  for (size_t i = 0; i < N; ++i) {
    const int row = static_cast<int>(i) + 1;
    grid->addWidget(new QLabel(QString("Channel %1:").arg(row), page), row, 0);
    auto* box = new QComboBox(page);
    // btnOkClick finds the field to focus by object name, so these names must agree with
    // ChannelSettingsForm::fieldName. The second row of the four-colour page gives cbCh4Color2 and
    // edCh4Color2.
    box->setObjectName(QString("cbCh%1Color%2").arg(pageColors).arg(row));
    // Colours are added in dye order, so an item's index is its dye number. ReadForm and ShowForm
    // rely on this when they exchange currentIndex with the form.
    for (int c = 0; c < pageColors; ++c) box->addItem(ColorImage(c), kChannelColorNames[static_cast<size_t>(c)]);
    colors[i] = box;
    grid->addWidget(box, row, 1);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString("edCh%1Color%2").arg(pageColors).arg(row));
    names[i] = edit;
    grid->addWidget(edit, row, 2);
  }
  grid->setColumnStretch(2, 1);
  // The empty row after the last channel takes the spare height and keeps the channel rows
  // together at the top.
  grid->setRowStretch(static_cast<int>(N) + 1, 1);
  return page;
}

}  // namespace

TDlgAdjustChannel::TDlgAdjustChannel(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgAdjustChannel");
  setWindowTitle("Set Channels (*for  Data Importing)");
  setFixedSize(360, 330);  // the six-colour page's six rows
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  tsColor4 = BuildPage(PageControl1, "tsColor4", 4, cbCh4Color, edCh4Color);
  tsColor5 = BuildPage(PageControl1, "tsColor5", 5, cbCh5Color, edCh5Color);
  tsColor6 = BuildPage(PageControl1, "tsColor6", 6, cbCh6Color, edCh6Color);
  PageControl1->addTab(tsColor4, "4 Colors");
  PageControl1->addTab(tsColor5, "5 Colors");
  PageControl1->addTab(tsColor6, "6 Colors");
  btnReset = new QToolButton(tsColor4);
  btnReset->setObjectName("btnReset");
  btnReset->setText(" &Reset");
  btnReset->setAutoRaise(true);
  // The four channels end at row 4 and row 5 is the stretching one, so row 6 puts the button at
  // the bottom of the page.
  if (auto* grid = qobject_cast<QGridLayout*>(tsColor4->layout())) grid->addWidget(btnReset, 6, 2, Qt::AlignRight);
  pmReset = new QMenu(this);
  pmReset->setObjectName("pmReset");
  for (En_ChannelPreset preset : {En_ChannelPreset::ABI, En_ChannelPreset::MegaBACE, En_ChannelPreset::Beckman}) {
    QAction* item = pmReset->addAction(kChannelPresetCaptions[static_cast<size_t>(preset)]);
    // The preset is captured by value because the loop variable is gone by the time the item is
    // chosen.
    connect(item, &QAction::triggered, this, [this, preset] { PresetClick(preset); });
  }
  chkAutoAdjustChannel = new QCheckBox("Auto Set Channels", this);
  chkAutoAdjustChannel->setObjectName("chkAutoAdjustChannel");
  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  // clicked comes from the user, not from setChecked, so ShowForm can set the box without starting
  // this handler.
  connect(chkAutoAdjustChannel, &QCheckBox::clicked, this, [this] { chkAutoAdjustChannelClick(); });
  connect(btnReset, &QToolButton::clicked, this, [this] { btnResetClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkAutoAdjustChannel);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  // Comes last because showing a form writes to the widgets of all three pages and then reads them
  // back through ApplyEnabling.
  ShowForm(ChannelSettingsForm::load(FragConfig));
}

bool TDlgAdjustChannel::Execute(QWidget* owner) {
  TDlgAdjustChannel dialog(owner);
  return ui::runDialog(dialog) == QDialog::Accepted;
}

ChannelSettingsForm TDlgAdjustChannel::ReadForm() const {
  ChannelSettingsForm form;
  for (size_t i = 0; i < 4; ++i) {
    form.Colors4[i] = cbCh4Color[i]->currentIndex();
    form.Names4[i] = ui::fromQString(edCh4Color[i]->text());
  }
  for (size_t i = 0; i < 5; ++i) {
    form.Colors5[i] = cbCh5Color[i]->currentIndex();
    form.Names5[i] = ui::fromQString(edCh5Color[i]->text());
  }
  for (size_t i = 0; i < 6; ++i) {
    form.Colors6[i] = cbCh6Color[i]->currentIndex();
    form.Names6[i] = ui::fromQString(edCh6Color[i]->text());
  }
  form.AutoAdjust = chkAutoAdjustChannel->isChecked();
  // PagesEnabled has no widget of its own; it is worked out here from the form just read, so
  // callers get a flag that fits the check box.
  ChannelSettingsForm::enabling(form);
  return form;
}

void TDlgAdjustChannel::ShowForm(const ChannelSettingsForm& form) {
  for (size_t i = 0; i < 4; ++i) {
    cbCh4Color[i]->setCurrentIndex(form.Colors4[i]);
    edCh4Color[i]->setText(ui::toQString(form.Names4[i]));
  }
  for (size_t i = 0; i < 5; ++i) {
    cbCh5Color[i]->setCurrentIndex(form.Colors5[i]);
    edCh5Color[i]->setText(ui::toQString(form.Names5[i]));
  }
  for (size_t i = 0; i < 6; ++i) {
    cbCh6Color[i]->setCurrentIndex(form.Colors6[i]);
    edCh6Color[i]->setText(ui::toQString(form.Names6[i]));
  }
  chkAutoAdjustChannel->setChecked(form.AutoAdjust);
  // Setting the check box above does not emit clicked, so the enabled state has to be brought up
  // to date here.
  ApplyEnabling();
}

void TDlgAdjustChannel::ApplyEnabling() {
  const ChannelSettingsForm form = ReadForm();
  // Only the tabs at index 1 and 2 are switched. The four-colour tab stays reachable, though the
  // loop below greys its controls, Reset included.
  PageControl1->setTabEnabled(1, form.PagesEnabled);
  PageControl1->setTabEnabled(2, form.PagesEnabled);
  for (QWidget* page : {tsColor4, tsColor5, tsColor6})
    for (QWidget* control : page->findChildren<QWidget*>()) control->setEnabled(form.PagesEnabled);
}

void TDlgAdjustChannel::chkAutoAdjustChannelClick() { ApplyEnabling(); }

void TDlgAdjustChannel::btnResetClick() {
  // Two pixels inside the button's right edge, at half its height; popup, never exec.
  pmReset->popup(btnReset->mapToGlobal(QPoint(btnReset->width() - 2, btnReset->height() / 2)));
}

void TDlgAdjustChannel::PresetClick(En_ChannelPreset preset) {
  // Starting from the widgets keeps unsaved edits in whatever the preset leaves alone. The result
  // goes back to the widgets only and is not stored until OK.
  ChannelSettingsForm form = ReadForm();
  ChannelSettingsForm::applyPreset(form, preset);
  ShowForm(form);
}

void TDlgAdjustChannel::btnOkClick() {
  const ChannelSettingsForm form = ReadForm();
  // An error keeps the dialog open with the entries as typed, and nothing is stored.
  if (const std::optional<St_FormError> error = ChannelSettingsForm::validate(form)) {
    ui::message(error->text, error->caption, error->flags);
    if (auto* field = findChild<QWidget*>(ui::toQString(ChannelSettingsForm::fieldName(error->field)))) {
      // BuildPage makes the page the parent of its boxes and edits, so the parent is the tab to
      // bring forward. This comes before setFocus, since a field on a hidden page cannot take the
      // keys.
      PageControl1->setCurrentWidget(field->parentWidget());
      field->setFocus();
    }
    return;
  }
  ChannelSettingsForm::store(form, FragConfig);
  accept();
}

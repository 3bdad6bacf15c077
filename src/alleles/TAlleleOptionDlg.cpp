// TAlleleOptionDlg.cpp: the recall options dialog bound to its form: every handler reads the
// widgets into the form, runs the form's rule and shows the form again.
#include "alleles/TAlleleOptionDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/headless/DyeColors.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "ui/core/services.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

namespace {

// Lets the user edit a St_RecallOption through form_, which holds the values, the enabled flags
// and the rules, while the widgets only mirror it. The constructor builds the widgets, initializes
// the form and shows it; from then on a change runs ReadForm, a rule of the form, then ShowForm.
// The showing_ flag keeps ShowForm's own writes from starting that cycle again. OK ends in done,
// which stores the form and stays open if a text does not convert. The panel manager and the
// importer are reached through these two hooks, shared by all dialogs of this class.
TRecallPanelChooser gChooser = nullptr;
TRecallPanelImporter gImporter = nullptr;

// Indexed by dye like DyeDrawColors and DyeColorNames, so the three must keep the same order.
const char* const kDyeButtonNames[St_RecallOption::kDyes] = {"spbBlue", "spbGreen", "spbYellow",
                                                             "spbRed",  "spbOrange", "spbPurple"};
// The index is not checked and must lie within DyeDrawColors.
QColor DyeColour(int dye) { return ui::toQColor(ui::Color::fromTColor(DyeDrawColors[dye])); }

// Draws a 12 pixel square with a clear rim of one pixel in a 14 pixel icon. The outline is given
// as 11 wide because a one pixel pen covers one more than the width, pixels 1 to 12, the same as
// the fill.
QIcon DyeIcon(const QColor& colour) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(1, 1, 12, 12, colour);
  painter.setPen(Qt::gray);
  painter.drawRect(1, 1, 11, 11);
  return QIcon(pixmap);
}

QString Q(const std::string& s) { return ui::toQString(s); }

}  // namespace

// Without samples the form is told of 0 dyes.
TAlleleOptionDlg::TAlleleOptionDlg(St_ProjectSettings& settings, ClSampleArray* samples, St_RecallOption& option,
                                   QWidget* owner)
    : QDialog(owner), form_(settings, option, samples ? int(samples->DyeCount) : 0), samples_(samples) {
  setObjectName("AlleleOptionDlg");
  setWindowTitle("Options - Allele Call");
  BuildWidgets();
  // Init has to come before ShowForm, which copies the form's values to the widgets, and before
  // the caption is read for the window title.
  form_.Init();
  setWindowTitle(Q(form_.caption));
  ShowForm();
}

TAlleleOptionDlg::~TAlleleOptionDlg() = default;

// Returns true only when the dialog was accepted; without a dialog service it returns false and
// leaves the option untouched.
bool TAlleleOptionDlg::Execute(QWidget* owner, int scope, St_RecallOption& option, ClProject* project,
                               St_ProjectSettings& settings) {
  if (!ui::services().dialogs) return false;
  // Set before the dialog is built, since the form is constructed from the option. It stays set
  // even if the user cancels. The cast keeps one byte, so a scope of 256 would become 0.
  option.scope = uint8_t(scope);
  TAlleleOptionDlg dialog(settings, project ? &project->Samples : nullptr, option, owner);
  return ui::services().dialogs->exec(dialog) == QDialog::Accepted;
}

// A null hook is allowed and greys its button. ShowForm works that out, so a dialog already open
// follows a new hook only at its next ShowForm.
void TAlleleOptionDlg::SetPanelManagerHooks(TRecallPanelChooser chooser, TRecallPanelImporter importer) {
  gChooser = chooser;
  gImporter = importer;
}

// ---- Widgets

void TAlleleOptionDlg::BuildWidgets() {
  // The helpers make each widget a child of the dialog; adding it to a group's layout moves it
  // under that group, so hiding or disabling the group takes the widget along.
  auto spin = [this](const char* name, int min, int max, int step = 1, const char* hint = nullptr) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    // The spin box clamps to this range, so a form value outside it is changed by being shown and
    // comes back clamped from ReadForm.
    s->setRange(min, max);
    s->setSingleStep(step);
    if (hint) s->setToolTip(hint);
    return s;
  };
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaximumWidth(70);
    return e;
  };
  auto check = [this](const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    return c;
  };
  auto label = [this](const char* text) { return new QLabel(text, this); };
  auto tool = [this](const char* name, const char* hint, const char* text) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(text);
    return b;
  };

  // Call Allele By
  grbCallBy = new QGroupBox("Call Allele By", this);
  grbCallBy->setObjectName("grbCallBy");
  // The three radio buttons share one parent and so exclude each other without a button group.
  rdbByPanel = new QRadioButton("By Panel", grbCallBy);
  rdbByPanel->setObjectName("rdbByPanel");
  rdbByDye = new QRadioButton("By Dye", grbCallBy);
  rdbByDye->setObjectName("rdbByDye");
  rdbByMarker = new QRadioButton("By Marker", grbCallBy);
  rdbByMarker->setObjectName("rdbByMarker");
  cmbPanel = new QComboBox(grbCallBy);
  cmbPanel->setObjectName("cmbPanel");
  cmbPanel->setMinimumWidth(200);
  spbPanelEditor = tool("spbPanelEditor", "Panel Manager", "...");
  spbImportPanel = tool("spbImportPanel", "Import A Panel", "+");
  // A panel of its own lets ShowForm grey the whole dye row at once, while each button keeps its
  // own enabled state.
  pnlDyes = new QWidget(grbCallBy);
  pnlDyes->setObjectName("pnlDyes");
  auto* dyes = new QHBoxLayout(pnlDyes);
  dyes->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < St_RecallOption::kDyes; ++i) {
    spbDye[i] = new QToolButton(pnlDyes);
    spbDye[i]->setObjectName(kDyeButtonNames[i]);
    spbDye[i]->setToolTip(DyeColorNames[i]);
    // Checkable and in no exclusive group, so several dyes can be down together.
    spbDye[i]->setCheckable(true);
    // A dye that is down reads as pressed, as the speed buttons showed it.
    spbDye[i]->setStyleSheet("QToolButton { padding: 2px; border: 1px solid #a0a0a0; border-radius: 2px; }"
                             "QToolButton:checked { background: #c8d4e0; border: 1px solid #404858; }");
    spbDye[i]->setIcon(DyeIcon(DyeColour(i)));
    dyes->addWidget(spbDye[i]);
  }
  dyes->addStretch(1);
  cmbMarker = new QComboBox(grbCallBy);
  cmbMarker->setObjectName("cmbMarker");
  cmbMarker->setMinimumWidth(200);
  auto* by = new QGridLayout(grbCallBy);
  by->addWidget(rdbByPanel, 0, 0);
  by->addWidget(cmbPanel, 0, 1);
  by->addWidget(spbPanelEditor, 0, 2);
  by->addWidget(spbImportPanel, 0, 3);
  by->addWidget(rdbByDye, 1, 0);
  by->addWidget(pnlDyes, 1, 1, 1, 3);
  by->addWidget(rdbByMarker, 2, 0);
  by->addWidget(cmbMarker, 2, 1, 1, 3);
  by->setColumnStretch(1, 1);

  // Call Allele Options
  grbCallAlleleOptions = new QGroupBox("Call Allele Options", this);
  grbCallAlleleOptions->setObjectName("grbCallAlleleOptions");
  chkAlleleRange = check("chkAlleleRange", "Auto Range (bps)");
  lblAlleleStart = label("Start:");
  // The limits come from the form class, so box and form share one range.
  speAlleleStart = spin("speAlleleStart", RecallOptionForm::kStartMin, RecallOptionForm::kStartMax);
  lblAlleleEnd = label("End:");
  speAlleleEnd = spin("speAlleleEnd", RecallOptionForm::kEndMin, RecallOptionForm::kEndMax);
  spnIntensity = spin("spnIntensity", RecallOptionForm::kIntensityMin, RecallOptionForm::kIntensityMax, 10, "(50~32760)");
  spnMaxIntensity = spin("spnMaxIntensity", RecallOptionForm::kIntensityMin, RecallOptionForm::kIntensityMax, 10, "(50~32760)");
  spnNeighborPercent = spin("spnNeighborPercent", RecallOptionForm::kPercentMin, RecallOptionForm::kPercentMax);
  chbDiploidFilter = check("chbDiploidFilter", "Diploid Filter");
  edtScoreReject = edit("edtScoreReject");
  edtScoreConfirm = edit("edtScoreConfirm");
  auto* outside = new QGroupBox(" Outside Marker  ", grbCallAlleleOptions);
  auto* outsideLayout = new QGridLayout(outside);
  outsideLayout->addWidget(label("Min Intensity:"), 0, 0);
  outsideLayout->addWidget(spnIntensity, 0, 1);
  outsideLayout->addWidget(label("Max Intensity: "), 1, 0);
  outsideLayout->addWidget(spnMaxIntensity, 1, 1);
  auto* inside = new QGroupBox("Inside Marker  ", grbCallAlleleOptions);
  auto* insideLayout = new QGridLayout(inside);
  insideLayout->addWidget(label("High-Low Peak Filter:"), 0, 0);
  insideLayout->addWidget(spnNeighborPercent, 0, 1);
  insideLayout->addWidget(chbDiploidFilter, 1, 0, 1, 2);
  auto* score = new QGroupBox("Peak Score", grbCallAlleleOptions);
  // The row reads as one scale. With 5 and 15 typed it says Reject < 5 Check 15 < Pass, so the
  // first field ends the reject range and the second begins the pass range.
  auto* scoreLayout = new QHBoxLayout(score);
  scoreLayout->addWidget(label("Reject  < "));
  scoreLayout->addWidget(edtScoreReject);
  // The trailing underscore keeps this label apart from the check helper above.
  auto* check_ = label(" Check ");
  check_->setStyleSheet("color: red");
  scoreLayout->addWidget(check_);
  scoreLayout->addWidget(edtScoreConfirm);
  auto* pass = label("< Pass");
  pass->setStyleSheet("color: blue");
  scoreLayout->addWidget(pass);
  scoreLayout->addStretch(1);
  auto* callOptions = new QGridLayout(grbCallAlleleOptions);
  auto* range = new QHBoxLayout;
  range->addWidget(chkAlleleRange);
  range->addWidget(lblAlleleStart);
  range->addWidget(speAlleleStart);
  range->addWidget(lblAlleleEnd);
  range->addWidget(speAlleleEnd);
  range->addStretch(1);
  callOptions->addLayout(range, 0, 0, 1, 2);
  callOptions->addWidget(outside, 1, 0);
  callOptions->addWidget(inside, 1, 1);
  callOptions->addWidget(score, 2, 0, 1, 2);

  // Call Marker Options
  grbCallMarkerOptions = new QGroupBox("Call Marker Options", this);
  grbCallMarkerOptions->setObjectName("grbCallMarkerOptions");
  cboNucleotideRepeats = new QComboBox(grbCallMarkerOptions);
  cboNucleotideRepeats->setObjectName("cboNucleotideRepeats");
  edtLowerBoundary = edit("edtLowerBoundary");
  edtUpperBoundary = edit("edtUpperBoundary");
  // This check box sits inside its group, so ShowForm greys the fields one by one; disabling the
  // group would lock the check box too.
  grbPeakRecover = new QGroupBox(" Maize ", grbCallMarkerOptions);
  grbPeakRecover->setObjectName("grbPeakRecover");
  chbPeakRecover = check("chbPeakRecover", "Series Peak");
  edtPeakRecover = edit("edtPeakRecover");
  lblRefRecoverAlleleName = label(RecallOptionForm::kNoRefLabel);
  lblRefRecoverAlleleName->setObjectName("lblRefRecoverAlleleName");
  edtSeriesPeakPer = edit("edtSeriesPeakPer");
  lblSeriesPeakFrom = label("Do Series Peak from the Size:");
  lblSeriesPeakPer = label("Series Peak Percentage:");
  lblSeriesPeakPercent = label("%");
  auto* recover = new QGridLayout(grbPeakRecover);
  recover->addWidget(chbPeakRecover, 0, 0, 1, 3);
  recover->addWidget(lblSeriesPeakFrom, 1, 0);
  recover->addWidget(edtPeakRecover, 1, 1);
  recover->addWidget(lblRefRecoverAlleleName, 1, 2);
  recover->addWidget(lblSeriesPeakPer, 2, 0);
  recover->addWidget(edtSeriesPeakPer, 2, 1);
  recover->addWidget(lblSeriesPeakPercent, 2, 2);

  chbPlusAFilter = check("chbPlusAFilter", "N+1 Filter");
  // The group has no title because the check box placed above it serves as one. The check box
  // stays outside, so it can still be clicked while the group is disabled.
  rdgPlusAFilter = new QGroupBox(grbCallMarkerOptions);
  rdgPlusAFilter->setObjectName("rdgPlusAFilter");
  auto* plusA = new QGridLayout(rdgPlusAFilter);
  const char* plusACaptions[3] = {"Call Left Peak", "Call Right Peak", "Call Highest Peak "};
  // The button ids 0 to 2 are the values of plusAMethod: left, right, highest.
  auto* plusAGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    rdbPlusA[i] = new QRadioButton(plusACaptions[i], rdgPlusAFilter);
    rdbPlusA[i]->setObjectName(QString("rdbPlusA%1").arg(i));
    plusAGroup->addButton(rdbPlusA[i], i);
    plusA->addWidget(rdbPlusA[i], i, 0);
  }
  // The two ratios stand beside the left and right choices in rows 0 and 1; the highest choice has
  // none.
  cseLeftPeakRatio = spin("cseLeftPeakRatio", 0, RecallOptionForm::kRatioMax);
  lblLeftPercent = label("%");
  cseRightPeakRatio = spin("cseRightPeakRatio", 0, RecallOptionForm::kRatioMax);
  lblRightPercent = label("%");
  plusA->addWidget(cseLeftPeakRatio, 0, 1);
  plusA->addWidget(lblLeftPercent, 0, 2);
  plusA->addWidget(cseRightPeakRatio, 1, 1);
  plusA->addWidget(lblRightPercent, 1, 2);

  auto* intensity = new QGroupBox(" Intensity Filter  ", grbCallMarkerOptions);
  cseMinIntensity = spin("cseMinIntensity", RecallOptionForm::kIntensityMin, RecallOptionForm::kIntensityMax, 10, "(50~32760)");
  cseMaxIntensity = spin("cseMaxIntensity", RecallOptionForm::kIntensityMin, RecallOptionForm::kIntensityMax, 10, "(50~32760)");
  auto* intensityLayout = new QGridLayout(intensity);
  intensityLayout->addWidget(label("Minimum: "), 0, 0);
  intensityLayout->addWidget(cseMinIntensity, 0, 1);
  intensityLayout->addWidget(label("Maximum: "), 1, 0);
  intensityLayout->addWidget(cseMaxIntensity, 1, 1);

  chb2bpFilter = check("chb2bpFilter", "Neighbor Peak Filter");
  grb2bpFilter = new QGroupBox(grbCallMarkerOptions);
  grb2bpFilter->setObjectName("grb2bpFilter");
  cse2bpFilterPercentLeft = spin("cse2bpFilterPercentLeft", RecallOptionForm::kPercentMin, RecallOptionForm::kPercentMax, 1, "(0~100)");
  cse2bpFilterPercentRight = spin("cse2bpFilterPercentRight", RecallOptionForm::kPercentMin, RecallOptionForm::kPercentMax, 1, "(0~100)");
  auto* twoBp = new QGridLayout(grb2bpFilter);
  // These labels are kept as members, unlike most, because ShowForm greys them along with their
  // boxes.
  lbl2bpLeft = label("Left:");
  lbl2bpRight = label("Right:");
  twoBp->addWidget(lbl2bpLeft, 0, 0);
  twoBp->addWidget(cse2bpFilterPercentLeft, 0, 1);
  twoBp->addWidget(lbl2bpRight, 1, 0);
  twoBp->addWidget(cse2bpFilterPercentRight, 1, 1);

  auto* marker = new QGridLayout(grbCallMarkerOptions);
  auto* top = new QHBoxLayout;
  top->addWidget(label("Nucleotide Repeats:"));
  top->addWidget(cboNucleotideRepeats);
  top->addSpacing(12);
  top->addWidget(label("Boundary:"));
  top->addWidget(edtLowerBoundary);
  top->addWidget(label("To"));
  top->addWidget(edtUpperBoundary);
  top->addStretch(1);
  marker->addLayout(top, 0, 0, 1, 2);
  marker->addWidget(grbPeakRecover, 1, 0, 1, 2);
  auto* plusABox = new QVBoxLayout;
  plusABox->addWidget(chbPlusAFilter);
  plusABox->addWidget(rdgPlusAFilter);
  marker->addLayout(plusABox, 2, 0);
  auto* twoBpBox = new QVBoxLayout;
  twoBpBox->addWidget(chb2bpFilter);
  twoBpBox->addWidget(grb2bpFilter);
  marker->addLayout(twoBpBox, 2, 1);
  marker->addWidget(intensity, 3, 0, 1, 2);

  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grbCallBy);
  layout->addWidget(grbCallAlleleOptions);
  layout->addWidget(grbCallMarkerOptions);
  layout->addStretch(1);
  layout->addLayout(buttons);

  // Joins a signal to a handler that is skipped while ShowForm writes to the widgets. The inner
  // lambda takes no arguments, so signals with different parameters can all use it.
  auto on = [this](auto* sender, auto signal, void (TAlleleOptionDlg::*handler)()) {
    connect(sender, signal, this, [this, handler] {
      if (!showing_) (this->*handler)();
    });
  };
  // The toggled signal also comes from the button being switched off, which is why the three mode
  // handlers test isChecked first.
  on(rdbByPanel, &QRadioButton::toggled, &TAlleleOptionDlg::rdbByPanelClick);
  on(rdbByDye, &QRadioButton::toggled, &TAlleleOptionDlg::rdbByDyeClick);
  on(rdbByMarker, &QRadioButton::toggled, &TAlleleOptionDlg::rdbByMarkerClick);
  on(cmbMarker, &QComboBox::currentIndexChanged, &TAlleleOptionDlg::cmbMarkerChange);
  on(chkAlleleRange, &QCheckBox::toggled, &TAlleleOptionDlg::chkAlleleRangeClick);
  on(chbPeakRecover, &QCheckBox::toggled, &TAlleleOptionDlg::chbPeakRecoverClick);
  // Sent on Enter or when the field loses focus, not at each key, so ShowForm does not rewrite the
  // text while it is being typed.
  on(edtPeakRecover, &QLineEdit::editingFinished, &TAlleleOptionDlg::edtPeakRecoverExit);
  on(chbPlusAFilter, &QCheckBox::toggled, &TAlleleOptionDlg::chbPlusAFilterClick);
  on(plusAGroup, &QButtonGroup::idToggled, &TAlleleOptionDlg::rdgPlusAFilterClick);
  on(chb2bpFilter, &QCheckBox::toggled, &TAlleleOptionDlg::chb2bpFilterClick);
  // These connect directly, since ShowForm's changes to the buttons never cause a clicked signal.
  connect(spbPanelEditor, &QToolButton::clicked, this, [this] { spbPanelEditorClick(); });
  connect(spbImportPanel, &QToolButton::clicked, this, [this] { spbImportPanelClick(); });
  // The accept slot calls the virtual done, so OK passes through the override below and may be
  // refused there.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes the whole form to the widgets, values first and then visibility and enabled states.
// Anything typed since the last ReadForm is overwritten, so a handler must read before it shows.
void TAlleleOptionDlg::ShowForm() {
  // Raised before the first write: without it, filling a combo box or setting a check box would
  // call a handler, which would read half-written widgets back into the form.
  showing_ = true;
  const RecallOptionForm& f = form_;
  // The index is set after the items because adding to an empty box selects its first entry by
  // itself. An index of -1 leaves nothing selected.
  auto fill = [](QComboBox* box, const std::vector<std::string>& items, int index) {
    box->clear();
    for (const std::string& s : items) box->addItem(Q(s));
    box->setCurrentIndex(index);
  };
  fill(cmbPanel, f.panels, f.panelIndex);
  ui::fitComboToNames(*cmbPanel);
  fill(cmbMarker, f.markers, f.markerIndex);
  // The entries never change, so they are added once. They run from 1, so index 2 shows 3.
  if (cboNucleotideRepeats->count() != RecallOptionForm::kRepeatEntries) {
    cboNucleotideRepeats->clear();
    for (int k = 1; k <= RecallOptionForm::kRepeatEntries; ++k) cboNucleotideRepeats->addItem(QString::number(k));
  }
  cboNucleotideRepeats->setCurrentIndex(f.repeatIndex);
  // Checking the button of the current mode unchecks the others, so the order of these lines does
  // not matter as long as mode is one of the three.
  rdbByPanel->setChecked(f.mode == St_RecallOption::ByPanel);
  rdbByDye->setChecked(f.mode == St_RecallOption::ByDye);
  rdbByMarker->setChecked(f.mode == St_RecallOption::ByMarker);
  for (int i = 0; i < St_RecallOption::kDyes; ++i) {
    spbDye[i]->setEnabled(f.dyeEnabled[i]);
    // Works on a disabled button too, so a dye that cannot be clicked still shows its stored
    // state.
    spbDye[i]->setChecked(f.dyeDown[i]);
  }
  chkAlleleRange->setChecked(f.autoRange);
  speAlleleStart->setValue(f.alleleStart);
  speAlleleEnd->setValue(f.alleleEnd);
  spnIntensity->setValue(f.minIntensity);
  spnMaxIntensity->setValue(f.maxIntensity);
  spnNeighborPercent->setValue(f.neighborPercent);
  chbDiploidFilter->setChecked(f.diploidFilter);
  edtScoreReject->setText(Q(f.rejectScore));
  edtScoreConfirm->setText(Q(f.confirmScore));
  edtLowerBoundary->setText(Q(f.lowerBoundary));
  edtUpperBoundary->setText(Q(f.upperBoundary));
  chbPeakRecover->setChecked(f.peakRecover);
  edtPeakRecover->setText(Q(f.peakRecoverSize));
  lblRefRecoverAlleleName->setText(Q(f.refLabel));
  edtSeriesPeakPer->setText(Q(f.seriesPeakPercent));
  chbPlusAFilter->setChecked(f.plusA);
  // A method outside 0 to 2 falls back to the highest peak: 1 gives button 1, while -1 and 3 both
  // give button 2.
  rdbPlusA[f.plusAMethod >= 0 && f.plusAMethod < 3 ? f.plusAMethod : 2]->setChecked(true);
  cseLeftPeakRatio->setValue(f.leftRatio);
  cseRightPeakRatio->setValue(f.rightRatio);
  cseMinIntensity->setValue(f.markerMinIntensity);
  cseMaxIntensity->setValue(f.markerMaxIntensity);
  chb2bpFilter->setChecked(f.twoBpFilter);
  cse2bpFilterPercentLeft->setValue(f.twoBpLeft);
  cse2bpFilterPercentRight->setValue(f.twoBpRight);

  grbCallAlleleOptions->setVisible(f.callOptionsVisible);
  grbCallMarkerOptions->setVisible(f.markerOptionsVisible);
  cmbPanel->setEnabled(f.panelEnabled);
  // Needs both the form's consent and a hook, as the click would have nothing to call otherwise.
  spbPanelEditor->setEnabled(f.panelEnabled && gChooser);
  spbImportPanel->setEnabled(f.panelEnabled && gImporter);
  pnlDyes->setEnabled(f.dyesEnabled);
  cmbMarker->setEnabled(f.markerBoxEnabled);
  // The labels are greyed together with the boxes they name.
  for (QWidget* w : std::initializer_list<QWidget*>{lblAlleleStart, speAlleleStart, lblAlleleEnd, speAlleleEnd})
    w->setEnabled(f.alleleRangeEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{lblSeriesPeakFrom, edtPeakRecover, lblRefRecoverAlleleName, lblSeriesPeakPer,
                                                    edtSeriesPeakPer, lblSeriesPeakPercent})
    w->setEnabled(f.peakRecoverEnabled);
  rdgPlusAFilter->setEnabled(f.plusARadioEnabled);
  cseLeftPeakRatio->setEnabled(f.leftRatioEnabled);
  lblLeftPercent->setEnabled(f.leftRatioEnabled);
  cseRightPeakRatio->setEnabled(f.rightRatioEnabled);
  lblRightPercent->setEnabled(f.rightRatioEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{lbl2bpLeft, cse2bpFilterPercentLeft, lbl2bpRight, cse2bpFilterPercentRight})
    w->setEnabled(f.twoBpEnabled);
  // The boundaries are for display only in every mode. ReadForm still reads them and gets back the
  // text shown here.
  edtLowerBoundary->setEnabled(false);
  edtUpperBoundary->setEnabled(false);
  // Lowered only after the last write; from here on a change is taken as the user's.
  showing_ = false;
}

// Takes over every input at once, not just the one that changed, so the ShowForm that follows
// cannot undo other unsaved edits. The enabled and visible flags are not read, as the form decides
// those.
void TAlleleOptionDlg::ReadForm() {
  RecallOptionForm& f = form_;
  // A combo box without a selection gives -1, so the form's indexes can be negative.
  f.panelIndex = cmbPanel->currentIndex();
  f.markerIndex = cmbMarker->currentIndex();
  // By Panel is the answer when neither of the other two is checked.
  f.mode = rdbByMarker->isChecked() ? St_RecallOption::ByMarker : rdbByDye->isChecked() ? St_RecallOption::ByDye : St_RecallOption::ByPanel;
  for (int i = 0; i < St_RecallOption::kDyes; ++i) f.dyeDown[i] = spbDye[i]->isChecked();
  f.autoRange = chkAlleleRange->isChecked();
  f.alleleStart = speAlleleStart->value();
  f.alleleEnd = speAlleleEnd->value();
  f.minIntensity = spnIntensity->value();
  f.maxIntensity = spnMaxIntensity->value();
  f.neighborPercent = spnNeighborPercent->value();
  f.diploidFilter = chbDiploidFilter->isChecked();
  // The scores are kept as typed text, so a half-finished number does not fail here.
  f.rejectScore = ui::fromQString(edtScoreReject->text());
  f.confirmScore = ui::fromQString(edtScoreConfirm->text());
  f.repeatIndex = cboNucleotideRepeats->currentIndex();
  f.lowerBoundary = ui::fromQString(edtLowerBoundary->text());
  f.upperBoundary = ui::fromQString(edtUpperBoundary->text());
  f.peakRecover = chbPeakRecover->isChecked();
  f.peakRecoverSize = ui::fromQString(edtPeakRecover->text());
  f.seriesPeakPercent = ui::fromQString(edtSeriesPeakPer->text());
  f.plusA = chbPlusAFilter->isChecked();
  // If no button is checked, plusAMethod keeps its former value.
  for (int i = 0; i < 3; ++i)
    if (rdbPlusA[i]->isChecked()) f.plusAMethod = i;
  f.leftRatio = cseLeftPeakRatio->value();
  f.rightRatio = cseRightPeakRatio->value();
  f.markerMinIntensity = cseMinIntensity->value();
  f.markerMaxIntensity = cseMaxIntensity->value();
  f.twoBpFilter = chb2bpFilter->isChecked();
  f.twoBpLeft = cse2bpFilterPercentLeft->value();
  f.twoBpRight = cse2bpFilterPercentRight->value();
}

// ---- Handlers

void TAlleleOptionDlg::rdbByPanelClick() {
  // Switching from dye to panel signals both buttons; only the one now checked goes on, so the
  // form is processed once.
  if (!rdbByPanel->isChecked()) return;
  ReadForm();
  form_.SetMode(St_RecallOption::ByPanel);
  ShowForm();
}

void TAlleleOptionDlg::rdbByDyeClick() {
  if (!rdbByDye->isChecked()) return;
  ReadForm();
  form_.SetMode(St_RecallOption::ByDye);
  ShowForm();
}

void TAlleleOptionDlg::rdbByMarkerClick() {
  if (!rdbByMarker->isChecked()) return;
  ReadForm();
  form_.SetMode(St_RecallOption::ByMarker);
  ShowForm();
}

// Writes the handlers that only read, apply the form's rule and show. Handler and rule share one
// name, so a new one needs a method in both classes, a line below and a connection in
// BuildWidgets.
#define ALLELE_OPTION_HANDLER(name)  \
  void TAlleleOptionDlg::name() {    \
    ReadForm();                      \
    form_.name();                    \
    ShowForm();                      \
  }
ALLELE_OPTION_HANDLER(cmbMarkerChange)
ALLELE_OPTION_HANDLER(chkAlleleRangeClick)
ALLELE_OPTION_HANDLER(chbPeakRecoverClick)
ALLELE_OPTION_HANDLER(edtPeakRecoverExit)
ALLELE_OPTION_HANDLER(chbPlusAFilterClick)
ALLELE_OPTION_HANDLER(rdgPlusAFilterClick)
ALLELE_OPTION_HANDLER(chb2bpFilterClick)
#undef ALLELE_OPTION_HANDLER

void TAlleleOptionDlg::spbPanelEditorClick() {
  // The hook may have been taken away since the button was last enabled, so it is tested again.
  if (!gChooser) return;
  ReadForm();
  std::string selected;
  // Index 0 or -1 passes an empty name, so a panel is preselected only from index 1 on. If the
  // chooser returns false, the widgets stay as they are and nothing is shown anew.
  if (!gChooser(samples_, &form_.settings, form_.panelIndex > 0 ? form_.SelectedPanel() : std::string(), selected)) return;
  // The chooser was given the samples and settings and may have changed the panels, so the list is
  // refilled before the chosen name is looked up in it.
  form_.FillPanelList();
  // An empty name leaves the selection as FillPanelList set it.
  if (!selected.empty()) form_.SelectPanel(selected);
  ShowForm();
}

void TAlleleOptionDlg::spbImportPanelClick() {
  if (!gImporter) return;
  ReadForm();
  std::string selected;
  // Unlike the chooser, the importer gets no current panel. When it returns false the panel list
  // is not refilled.
  if (!gImporter(samples_, &form_.settings, selected)) return;
  form_.FillPanelList();
  if (!selected.empty()) form_.SelectPanel(selected);
  ShowForm();
}

// OK, Cancel and the Escape key all end here. Only an accepted result reads the widgets and stores
// the form; any other closes without calling StoreOnOk.
void TAlleleOptionDlg::done(int result) {
  if (result == QDialog::Accepted) {
    ReadForm();
    try {
      // Must come before QDialog::done: once that has run, the dialog is closed and a text that
      // does not convert could no longer be corrected.
      form_.StoreOnOk();
    } catch (const EConvertError& e) {
      // The dialog stays open so that the text can be corrected or the dialog cancelled.
      ui::message(e.what(), "Error", MsgBox::kOk | MsgBox::kIconError);
      return;
    }
  }
  QDialog::done(result);
}

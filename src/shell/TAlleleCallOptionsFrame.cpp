// TAlleleCallOptionsFrame.cpp: the "Additional" page bound to its form.
#include "shell/TAlleleCallOptionsFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "model/St_ProjectSettings.h"
#include "shell/headless/AlleleCallForm.h"
#include "ui/qt/qt_convert.h"

namespace {

// The colour is set on WindowText, the palette role a QLabel draws its text with, on a copy of the
// label's own palette so that the other roles stay as they were.
QLabel* ColouredLabel(QWidget* parent, const char* name, const char* caption, const QColor& color) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

}  // namespace

// Keeps a reference to the settings, not a copy, so they have to outlive the page.
TAlleleCallOptionsFrame::TAlleleCallOptionsFrame(QWidget* owner, ClProject&, St_ProjectSettings& settings)
    : TOptionsFrame(owner, 570, 263), settings_(settings) {
  setObjectName("AlleleCallOptionsFrame");
  PageCaption = "Additional";
  auto* group = new QGroupBox("Allele Evaluation", this);
  group->setObjectName("grpAlleleEvaluation");
  lbReject = ColouredLabel(group, "lbReject", "Reject  < ", Qt::red);
  edScoreReject = new QLineEdit(group);
  edScoreReject->setObjectName("edScoreReject");
  lbCheck = ColouredLabel(group, "lbCheck", " Check ", QColor(223, 148, 34));
  edScoreConfirm = new QLineEdit(group);
  edScoreConfirm->setObjectName("edScoreConfirm");
  lbPass = ColouredLabel(group, "lbPass", "< Pass", QColor(0, 128, 0));
  for (QLineEdit* edit : {edScoreReject, edScoreConfirm}) edit->setFixedWidth(60);
  // The row reads as one scale: with 0.3 and 0.6 in the edits it says "Reject < 0.3 Check 0.6 <
  // Pass", so the first edit is the lower threshold.
  auto* row = new QHBoxLayout;
  row->addWidget(lbReject);
  row->addWidget(edScoreReject);
  row->addWidget(lbCheck);
  row->addWidget(edScoreConfirm);
  row->addWidget(lbPass);
  row->addStretch(1);
  auto* column = new QVBoxLayout(group);
  column->addWidget(new QLabel("Peak Score:", group));
  column->addLayout(row);
  column->addStretch(1);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(12, 10, 12, 10);
  page->addWidget(group);
  page->addStretch(1);
  // Stored on OK even when never shown, so the edits start with the settings' scores.
  ShowScores();
}

// The title depends on the analysis type, so it is worked out again at each entry. The scores are
// reloaded too, which replaces any text in the edits that was not stored.
void TAlleleCallOptionsFrame::EnterPage() {
  PageTitle = AdditionalPageTitle(settings_.AnalysisType);
  PageDescription = "Set additional options related to the different analysis type";
  ShowScores();
}

// The form already carries the scores as text, so number formatting stays in AlleleCallForm and
// this page only moves strings.
void TAlleleCallOptionsFrame::ShowScores() {
  const AlleleCallForm form = AlleleCallForm::load(settings_);
  edScoreReject->setText(ui::toQString(form.RejectScore));
  edScoreConfirm->setText(ui::toQString(form.ConfirmScore));
}

// The braces fill the form in the order reject, confirm; swapping them would exchange the two
// thresholds without any error.
void TAlleleCallOptionsFrame::StoreScores() {
  AlleleCallForm::store({ui::fromQString(edScoreReject->text()), ui::fromQString(edScoreConfirm->text())}, settings_);
}

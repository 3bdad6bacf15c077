// TAlleleInfoDlg.cpp: the peak info dialog's read-only fields.
#include "alleles/TAlleleInfoDlg.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// The class library's clMoneyGreen.
constexpr uint32_t kMoneyGreen = 0xC0DCC0;

}  // namespace

TAlleleInfoDlg::TAlleleInfoDlg(QWidget* owner) : QDialog(owner) {
  setObjectName("AlleleInfoDlg");
  setWindowTitle("Alelle Peak Info");
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  auto* fields = new QFormLayout(Bevel1);
  // Makes one read-only field and adds it as the next row, so the order of the calls below is the
  // order on screen. Read-only rather than disabled keeps the text selectable for copying.
  auto field = [this, fields](const char* name, const char* label) {
    auto* e = new QLineEdit(Bevel1);
    e->setObjectName(name);
    e->setReadOnly(true);
    QPalette p = e->palette();
    // A TColor holds blue, green and red from high to low byte; in 0xC0DCC0 blue and red are both
    // C0, so only the green DC stands out.
    p.setColor(QPalette::Base, ui::toQColor(ui::Color::fromTColor(kMoneyGreen)));
    e->setPalette(p);
    fields->addRow(new QLabel(label, Bevel1), e);
    return e;
  };
  edSample = field("edSample", "Sample:");
  edDye = field("edDye", "Dye:");
  edSize = field("edSize", "Size:");
  edMarker = field("edMarker", "Marker:");
  edAllele = field("edAllele", "Allele:");
  edScore = field("edScore", "Score:");
  edComments = field("edComments", "Comments:");
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel1);
  layout->addLayout(buttons);
  // The size is fixed, so a long text may not fit its field; Fill therefore repeats the sample and
  // the comments as tool tips.
  setFixedSize(330, 236);
}

void TAlleleInfoDlg::ShowPeakInfo(ClSample* sample, St_AllelePeak* peak) {
  if (!peak || !ui::services().dialogs) return;
  // The dialog lives on the stack: exec has to run it to its end before this method returns. It is
  // filled first, so it opens with its texts in place.
  TAlleleInfoDlg dialog;
  dialog.Fill(AlleleInfoForm::load(sample, *peak));
  ui::services().dialogs->exec(dialog);
}

void TAlleleInfoDlg::Fill(const AlleleInfoForm& f) {
  edSample->setText(ui::toQString(f.sample));
  edSample->setToolTip(ui::toQString(f.sample));
  edDye->setText(ui::toQString(f.dye));
  // Starts from the field's own palette, so the green base stays and only the text takes the dye's
  // color.
  QPalette p = edDye->palette();
  p.setColor(QPalette::Text, ui::toQColor(ui::Color::fromTColor(f.dyeColor)));
  edDye->setPalette(p);
  edSize->setText(ui::toQString(f.size));
  edMarker->setText(ui::toQString(f.marker));
  edAllele->setText(ui::toQString(f.allele));
  edScore->setText(ui::toQString(f.score));
  edComments->setText(ui::toQString(f.comments));
  edComments->setToolTip(ui::toQString(f.comments));
}

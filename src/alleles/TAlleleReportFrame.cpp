// TAlleleReportFrame.cpp: the allele report's form, its help menu and the binding of the report
// grid frame's slots to the headless report.
#include "alleles/TAlleleReportFrame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/headless/AlleleReportHelp.h"
#include "alleles/headless/ClAlleleReportViewer.h"
#include "core/ClFragConfig.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// The help items' tag is their index in their table; a heading has none.
constexpr const char* kTag = "helpTag";

}  // namespace

TAlleleReportFrame::TAlleleReportFrame(QWidget* owner) : TReportFrame(owner) {
  setObjectName("TAlleleReportFrame");
  grdReport->grid().font = ui::FontSpec::pixels("Courier New", 11);

  pnlHelp = new QWidget(Panel1);
  pnlHelp->setObjectName("pnlHelp");
  pnlHelp->setFixedWidth(64);
  btnHelp = new QToolButton(pnlHelp);
  btnHelp->setObjectName("btnHelp");
  btnHelp->setText("Help");
  btnHelp->setAutoRaise(true);
  btnHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  btnHelp->setIconSize(QSize(14, 14));
  btnHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ui::FontSpec helpFont = ui::FontSpec::pixels("Times New Roman", 13);
  helpFont.bold = helpFont.italic = helpFont.underline = true;
  btnHelp->setFont(ui::toQFont(helpFont));
  QPalette blue = btnHelp->palette();
  blue.setColor(QPalette::ButtonText, ui::toQColor(ui::Color::fromTColor(ui::tc::clBlue)));
  btnHelp->setPalette(blue);
  auto* helpLayout = new QHBoxLayout(pnlHelp);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->addWidget(btnHelp);
  static_cast<QHBoxLayout*>(Panel1->layout())->addWidget(pnlHelp);

  PopActionHelp = new QMenu(this);
  PopActionHelp->setObjectName("PopActionHelp");
  miActionHelp = PopActionHelp->addAction("Report Table Actions:");
  miActionHelp->setObjectName("miActionHelp");
  N7 = PopActionHelp->addSeparator();
  N7->setObjectName("N7");
  miSeparator = PopActionHelp->addSeparator();
  miSeparator->setObjectName("miSeparator");
  miQualityReasonsHelp = PopActionHelp->addAction("Peak Quality Reasons:");
  miQualityReasonsHelp->setObjectName("miQualityReasonsHelp");
  N5 = PopActionHelp->addSeparator();
  N5->setObjectName("N5");
  connect(miActionHelp, &QAction::triggered, this, [this] { miActionHelpClick(miActionHelp); });
  connect(miQualityReasonsHelp, &QAction::triggered, this, [this] { miQualityReasonsHelpClick(miQualityReasonsHelp); });
  // The actions go in before miSeparator (after N7), the reasons at the end (after N5).
  auto topic = [this](const St_HelpEntry& entry, int tag, QAction* before, void (TAlleleReportFrame::*handler)(QAction*)) {
    QAction* item = nullptr;
    if (!entry.title || !*entry.title) {
      item = new QAction(PopActionHelp);
      item->setSeparator(true);
      tag = -1;
    } else {
      item = new QAction(ui::toQString(entry.title), PopActionHelp);
      connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    }
    item->setProperty(kTag, tag);
    PopActionHelp->insertAction(before, item);
  };
  for (int i = 0; i < kReportActionHelpCount; ++i)
    topic(ReportActionHelp[i], i, miSeparator, &TAlleleReportFrame::miActionHelpClick);
  for (int i = 0; i < kPeakQualityHelpCount; ++i)
    topic(PeakQualityHelp[i], i, nullptr, &TAlleleReportFrame::miQualityReasonsHelpClick);
  connect(btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });

  // The base constructor reached only its own operations.
  ClearReport();
}

TAlleleReportFrame::~TAlleleReportFrame() = default;

bool TAlleleReportFrame::ClearGrid() { return ClAlleleReport::ClearGrid(); }

void TAlleleReportFrame::WriteReportHeader(std::ostream& out) { ClAlleleReport::WriteReportHeader(out); }

std::string TAlleleReportFrame::GetDefaultFileName() { return ClAlleleReport::GetDefaultFileName(); }

void TAlleleReportFrame::BuildTable() { ClAlleleReport::BuildTable(); }

void TAlleleReportFrame::SetProject(ClProject* newProject, ClSampleViewer* newViewer) {
  TReportFrame::SetProject(newProject, newViewer);
  BindAlleleViewer(newViewer);
}

void TAlleleReportFrame::ValidateReportStyle() { ClAlleleReport::ValidateReportStyle(); }

void TAlleleReportFrame::ReloadReport() {
  ValidateReportStyle();
  TReportFrame::ReloadReport();
}

int TAlleleReportFrame::EditSettings() {
  const int style = reportSettings.style;
  const bool vertical = reportSettings.IsVertical;
  if (!TAlleleReportSettingDlg::Execute(&reportSettings)) return -1;
  return reportSettings.style != style || reportSettings.IsVertical != vertical ? 1 : 0;
}

void TAlleleReportFrame::ApplySettings() {
  markerFilter = nullptr;
  TReportFrame::ApplySettings();
}

void TAlleleReportFrame::SetCurrentMarker(ClLocus* marker) {
  markerFilter = marker;
  sortMarker = marker;
  if (alleleViewer) alleleViewer->ShowMarker(marker, true);
  RefreshTable(FragConfig.AutoSort, false);
}

void TAlleleReportFrame::btnHelpClick() {
  PopActionHelp->popup(btnHelp->mapToGlobal(QPoint(1, btnHelp->height() - 1)));
}

void TAlleleReportFrame::miActionHelpClick(QAction* sender) {
  ShowReportActionHelp(sender == miActionHelp, sender->property(kTag).toInt());
}

void TAlleleReportFrame::miQualityReasonsHelpClick(QAction* sender) {
  ShowPeakQualityHelp(sender == miQualityReasonsHelp, sender->property(kTag).toInt());
}

// TSampleChartFrame.cpp: sample traces on the top axis, the title bar and the saturation marks.
#include "charts/TSampleChartFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>

#include "charts/headless/DyeColors.h"
#include "model/ClSample.h"
#include "ui/core/services.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"

namespace {

// Records read from a project file may name any dye; one past the table is drawn black.
ui::Color dyeColor(int32_t dye) {
  const uint32_t c = dye >= 0 && dye < kDyeColorSlots ? DyeDrawColors[dye] : ui::tc::clBlack;
  return ui::Color::fromTColor(c);
}

// Plain text keeps Qt from reading a sample name that contains markup as rich text.
QLabel* titleLabel(QWidget* parent, Qt::Alignment align, int left, int right) {
  auto* label = new QLabel(parent);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setContentsMargins(left, 0, right, 0);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The data kind is fixed for the frame's life. It selects the stage read from the sample and
// decides the X scale in PositionToX.
TSampleChartFrame::TSampleChartFrame(QWidget* owner, int dataKind)
    : TParentChartFrame(owner), m_DataKind(int8_t(dataKind)) {
  resize(width(), 275);
  // From here HorizAxis() in the inherited code means the top axis; the bottom one is hidden
  // below.
  SetHorizontalAxis(ui::AxisId::Top);
  // Where the view is put away the chart's white wall stays.
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  Chart.setMargin(ui::Side::Bottom, 5);
  Chart.bottomAxis().setVisible(false);
  Chart.leftAxis().setLabelSeparation(50);
  ui::ChartAxis& top = Chart.axis(ui::AxisId::Top);
  top.setVisible(true);
  top.setLabelSeparation(40);

  // The first three series hold the saturation marks and stay empty until ShowSaturationMarks. The
  // colours set here are only defaults, as every bar added there brings its dye's colour.
  Series1 = &Chart.addSeries(ui::SeriesKind::Gantt, ui::AxisId::Top, ui::AxisId::Left);
  Series1->setColor(ui::Color::fromTColor(ui::tc::clRed));
  Series1->setPointer(ui::PointerStyle::Rectangle, 6);
  Series2 = &Chart.addSeries(ui::SeriesKind::Gantt, ui::AxisId::Top, ui::AxisId::Left);
  Series2->setColor(ui::Color::fromTColor(ui::tc::clGreen));
  Series2->setPointer(ui::PointerStyle::DiagCross, 2);
  Series3 = &Chart.addSeries(ui::SeriesKind::Gantt, ui::AxisId::Top, ui::AxisId::Left);
  Series3->setColor(ui::Color::fromTColor(ui::tc::clYellow));
  Series3->setPointer(ui::PointerStyle::Triangle, Series3->pointerSize());
  Series4 = &Chart.addSeries(ui::SeriesKind::Bars, ui::AxisId::Top, ui::AxisId::Left);
  Series4->setColor(ui::Color::fromTColor(ui::tc::clWhite));
  Series4->setBarWidthPercent(1);

  pnlTitle = new QFrame(this);
  pnlTitle->setObjectName("pnlTitle");
  pnlTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlTitle->setLineWidth(1);
  pnlTitle->setFixedHeight(kTitleHeight);
  pnlTitle->setAutoFillBackground(true);
  ui::FontSpec titleFont = ui::FontSpec::pixels("MS Sans Serif", 11);
  titleFont.color = ui::Color::fromTColor(ui::tc::clNavy);
  pnlTitle->setFont(ui::toQFont(titleFont));
  // The colour shows only because the panel fills its own background, which was switched on above.
  SetTitleColor(ui::tc::clBtnFace);

  pnlSampleName = titleLabel(pnlTitle, Qt::AlignLeft, 3, 3);
  pnlSampleName->setObjectName("pnlSampleName");
  pnlSampleName->hide();
  // The file name takes its designed 520 pixels where the frame has them; in a narrower frame
  // it is cut at its end (whole as its tool tip) instead of running under the close button.
  auto* file = new ui::ElidedLabel(pnlTitle);
  file->setHintWidth(520);
  pnlSampleFile = file;
  pnlSampleFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pnlSampleFile->setContentsMargins(2, 0, 2, 0);
  pnlSampleFile->setObjectName("pnlSampleFile");
  pnlSampleFile->setMaximumWidth(520);
  // This policy turns a right click into the customContextMenuRequested signal, which is connected
  // below to open the title menu.
  pnlSampleFile->setContextMenuPolicy(Qt::CustomContextMenu);
  pnlMousePos = titleLabel(pnlTitle, Qt::AlignRight, 5, 5);
  pnlMousePos->setObjectName("pnlMousePos");
  // The read-out takes the width left over by the other labels, which keeps its right-aligned text
  // against the reserved strip.
  pnlMousePos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  pnlReserved = new QWidget(pnlTitle);
  pnlReserved->setObjectName("pnlReserved");
  pnlReserved->setFixedWidth(kReservedWidth);

  auto* row = new QHBoxLayout(pnlTitle);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  row->addWidget(pnlSampleName);
  row->addWidget(pnlSampleFile);
  row->addWidget(pnlMousePos);
  row->addWidget(pnlReserved);
  // Index 0 puts the title bar above the chart host that the parent constructor placed in this
  // layout.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, pnlTitle);

  pmTitleBar = new QMenu(this);
  pmTitleBar->setObjectName("pmTitleBar");
  miCopyFileName = pmTitleBar->addAction("Copy File &Name");
  miCopyFileName->setObjectName("miCopyFileName");
  connect(miCopyFileName, &QAction::triggered, this, [this] { miCopyFileNameClick(); });
  connect(pnlSampleFile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmTitleBar->popup(pnlSampleFile->mapToGlobal(at)); });
}

TSampleChartFrame::~TSampleChartFrame() = default;

// Position 1234 is shown as 1234 for kind 0 and as 123.4 for the kinds above it.
double TSampleChartFrame::PositionToX(int position) { return m_DataKind > 0 ? position * 0.1 : position; }

// A weak signal is not stretched to the full height: the top is at least 200. The bottom is
// lowered by an eighth of the new span, so 0 to 80 becomes -25 to 200. An extent that already
// reaches 200 is returned as measured, and a false result passes through untouched.
bool TSampleChartFrame::GetDataYRange(int& min, int& max) {
  const bool ok = TParentChartFrame::GetDataYRange(min, max);
  if (ok && max < 200) {
    max = 200;
    min -= (max - min) / 8;
  }
  return ok;
}

// The left edge lies a fifth below the start, so a start of 1000 in kind 0 gives 800. Both bounds
// come from the range that RefreshView last stored, so refresh after a new sample before asking.
void TSampleChartFrame::GetDataXRange(float& min, float& max) {
  min = float(PositionToX(m_DataStart) * 0.8);
  max = float(PositionToX(m_DataEnd));
}

// The marks are not dye series, so they are cleared here in addition to the parent's work.
void TSampleChartFrame::ClearSeries(int count) {
  if (m_Sample) {
    Series1->clear();
    Series2->clear();
    Series3->clear();
  }
  TParentChartFrame::ClearSeries(count);
}

// A null item selects the blank sample, so m_Sample is set after every call and the result is
// always true, unlike the base. The base gets the address of the matrix inside the sample, so the
// sample must stay alive until ClearDataItem or the next item.
bool TSampleChartFrame::SetDataItem(void* item) {
  m_Sample = item ? static_cast<ClSample*>(item) : GetBlankSample();
  TParentChartFrame::SetDataItem(&m_Sample->GetData(m_DataKind)->Data);
  return true;
}

// The sample pointer is dropped last, because ClearSeries removes the marks only while it is set.
void TSampleChartFrame::ClearDataItem() {
  TParentChartFrame::ClearDataItem();
  m_Sample = nullptr;
}

// The labels and the data range are brought up to date before the parent refreshes, so that its
// work starts from the new range. Without a sample the old texts and range stay.
void TSampleChartFrame::RefreshView() {
  if (m_Sample) {
    const QString file = ui::toQString(m_Sample->GetFileName());
    pnlSampleFile->setText(file);
    // The tool tip carries the whole name, as the label may show it cut.
    pnlSampleFile->setToolTip(file);
    pnlSampleName->setText(ui::toQString(m_Sample->SampleName));
    int32_t start = 0, end = 0;
    m_Sample->GetDataRange(m_DataKind, start, end);
    m_DataStart = start;
    m_DataEnd = end;
  }
  TParentChartFrame::RefreshView();
}

void TSampleChartFrame::SetMousePosText(const std::string& text) { pnlMousePos->setText(ui::toQString(text)); }

// Only the title bar changes colour; the traces are not drawn again.
void TSampleChartFrame::Activate(bool active) {
  m_Active = active;
  SetTitleColor(active ? ui::tc::clGradientActiveCaption : ui::tc::clBtnFace);
}

void* TSampleChartFrame::GetDataItem() { return m_Sample; }

void TSampleChartFrame::ShowTitle(bool show) { pnlTitle->setVisible(show); }

// The old marks are removed first, so repeated calls do not pile up bars. Without a sample nothing
// is touched.
void TSampleChartFrame::ShowSaturationMarks() {
  if (!m_Sample) return;
  Series1->clear();
  Series2->clear();
  Series3->clear();
  const ClMatrixData* stage = m_Sample->GetData(m_DataKind);
  for (const ST_SaturatePeak& peak : stage->SaturatedPeaks) {
    if (!peak.Active) continue;
    const ui::Color c = dyeColor(peak.Dye);
    // Each active peak gets two bars over the same X span: one at -3, just under the zero line,
    // and one at the peak's height. A peak from 100 to 120 with height 8000 is marked at -3 and at
    // 8000.
    Series1->addGantt(peak.RebuildStart, peak.RebuildEnd, -3.0, c);
    Series3->addGantt(peak.RebuildStart, peak.RebuildEnd, peak.Height, c);
  }
  for (const ST_PeakUnderSaturate& under : stage->PeaksUnderSaturate) {
    if (!under.Flag) continue;
    // These marks span the plateau at its middle value, and entries without the flag are left out.
    Series2->addGantt(under.PlateauStart, under.PlateauEnd, under.MiddleValue, dyeColor(under.Dye));
  }
}

void TSampleChartFrame::miCopyFileNameClick() {
  // The name is taken from the sample, not from the label, so the copy is complete even when the
  // label is cut.
  if (!m_Sample) return;
  if (ui::Clipboard* clipboard = ui::services().clipboard) clipboard->setText(m_Sample->GetFileName());
}

void TSampleChartFrame::resizeEvent(QResizeEvent* event) {
  TParentChartFrame::resizeEvent(event);
  // A hidden host gets no size from the layout, so the chart is sized here to the frame less the
  // title bar. isHidden() reads the widget's own state, so the result also holds while the whole
  // window is not yet shown.
  if (m_Host && m_Host->isHidden()) Chart.setSize(width(), height() - (pnlTitle->isHidden() ? 0 : kTitleHeight));
}

// The palette is copied, changed and set back, and the text stays navy on both the active and the
// inactive title colour.
void TSampleChartFrame::SetTitleColor(uint32_t colour) {
  QPalette p = pnlTitle->palette();
  p.setColor(QPalette::Window, ui::toQColor(ui::Color::fromTColor(colour)));
  p.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(ui::tc::clNavy)));
  pnlTitle->setPalette(p);
}

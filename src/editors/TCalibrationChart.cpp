// TCalibrationChart.cpp: the calibration curve frame: chart look, data and double click.
#include "editors/TCalibrationChart.h"

#include <vector>

#include <QVBoxLayout>

#include "editors/headless/CalibrationCurve.h"
#include "model/ClSample.h"
#include "ui/qt/chart_host.h"

// Shows one red curve of small circles on a white chart and reports a left double click to its
// owner. The Chart member holds the content, and m_Host is the child widget that displays it and
// fills the frame. SetCalibrationChartSample feeds it: it remembers the sample, splits the sizing
// points into two arrays and passes them to SetData. A frame can be given another sample at any
// time.
TCalibrationChart::TCalibrationChart(QWidget* owner) : QFrame(owner) {
  setObjectName("CalibrationChart");
  resize(320, 240);
  Chart.setColor(ui::Color::fromTColor(ui::tc::clWhite));
  Chart.setBackWall(ui::Color::fromTColor(ui::tc::clWhite));
  Chart.setMargin(ui::Side::Top, 2);
  Chart.setMargin(ui::Side::Left, 2);
  Chart.setMargin(ui::Side::Right, 4);
  Chart.setMargin(ui::Side::Bottom, 2);
  Chart.setTitleVisible(true);
  Chart.setTitleAlignment(ui::TitleAlignment::Left);
  Chart.bottomAxis().setTitle("Frame");
  Chart.bottomAxis().setLabelsSize(10);
  Chart.leftAxis().setTitle("Size (bps)");
  Chart.leftAxis().setLabelsSize(20);
  Series1 = &Chart.addSeries(ui::SeriesKind::Line);
  Series1->setColor(ui::Color::fromTColor(ui::tc::clRed));
  Series1->setPointer(ui::PointerStyle::Circle, 2);
  // OnDblClick is tested at the moment of the click, so it may be set after construction or left
  // empty.
  Chart.onMouseDown = [this](const ui::PointerInput& in) {
    if (in.doubleClick && in.button == ui::MouseButton::Left && OnDblClick) OnDblClick(this);
  };
  m_Host = new ui::ChartHost(Chart, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_Host);
}

// Members are destroyed before the QWidget base deletes its children, so a host left to its parent
// would outlive Chart.
TCalibrationChart::~TCalibrationChart() {
  // The host's view listens to Chart, which dies after the children: drop it first.
  delete m_Host;
  m_Host = nullptr;
}

void TCalibrationChart::SetData(const float* scans, const float* sizesTenths, int n) {
  SetCalibrationCurve(Chart, *Series1, scans, sizesTenths, n);
}

void TCalibrationChart::SetTitle(const std::string& text, uint32_t color) {
  // Works on a copy of the present font, so face and size stay and the colour alone changes.
  ui::FontSpec font = Chart.titleFont();
  font.color = ui::Color::fromTColor(color);
  Chart.setTitleFont(font);
  Chart.setTitle(text);
}

// A null sample leaves both arrays empty, so n is 0 and the old curve goes. Sizes stay in tenths:
// a point (1200, 1500) means scan 1200 at 150 bp.
void SetCalibrationChartSample(TCalibrationChart& frame, ClSample* sample) {
  frame.Sample = sample;
  std::vector<float> scans, sizes;
  if (sample)
    for (const St_Point& p : sample->SizingPoints) {
      scans.push_back(static_cast<float>(p.x));
      sizes.push_back(static_cast<float>(p.y));
    }
  frame.SetData(scans.data(), sizes.data(), static_cast<int>(scans.size()));
}

// ClTraceGraphFrame.cpp: the off-screen chart and the page of the electropherogram export.
#include "printing/ClTraceGraphFrame.h"

#include <QFrame>
#include <QPainter>
#include <stdexcept>

#include "charts/ImageExport.h"
#include "charts/TSampleChartFrame.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/qt_convert.h"

ClTraceGraphFrame::ClTraceGraphFrame(std::unique_ptr<TSampleChartFrame> frame, MarkerScaler markers)
    : m_Frame(std::move(frame)), m_Markers(std::move(markers)) {
  m_Frame->SetPrintMode(true);
}

ClTraceGraphFrame::~ClTraceGraphFrame() = default;

int ClTraceGraphFrame::TitleHeight() const { return m_Frame->pnlTitle->isHidden() ? 0 : TSampleChartFrame::kTitleHeight; }

void ClTraceGraphFrame::SetFrameSize(int width, int height) {
  m_Frame->resize(width, height);
  // An unshown frame gets no resize event: its chart is sized here.
  m_Frame->Chart.setSize(width, height - TitleHeight());
}

int ClTraceGraphFrame::FrameWidth() const { return m_Frame->width(); }
int ClTraceGraphFrame::FrameHeight() const { return m_Frame->height(); }
int ClTraceGraphFrame::ChartHeight() const { return m_Frame->Chart.size().h; }

void ClTraceGraphFrame::SetSample(ClSample* sample) { m_Frame->SetDataItem(sample); }
void ClTraceGraphFrame::SetSeriesColors(const uint32_t* colours) { m_Frame->SetSeriesColors(colours); }

void ClTraceGraphFrame::ApplyDyeVisibility(const bool* visible, int count, bool reload) {
  m_Frame->ApplyDyeVisibility(visible, count, reload);
}

void ClTraceGraphFrame::AutoScaleMarkers(int start, int end, int dye) {
  if (m_Markers) m_Markers(*m_Frame, start, end, dye);
}

void ClTraceGraphFrame::SetBottomRange(double min, double max) {
  m_Frame->Chart.axis(m_Frame->HorizontalAxis()).setRange(min, max);
}

void ClTraceGraphFrame::SetLeftRange(double min, double max) {
  m_Frame->Chart.axis(ui::AxisId::Left).setRange(min, max);
}

void ClTraceGraphFrame::AutoScaleY() { m_Frame->AutoScaleY(); }

void ClTraceGraphImage::Reset(int width, int height) {
  m_Page = QImage(width, height, QImage::Format_RGB32);
  if (m_Page.isNull()) throw std::runtime_error("Not enough memory for a picture of the page");
  m_Page.fill(Qt::white);
}

void ClTraceGraphImage::DrawChart(ClTraceGraphChart& chart, int x, int y) {
  auto& frame = dynamic_cast<ClTraceGraphFrame&>(chart);
  ui::Chart& model = frame.Frame().Chart;
  const ui::ISize size = model.size();
  // One rendering is enough: its prepare step already re-lays the chart out once when a hook
  // asks for a margin, which is what drawing it twice was for.
  QPainter painter(&m_Page);
  ui::renderChart(model, painter, QRect(x, y, size.w, size.h));
}

void ClTraceGraphImage::WriteName(const std::string& name) {
  QPainter painter(&m_Page);
  ui::FontSpec font;
  font.bold = true;
  painter.setFont(ui::toQFont(font));
  painter.setPen(Qt::black);
  painter.drawText(QPoint(8, 2 + painter.fontMetrics().ascent()), ui::toQString(name));
}

bool ClTraceGraphImage::Save(const std::string& path, int imageType) { return SaveGraphicToFile(m_Page, path, imageType); }

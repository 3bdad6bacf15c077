// TQcPlotFrame.cpp: the gel image frame: its rows, painting, track bars, row hint and the
// utilities menu (clipboard, image file with its row list, own window).
#include "charts/TQcPlotFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "charts/ClChartController.h"
#include "charts/ImageExport.h"
#include "charts/TSampleViewerFrame.h"
#include "core/ClFragConfig.h"
#include "core/ClMatrix.h"
#include "core/FileIO.h"
#include "core/RunCursorSetup.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "ui/core/services.h"
#include "ui/core/text_metrics.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/tick_timer.h"

namespace {

// The size the utilities window had when it was last closed.
int gWindowWidth = 600;
int gWindowHeight = 460;

// Each pixel is converted to 32 bits first, so a scan line can be read as an array of QRgb
// whatever format the source had. The mask drops the top byte, which Format_RGB32 keeps at 0xFF:
// 0xFF102030 is stored as 0x102030.
ui::RgbImage toRgbImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  ui::RgbImage out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) out.set(x, y, uint32_t(line[x]) & 0xFFFFFFu);
  }
  return out;
}

// The position is set before the caller connects valueChanged, so building a bar does not run the
// change handler.
QSlider* trackBar(QWidget* parent, const char* name, int max, int page, int position) {
  auto* bar = new QSlider(Qt::Vertical, parent);
  bar->setObjectName(name);
  bar->setRange(1, max);
  bar->setPageStep(page);
  bar->setValue(position);
  // The class library's vertical track bar has its minimum at the top.
  bar->setInvertedAppearance(true);
  bar->setFixedWidth(TQcPlotFrame::kPanelWidth);
  return bar;
}

}  // namespace

// The parent constructor has already made m_Host and the layout that are rearranged further down.
// The closing calls need both track bars and m_Rows, so they stay last.
TQcPlotFrame::TQcPlotFrame(QWidget* owner) : TParentChartFrame(owner) {
  resize(415, 205);
  const ui::Color silver = ui::Color::fromTColor(ui::tc::clSilver);
  Chart.setColor(silver);
  Chart.setBackWall(silver);
  Chart.setTitle("Gel  Image");
  Chart.setTitleVisible(true);
  ui::FontSpec title = ui::FontSpec::points("Arial", 8);
  title.bold = true;
  title.color = ui::Color::fromTColor(ui::tc::clNavy);
  Chart.setTitleFont(title);
  Chart.bottomAxis().setGrid(false);
  ui::ChartAxis& rows = Chart.leftAxis();
  rows.setGrid(false);
  rows.setIncrement(1);
  rows.setInverted(true);
  rows.setLabelsSize(16);
  // Row n is centred on the value n, so a half unit on each side gives every band the same height;
  // this is the range for a single row.
  rows.setRange(0.5, 1.5);
  // An empty automatic axis: the controller then takes the first sample chart's X range.
  Chart.bottomAxis().setRange(0, 0);
  Series1 = &Chart.addSeries(ui::SeriesKind::Points, ui::AxisId::Bottom, ui::AxisId::Left);
  Series1->setColor(ui::Color::fromTColor(ui::tc::clBlack));
  Series1->setPointer(ui::PointerStyle::Dot, 1);

  // The image replaces the parent's after-draw and mouse read-out.
  Chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { ChartAfterDraw(ctx); };
  Chart.onMouseMove = [this](const ui::PointerInput& in) { ChartMouseMove(in); };
  // The press goes through the parent's handler first, also when it is the second press of a
  // double click.
  Chart.onMouseDown = [this](const ui::PointerInput& in) {
    ChartMouseDown(in);
    if (in.doubleClick && in.button == ui::MouseButton::Left) ChartDblClick(in.x, in.y);
  };
  Chart.onResize = [this] { FitRowLabels(); };

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(kPanelWidth);
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(white);
  Panel1->setAutoFillBackground(true);
  // Panel1 has no layout of its own. Its resize events reach eventFilter, which places the two
  // bars by hand.
  Panel1->installEventFilter(this);
  spdUtilities = new QToolButton(Panel1);
  spdUtilities->setObjectName("spdUtilities");
  spdUtilities->setText("=>");
  spdUtilities->setToolTip("Image Utilities");
  spdUtilities->setAutoRaise(true);
  spdUtilities->setGeometry(1, 1, 20, 19);
  connect(spdUtilities, &QToolButton::clicked, this, [this] { spdUtilitiesClick(); });
  trkGrayScale = trackBar(Panel1, "trkGrayScale", 100, 5, 50);
  trkGrayScale->setToolTip("Set Gray Scale");
  trkMinValue = trackBar(Panel1, "trkMinValue", 1000, 25, 1);
  connect(trkGrayScale, &QSlider::valueChanged, this, [this] { trkGrayScaleChange(); });
  connect(trkMinValue, &QSlider::valueChanged, this, [this] { trkGrayScaleChange(); });

  pmUtilities = new QMenu(this);
  pmUtilities->setObjectName("pmUtilities");
  CopytoClipboard1 = pmUtilities->addAction("Copy to Clipboard");
  CopytoClipboard1->setObjectName("CopytoClipboard1");
  miSaveImage = pmUtilities->addAction("&Save Image");
  miSaveImage->setObjectName("miSaveImage");
  pmUtilities->addSeparator()->setObjectName("N1");
  miShowWindow = pmUtilities->addAction("Show In &Window");
  miShowWindow->setObjectName("miShowWindow");
  connect(CopytoClipboard1, &QAction::triggered, this, [this] { CopytoClipboard1Click(); });
  connect(miSaveImage, &QAction::triggered, this, [this] { miSaveImageClick(); });
  connect(miShowWindow, &QAction::triggered, this, [this] { miShowWindowClick(); });

  pnlHint = new QLabel(this);
  pnlHint->setObjectName("pnlHint");
  pnlHint->setFrameStyle(QFrame::Box | QFrame::Plain);
  pnlHint->setAutoFillBackground(true);
  QPalette info = pnlHint->palette();
  info.setColor(QPalette::Window, ui::toQColor(ui::Color::fromTColor(0xE1FFFF)));
  pnlHint->setPalette(info);
  pnlHint->resize(185, 24);
  pnlHint->hide();

  // Panel1 on the left of the chart.
  auto* column = static_cast<QBoxLayout*>(layout());
  // The host leaves the parent's column and returns inside a row beside Panel1. The stretch of 1
  // gives it all the width that the fixed panel does not use.
  column->removeWidget(m_Host);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(Panel1);
  row->addWidget(m_Host, 1);
  column->addLayout(row, 1);

  // The timer starts disabled and runs only while a hint is shown.
  timerHint = std::make_unique<ui::TickTimer>([this] { timerHintTimer(); }, 2000, false);
  // No valueChanged signal has come from the starting positions, so the handler is called once to
  // pass the noise level to the rows and write both tool tips.
  trkGrayScaleChange();
  ClearDataItem();
}

// The timer's callback captures this and touches the hint label, so it is released before anything
// else is torn down.
TQcPlotFrame::~TQcPlotFrame() { timerHint.reset(); }

// Positions stay in scans here; m_XScale is applied separately, where rows are added, ranged and
// painted.
double TQcPlotFrame::PositionToX(int position) { return position; }

bool TQcPlotFrame::GetDataYRange(int&, int&) { return false; }

void TQcPlotFrame::GetWholeXRange(float& min, float& max) { min = max = 0; }

// The Y pair is dropped, so a range shared with the trace charts cannot disturb the rows axis that
// FinishImage set.
void TQcPlotFrame::SetAxisRanges(double xMin, double xMax, double, double) { HorizAxis().setRange(xMin, xMax); }

// The repaint is what makes the new flags visible: ChartAfterDraw asks the controller for the
// visible dyes at each drawing and does not use the array passed here.
void TQcPlotFrame::ApplyDyeVisibility(const bool* visible, int count, bool reload) {
  TParentChartFrame::ApplyDyeVisibility(visible, count, reload);
  RepaintChart();
}

void TQcPlotFrame::UpdateAxes() { RepaintChart(); }

// The pointer is kept untyped and cast back in ChartDblClick, so it must really be a
// TSampleViewerFrame. Call this before AddSampleRow, because it empties the rows. With null, a
// double click only repaints.
bool TQcPlotFrame::SetDataItem(void* item) {
  ClearDataItem();
  m_OwnerViewer = item;
  return true;
}

// The owner viewer is kept, so rows can be added again without another SetDataItem.
void TQcPlotFrame::ClearDataItem() {
  m_Rows.Clear();
  m_LastImage = {};
}

void TQcPlotFrame::SetMousePosText(const std::string&) {}

// Each call overwrites the frame's data range, so after several rows it describes the last one.
// With a scale of 0.1 a first scan of 1005 gives a start of 100, as the fraction is cut off. The
// axes do not follow until FinishImage runs.
void TQcPlotFrame::AddSampleRow(ClSample* sample, const DynMatrix* matrix, int first, int end,
                                const std::string& name) {
  m_Rows.AddRow(sample, matrix, first, end, name);
  const int row = m_Rows.GetRowCount() - 1;
  m_DataStart = int(std::trunc(first * m_XScale));
  m_DataEnd = int(std::trunc(m_Rows.RowEnd(row) * m_XScale));
}

// Call this once after the last AddSampleRow. The two points of Series1 mark opposite corners of
// the image: three rows of up to 5000 points at scale 1 give (0, 3.5) and (5000, 0.5), and a rows
// axis from 0.5 to 3.5. With no rows the axis still spans one band, 0.5 to 1.5.
void TQcPlotFrame::FinishImage() {
  m_Rows.SetGrayRange(0, 255);
  const int rows = m_Rows.GetRowCount();
  Series1->clear();
  Series1->add(0, rows + 0.5);
  Series1->add(m_Rows.GetColumns() * m_XScale, 0.5);
  // The axes are set by code only: the rows axis spans every row, and X the longest trace until
  // the controller shares a range.
  Chart.leftAxis().setRange(0.5, std::max(rows, 1) + 0.5);
  // Only an empty X range is filled in, so a range the controller has already shared, or a zoom,
  // survives a new set of rows.
  if (!(HorizAxis().max() > HorizAxis().min())) HorizAxis().setRange(0, m_Rows.GetColumns() * m_XScale);
  FitRowLabels();
  RepaintChart();
}

// The step depends on the row count, the plot height and the label font, so this must run again
// when one of them changes.
void TQcPlotFrame::FitRowLabels() {
  ui::ChartAxis& rows = Chart.leftAxis();
  // Measured as the view draws the numbers, also before the view exists.
  const double height = ui::chartScreenMetrics().height(rows.labelFont(), "0");
  rows.setIncrement(QcRowLabelStep(m_Rows.GetRowCount(), Chart.geometry().plot.height(), height, rows.labelSeparation()));
}

// This runs at every drawing, exports included. The last image is emptied before the checks, so an
// early return leaves LastImage() empty instead of showing rows that are gone.
void TQcPlotFrame::ChartAfterDraw(ui::ChartDrawContext& ctx) {
  TParentChartFrame::ChartAfterDraw(ctx);
  m_LastImage = {};
  // Without a value range above zero there is nothing to spread grey levels over; the negated
  // comparison also catches a NaN.
  if (m_Rows.GetRowCount() == 0 || m_Rows.GetColumns() == 0 || !(m_Rows.GetHighest() > m_Rows.GetLowest())) return;
  {
    // The noise level follows the value range without drawing the chart again.
    const QSignalBlocker quiet(trkMinValue);
    // Negative levels become 0 before the unsigned conversion, which would be undefined for them,
    // and high ones stop at the bar's maximum. So 12.7 sets 12, 5000 sets 1000, and -5 gives 0,
    // which the slider raises to its minimum of 1.
    trkMinValue->setValue(int(std::min<unsigned>(unsigned(std::max(0.0f, std::trunc(m_Rows.GetLowest()))),
                                                 unsigned(trkMinValue->maximum()))));
    // The blocked signal would have updated this tool tip through trkGrayScaleChange, so it is
    // written here.
    trkMinValue->setToolTip("Noise Intensity " + QString::number(trkMinValue->value()));
  }
  if (!m_Controller) return;
  St_QcPaintOptions options;
  options.grayPosition = trkGrayScale->value();
  options.dyes = m_Controller->GetVisibleDyes(m_Rows.GetDyeRows());
  options.singleColorInGray = FragConfig.IsShowSingelColorInGray;
  options.grayBackWhite = FragConfig.IsGrayBackWhite;
  options.startMarker = m_StartMarker;
  // The geometry comes from the drawing in progress, so the image fits the surface being drawn,
  // whether screen or export.
  m_LastImage = m_Rows.Paint(ctx.geometry, m_XScale, options);
  if (m_LastImage.image.isNull()) return;
  const ui::IRect plot = ctx.geometry.plot;
  // The draw list holds its own image object, as m_LastImage is replaced at the next drawing.
  ctx.list.image(ui::DRect::from(plot), std::make_shared<ui::RgbImage>(m_LastImage.image));
  if (m_LastImage.marks.empty()) return;
  ctx.list.setPen(ui::Color::fromTColor(ui::tc::clWhite), 2, ui::PenStyle::Dot);
  // The start marks are added after the image so that they lie on top of it.
  for (const St_QcStartMark& m : m_LastImage.marks) ctx.list.line(m.x, m.top, m.x, m.bottom);
}

// The position is stored before any return, because timerHintTimer judges by it whether the
// pointer has left the plot.
void TQcPlotFrame::ChartMouseMove(const ui::PointerInput& in) {
  m_LastMouse = {in.x, in.y};
  const ui::IRect plot = Chart.geometry().plot;
  if (!plot.contains({in.x, in.y})) {
    HideRowHint();
    return;
  }
  const int row = m_Rows.RowAtValue(Chart.toValue(ui::AxisId::Left, in.y));
  if (row < 0) {
    HideRowHint();
    return;
  }
  // While the pointer stays in one band the hint keeps its place, and the chart is not activated
  // again at every move.
  if (row == m_HintRow) return;
  m_HintRow = row;
  if (m_Controller) m_Controller->ActivateChartOf(m_Rows.SampleAt(row));
  const std::string text = m_Rows.HintText(row);
  pnlHint->setText(ui::toQString(text));
  // The extra tenth leaves room around the text: 100 measured pixels make a label 110 wide.
  const int width = int(Chart.metrics().width(ui::FontSpec::pixels("MS Sans Serif", 11), text) * 1.1);
  pnlHint->resize(width, pnlHint->height());
  const ui::IPoint at = QcHintPosition(in.x, in.y, pnlHint->width(), pnlHint->height(), Chart.size().w, Chart.size().h);
  // The hint position is in chart coordinates but the label is a child of the frame, so the host's
  // offset beside Panel1 is added.
  pnlHint->move(m_Host->x() + at.x, m_Host->y() + at.y);
  ShowRowHint();
}

void TQcPlotFrame::ShowRowHint() {
  pnlHint->show();
  pnlHint->raise();
  timerHint->setEnabled(true);
}

// Resetting the row lets the hint appear again when the pointer returns to the same band;
// otherwise ChartMouseMove would take it as already shown.
void TQcPlotFrame::HideRowHint() {
  pnlHint->hide();
  timerHint->setEnabled(false);
  m_HintRow = -1;
}

// A pointer that leaves quickly may send no move outside the plot, so the last known position is
// tested. The outermost pixels count as outside: with a left edge of 40, a last X of 40 hides the
// hint and 41 keeps it.
void TQcPlotFrame::timerHintTimer() {
  const ui::IRect plot = Chart.geometry().plot;
  const ui::IPoint p = m_LastMouse;
  if (!(p.x > plot.left && p.x < plot.right - 1 && p.y > plot.top && p.y < plot.bottom - 1)) HideRowHint();
}

void TQcPlotFrame::ChartDblClick(int, int y) {
  const int row = m_Rows.RowAtValue(Chart.toValue(ui::AxisId::Left, y));
  if (m_OwnerViewer && row >= 0)
    static_cast<TSampleViewerFrame*>(m_OwnerViewer)->ShowChartOf(m_Rows.SampleAt(row), 0);
  RepaintChart();
}

void TQcPlotFrame::trkGrayScaleChange() {
  m_Rows.SetLowest(float(trkMinValue->value()));
  if (parentWidget()) m_Host->setFocus();
  RepaintChart();
  // The percentage grows by powers of ten along the bar: position 50 gives 10 percent and position
  // 100 gives 100.
  const double percent = std::pow(10.0, 0.02 * trkGrayScale->value());
  trkGrayScale->setToolTip(ui::toQString("Gray Scale " + FormatFloatFixed(percent, 1) + "%"));
  trkMinValue->setToolTip("Noise Intensity " + QString::number(trkMinValue->value()));
}

void TQcPlotFrame::Panel1Resize() {
  const int h = Panel1->height();
  if (h <= 5) return;
  // Integer shares of the panel height: 240 pixels give two bars of 100 with a gap of 20 between
  // them.
  const int barHeight = h * 5 / 12;
  trkGrayScale->setGeometry(0, spdUtilities->geometry().bottom() + 2, kPanelWidth, barHeight);
  trkMinValue->setGeometry(0, trkGrayScale->y() + barHeight + h / 12, kPanelWidth, barHeight);
}

void TQcPlotFrame::spdUtilitiesClick() {
  pmUtilities->popup(spdUtilities->mapToGlobal(QPoint(spdUtilities->width(), 1)));
}

void TQcPlotFrame::CopytoClipboard1Click() {
  ui::Clipboard* clipboard = ui::services().clipboard;
  if (!clipboard) return;
  const ui::ISize size = Chart.size();
  // The chart is rendered anew at its present size, so the track bars and the row hint are not in
  // the picture.
  clipboard->setImage(toRgbImage(ui::toImage(Chart, size.w, size.h)));
}

void TQcPlotFrame::miSaveImageClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  ui::FileDialogSpec spec;
  spec.filter = GetImageFileFilter();
  spec.filterIndex = 1;
  spec.defaultExt = "png";
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  __RunCursorSetup cursor;
  const std::string& name = chosen.file();
  const ui::ISize size = Chart.size();
  try {
    // The dialog counts filters from 1 and the save routine from 0. A false result ends here
    // without a message, and no row list is written.
    if (!SaveGraphicToFile(ui::toImage(Chart, size.w, size.h), name, chosen.filterIndex - 1)) return;
  } catch (const XGraphicSaveError& e) {
    ui::message(e.what(), "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  std::string error;
  // The suffix is added to the whole name, so gel.png gets its list in gel.png.txt.
  if (!FileIO::WriteAtomically(name + ".txt", m_Rows.RowListText(), error))
    ui::message("Cannot write " + name + ".txt: " + error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
}

// The frame itself moves into the window, not a copy, so its rows, bars and zoom carry over both
// ways. Its place in the old layout is noted first, since reparenting loses it.
void TQcPlotFrame::miShowWindowClick() {
  ui::DialogRunner* dialogs = ui::services().dialogs;
  if (!dialogs) return;
  // The menu stays reachable inside the window, so the action is disabled until the frame is back;
  // a nested call would move the frame again.
  miShowWindow->setEnabled(false);
  QWidget* oldParent = parentWidget();
  auto* oldLayout = oldParent ? qobject_cast<QBoxLayout*>(oldParent->layout()) : nullptr;
  const int oldIndex = oldLayout ? oldLayout->indexOf(this) : -1;
  const int oldHeight = height();
  QDialog window;
  window.setObjectName("QcPlotWindow");
  window.setWindowTitle(Chart.title().c_str());
  window.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint);
  window.resize(gWindowWidth, gWindowHeight);
  auto* fill = new QVBoxLayout(&window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(this);
  show();
  dialogs->exec(window);
  fill->removeWidget(this);
  // The frame must leave the window before that local object is destroyed, because a Qt parent
  // deletes its children.
  setParent(oldParent);
  if (oldLayout && oldIndex >= 0)
    oldLayout->insertWidget(oldIndex, this);
  resize(width(), oldHeight);
  // Changing the parent hides a widget, so it has to be shown again.
  show();
  gWindowWidth = window.width();
  gWindowHeight = window.height();
  miShowWindow->setEnabled(true);
}

// The event is only observed; the parent's answer is returned so that Panel1 still handles its own
// resize.
bool TQcPlotFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) Panel1Resize();
  return TParentChartFrame::eventFilter(watched, event);
}

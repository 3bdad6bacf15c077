// SampleReportForm.cpp: the sample report's bands, controls and events.
#include "printing/headless/SampleReportForm.h"

#include <cmath>
#include <limits>

#include "charts/headless/DyeColors.h"
#include "core/AppVersion.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "printing/headless/ClQRCellControl.h"
#include "ui/core/report/image.h"
#include "ui/core/report/label.h"
#include "ui/core/report/memo.h"
#include "ui/core/report/shape.h"
#include "ui/core/report/sys_data.h"

using namespace ui::report;

namespace {

// Builds the allele report and feeds it while it prints: for each sample a line with its file
// name, a status comment, then colour charts with their peak rows. The constructor makes the
// lasting bands; PrepareReport, which needs the project from SetProject, rebuilds the chart and
// peak bands and collects the samples. During the run the report's events ask Walk for the next
// sample, chart or row, fill the controls and request page breaks. Walk's position and the single
// chart object are shared by the handlers, so each relies on what the one above it has set.
constexpr double kPx = kMmPerPixel;
// Below this the printed table is no longer read easily; longer lines run on as they are.
constexpr int kSmallestPeakTablePoints = 5;
// A chosen marker is plotted with this much room either side, as the viewer shows it.
constexpr float kMarkerMarginBp = 5.0f;

// Prints every cell of the list as it stands.
class CellsControl : public Control {
 public:
  explicit CellsControl(const ClQRCellList& cells) : cells_(cells) {}
  void print(PrintContext& ctx) const override {
    for (const St_QRCell* cell : cells_.GetVector())
      if (cell->Frame.Enabled) ClQRCellControl(cell).print(ctx);
  }

 private:
  // Held by reference, so the control added once in the constructor prints whatever cells
  // CreateReportBands puts in the list later, and nothing when the list is empty.
  const ClQRCellList& cells_;
};

// Accepts both line endings: "a\r\nb" gives "a" and "b". A final newline yields a last empty line,
// while empty text yields no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t pos = 0;
  for (;;) {
    const size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

// A dye number outside the table is drawn in black instead of reading past its end.
ui::Color DyeColor(int dye) {
  return ui::Color::fromTColor(dye >= 0 && dye < kDyeColorSlots ? DyeDrawColors[dye] : 0);
}

std::string PanelName(const ClProject* project) {
  const ClPanel* panel = project ? project->CurrentPanel : nullptr;
  return panel ? panel->PanelName : std::string();
}

// Cuts at the last separator of either kind, so "runs/plate7.prj" gives "plate7.prj"; a name
// without one comes back whole.
std::string ProjectFileName(ClProject* project) {
  if (!project) return {};
  std::string name = project->GetProjectName();
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

ClSampleReportForm::ClSampleReportForm(St_ReportPrintOption& options, ClSampleReportChart& chart)
    : Walk(options), options_(options), chart_(chart) {
  QuickRep.title = "Allele Report";
  QuickRep.firstPageHeader = true;
  QuickRep.lastPageFooter = true;
  qbHead = &QuickRep.addPageHeader();
  qbHead->height = 16;
  QRSysReportTitle = &qbHead->add<SysData>();
  QRSysReportTitle->data = SysDataKind::ReportTitle;
  QRSysReportTitle->font = ui::FontSpec::points("Times New Roman", 18);
  QRSysReportTitle->font.bold = true;
  QRSysReportTitle->alignment = Alignment::Center;
  QRSysReportTitle->alignToBand = true;
  QRSysDataTime = &qbHead->add<SysData>();
  QRSysDataTime->data = SysDataKind::DateTime;
  QRSysDataTime->font = ui::FontSpec::points("Arial", 8);
  QRSysDataTime->top = 1;
  QRSysDataTime->alignment = Alignment::Right;
  QRSysDataTime->alignToBand = true;
  QRSysPage = &qbHead->add<SysData>();
  QRSysPage->data = SysDataKind::PageNumber;
  QRSysPage->text = "Page ";
  QRSysPage->font = QRSysDataTime->font;
  QRSysPage->top = 6;
  QRSysPage->alignment = Alignment::Right;
  QRSysPage->alignToBand = true;
  qlSoftware = &qbHead->add<Label>();
  qlSoftware->text = "Allotrace V" + FormatAppVersion();
  qlSoftware->font = QRSysDataTime->font;
  qlSoftware->top = 6;
  QRShapeLine = &qbHead->add<Shape>();
  QRShapeLine->shape = ShapeKind::HorizontalLine;
  QRShapeLine->penColor = ui::Color{192, 192, 192};
  QRShapeLine->top = 10;
  QRShapeLine->height = 1;
  QRShapeLine->width = QuickRep.bandWidth();
  qbHead->add(std::make_unique<CellsControl>(Cells));
  qlSampleIndex1_2 = &qbHead->add<Label>();
  qlSampleIndex1_2->font = ui::FontSpec::points("Arial", 9);
  qlSampleIndex1_2->font.bold = true;
  qlSampleIndex1_2->height = 4;
  qlSampleIndex1_2->enabled = false;
  qmComments = &qbHead->add<Memo>();
  qmComments->font = ui::FontSpec::points("Arial", 9);
  qmComments->autoStretch = true;
  qmComments->wordWrap = true;
  qmComments->height = 4;

  qbSampleInfo = &QuickRep.addDetail();
  qbSampleInfo->height = 20 * kPx;
  qlSampleIndex = &qbSampleInfo->add<Label>();
  qlSampleIndex->font = ui::FontSpec::points("Arial", 9);
  qlSampleIndex->font.bold = true;
  qlSampleIndex->top = 4 * kPx;
  qlFileName = &qbSampleInfo->add<Label>();
  qlFileName->font = ui::FontSpec::points("Times New Roman", 9);
  qlFileName->top = 4 * kPx;

  qbSampleComments = &QuickRep.addChild(*qbSampleInfo);
  qmSampleComments = &qbSampleComments->add<Memo>();
  qmSampleComments->font = ui::FontSpec::points("Times New Roman", 9);
  qmSampleComments->font.bold = true;
  qmSampleComments->height = 16 * kPx;

  // The handlers capture this, so the form has to stay at its address and outlive any run of
  // QuickRep.
  QuickRep.onBeforePrint = [this](ReportRun& run) { QuickRepBeforePrint(run); };
  QuickRep.onStartPage = [this](ReportRun& run) { QuickRepStartPage(run); };
  qbSampleInfo->onNeedData = [this](ReportRun& run, bool& more) { QuickRepNeedData(run, more); };
}

ClSampleReportForm::~ClSampleReportForm() {
  FreeReportBands();
  Cells.Clear();
}

// Keeps the pointers without copying, so the project and the selection must live until printing is
// over. A null project is stored as well; the result tells the caller that there is nothing to
// report on.
bool ClSampleReportForm::SetProject(ClProject* project, const std::vector<ClSample*>* selection) {
  project_ = project;
  selection_ = selection;
  return project != nullptr;
}

// The peak band was added beneath the chart band, so only the chart band is removed here. The
// pointers to both bands and their controls are cleared together, which keeps them from being used
// afterwards and makes a second call harmless.
void ClSampleReportForm::FreeReportBands() {
  if (ColorChartBand) QuickRep.removeBand(*ColorChartBand);
  ColorChartBand = PeakTableBand = nullptr;
  ChartImage = nullptr;
  DyeLabel = FileLabel = PeakTitle = PeakRowLabel = PeakTitleAgain = nullptr;
}

// Starts by dropping the bands of an earlier call, so preparing the same form twice does not print
// the charts twice.
void ClSampleReportForm::CreateReportBands() {
  FreeReportBands();
  Cells.Clear();
  // A null first cell is how QuickRepBeforePrint and HeaderReserve see that this report has no
  // printed header.
  for (St_QRCell*& cell : HeaderCells) cell = nullptr;
  if (options_.Options.isPrintReportHeader) {
    const std::pair<const char*, std::string> rows[5] = {
        {"Allele Report", ""},
        {"Software:", "Allotrace V" + FormatAppVersion()},
        {"User:", FragConfig.LaunchUser},
        {"Project:", ProjectFileName(project_)},
        {"Panel:", PanelName(project_)},
    };
    // The title row has one label, the others a caption and a value. The order counts, because
    // QuickRepBeforePrint places the cells by index.
    for (int i = 0; i < 5; ++i) {
      St_QRCell* cell = Cells.Add(new St_QRCell(nullptr, qbHead));
      cell->AddLabel(rows[i].first, true);
      if (i > 0) cell->AddLabel(rows[i].second, false);
      HeaderCells[i] = cell;
    }
  }

  // The bands are nested: charts repeat under the sample line, and peak rows under each chart.
  ColorChartBand = &QuickRep.addSubDetail(*qbSampleInfo);
  ColorChartBand->onNeedData = [this](ReportRun& run, bool& more) { qbColorChart1NeedData(run, more); };
  ChartImage = &ColorChartBand->add<Image>();
  DyeLabel = &ColorChartBand->add<Label>();
  DyeLabel->font = ui::FontSpec::points("Arial", 9);
  DyeLabel->left = 0;
  DyeLabel->top = 2 * kPx;
  DyeLabel->height = 16 * kPx;
  FileLabel = &ColorChartBand->add<Label>();
  FileLabel->font = ui::FontSpec::points("Arial", 8);
  FileLabel->top = DyeLabel->top + kPx;
  FileLabel->height = DyeLabel->height - kPx;
  PeakTitle = &ColorChartBand->add<Label>();
  PeakTitle->font = ui::FontSpec::points("Courier New", 8);
  PeakTitle->font.bold = true;
  PeakTitle->left = 16 * kPx;
  PeakTitle->height = 17 * kPx;

  PeakTableBand = &QuickRep.addSubDetail(*ColorChartBand);
  PeakTableBand->onNeedData = [this](ReportRun& run, bool& more) { qbPeakTable1NeedData(run, more); };
  PeakTableBand->height = 16 * kPx;
  PeakRowLabel = &PeakTableBand->add<Label>();
  PeakRowLabel->font = ui::FontSpec::points("Courier New", 8);
  PeakRowLabel->left = 16 * kPx;
  PeakRowLabel->height = 16 * kPx;
  PeakTitleAgain = &PeakTableBand->add<Label>();
  PeakTitleAgain->font = PeakTitle->font;
  PeakTitleAgain->left = PeakRowLabel->left;
  PeakTitleAgain->height = 17 * kPx;
  PeakTitleAgain->enabled = false;

  ChartImage->height = options_.Options.ChartHeight;
  ColorChartBand->height = ChartImage->height + 2 * kPx;
}

// Has to run before printing and again after the options change, since it decides which parts are
// enabled and how tall a chart band is. The handlers only read these results.
void ClSampleReportForm::PrepareReport() {
  const St_PrintOptions& o = options_.Options;
  CreateReportBands();
  qmComments->lines.clear();
  Walk.CollectSamples(project_, selection_, FragConfig.ShowDiabledSamples);
  projectComments_ = project_ ? project_->Comments : std::string();
  // With samples grouped by dye the band does not force pages itself; the walk can still ask for
  // one through startPage in QuickRepNeedData.
  qbSampleInfo->forceNewPage = o.IsNewPageForSample && !o.IsGroupedByDye;
  ChartImage->enabled = o.IsShowGraph;
  PeakTitle->enabled = PeakTableBand->enabled = o.IsShowPeak;
  // Heights in pixels of the report forms, the band's kept in millimetres.
  int height = 0;
  // Stacks the enabled parts from the top down in pixels. With labels, an image of 170 pixels and
  // the peak title, the image starts at 18, the running height becomes 190, the title starts at
  // 192 and the band ends at 209. A part that is switched off takes no room.
  DyeLabel->enabled = FileLabel->enabled = o.IsLabelDyesAndPeakNums;
  if (o.IsLabelDyesAndPeakNums) height = 2 + 16;
  ChartImage->height = o.ChartHeight;
  if (o.IsShowGraph) {
    ChartImage->top = height * kPx;
    height += int(std::lround(ChartImage->height / kPx)) + 2;
  }
  if (o.IsShowPeak) {
    PeakTitle->top = (height + 2) * kPx;
    height += 2 + 17;
  }
  // Kept apart from the band's own height, which is set to 0 for each chart step and restored from
  // this value when the chart prints.
  ColorChartHeightPx = height;
  ColorChartBand->height = height * kPx;
}

// The header cells are laid out here and not in CreateReportBands because their layout needs the
// font metrics of the run.
void ClSampleReportForm::QuickRepBeforePrint(ReportRun& run) {
  const double bandWidth = QuickRep.bandWidth();
  QRShapeLine->width = bandWidth;
  qmComments->width = qmSampleComments->width = bandWidth;
  if (options_.Options.isPrintReportHeader && HeaderCells[0]) {
    // With a band 190 mm wide, w is 187 and x0 is 1. The line at 10 with height 1 puts the rows at
    // 13, 17 and 21 mm; the lower two are split into 88.825 and 98.175 mm. The extra pixel in each
    // width and height makes neighbouring cells overlap by one pixel, so no gap shows between
    // them.
    const double w = std::trunc(QRShapeLine->width - 3);
    const double x0 = std::trunc((bandWidth - w) / 2);
    const double y0 = QRShapeLine->top + QRShapeLine->height + 2;
    const double px = kPx, h = 4 + kPx;
    const auto f = [](double v) { return float(v); };
    LayoutQRCell(*HeaderCells[0], f(x0), f(y0), f(w + px), f(h), run.metrics());
    LayoutQRCell(*HeaderCells[1], f(x0), f(y0 + 4), f(0.475 * w + px), f(h), run.metrics());
    LayoutQRCell(*HeaderCells[2], f(x0 + 0.475 * w), f(y0 + 4), f(0.525 * w + px), f(h), run.metrics());
    LayoutQRCell(*HeaderCells[3], f(x0), f(y0 + 8), f(0.475 * w + px), f(h), run.metrics());
    LayoutQRCell(*HeaderCells[4], f(x0 + 0.475 * w), f(y0 + 8), f(0.525 * w + px), f(h), run.metrics());
  }
  Walk.Reset();
  ChartImage->left = 0;
  ChartImage->width = bandWidth;
  chart_.SetFrameSize(int(std::lround(ChartImage->width / kPx)),
                      int(std::lround(ChartImage->height / kPx)) + chart_.TitleHeight());
  PeakTitle->left = PeakRowLabel->left = PeakTitleAgain->left = 20 * kPx;
  LastChartHeightMm = 0;
}

// The metrics answer in millimetres; the result is in pixels to match the line width passed to
// WrapProjectComments.
double ClSampleReportForm::MeasurePx(ReportRun& run, const std::string& text) const {
  return run.metrics().width(qmComments->font, text) / kPx;
}

void ClSampleReportForm::QuickRepNeedData(ReportRun& run, bool& more) {
  const St_PrintOptions& o = options_.Options;
  // No page has been counted yet at the first call. The comments are wrapped now so that
  // QuickRepStartPage finds CommentLines filled when it builds the header of page 1.
  if (run.pageNumber() == 0) {
    qmComments->width = QuickRep.bandWidth();
    Walk.WrapProjectComments(int(qmComments->width / kPx), projectComments_,
                             [&](const std::string& text) { return MeasurePx(run, text); });
    if (o.isPrintPrjCommentsAutoWarp && !o.IsPrintPrjCommentsInEachPage && Walk.CommentLines.size() > 1)
      run.newPage();
  }
  LastChartHeightMm = 0;
  bool startPage = false;
  more = Walk.NextSample(startPage);
  if (!more) return;
  if (startPage) run.newPage();
  ClSample* sample = Walk.CurrentSample();
  qlSampleIndex->text = Walk.SampleIndexText();
  // Depends on the index text set just above: the file name starts three pixels after its measured
  // end, so a longer index pushes it right.
  qlFileName->left = qlSampleIndex->left + run.metrics().width(qlSampleIndex->font, qlSampleIndex->text) + 3 * kPx;
  qlFileName->text = Walk.FileLabelText(*sample);
  qmSampleComments->lines.clear();
  // A sample without a status line leaves the band at zero height. With one, the band covers the
  // memo's 16 pixels and 16 more below it.
  qbSampleComments->height = 0;
  const std::string status = ClSampleReportWalk::StatusLine(*sample);
  if (!status.empty()) {
    qmSampleComments->lines.push_back(status);
    qbSampleComments->height = qmSampleComments->top + qmSampleComments->height + 16 * kPx;
  }
  // The sample line keeps its status line and its first chart (with a peak row) on its page.
  if (!o.IsNewPageForSample && !run.atPageTop() &&
      !ClSampleReportWalk::HasRoomFor(qbSampleInfo->height + qbSampleComments->height + FirstChartNeed(), run.page(),
                                      run.currentY()))
    run.newPage();
  // Set once per sample; the chart handler then draws each of its colour charts from this sample.
  chart_.SetSample(sample, o.IsAbideByPanel);
}

// Room under the separator line for the printed header, read from the first cell, so the cells
// must have been laid out. With rows of 4 mm it is 16 mm and 8 pixels; the three rows start 2 mm
// down and end at about 14, which keeps the comments clear of them.
double ClSampleReportForm::HeaderReserve() const {
  if (!options_.Options.isPrintReportHeader || !HeaderCells[0]) return 0;
  return 4 * HeaderCells[0]->Frame.Height + 8 * kPx;
}

// Rebuilds the header band for each page, because its controls keep their text and place from the
// page before. The band is first cut back to the separator and the header cells, then grown again
// if comments print.
void ClSampleReportForm::QuickRepStartPage(ReportRun& run) {
  const St_PrintOptions& o = options_.Options;
  Walk.StartPage();
  const double r = HeaderReserve();
  const double separator = QRShapeLine->top + QRShapeLine->height;
  qbHead->height = separator + r;
  // Turned off on each page, or the heading shown on page 1 would come back on the following ones.
  qlSampleIndex1_2->enabled = false;
  auto noComments = [&] {
    qmComments->lines.clear();
    qmComments->height = 0;
    qbHead->height = separator + r;
  };
  if (!o.IsPrintPrjComments) {
    noComments();
    return;
  }
  qmComments->height = 4;
  qmComments->left = 0;
  qmComments->top = separator + r;
  qmComments->wordWrap = o.isPrintPrjCommentsAutoWarp;
  // The page is already counted when its start event runs, so the first one is 1 here, while
  // QuickRepNeedData tests for 0.
  const bool firstPage = run.pageNumber() == 1;
  const std::vector<std::string>& lines = Walk.CommentLines;
  // Comments meant for the first page only: wrapped text of several lines gets a heading, a single
  // line goes without one, and unwrapped text is split at its own line breaks. Later pages go
  // through noComments, which also takes back the memo's room.
  if (!o.IsPrintPrjCommentsInEachPage) {
    if (o.isPrintPrjCommentsAutoWarp) {
      if (firstPage && lines.size() > 1) {
        qlSampleIndex1_2->text = "Project Comments:";
        qlSampleIndex1_2->left = qmComments->left;
        qlSampleIndex1_2->top = qmComments->top;
        qlSampleIndex1_2->enabled = true;
        qmComments->lines = lines;
        // Moves the memo below the heading. With the separator at 11 mm and no printed header, the
        // heading stands at 11, the memo at 15, and the band height set at the end is 19.
        qmComments->top += qlSampleIndex1_2->height;
      } else if (firstPage && lines.size() == 1) {
        qmComments->lines = lines;
      } else {
        noComments();
        return;
      }
    } else if (firstPage) {
      qmComments->lines = SplitLines(projectComments_);
    } else {
      noComments();
      return;
    }
  } else {
    qmComments->lines = o.isPrintPrjCommentsAutoWarp ? lines : SplitLines(projectComments_);
  }
  qbHead->height = qmComments->top + qmComments->height;
}

void ClSampleReportForm::qbColorChart1NeedData(ReportRun& run, bool& more) {
  const St_PrintOptions& o = options_.Options;
  // A dye step that prints no chart returns with this zero height but with more still true, so it
  // takes no room and the walk goes on to the next one.
  ColorChartBand->height = 0;
  more = Walk.NextColorChart();
  if (!more || !Walk.ChartPrints()) return;
  // The rows must be collected first: the room test below and FitPeakTable both read them.
  Walk.CollectPeakRows();
  // The chart keeps its peak title and first row with it.
  const double need = ColorChartHeightPx * kPx + (PeakRowsPrint() && !Walk.PeakRows.empty() ? PeakTableBand->height : 0);
  if (!run.atPageTop() && !ClSampleReportWalk::HasRoomFor(need, run.page(), run.currentY())) run.newPage();
  ColorChartBand->height = ColorChartHeightPx * kPx;
  LastChartHeightMm = std::trunc(ColorChartBand->height);

  const int dye = Walk.Dye;
  // A chart of mixed dyes has no single colour, so its labels are black. The row label gets its
  // final colour later, from the dye of each peak.
  const ui::Color colour = Walk.Mixed() ? ui::Color{0, 0, 0} : DyeColor(dye);
  DyeLabel->font.color = colour;
  PeakRowLabel->font.color = colour;
  FileLabel->text = Walk.FileLabel();
  PeakTitle->text = Walk.PeakTitleLine();
  FitPeakTable(run);
  DyeLabel->text = Walk.DyeLabelWithCount();
  FileLabel->left = DyeLabel->left + run.metrics().width(DyeLabel->font, DyeLabel->text) + 8 * kPx;

  ChartImage->width = QuickRep.bandWidth();
  const int imageW = int(std::lround(ChartImage->width / kPx));
  const int imageH = int(std::lround(ChartImage->height / kPx));
  chart_.SetFrameSize(imageW, imageH + chart_.TitleHeight());
  chart_.SetPrintFlags(o.IsPrintAlleles, o.IsPrintMarkers);
  bool visible[5] = {};
  for (int d = 0; d < 5; ++d) visible[d] = Walk.DyePlotted(d);
  // The chart plots the range its table covers: the sized range, or the chosen marker's. The
  // viewer's zoom gave empty charts beside full tables.
  chart_.ApplyDyeVisibility(visible, Walk.DyeCount(), true);
  // Without a chosen marker the limits leave the range open. A marker from 100 to 120 plots from
  // 95 to 125, and its limits in tenths are 950 and 1250.
  int first = 0, last = std::numeric_limits<int>::max();
  if (ClLocus* marker = Walk.ChosenMarker()) {
    float lower = 0, upper = 0;
    marker->GetBoundaries(lower, upper);
    chart_.SetBottomRange(lower - kMarkerMarginBp, upper + kMarkerMarginBp);
    first = int(std::trunc((lower - kMarkerMarginBp) * 10));
    last = int(std::trunc((upper + kMarkerMarginBp) * 10));
  }
  if (o.IsAutoScaleMarkers)
    for (int d = 0; d < Walk.DyeCount() && d < 5; ++d)
      if (visible[d]) chart_.AutoScaleMarkers(first, last, d);
  const ClSample* sample = Walk.CurrentSample();
  // The viewer's range is used only if it is fixed and spans more than 0.01; a flatter one, such
  // as 0 to 0.005, would leave nothing to see and is scaled automatically. SCF samples take 0 to
  // 200 in place of the viewer's limits.
  if (options_.UseViewerYRange && !options_.ViewerAutoY && options_.YMax - options_.YMin > 0.01f) {
    if (sample && sample->GetFileType() == TraceFileScf)
      chart_.SetLeftRange(0, 200);
    else
      chart_.SetLeftRange(options_.YMin, options_.YMax);
  } else {
    chart_.AutoScaleY();
  }
  // The last argument grows with what has to fit under the plot: 36 for size labels and marker
  // bars together, 16 for one of them, 3 for neither.
  const bool a = Walk.ShowSizeAxisLabels(), b = Walk.ShowMarkerBars();
  if (a && b)
    chart_.SetBottomAxis(true, 1, 36);
  else if (b)
    chart_.SetBottomAxis(true, 0, 16);
  else if (a)
    chart_.SetBottomAxis(true, -1, 16);
  else
    chart_.SetBottomAxis(false, -1, 3);
  if (o.IsPrintAlleles)
    chart_.DrawAlleleLabels();
  else
    chart_.SetBottomMargin(1);
  // Rendering comes last, after ranges, axes and labels are set. The same chart object serves the
  // next dye, so the picture has to be taken before its settings change again.
  ChartImage->picture = chart_.Render();
  Walk.ChartOnPage = true;
}

// Rows need both options. With the peak table on but alleles off, the title is still enabled on
// the chart band, yet no room is kept for rows and they do not count in the fitting.
bool ClSampleReportForm::PeakRowsPrint() const {
  return options_.Options.IsShowPeak && options_.Options.IsPrintAlleles;
}

// What must fit below a sample line to keep it with its first chart. A sample without charts needs
// nothing more, so its line may stand at the foot of a page.
double ClSampleReportForm::FirstChartNeed() const {
  if (!Walk.SampleHasCharts() || ColorChartHeightPx <= 0) return 0;
  return ColorChartHeightPx * kPx + (PeakRowsPrint() ? PeakTableBand->height : 0);
}

// Finds one type size at which the title and all rows of this chart fit. It works on the title
// text and the collected rows, so the chart handler calls it after setting both.
void ClSampleReportForm::FitPeakTable(ReportRun& run) {
  // A limit left from the previous chart must not carry over to one whose lines fit.
  Walk.LineChars = 0;
  std::vector<std::string> lines{PeakTitle->text};
  if (PeakRowsPrint()) {
    const ClPanel* panel = project_ ? project_->CurrentPanel : nullptr;
    for (int row = 0; row < int(Walk.PeakRows.size()); ++row) lines.push_back(Walk.PeakRowLineAt(row, panel));
  }
  const ui::FontSpec base = PeakRowLabel->font;
  // Measured in bold because the title prints bold; the rows share its size, so they are tested by
  // the same rule.
  const auto measure = [&](int points, const std::string& text) {
    ui::FontSpec f = base;
    f.bold = true;
    f.size = points;
    return run.metrics().width(f, text);
  };
  const double width = QuickRep.bandWidth() - PeakTitle->left;
  PeakTablePoints = FitLinePoints(lines, width, 8, kSmallestPeakTablePoints, measure);
  // One size for the title, its repeat and the rows, so that the columns stay under their
  // headings.
  PeakTitle->font.size = PeakTitleAgain->font.size = PeakRowLabel->font.size = PeakTablePoints;
  // Still too wide at the smallest type (a long quality reason): the rows that are go on under
  // their reasons column. The type is fixed-width, so a character count holds for every line.
  for (const std::string& line : lines)
    if (measure(PeakTablePoints, line.substr(0, line.find_last_not_of(' ') + 1)) > width) {
      // At a width of 180 mm and 1.5 mm per character the limit is 120. It is at least 1, because
      // 0 is the value for lines that fit. One line that is too wide settles it, as the count
      // would come out the same for the others.
      Walk.LineChars = std::max(1, int(width / measure(PeakTablePoints, "0")));
      break;
    }
}

void ClSampleReportForm::qbPeakTable1NeedData(ReportRun& run, bool& more) {
  more = Walk.NextPeakRow();
  if (!more) return;
  // A row that goes on a new page brings the peak title with it.
  PeakTableBand->height = 16 * kPx;
  // The label and the repeated title serve all rows, so what the row before may have moved or
  // switched on is undone first.
  PeakTitleAgain->enabled = false;
  PeakRowLabel->top = 0;
  if (!run.atPageTop() && !ClSampleReportWalk::HasRoomFor(PeakTableBand->height, run.page(), run.currentY())) run.newPage();
  // Tested after the possible page break, so a row just moved to a new page is seen at its top.
  // Row 0 is left out, since its title stands on the chart band above. With the title repeated,
  // the row starts at 17 pixels and the band is 33 high.
  if (Walk.PeakRow > 0 && run.atPageTop()) {
    PeakTitleAgain->text = PeakTitle->text;
    PeakTitleAgain->top = 0;
    PeakTitleAgain->enabled = true;
    PeakRowLabel->top = PeakTitleAgain->height;
    PeakTableBand->height = PeakTitleAgain->height + 16 * kPx;
  }
  const St_AllelePeak* peak = Walk.PeakRows[size_t(Walk.PeakRow)];
  // Coloured by the peak's own dye, so under a mixed chart the rows can still be told apart.
  PeakRowLabel->font.color = DyeColor(peak->Dye);
  PeakRowLabel->text = Walk.PeakRowLine(project_ ? project_->CurrentPanel : nullptr);
}

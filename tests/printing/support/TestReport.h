// TestReport.h: the printing tests' report on real data: a page header with the report title,
// date and page number, the software line and a table of header cells, then one record per
// sample, each with its comments in a stretching memo and a rendered chart of the five raw traces
// of the identifiler ladder run. Pages are named after their record, continuations "_01", "_02".
#pragma once

#include <QLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/TParentChartFrame.h"
#include "core/AppVersion.h"
#include "model/ClSample.h"
#include "model/St_QRCell.h"
#include "printing/headless/ClQRCellControl.h"
#include "ui/core/report/image.h"
#include "ui/core/report/label.h"
#include "ui/core/report/memo.h"
#include "ui/core/report/report.h"
#include "ui/core/report/shape.h"
#include "ui/core/report/sys_data.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/qt_picture.h"

namespace testreport {

inline std::string LadderPath() { return std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/Identifiler_LADDER.fsa"; }

// The five raw traces of the ladder run in a parent chart frame, rendered into a picture as the
// report charts are.
inline std::shared_ptr<const ui::Picture> LadderPicture(int width = 760, int height = 170) {
  ClSample sample;
  if (!sample.LoadFromFile(LadderPath())) return nullptr;
  ClChartController controller;
  TParentChartFrame frame;
  frame.resize(width, height);
  frame.show();
  frame.layout()->activate();
  frame.SetDataItem(&sample.RawData.Data);
  frame.Chart.bottomAxis().setRange(0, sample.RawData.Data.GetColCount() - 1);
  controller.AddChart(&frame);
  controller.ReloadChart(&frame);
  frame.AutoScaleY();
  std::shared_ptr<const ui::Picture> picture = ui::toPicture(frame.Chart, width, height);
  controller.RemoveChart(&frame);
  return picture;
}

class TestReport {
 public:
  explicit TestReport(int records = 12, std::shared_ptr<const ui::Picture> chart = LadderPicture()) : records_(records), chart_(std::move(chart)) {
    using namespace ui::report;
    report.title = "Allele Report";
    report.addPageHeader();
    Band& head = *report.pageHeader();
    head.height = 34;
    SysData& title = head.add<SysData>();
    title.data = SysDataKind::ReportTitle;
    title.font = ui::FontSpec::points("Times New Roman", 18);
    title.font.bold = true;
    title.alignment = Alignment::Center;
    title.alignToBand = true;
    SysData& when = head.add<SysData>();
    when.data = SysDataKind::DateTime;
    when.font = ui::FontSpec::points("Arial", 8);
    when.alignment = Alignment::Right;
    when.alignToBand = true;
    SysData& page = head.add<SysData>();
    page.text = "Page ";
    page.top = 4;
    page.font = when.font;
    page.alignment = Alignment::Right;
    page.alignToBand = true;
    Label& software = head.add<Label>();
    software.text = "Allotrace V" + FormatAppVersion();
    software.top = 4;
    software.font = when.font;
    Shape& line = head.add<Shape>();
    line.shape = ShapeKind::HorizontalLine;
    line.penColor = ui::Color{192, 192, 192};
    line.top = 9;
    line.height = 1;
    line_ = &line;
    const char* cellTexts[5][2] = {{"Allele Report", nullptr}, {"Software:", nullptr}, {"User:", "alice"},
                                   {"Project:", "identifiler-3100.kvf"}, {"Panel:", "Identifiler"}};
    const std::string version = "Allotrace V" + FormatAppVersion();
    for (auto& texts : cellTexts) {
      St_QRCell* cell = cells_.Add(new St_QRCell(nullptr, &head));
      cell->AddLabel(texts[0], true);
      if (texts[1]) cell->AddLabel(texts[1], false);
      else if (std::string(texts[0]) == "Software:") cell->AddLabel(version, false);
      head.add(std::make_unique<ClQRCellControl>(cell));
    }

    Band& detail = report.addDetail();
    Label& index = detail.add<Label>();
    index.font = ui::FontSpec::points("Arial", 9);
    index.font.bold = true;
    index.top = 1;
    Label& file = detail.add<Label>();
    file.font = ui::FontSpec::points("Times New Roman", 9);
    file.top = 1;
    file.left = 22;
    Memo& memo = detail.add<Memo>();
    memo.font = ui::FontSpec::points("Times New Roman", 9);
    memo.top = 6;
    memo.height = 4;
    memo.wordWrap = true;
    memo.autoStretch = true;
    Image& image = detail.add<Image>();
    image.height = 45;
    image.picture = chart_;
    detail.onNeedData = [this, &index, &file, &memo, &image](ReportRun& run, bool& more) {
      more = ++record_ <= records_;
      if (!more) return;
      index.text = "Sample " + std::to_string(record_) + ": ";
      file.text = "Identifiler_LADDER.fsa   Run date and time: 12/24/2002 - 13:05:44 -> 12/24/2002 - 13:35:10";
      memo.width = run.page().bandWidth();
      memo.lines = {comment(record_)};
      image.width = run.page().bandWidth();
      // The picture follows the memo, whatever the memo needs.
      const double memoHeight = memo.printedHeight(run.metrics());
      image.top = memo.top + memoHeight + 1;
      detail_->height = image.top + image.height + 3;
      memo.height = 4;
    };
    detail_ = &detail;

    report.onBeforePrint = [this](ReportRun& run) {
      pageNames.clear();
      record_ = 0;
      lastNamed_ = -1;
      continuation_ = 0;
      const double bandWidth = run.page().bandWidth();
      line_->width = bandWidth;
      const float w = float(int(bandWidth - 3)), x0 = float(int((bandWidth - w) / 2)), y0 = 12;
      St_QRCell* const* c = cells_.GetVector().data();
      LayoutQRCell(*c[0], x0, y0, w, 4, run.metrics());
      LayoutQRCell(*c[1], x0, y0 + 4, 0.475f * w, 4, run.metrics());
      LayoutQRCell(*c[2], x0 + 0.475f * w, y0 + 4, 0.525f * w, 4, run.metrics());
      LayoutQRCell(*c[3], x0, y0 + 8, 0.475f * w, 4, run.metrics());
      LayoutQRCell(*c[4], x0 + 0.475f * w, y0 + 8, 0.525f * w, 4, run.metrics());
    };
    report.onStartPage = [this](ReportRun&) {
      std::string name = "Ladder" + std::to_string(record_);
      if (record_ == lastNamed_) {
        ++continuation_;
        name += (continuation_ < 10 ? "_0" : "_") + std::to_string(continuation_);
      } else {
        continuation_ = 0;
        lastNamed_ = record_;
      }
      pageNames.push_back(name);
    };
  }

  static std::string comment(int record) {
    std::string text = "Comments of sample " + std::to_string(record) + ":";
    for (int i = 0; i < record % 4; ++i) text += " the ladder was run again after the capillary array was replaced, and every allele called.";
    return text;
  }

  ui::report::Report report;
  std::vector<std::string> pageNames;

 private:
  int records_;
  std::shared_ptr<const ui::Picture> chart_;
  int record_ = 0;
  int lastNamed_ = -1;
  int continuation_ = 0;
  ui::report::Shape* line_ = nullptr;
  ui::report::Band* detail_ = nullptr;
  ClPointerArray<St_QRCell> cells_;
};

}  // namespace testreport

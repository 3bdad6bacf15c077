// TestReport.h: the printing tests' report on real data: a page header with the report title,
// date and page number, the software line and a table of header cells, then one record per
// sample, each with its comments in a stretching memo and a chart picture of the five raw traces
// of the identifiler ladder run. Pages are named after their record, continuations "_01", "_02".
#pragma once

#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/AppVersion.h"
#include "core/ClMatrix.h"
#include "model/St_QRCell.h"
#include "printing/headless/ClQRCellControl.h"
#include "tracefiles/Abidata.h"
#include "ui/core/report/image.h"
#include "ui/core/report/label.h"
#include "ui/core/report/memo.h"
#include "ui/core/report/report.h"
#include "ui/core/report/shape.h"
#include "ui/core/report/sys_data.h"
#include "ui/qt/qt_picture.h"

namespace testreport {

inline std::string LadderPath() { return std::string(ALLOTRACE_TEST_DATA) + "/osiris/identifiler-3100/Identifiler_LADDER.fsa"; }

// The five raw traces drawn as a chart would show them: a framed plot, one line per dye in the
// dye colours (yellow drawn black), each pixel column reduced to its lowest and highest value.
inline std::shared_ptr<const ui::Picture> LadderPicture(int width = 760, int height = 170) {
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = &raw;
  St_ABIReadOptions options;
  if (!ReadAbiDirectory(LadderPath(), targets, options)) return nullptr;
  const int dyes = raw.RowCount(), points = raw.ColCount();
  // Scale to the tallest peak after the primer front (the first tenth of the run).
  float top = 1;
  for (int d = 0; d < dyes; ++d)
    for (int x = points / 10; x < points; ++x) top = std::max(top, raw[d][x]);
  const QColor colours[5] = {Qt::blue, QColor(0, 128, 0), Qt::black, Qt::red, QColor(255, 128, 0)};
  const QRect plot(40, 8, width - 48, height - 28);
  QPicture picture;
  QPainter p(&picture);
  p.fillRect(QRect(0, 0, width, height), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(plot.adjusted(0, 0, -1, -1));
  p.setFont(QFont("Arial", 7));
  for (int tick = 0; tick <= 4; ++tick) {
    const int x = plot.left() + plot.width() * tick / 4;
    const QString label = QString::number(points * tick / 4);
    const int w = p.fontMetrics().horizontalAdvance(label);
    p.drawText(QPoint(tick == 0 ? x : tick == 4 ? x - w : x - w / 2, plot.bottom() + 14), label);
  }
  for (int d = 0; d < dyes && d < 5; ++d) {
    p.setPen(QPen(colours[d], 0));
    QPolygonF line;
    for (int col = 0; col < plot.width(); ++col) {
      const int a = int(int64_t(points) * col / plot.width()), b = std::max(a + 1, int(int64_t(points) * (col + 1) / plot.width()));
      float lo = raw[d][a], hi = lo;
      for (int x = a; x < b && x < points; ++x) {
        lo = std::min(lo, raw[d][x]);
        hi = std::max(hi, raw[d][x]);
      }
      auto y = [&](float v) { return plot.bottom() - std::clamp(v / top, -0.05f, 1.0f) * (plot.height() - 2); };
      line << QPointF(plot.left() + col, y(lo)) << QPointF(plot.left() + col, y(hi));
    }
    p.drawPolyline(line);
  }
  p.end();
  return std::make_shared<ui::QtPicture>(picture, ui::ISize{width, height});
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

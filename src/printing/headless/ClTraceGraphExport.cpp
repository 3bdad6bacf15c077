// ClTraceGraphExport.cpp: the electropherogram export run.
#include "printing/headless/ClTraceGraphExport.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "charts/headless/DyeColors.h"
#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "printing/headless/PlainMessage.h"
#include "ui/core/services.h"

namespace {

// Exports electropherograms as pictures, drawing chosen samples through a chart and a page
// supplied by the caller. ExportImages first checks folder, sizes, dyes and samples, each with its
// own message, and creates no picture until they pass. It then reuses the same chart and page for
// each drawing, setting sample, visible dyes and axes before the chart is drawn. A failed drawing
// is remembered while the run goes on, so pictures saved earlier remain even when the final
// message reports failure.
constexpr const char* kCaption = "Electropherogram Export";
constexpr int kInformation = MsgBox::kOk | MsgBox::kIconInformation;

// The error_code overloads report trouble through the result instead of throwing, so the caller
// can show its message.
bool EnsureFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // One level only: a missing parent is not made.
  return fs::create_directory(folder, ec) && !ec;
}

}  // namespace

ClTraceGraphExport::ClTraceGraphExport(ClSampleArray& samples, const St_TraceGraphView& view)
    : samples_(samples), view_(view) {}

// A Y range of 0 to 0 is too narrow to use and falls back to automatic scaling, while 0 to 500 is
// set as it stands.
void ClTraceGraphExport::ApplyYScale(ClTraceGraphChart& chart) const {
  if (!view_.autoY && view_.yMax - view_.yMin > 0.01f)
    chart.SetLeftRange(view_.yMin, view_.yMax);
  else
    chart.AutoScaleY();
}

bool ClTraceGraphExport::ExportImages(const St_OutputTraceGraphForm& form, ClTraceGraphChart& chart,
                                      ClTraceGraphPage& page) {
  // Clears the field refused by an earlier run, so FailedField speaks for this run only.
  failedField_ = En_TraceGraphField::None;
  const St_OutputTraceGraphSettings& options = form.settings;
  if (!EnsureFolder(form.outputFolder)) {
    ui::message("Cannot create folder!", kCaption, kInformation);
    return false;
  }
  const int width = ParseImageSize(options.imageWidth);
  // Zero means a refused size. The height is parsed only after a valid width, so when both are
  // wrong the width is the field reported.
  const int height = width ? ParseImageSize(options.imageHeight) : 0;
  if (!width || !height) {
    failedField_ = width ? En_TraceGraphField::Height : En_TraceGraphField::Width;
    ui::message("Invalid size value!", "Error", kInformation);
    return false;
  }
  const St_DyeRows dyeRows = BuildDyeRows(form.dyeChecked);
  if (dyeRows.checked == 0) {
    ShowPlainMessage("No dye selected!");
    return false;
  }
  std::vector<int> chosen;
  for (size_t i = 0; i < form.sampleChecked.size() && i < size_t(samples_.GetCount()); ++i)
    if (form.sampleChecked[i]) chosen.push_back(static_cast<int>(i));
  if (chosen.empty()) {
    ShowPlainMessage("No sample selected!");
    return false;
  }

  float xMin = 0, xMax = 0;
  WorkingXRange(samples_.GetCount() > 0 ? samples_.GetAt(0)->Panel : nullptr, view_, options.autoSize, xMin, xMax);
  std::vector<int> dyes;
  // rows[d] is the visibility row given to the chart for dye d, and its entry d tells whether that
  // dye gets a drawing.
  for (int d = 0; d < kTraceGraphDyeSlots; ++d)
    if (dyeRows.rows[d][d]) dyes.push_back(d);
  const int type = ValidImageType(options.imageType);
  const int dyeCount = samples_.DyeCount;

  // The requested height is meant for the chart alone, so the title bar is added: height 400 with
  // a title of 20 makes a frame of 420 and leaves 400 for the chart.
  chart.SetFrameSize(width, height + chart.TitleHeight());
  __RunCursorSetup cursor;
  bool failed = false;
  try {
    for (int index : chosen) {
      const std::string& name = form.sampleItems[size_t(index)];
      chart.SetSample(samples_.GetAt(index));
      chart.SetSeriesColors(DyeDrawColors);
      if (options.oneFileMode) {
        const int chartHeight = chart.ChartHeight();
        page.Reset(chart.FrameWidth(), SamplePageHeight(chartHeight, static_cast<int>(dyes.size())));
        page.WriteName(name);
        for (size_t j = 0; j < dyes.size(); ++j) {
          const int d = dyes[j];
          // A dye that cannot be drawn leaves its band empty; the page is still saved.
          try {
            chart.ApplyDyeVisibility(dyeRows.rows[d], dyeCount, true);
            // The marker range is in tenths of a base pair, so 75.5 is passed as 755.
            if (options.autoScaleMarker)
              chart.AutoScaleMarkers(static_cast<int>(xMin * 10), static_cast<int>(xMax * 10), d);
            chart.SetBottomRange(xMin, xMax);
            ApplyYScale(chart);
            // j counts the chosen dyes, so unchecked ones leave no gap: with a chart height of 300
            // the third chart starts 600 pixels below the name band.
            page.DrawChart(chart, 0, kSamplePageBand + static_cast<int>(j) * chartHeight);
          } catch (const std::exception&) {
            failed = true;
          }
        }
        if (!page.Save(SampleImagePath(form.outputFolder, options.prefix, name, options.suffix, type), type))
          failed = true;
        continue;
      }
      for (int d : dyes) {
        // Saving lies inside this try, so a picture that cannot be written marks the run as failed
        // and the next dye follows. In one-file mode the save lies outside the inner try, and the
        // same exception ends the run.
        try {
          chart.ApplyDyeVisibility(dyeRows.rows[d], dyeCount, true);
          if (view_.xMax - view_.xMin > 0.01f) chart.SetBottomRange(view_.xMin, view_.xMax);
          ApplyYScale(chart);
          page.Reset(chart.FrameWidth(), chart.FrameHeight());
          // The chart starts below the title height, which leaves the top strip of the frame-sized
          // page free for the name.
          page.DrawChart(chart, 0, chart.TitleHeight());
          page.WriteName(name);
          const std::string dye = size_t(d) < form.dyeItems.size() ? form.dyeItems[size_t(d)] : std::string();
          if (!page.Save(DyeImagePath(form.outputFolder, options.prefix, name, dye, options.suffix, type), type))
            failed = true;
        } catch (const std::exception&) {
          failed = true;
        }
      }
    }
  } catch (const std::exception& e) {
    // A page that cannot be saved ends the run with the reason and without the final box.
    ui::message(e.what(), kCaption, MsgBox::kOk | MsgBox::kIconError);
    return false;
  }
  if (failed) {
    ui::message("Export failed!", kCaption, kInformation);
    return false;
  }
  ui::message(std::string(kImageFormats[type].text) + " files have been successfully exported", kCaption,
              kInformation);
  return true;
}

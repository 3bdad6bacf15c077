// report_run.h: what a report's event handlers may ask of the run in progress.
#pragma once

#include "ui/core/report/page.h"
#include "ui/core/text_metrics.h"

namespace ui::report {

class ReportRun {
 public:
  virtual ~ReportRun() = default;
  // Millimetres from the top of the paper where the next band would print (the top margin
  // before the first page).
  virtual double currentY() const = 0;
  // 0 until the first page has started.
  virtual int pageNumber() const = 0;
  // Ends the current page and starts the next; before the first page it starts page 1. Does
  // nothing while a page is being started (from onStartPage).
  virtual void newPage() = 0;
  // Nothing printed on the current page below its header yet (also before the first page).
  virtual bool atPageTop() const = 0;
  virtual const PageSetup& page() const = 0;
  virtual const TextMetrics& metrics() const = 0;
};

}  // namespace ui::report

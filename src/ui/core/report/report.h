// report.h: a band report: its paper, options, bands and events, and the run that lays it out
// into pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/report/band.h"
#include "ui/core/report/page.h"
#include "ui/core/report/report_run.h"

namespace ui::report {

// A run goes: onBeforePrint; then, for each detail record, the detail's onNeedData (the first
// record is asked for before page 1 starts) until it answers no more; a page is started when
// none has been (onStartPage, then the page header); the detail prints, on a new page when it
// does not fit or when forceNewPage is set and it is not at the top of a page; its child; then
// the sub-details in order, each looping its own onNeedData, a nested one after each record of
// its master. A band taller than the body of a page prints clipped on a page of its own.
class Report {
 public:
  Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // One of each; asking again gives the band already there.
  Band& addPageHeader();
  Band& addPageFooter();
  Band& addDetail();
  // A parent keeps one child; asking again gives that one.
  Band& addChild(Band& parent);
  // Sub-details of one master run in the order they were added.
  Band& addSubDetail(Band& master);
  // Removes a band with its children and the sub-details that hang below it.
  void removeBand(Band& band);

  Band* pageHeader() const { return header_; }
  Band* pageFooter() const { return footer_; }
  Band* detail() const { return detail_; }
  double bandWidth() const { return page.bandWidth(); }

  // Lays the report out. The date and time come from the Clock service once per run. An empty
  // report gives no pages unless printIfEmpty, which gives one page with its header.
  std::vector<Page> run(const TextMetrics& metrics);

  std::string title;
  PageSetup page;
  bool printIfEmpty = false;
  bool firstPageHeader = true;
  bool lastPageFooter = true;
  std::function<void(ReportRun&)> onBeforePrint;
  std::function<void(ReportRun&)> onStartPage;

 private:
  friend class ReportRunner;
  Band& addBand(BandKind kind, Band* parent);
  std::vector<std::unique_ptr<Band>> bands_;
  Band* header_ = nullptr;
  Band* footer_ = nullptr;
  Band* detail_ = nullptr;
};

// "12/15/2026 10:30:00 AM": the date-time field's text.
std::string formatReportDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace ui::report

// report.cpp: band bookkeeping and the run that turns a report into pages.
#include "ui/core/report/report.h"

#include <algorithm>
#include <cstdio>

#include "ui/core/services.h"

namespace ui::report {

Band& Report::addBand(BandKind kind, Band* parent) {
  // Each band has its own allocation, so references handed out earlier stay valid when the vector
  // grows.
  bands_.push_back(std::make_unique<Band>(kind, parent));
  return *bands_.back();
}

Band& Report::addPageHeader() { return header_ ? *header_ : *(header_ = &addBand(BandKind::PageHeader, nullptr)); }
Band& Report::addPageFooter() { return footer_ ? *footer_ : *(footer_ = &addBand(BandKind::PageFooter, nullptr)); }
Band& Report::addDetail() { return detail_ ? *detail_ : *(detail_ = &addBand(BandKind::Detail, nullptr)); }

Band& Report::addChild(Band& parent) {
  if (parent.child_) return *parent.child_;
  Band& child = addBand(BandKind::Child, &parent);
  parent.child_ = &child;
  return child;
}

Band& Report::addSubDetail(Band& master) { return addBand(BandKind::SubDetail, &master); }

void Report::removeBand(Band& band) {
  // Everything that hangs below the band (children, sub-details and theirs) goes with it.
  std::vector<Band*> doomed{&band};
  // The list grows while it is walked, hence the index: push_back could invalidate iterators. A
  // band has one parent, so none is added twice.
  for (size_t i = 0; i < doomed.size(); ++i)
    for (const auto& b : bands_)
      if (b->parent_ == doomed[i]) doomed.push_back(b.get());
  // The parent outlives the band, so its link must be cleared before the band is destroyed below.
  if (band.parent_ && band.parent_->child_ == &band) band.parent_->child_ = nullptr;
  for (Band* b : doomed) {
    if (b == header_) header_ = nullptr;
    if (b == footer_) footer_ = nullptr;
    if (b == detail_) detail_ = nullptr;
  }
  std::erase_if(bands_, [&](const std::unique_ptr<Band>& b) {
    return std::find(doomed.begin(), doomed.end(), b.get()) != doomed.end();
  });
}

std::string formatReportDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                hour < 12 ? "AM" : "PM");
  return buf;
}

// One run of a report: the page being filled, the vertical position and the finished pages.
class ReportRunner : public ReportRun {
 public:
  ReportRunner(Report& report, const TextMetrics& metrics) : r_(report), metrics_(metrics) {
    y_ = report.page.topMargin;
    // Without a clock the date-time text stays empty; with one it is read here once, so all pages
    // show the same time.
    if (const Clock* clock = services().clock) {
      LocalDateTime t = clock->now();
      sys_.dateTime = formatReportDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    }
    sys_.title = report.title;
  }

  double currentY() const override { return y_; }
  int pageNumber() const override { return int(pages_.size()); }
  const PageSetup& page() const override { return r_.page; }
  const TextMetrics& metrics() const override { return metrics_; }
  bool atPageTop() const override { return pages_.empty() || atTop_; }

  void newPage() override {
    // onStartPage runs inside startPage, so a new page asked for there would start pages within
    // pages.
    if (startingPage_) return;
    if (!pages_.empty()) finishPage(false);
    startPage();
  }

  std::vector<Page> run() {
    if (r_.onBeforePrint) r_.onBeforePrint(*this);
    // Read again because onBeforePrint may have changed the title since the constructor took it.
    sys_.title = r_.title;
    if (Band* detail = r_.detail_) {
      for (;;) {
        // Reset for each record: the handler must set it to true every time, and a detail without
        // a handler has no records.
        bool more = false;
        if (detail->onNeedData) detail->onNeedData(*this, more);
        if (!more) break;
        // The handler may already have started page 1 through newPage. This also gives a page to a
        // record whose detail is disabled.
        if (pages_.empty()) startPage();
        if (printBand(*detail)) {
          printChildren(*detail);
          runSubDetails(*detail);
        }
      }
    }
    if (pages_.empty() && r_.printIfEmpty) startPage();
    // Earlier pages got their footer in newPage; only the page still open is left, and it is the
    // last.
    if (!pages_.empty()) finishPage(true);
    return std::move(pages_);
  }

 private:
  void startPage() {
    Page page;
    page.number = int(pages_.size()) + 1;
    page.width = r_.page.paperWidth;
    page.length = r_.page.paperLength;
    // The page is added before onStartPage runs, so the handler already sees its number.
    pages_.push_back(std::move(page));
    sys_.pageNumber = pages_.back().number;
    y_ = r_.page.topMargin;
    atTop_ = true;
    startingPage_ = true;
    if (r_.onStartPage) r_.onStartPage(*this);
    startingPage_ = false;
    // The footer's room is kept on every page: whether a page is the last is known too late.
    bodyBottom_ = r_.page.paperLength - r_.page.bottomMargin;
    // Measured after onStartPage, so a footer the handler switched on or resized counts. On 279.4
    // mm paper with a 13 mm margin, a 10 mm footer puts the body's bottom at 256.4.
    if (Band* footer = r_.footer_; footer && footer->enabled) bodyBottom_ -= footer->printedHeight(metrics_);
    if (Band* header = r_.header_; header && header->enabled && (sys_.pageNumber > 1 || r_.firstPageHeader)) {
      const double h = header->printedHeight(metrics_);
      emitBand(*header, y_, h, std::min(y_ + h, bodyBottom_));
      // A header taller than the body is cut at its bottom, and y_ never passes bodyBottom_.
      y_ = std::min(y_ + h, bodyBottom_);
    }
    // The header does not count as content: the first band below it still finds itself at the top
    // of the page.
    atTop_ = true;
  }

  void finishPage(bool last) {
    Band* footer = r_.footer_;
    if (!footer || !footer->enabled || (last && !r_.lastPageFooter)) return;
    const double h = footer->printedHeight(metrics_);
    // The footer hangs from the bottom margin, wherever the body ended.
    const double top = r_.page.paperLength - r_.page.bottomMargin - h;
    emitBand(*footer, top, h, top + h);
  }

  // Prints the band at the current position, starting a page first when it must. False when the
  // band is disabled (and so its child and sub-details are skipped with it).
  bool printBand(Band& band) {
    if (!band.enabled) return false;
    if (pages_.empty()) startPage();
    // At the top of a page the break is already there; another would leave an empty page.
    if (band.forceNewPage && !atTop_) newPage();
    const double h = band.printedHeight(metrics_);
    // True although nothing was drawn: a detail of height 0 still lets its child and sub-details
    // run.
    if (h <= 0) return true;
    // With y_ at 240, a 30 mm band would end at 270, past a body bottom of 256.4, and moves to a
    // new page. At the top it prints anyway, since a further page would offer no more room.
    if (y_ + h > bodyBottom_ && !atTop_) newPage();
    const double clipBottom = std::min(y_ + h, bodyBottom_);
    emitBand(band, y_, h, clipBottom);
    y_ = clipBottom;
    atTop_ = false;
    return true;
  }

  void printChildren(Band& band) {
    for (Band* child = band.child(); child; child = child->child()) {
      // The chain ends at the first child that is disabled or has no height, so the children
      // hanging below that one are skipped too. The set height decides, not the stretched one.
      if (!child->enabled || child->height <= 0) break;
      printBand(*child);
    }
  }

  void runSubDetails(Band& master) {
    // Bands may be added or removed by handlers while the run goes on, so the list is taken now.
    std::vector<Band*> subs;
    for (const auto& b : r_.bands_)
      if (b->kind() == BandKind::SubDetail && b->parent() == &master) subs.push_back(b.get());
    for (Band* sub : subs) {
      if (!sub->enabled || !sub->onNeedData) continue;
      for (;;) {
        bool more = false;
        sub->onNeedData(*this, more);
        if (!more) break;
        if (printBand(*sub)) {
          printChildren(*sub);
          // The nested sub-details run in full after each record of this one, before its next
          // record is asked for.
          runSubDetails(*sub);
        }
      }
    }
  }

  void emitBand(const Band& band, double top, double height, double clipBottom) {
    DisplayList& list = pages_.back().list;
    const double left = r_.page.leftMargin, width = r_.page.bandWidth();
    // Clipped to the band's height only: a right-aligned label may reach into the margin.
    list.pushClip({0, top, r_.page.paperWidth, clipBottom});
    // The controls get the band's full height, even when the clip above cuts it short.
    PrintContext ctx{list, metrics_, {left, top}, width, height, sys_};
    for (const auto& control : band.controls())
      if (control->enabled) control->print(ctx);
    list.popClip();
  }

  Report& r_;
  const TextMetrics& metrics_;
  std::vector<Page> pages_;
  SysValues sys_;
  double y_ = 0;
  double bodyBottom_ = 0;
  bool atTop_ = true;
  bool startingPage_ = false;
};

std::vector<Page> Report::run(const TextMetrics& metrics) {
  // Each run gets a fresh runner, so page numbers and position start over.
  ReportRunner runner(*this, metrics);
  return runner.run();
}

}  // namespace ui::report

// report_page_view.h: the print preview's page view: one report page at a time, zoomed.
#pragma once

#include <QAbstractScrollArea>
#include <vector>

#include "ui/core/report/page.h"

namespace ui {

// Shows the current page of a laid-out report at 20 to 1000 percent (100 percent is the paper's
// real size on a 96-dpi screen), centred on grey while it is smaller than the view. Pages are
// numbered from 1; with no pages the current page is 0.
class PageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PageView(QWidget* parent = nullptr);

  // Takes the pages and shows the first.
  void setPages(std::vector<report::Page> pages);
  void clearPages() { setPages({}); }
  const std::vector<report::Page>& pages() const { return pages_; }
  int pageCount() const { return int(pages_.size()); }
  int currentPage() const { return current_; }
  // A page outside 1..pageCount is ignored.
  void setCurrentPage(int page);

  int zoom() const { return zoom_; }
  // Clamped to 20..1000.
  void setZoom(int percent);
  void zoomToFit();
  void zoomToWidth();

 signals:
  void currentPageChanged(int page);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const report::Page* shownPage() const;
  void updateScrollBars();

  std::vector<report::Page> pages_;
  int current_ = 0;
  int zoom_ = 100;
};

}  // namespace ui

// report_page_view.cpp: page view painting and scrolling.
#include "ui/qt/report_page_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/core/report/page_view_layout.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/report_paint.h"

namespace ui {

// Shows one page of a list at a time, at a zoom in percent, inside a scroll area. The setters
// change the page list, page number or zoom, then refit the scroll bars and ask for a repaint;
// paintEvent draws from that state and the scroll positions. Page numbers count from 1, with 0 for
// no page, and shownPage turns the number into a pointer or null.
PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

// The pointer leads into pages_, so it must not be kept across setPages.
const report::Page* PageView::shownPage() const {
  return current_ >= 1 && current_ <= pageCount() ? &pages_[size_t(current_ - 1)] : nullptr;
}

void PageView::setPages(std::vector<report::Page> pages) {
  pages_ = std::move(pages);
  current_ = pages_.empty() ? 0 : 1;
  updateScrollBars();
  viewport()->update();
  // Sent even if the number stays 1, because the page behind it is a new one.
  emit currentPageChanged(current_);
}

void PageView::setCurrentPage(int page) {
  if (page < 1 || page > pageCount() || page == current_) return;
  current_ = page;
  updateScrollBars();
  viewport()->update();
  emit currentPageChanged(current_);
}

void PageView::setZoom(int percent) {
  zoom_ = report::clampZoom(percent);
  updateScrollBars();
  viewport()->update();
}

void PageView::zoomToFit() {
  if (const report::Page* p = shownPage()) setZoom(report::zoomToFit(p->width, p->length, {viewport()->width(), viewport()->height()}));
}

void PageView::zoomToWidth() {
  const report::Page* p = shownPage();
  if (!p) return;
  // A page taller than the view brings the vertical scroll bar, which takes from the width.
  ISize view{viewport()->width(), viewport()->height()};
  // With the bar already showing, the viewport width is net of it. Otherwise a trial zoom at full
  // width tells whether the page will be too tall and the bar's width must come off first.
  if (!verticalScrollBar()->isVisible()) {
    const int zoom = report::zoomToWidth(p->width, view);
    if (report::pagePixels(p->width, p->length, zoom).h + 2 * report::kPageViewBorder > view.h)
      view.w -= verticalScrollBar()->sizeHint().width();
  }
  setZoom(report::zoomToWidth(p->width, view));
}

void PageView::updateScrollBars() {
  const report::Page* p = shownPage();
  const ISize page = p ? report::pagePixels(p->width, p->length, zoom_) : ISize{};
  const int totalW = page.w + 2 * report::kPageViewBorder, totalH = page.h + 2 * report::kPageViewBorder;
  // The lower limit of 0 covers a page smaller than the view, which leaves nothing to scroll.
  horizontalScrollBar()->setRange(0, std::max(0, totalW - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, totalH - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void PageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), QColor(128, 128, 128));
  const report::Page* p = shownPage();
  if (!p) return;
  const ISize size = report::pagePixels(p->width, p->length, zoom_);
  const IRect r = report::pageRect(size, {viewport()->width(), viewport()->height()},
                                   {horizontalScrollBar()->value(), verticalScrollBar()->value()});
  // The shadow is the page's rectangle moved 3 pixels right and down; the white page painted next
  // leaves only its edge visible.
  painter.fillRect(QRect(r.left + 3, r.top + 3, r.width(), r.height()), Qt::black);
  painter.fillRect(toQRect(r), Qt::white);
  // The clip is set before the translation because r is in viewport coordinates.
  painter.setClipRect(toQRect(r));
  painter.translate(r.left, r.top);
  // A zoom of 100 means 96 dots per inch, so 150 gives 144.
  paintPage(painter, *p, 96.0 * zoom_ / 100.0);
}

}  // namespace ui

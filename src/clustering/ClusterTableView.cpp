// ClusterTableView.cpp: painting the report table, exposed cells only.
#include "clustering/ClusterTableView.h"

#include <QPaintEvent>
#include <QPainter>

#include "ui/qt/qt_convert.h"

class ClusterTableView::Surface : public QWidget {
 public:
  explicit Surface(ClusterTableView* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const ClusterTableView& t = *owner_;
    const QColor face = ui::toQColor(ui::Color::fromTColor(ui::tc::clBtnFace));
    const QColor line(160, 160, 160);
    const QRect exposed = e->rect();
    int y = 0;
    for (size_t r = 0; r < t.cells_.size(); ++r, y += t.rowHeight_) {
      if (y + t.rowHeight_ < exposed.top()) continue;
      if (y > exposed.bottom()) break;
      int x = 0;
      const size_t columns = t.widths_.size();
      for (size_t c = 0; c < columns; ++c) {
        const int w = t.widths_[c];
        const QRect cell(x, y, w, t.rowHeight_);
        x += w;
        if (w <= 0 || !cell.intersects(exposed)) continue;
        const bool fixed = static_cast<int>(r) < t.fixedRows_ || static_cast<int>(c) < t.fixedColumns_;
        const std::string text = c < t.cells_[r].size() ? t.cells_[r][c] : std::string();
        QColor fill = fixed ? face : Qt::white, ink = Qt::black;
        if (!fixed && t.cellColors)
          if (auto colors = t.cellColors(static_cast<int>(r), static_cast<int>(c))) {
            fill = ui::toQColor(colors->fill);
            ink = ui::toQColor(colors->text);
          }
        p.fillRect(cell, fill);
        p.setPen(line);
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        p.setPen(ink);
        p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ui::toQString(text));
      }
    }
  }

 private:
  ClusterTableView* owner_;
};

ClusterTableView::ClusterTableView(QWidget* parent) : QScrollArea(parent), surface_(new Surface(this)) {
  setWidget(surface_);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Base);
}

void ClusterTableView::SetCells(std::vector<std::vector<std::string>> cells, int fixedRows, int fixedColumns) {
  cells_ = std::move(cells);
  fixedRows_ = fixedRows;
  fixedColumns_ = fixedColumns;
  size_t columns = 0;
  for (const auto& row : cells_) columns = std::max(columns, row.size());
  widths_.resize(columns, columnWidth_);
  Resize();
}

void ClusterTableView::SetColumnWidth(int column, int width) {
  if (column < 0) return;
  if (static_cast<size_t>(column) >= widths_.size()) widths_.resize(static_cast<size_t>(column) + 1, columnWidth_);
  widths_[static_cast<size_t>(column)] = width;
  Resize();
}

void ClusterTableView::SetDefaultSizes(int columnWidth, int rowHeight) {
  columnWidth_ = columnWidth;
  rowHeight_ = rowHeight;
  for (int& w : widths_) w = columnWidth;
  Resize();
}

void ClusterTableView::Resize() {
  int w = 0;
  for (int c : widths_) w += c;
  surface_->setFixedSize(std::max(w, 1), std::max(static_cast<int>(cells_.size()) * rowHeight_, 1));
  surface_->update();
}

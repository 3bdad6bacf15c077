// ClusterTableView.h: the read-only table of the clustering reports: fixed header rows and
// columns in the button face, cells painted from texts, each cell's colours from the owner.
// Stands in for the shared string grid until the reports move onto it.
#pragma once

#include <QScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"

class ClusterTableView : public QScrollArea {
 public:
  explicit ClusterTableView(QWidget* parent = nullptr);
  struct CellColors {
    ui::Color fill, text;
  };
  // [row][column] texts; rows may differ in length.
  void SetCells(std::vector<std::vector<std::string>> cells, int fixedRows, int fixedColumns);
  void SetColumnWidth(int column, int width);
  void SetDefaultSizes(int columnWidth, int rowHeight);
  std::function<std::optional<CellColors>(int row, int column)> cellColors;
  const std::vector<std::vector<std::string>>& Cells() const { return cells_; }

 private:
  class Surface;
  void Resize();
  std::vector<std::vector<std::string>> cells_;
  std::vector<int> widths_;
  int fixedRows_ = 0, fixedColumns_ = 0;
  int columnWidth_ = 64, rowHeight_ = 18;
  Surface* surface_;
};

// grid_text.cpp: tab-separated grid text and the report sort order.
#include "ui/core/grid/grid_text.h"

#include <algorithm>
#include <utility>

#include "core/TextUtils.h"

namespace ui {

// Turns grid cells into tab-separated text and works out row orders for sorting. Both writers pass
// cell texts through tableField by way of appendField, so a tab or line break inside a cell cannot
// add a field or a line. Sorting never touches the grid: the caller hands over one key per row,
// either the texts themselves or the doubles numericKeys makes of them, and shellSortOrder answers
// with row indices.
std::string tableField(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  return out;
}

namespace {
void appendField(std::string& out, const std::string& text) {
  out += tableField(text);
  out += '\t';
}
}  // namespace

std::string writeTableText(const GridModel& grid) {
  std::string out;
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) appendField(out, grid.cell(c, r));
    out += "\r\n";
  }
  return out;
}

std::string copyText(const GridModel& grid, const GridRect& selection, int headerRows, int headerCols) {
  std::string out;
  for (int r = 0; r < headerRows; ++r) {
    // Empty fields stand in for the header columns that the selection's lines fill below: with
    // headerCols 3 both kinds of line start with two fields, so the columns stay aligned.
    for (int c = 1; c < headerCols; ++c) out += '\t';
    for (int c = selection.left; c <= selection.right; ++c) appendField(out, grid.cell(c, r));
    out += "\r\n";
  }
  for (int r = selection.top; r <= selection.bottom; ++r) {
    for (int c = 1; c < headerCols; ++c) appendField(out, grid.cell(c, r));
    for (int c = selection.left; c <= selection.right; ++c) appendField(out, grid.cell(c, r));
    out += "\r\n";
  }
  return out;
}

namespace {

// The ranges go in swapped, since "b less than a" is "a greater than b"; equal keys give false and
// are not swapped.
bool greater(const std::string& a, const std::string& b) {
  // std::string compares char, which is signed here; the keys are 8-bit characters.
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}
bool greater(double a, double b) { return a > b; }

template <class Key>
std::vector<int> shellSort(std::vector<Key> keys, bool ascending) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> p(keys.size());
  for (int i = 0; i < n; ++i) p[size_t(i)] = i;
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && greater(keys[size_t(j)], keys[size_t(j + gap)]); j -= gap) {
        std::swap(keys[size_t(j)], keys[size_t(j + gap)]);
        // p repeats each swap of the keys, so p[k] stays the original index of keys[k]. Keys 3, 1,
        // 2 become 1, 3, 2 and then 1, 2, 3, while p goes from 0, 1, 2 to 1, 0, 2 and then 1, 2,
        // 0.
        std::swap(p[size_t(j)], p[size_t(j + gap)]);
      }
  if (!ascending) std::reverse(p.begin(), p.end());
  return p;
}

}  // namespace

std::vector<int> shellSortOrder(std::vector<std::string> keys, bool ascending) {
  return shellSort(std::move(keys), ascending);
}

std::vector<int> shellSortOrder(std::vector<double> keys, bool ascending) {
  return shellSort(std::move(keys), ascending);
}

std::vector<double> numericKeys(const std::vector<std::string>& texts) {
  std::vector<double> keys;
  keys.reserve(texts.size());
  for (const std::string& t : texts) {
    double v = 0;
    try {
      v = StringToFloat(t);
      if (v != v) v = 0;  // "nan" reads as a number but has no place in an order
    } catch (const EConvertError&) {
      v = 0;
    }
    // One key is added per text, failures included, so a key's index stays the index of its text.
    keys.push_back(v);
  }
  return keys;
}

}  // namespace ui

// ClusterWindowDrawing.cpp: scale strip, gel axis, cut line, names and the saved picture.
#include "clustering/headless/ClusterWindowDrawing.h"

#include <algorithm>
#include <cmath>

#include "clustering/headless/ClAFLPClusterAnalysis.h"
#include "clustering/headless/ClsAFLPClusterTree.h"
#include "core/TextUtils.h"
#include "ui/core/text_metrics.h"

namespace clusterdraw {

namespace {
const ui::Color kBlack{0, 0, 0};

void CentredLabel(ui::DisplayList& list, double x, double bottom, const std::string& text, const ui::FontSpec& font,
                  const ui::TextMetrics& metrics) {
  list.textOut(x - std::trunc(metrics.width(font, text) / 2), bottom - metrics.height(font, text), text);
}
}  // namespace

const char* ScaleCaption(int method) {
  switch (method) {
    case 0: return "Percentage";
    case 1: return "Correlation";
    default: return "Euclidian";
  }
}

void DrawSimilarityScale(ui::DisplayList& list, const ClsAFLPClusterTree& tree, int method, int baseline, int scrollX,
                         const ui::FontSpec& font, const ui::TextMetrics& metrics) {
  if (tree.ExtentX <= 0 || tree.StepX <= 0.0f) return;
  const int right = tree.OriginX - 6 - scrollX;
  list.setPen(kBlack, 1);
  list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  list.setFont(font);
  list.line(right - tree.ExtentX, baseline, right, baseline);
  const std::string caption = ScaleCaption(method);
  list.textOut(0 - scrollX, baseline - 2 - metrics.height(font, caption), caption);
  for (int i = 0; i < 100; ++i) {
    const int distance = static_cast<int>(static_cast<float>(i) * tree.StepX);
    const int x = right - distance;
    if (distance > tree.ExtentX || x < 0) break;
    const bool major = i % 10 == 0;
    list.line(x, baseline, x, baseline - (major ? 6 : 3));
    if (major)
      CentredLabel(list, x, baseline - 6 - 2,
                   FormatFloatFixed(static_cast<float>(i) * tree.ScaleStep + tree.ScaleTop, 1), font, metrics);
  }
}

void DrawGelAxis(ui::DisplayList& list, int gelLeft, int gelWidth, int gelStart, int gelEnd, int baseline, int scrollX,
                 const ui::FontSpec& font, const ui::TextMetrics& metrics) {
  if (gelEnd <= gelStart || gelWidth <= 0) return;
  const int x0 = gelLeft + 20, x1 = gelLeft + gelWidth - 20;
  list.setPen(kBlack, 1);
  list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  list.setFont(font);
  list.line(x0 - scrollX, baseline, x1 - scrollX, baseline);
  const int first = (gelStart + 199) / 200 * 200;
  for (int c = first; c < gelEnd; c += 200) {
    const int x = static_cast<int>(static_cast<int64_t>(c - gelStart) * gelWidth / (gelEnd - gelStart)) + gelLeft;
    if (x < x0) continue;
    if (x > x1) break;
    const bool major = c % 1000 == 0;
    list.line(x - scrollX, baseline, x - scrollX, baseline - (major ? 6 : 3));
    if (major) CentredLabel(list, x - scrollX, baseline - 6 - 2, FormatFloatFixed(c * 0.1, 1), font, metrics);
  }
}

bool ValueAtX(const ClsAFLPClusterTree& tree, int x, float& value) {
  if (tree.StepX <= 0.0f) return false;
  value = (static_cast<float>(tree.OriginX - 6 - x) / tree.StepX) * tree.ScaleStep + tree.ScaleTop;
  return true;
}

int CutLineX(const ClsAFLPClusterTree& tree, float cutValue) {
  if (cutValue < 0.0f || cutValue > 1.0f || tree.ScaleStep == 0.0f) return -1;
  const int x = static_cast<int>(static_cast<float>(tree.OriginX - 6) +
                                 (tree.ScaleTop - cutValue) * tree.StepX / tree.ScaleStep);
  return x < 0 ? -1 : x;
}

void DrawCutLine(ui::DisplayList& list, const ClsAFLPClusterTree& tree, float cutValue, int boxHeight,
                 int visibleTop, const ui::FontSpec& font, const ui::TextMetrics&) {
  const int x = CutLineX(tree, cutValue);
  if (x < 0) return;
  list.setPen(kBlack, 1, ui::PenStyle::Dot);
  list.line(x, 0, x, boxHeight);
  list.setPen(kBlack, 1);
  list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  list.setFont(font);
  list.textOut(x + 3, visibleTop, FormatFloatFixed(cutValue, 3));
}

void DrawNames(ui::DisplayList& list, const ClsAFLPClusterTree& tree, const std::function<std::string(int)>& name,
               int dx, int dy, const ui::FontSpec& font, const ui::TextMetrics& metrics) {
  if (tree.Levels.empty()) return;
  list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  list.setFont(font);
  const std::vector<ClsAFLPClusterNode*>& leaves = tree.Levels.front();
  int row = 0;
  for (const ClsAFLPClusterNode* leaf : leaves) {
    if (leaf->Cluster->Members.empty()) continue;
    const std::string text = name(row++);
    if (text.empty()) continue;
    const int half = static_cast<int>(metrics.height(font, text)) / 2;
    list.textOut(dx + leaf->X + 2, dy + leaf->Y - half - 1, text);
  }
}

ui::DisplayList ComposePicture(const ClAFLPClusterAnalysis& a, std::shared_ptr<const ui::RgbImage> gel,
                               const ui::FontSpec& font, const ui::TextMetrics& metrics, int& width, int& height) {
  constexpr int kTreeTop = 35;
  width = a.ResultWidth + 10;
  height = a.ResultHeight + kTreeTop + 10;
  const ClsAFLPClusterTree& tree = a.Tree;
  ui::DisplayList list;
  list.setBrush(ui::Color{255, 255, 255});
  list.fillRect(ui::DRect{0, 0, double(width), double(height)});
  if (a.Options.isDrawBySimilarity) DrawSimilarityScale(list, tree, a.Options.disMeasureMethod, 30, 0, font, metrics);
  const bool gelShown = a.GelShown() && gel && !gel->isNull() && a.LeafCount() > 0;
  if (gelShown) DrawGelAxis(list, tree.OriginX, a.GelWidth, a.GelStart, a.GelEnd, 30, 0, font, metrics);
  tree.Draw(list, 0, kTreeTop);
  int namesX = tree.OriginX;
  if (gelShown) {
    // The gel image's rows from half a row above the first leaf line to half a row below the last.
    const int firstLine = tree.OriginY;
    const int top = std::max(0, static_cast<int>(firstLine - tree.StepY / 2));
    const int bottom = std::min(gel->h, static_cast<int>(firstLine + (a.LeafCount() - 0.5) * tree.StepY));
    if (bottom > top) {
      auto cut = std::make_shared<ui::RgbImage>(gel->w, bottom - top);
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < gel->w; ++x) cut->set(x, y - top, gel->at(x, y));
      list.image(ui::DRect{double(tree.OriginX), double(top + kTreeTop), double(tree.OriginX + a.GelWidth),
                           double(bottom + kTreeTop)},
                 cut);
    }
    namesX += a.GelWidth;
  }
  list.setPen(kBlack, 1);
  DrawNames(list, tree, [&a](int k) { return a.LeafName(k); }, namesX, tree.OriginY + kTreeTop, font, metrics);
  return list;
}

}  // namespace clusterdraw

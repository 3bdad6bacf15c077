// ClusterWindowDrawing.h: what the clustering window draws beside the branches: the scale strip,
// the gel axis, the cut line, the names column and the saved picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/core/display_list.h"
#include "ui/core/font.h"

class ClsAFLPClusterTree;
class ClAFLPClusterAnalysis;
namespace ui {
class TextMetrics;
}

namespace clusterdraw {

// The scale caption of a measure: "Percentage", "Correlation", "Euclidian".
const char* ScaleCaption(int method);

// The similarity scale above the dendrogram, baseline at y = baseline, every x shifted left by
// scrollX: a baseline over the tree's width ending 6 px left of the leaves, a tick per scale step
// and a labelled one every tenth. Nothing without a positive extent or step.
void DrawSimilarityScale(ui::DisplayList& list, const ClsAFLPClusterTree& tree, int method, int baseline, int scrollX,
                         const ui::FontSpec& font, const ui::TextMetrics& metrics);
// Ticks of the gel over [gelLeft, gelLeft + gelWidth): every 200 trace columns, labelled in base
// pairs every 1000.
void DrawGelAxis(ui::DisplayList& list, int gelLeft, int gelWidth, int gelStart, int gelEnd, int baseline, int scrollX,
                 const ui::FontSpec& font, const ui::TextMetrics& metrics);

// The measure value under dendrogram-box x, on the tree's scale; false without a step.
bool ValueAtX(const ClsAFLPClusterTree& tree, int x, float& value);
// The cut line's x, or -1 when the value lies off 0..1 or left of the box.
int CutLineX(const ClsAFLPClusterTree& tree, float cutValue);
// Dotted line over the box height at the cut, its value 3 px right of it at visibleTop.
void DrawCutLine(ui::DisplayList& list, const ClsAFLPClusterTree& tree, float cutValue, int boxHeight,
                 int visibleTop, const ui::FontSpec& font, const ui::TextMetrics& metrics);

// Each row's name left-aligned 2 px right of its leaf and centred on its line, offset by
// (dx, dy); rows whose name is empty write nothing.
void DrawNames(ui::DisplayList& list, const ClsAFLPClusterTree& tree, const std::function<std::string(int)>& name,
               int dx, int dy, const ui::FontSpec& font, const ui::TextMetrics& metrics);

// The picture "Save Dendrogram" writes: the scale strip at 30, the tree 35 px down, then the gel
// rows from half a row above the first leaf to half a row below the last and the names beside
// them. width and height come back as the picture's size.
ui::DisplayList ComposePicture(const ClAFLPClusterAnalysis& analysis, std::shared_ptr<const ui::RgbImage> gel,
                               const ui::FontSpec& font, const ui::TextMetrics& metrics, int& width, int& height);

}  // namespace clusterdraw

// ClusterCutLineMouse.cpp: cut value and hover value from the pointer.
#include "clustering/headless/ClusterCutLineMouse.h"

#include <cstdlib>

#include "clustering/headless/ClusterWindowDrawing.h"
#include "core/TextUtils.h"

// Turns pointer events on the dendrogram into a cut value, a hover value and a list of effects
// that the caller carries out. Press starts a drag, Move continues it and Release ends it, with
// Dragging and CutValue as the shared state.
std::vector<ClusterCutLineMouse::Effect> ClusterCutLineMouse::Press(const ClsAFLPClusterTree& tree, bool bySimilarity,
                                                                    Button button, bool ctrl, int x, int y) {
  std::vector<Effect> out;
  if (!bySimilarity) return out;
  if (button == Button::Left && ctrl) {
    float v = 0;
    if (!clusterdraw::ValueAtX(tree, x, v)) return out;
    Dragging = true;
    CutValue = v;
    out.push_back({Effect::Repaint, {}, 0, 0});
  } else if (button == Button::Right && HasMenuCut()) {
    out.push_back({Effect::PopupAt, {}, x, y});
  }
  return out;
}

std::vector<ClusterCutLineMouse::Effect> ClusterCutLineMouse::Move(const ClsAFLPClusterTree& tree, bool ctrl, int x,
                                                                   int) {
  std::vector<Effect> out;
  // The value depends on x alone, so an event at the same x has nothing new to show.
  if (hasLastX_ && std::abs(x - lastX_) < 1) return out;
  hasLastX_ = true;
  lastX_ = x;
  float v = 0;
  if (!clusterdraw::ValueAtX(tree, x, v)) return out;
  HoverValue = v;
  out.push_back({Effect::ShowHover, FormatFloatFixed(v, 3), 0, 0});
  // Letting go of Ctrl holds the cut still but leaves Dragging set; pressing it again resumes the
  // drag until Release.
  if (Dragging && ctrl) {
    CutValue = v;
    out.push_back({Effect::Repaint, {}, 0, 0});
  }
  return out;
}

std::vector<ClusterCutLineMouse::Effect> ClusterCutLineMouse::Release() {
  Dragging = false;
  return {Effect{Effect::Repaint, {}, 0, 0}};
}

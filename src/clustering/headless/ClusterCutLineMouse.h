// ClusterCutLineMouse.h: the mouse on the dendrogram: Ctrl-drag sets the cut value, moving shows
// the value under the pointer, the right button offers "Cluster" and "SubCluster Report".
#pragma once

#include <string>
#include <vector>

class ClsAFLPClusterTree;

// States and transitions:
//   idle --Ctrl+left press (similarity layout)--> dragging, cut = value at x, Repaint
//   any  --move of >= 1 px--> hover = value at x, ShowHover; dragging with Ctrl: cut = hover, Repaint
//   any  --release--> idle, Repaint
//   any  --right press (similarity layout, 0 < cut < 1)--> PopupAt
class ClusterCutLineMouse {
 public:
  enum class Button { Left, Right, Middle };
  // Repaint the picture; show text in the value box; pop the menu up at (x, y).
  struct Effect {
    enum Kind { Repaint, ShowHover, PopupAt } kind = Repaint;
    std::string text;
    int x = 0, y = 0;
    friend bool operator==(const Effect&, const Effect&) = default;
  };

  std::vector<Effect> Press(const ClsAFLPClusterTree& tree, bool bySimilarity, Button button, bool ctrl, int x, int y);
  std::vector<Effect> Move(const ClsAFLPClusterTree& tree, bool ctrl, int x, int y);
  std::vector<Effect> Release();
  // The cut the menu commands use: strictly between 0 and 1.
  bool HasMenuCut() const { return CutValue > 0.0f && CutValue < 1.0f; }

  float CutValue = -1.0f;
  float HoverValue = -1.0f;
  bool Dragging = false;

 private:
  bool hasLastX_ = false;
  int lastX_ = 0;
};

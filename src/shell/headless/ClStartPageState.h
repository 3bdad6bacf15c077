// ClStartPageState.h: the start page without its widgets: which step it shows, how far the user
// got, what its title, buttons and links read, where it docks beside the main window and how it
// shrinks away towards its tool button.
#pragma once

#include <string>

#include "ui/core/geometry.h"

// The four step panels. The report panel is the fourth and serves step 3; the option panel is
// the third and serves step 4.
enum class En_StartPanel { Open = 1, Run = 2, Option = 3, Report = 4 };

class ClStartPageState {
 public:
  // What a step change asks of the window besides showing its state.
  struct St_Effects {
    bool showMainWindow = false;
    // Dock the page in the main window's lower right corner (StartPageCornerPosition).
    bool moveToCorner = false;
  };

  // As built: step 1 shown, reached 1.
  ClStartPageState();

  // A reached value >= 0 is stored first; step 0 means no project (reached 0, step 1 with the
  // merge link). templateName is the current project's run-template name, shown on step 2.
  St_Effects SetStep(int step, int reached, const std::string& templateName);
  // "Next" 1 -> 2 -> 3 -> 4 and "Previous" 4 -> 3 -> 2 -> 1; the step itself at either end.
  int NextStep() const;
  int PreviousStep() const;

  int Step() const { return step_; }
  int Reached() const { return reached_; }
  const std::string& Title() const { return title_; }
  En_StartPanel Panel() const { return panel_; }
  bool PreviousVisible() const { return previousVisible_; }
  bool PreviousEnabled() const { return previousEnabled_; }
  bool NextVisible() const { return nextVisible_; }
  bool NextEnabled() const { return nextEnabled_; }
  bool MergeVisible() const { return mergeVisible_; }
  // "Current Template:" line: the template name, or "No Template" for an empty one.
  const std::string& TemplateText() const { return templateText_; }

 private:
  int step_ = 1;
  int reached_ = 1;
  std::string title_ = "Start Your Project";
  En_StartPanel panel_ = En_StartPanel::Open;
  bool previousVisible_ = true;
  bool previousEnabled_ = true;
  bool nextVisible_ = true;
  bool nextEnabled_ = true;
  bool mergeVisible_ = true;
  std::string templateText_;
};

// The start page's size when shown (the design's client area is 298 x 135).
inline constexpr ui::ISize kStartPageSize{306, 162};

// The top-left corner that puts the page's right and bottom edges 3 pixels inside the main
// window's.
ui::IPoint StartPageCornerPosition(const ui::IRect& mainWindow, ui::ISize page);

// The close animation: each tick the page loses 76 pixels of width and 40 of height and moves a
// quarter of the way (taken once, at the start) towards the target point; it hides at the tick
// that finds its width at most 76 (or its height at most 40).
class ClShrinkAnimation {
 public:
  static constexpr int kWidthStep = 76;
  static constexpr int kHeightStep = 40;

  void Start(const ui::IRect& page, ui::IPoint target);
  // The next frame; false when the page hides instead (the animation is then over).
  bool Tick();
  bool Running() const { return running_; }
  const ui::IRect& Rect() const { return rect_; }

 private:
  ui::IRect rect_;
  int moveX_ = 0;
  int moveY_ = 0;
  bool running_ = false;
};

// Where the shrinking page heads: the right tool bar of the main window, 50 pixels into it and
// 10 down; toolBar is that bar's position inside the main window.
ui::IPoint ShrinkTarget(ui::IPoint mainWindowTopLeft, ui::IPoint toolBar);

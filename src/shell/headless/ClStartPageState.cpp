// ClStartPageState.cpp: the start page's steps, docking and close animation.
#include "shell/headless/ClStartPageState.h"

// Decides what a start page shows for each step, where it docks and how it shrinks away. SetStep
// updates the state and returns the window actions that the caller must carry out. The animation
// is separate: Start fixes the movement per tick, then Tick is called until it returns false.
ClStartPageState::ClStartPageState() { SetStep(1, 1, {}); }

ClStartPageState::St_Effects ClStartPageState::SetStep(int step, int reached, const std::string& templateName) {
  St_Effects effects;
  // Stored before the switch, because the Next button and the docking test below read the new
  // value.
  if (reached >= 0) reached_ = reached;
  if (step == 0) {
    reached_ = 0;
    step = 1;
    mergeVisible_ = true;
  }
  switch (step) {
    case 1:
      previousEnabled_ = false;
      nextVisible_ = true;
      nextEnabled_ = reached_ > 1;
      title_ = "Start your project";
      panel_ = En_StartPanel::Open;
      break;
    case 2:
      previousVisible_ = true;
      nextVisible_ = true;
      previousEnabled_ = true;
      mergeVisible_ = false;
      nextEnabled_ = reached_ > 2;
      title_ = "Run";
      templateText_ = templateName.empty() ? "No Template" : templateName;
      panel_ = En_StartPanel::Run;
      effects.showMainWindow = true;
      // Docks only while the user has not got past step 1: SetStep(2, 1, name) docks, SetStep(2,
      // 2, name) leaves the page where it is.
      effects.moveToCorner = reached_ < 2;
      break;
    case 4:
      title_ = "Set option";
      panel_ = En_StartPanel::Option;
      break;
    case 3:
      previousVisible_ = true;
      previousEnabled_ = true;
      nextEnabled_ = false;
      title_ = "Report";
      panel_ = En_StartPanel::Report;
      break;
    default:
      break;
  }
  step_ = step;
  return effects;
}

int ClStartPageState::NextStep() const { return step_ >= 1 && step_ <= 3 ? step_ + 1 : step_; }

int ClStartPageState::PreviousStep() const { return step_ >= 2 && step_ <= 4 ? step_ - 1 : step_; }

ui::IPoint StartPageCornerPosition(const ui::IRect& mainWindow, ui::ISize page) {
  return ui::IPoint{mainWindow.right - page.w - 3, mainWindow.bottom - page.h - 3};
}

void ClShrinkAnimation::Start(const ui::IRect& page, ui::IPoint target) {
  rect_ = page;
  // Delphi's div: the quarter is truncated towards zero.
  moveX_ = (target.x - page.left) / 4;
  moveY_ = (target.y - page.top) / 4;
  running_ = true;
}

// A 306 x 162 page gives four frames, with widths 230, 154, 78 and 2, and the fifth tick hides it.
// Four frames of a quarter each also cover the whole way, less what the division cut off.
bool ClShrinkAnimation::Tick() {
  if (!running_) return false;
  if (rect_.width() <= kWidthStep) {
    running_ = false;
    return false;
  }
  rect_.left += moveX_;
  rect_.right = rect_.right - kWidthStep + moveX_;
  if (rect_.height() <= kHeightStep) {
    running_ = false;
    return false;
  }
  rect_.top += moveY_;
  rect_.bottom = rect_.bottom - kHeightStep + moveY_;
  return true;
}

ui::IPoint ShrinkTarget(ui::IPoint mainWindowTopLeft, ui::IPoint toolBar) {
  return ui::IPoint{mainWindowTopLeft.x + toolBar.x + 50, mainWindowTopLeft.y + toolBar.y + 10};
}

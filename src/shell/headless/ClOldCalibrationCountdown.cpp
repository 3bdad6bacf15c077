// ClOldCalibrationCountdown.cpp: the old-calibration prompt's countdown.
#include "shell/headless/ClOldCalibrationCountdown.h"

// While counting, each tick takes one second off; the tick that reaches 0 ends the count and
// returns true, so further ticks return false until Start.
bool ClOldCalibrationCountdown::Tick() {
  if (!counting_) return false;
  --secondsLeft_;
  if (secondsLeft_ > 0) return false;
  counting_ = false;
  return true;
}

std::string ClOldCalibrationCountdown::Caption() const {
  std::string caption = "Use Old Calibration";
  if (counting_) caption += " - Being closed in " + std::to_string(secondsLeft_) + " seconds";
  return caption;
}

// ClOldCalibrationCountdown.h: the "Use Old Calibration" prompt's countdown and answer without
// its widgets: 30 seconds from showing, after which an unattended run goes on with the choices as
// they stand.
#pragma once

#include <string>

class ClOldCalibrationCountdown {
 public:
  static constexpr int kSeconds = 30;

  // Counting starts when the prompt is shown.
  void Start() { counting_ = true; }
  // One second: the count drops; true when it reached 0, the prompt then closes.
  bool Tick();
  // A click on the form or a key: the count stops where it is.
  void Stop() { counting_ = false; }
  bool Counting() const { return counting_; }
  int SecondsLeft() const { return secondsLeft_; }
  // "Use Old Calibration - Being closed in <n> seconds" while counting, else "Use Old Calibration".
  std::string Caption() const;

  // "Apply to &All" is the answer unless "Apply to &Current" was pressed.
  bool ApplyToAll = true;

 private:
  int secondsLeft_ = kSeconds;
  bool counting_ = false;
};

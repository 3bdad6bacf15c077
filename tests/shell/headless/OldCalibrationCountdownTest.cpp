// OldCalibrationCountdownTest.cpp: the old-calibration prompt counts 30 seconds from showing in
// its caption, closes at 0 and stops for good at a click or key.
#include <gtest/gtest.h>

#include "shell/headless/ClOldCalibrationCountdown.h"

namespace {

// Drives the countdown by calling Tick by hand, one call for each second, so the test never waits.
// Start begins the count, Tick takes one second off and returns true only when it reaches 0, and
// Stop ends it early with the remaining seconds kept.
TEST(OldCalibrationCountdown, ClosesAfterThirtyTicksWithTheAnswerUntouched) {
  ClOldCalibrationCountdown countdown;
  EXPECT_EQ(countdown.Caption(), "Use Old Calibration");
  countdown.Start();
  EXPECT_EQ(countdown.Caption(), "Use Old Calibration - Being closed in 30 seconds");
  // After 29 ticks one second is left; the 30th, below the loop, asks for the close.
  for (int tick = 1; tick < 30; ++tick) {
    ASSERT_FALSE(countdown.Tick()) << tick;
    EXPECT_EQ(countdown.SecondsLeft(), 30 - tick);
  }
  EXPECT_EQ(countdown.Caption(), "Use Old Calibration - Being closed in 1 seconds");
  EXPECT_TRUE(countdown.Tick());
  EXPECT_FALSE(countdown.Counting());
  EXPECT_TRUE(countdown.ApplyToAll);
  EXPECT_FALSE(countdown.Tick()) << "closed once only";
}

TEST(OldCalibrationCountdown, AStopFreezesTheCaption) {
  // Covers a stop before the first tick and one a single tick before closing.
  for (int before : {0, 1, 29}) {
    SCOPED_TRACE(before);
    ClOldCalibrationCountdown countdown;
    countdown.Start();
    for (int i = 0; i < before; ++i) countdown.Tick();
    countdown.Stop();
    EXPECT_EQ(countdown.Caption(), "Use Old Calibration");
    // Forty ticks outlast the full 30 seconds, so a count that was still running would return true
    // here.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(countdown.SecondsLeft(), 30 - before);
  }
}

}  // namespace

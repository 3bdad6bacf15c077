// RunCursorSetup.h: the wait-cursor guard around long operations, and the screen cursor it sets.
#pragma once

#include <cstdint>

// Cursor ids as the stored callers use them.
constexpr int16_t crDefault = 0;
constexpr int16_t crArrow = -2;
constexpr int16_t crHourGlass = -11;

// The program-wide screen cursor. Core code only records it; the GUI installs a hook that shows
// each change (a Qt override cursor), so core stays free of the toolkit.
int16_t GetScreenCursor();
void SetScreenCursor(int16_t cursor);
using ScreenCursorHook = void (*)(int16_t cursor);
// Returns the previous hook; null removes it.
ScreenCursorHook SetScreenCursorHook(ScreenCursorHook hook);

// Shows the hour-glass from construction to destruction and then restores the cursor it found,
// also when an exception leaves the scope; nested guards restore the outermost start cursor.
class __RunCursorSetup {
 public:
  __RunCursorSetup();
  __RunCursorSetup(const __RunCursorSetup&) = delete;
  __RunCursorSetup& operator=(const __RunCursorSetup&) = delete;
  virtual ~__RunCursorSetup();

 private:
  int16_t saved_;
};

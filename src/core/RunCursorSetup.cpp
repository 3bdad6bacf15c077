// RunCursorSetup.cpp: the wait-cursor guard around long operations, and the screen cursor it sets.
#include "core/RunCursorSetup.h"

namespace {
int16_t gCursor = crDefault;
ScreenCursorHook gHook = nullptr;
}  // namespace

int16_t GetScreenCursor() { return gCursor; }

void SetScreenCursor(int16_t cursor) {
  gCursor = cursor;
  if (gHook) gHook(cursor);
}

ScreenCursorHook SetScreenCursorHook(ScreenCursorHook hook) {
  ScreenCursorHook old = gHook;
  gHook = hook;
  return old;
}

__RunCursorSetup::__RunCursorSetup() : saved_(GetScreenCursor()) { SetScreenCursor(crHourGlass); }

__RunCursorSetup::~__RunCursorSetup() { SetScreenCursor(saved_); }

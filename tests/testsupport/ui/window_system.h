// window_system.h: whether a test runs on a real window system (the X server of xvfb-run) rather
// than offscreen, for the checks of where windows land on the screen.
#pragma once

#include <QGuiApplication>

namespace ui::testing {

inline bool HasWindowSystem() { return QGuiApplication::platformName() == "xcb"; }

}  // namespace ui::testing

// chart_types.h: the small value types of the chart model (axes, sides, series kinds, pointer input).
#pragma once

namespace ui {

// The four axes of a chart. Left and Right are vertical; Top and Bottom horizontal.
enum class AxisId { Left = 0, Right = 1, Top = 2, Bottom = 3 };
inline constexpr int kAxisCount = 4;
constexpr bool isHorizontal(AxisId a) { return a == AxisId::Top || a == AxisId::Bottom; }

// The sides a margin is set for.
enum class Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// Percent is of the chart's width for left and right and of its height for top and bottom.
enum class MarginUnit { Percent, Pixels };

// FastLine and Line are plotted by the toolkit (one graph each, decimated); Points, Bars and
// Gantt are few, coloured per point, and drawn by the chart layer itself.
enum class SeriesKind { FastLine, Line, Points, Bars, Gantt };

// Point marks: Triangle, DownTriangle, Circle and Dot for Points (Circle also on a Line);
// Rectangle, DiagCross and Triangle for Gantt bars.
enum class PointerStyle { None, Triangle, DownTriangle, Circle, Dot, Rectangle, DiagCross };

// Where the title stands in its band.
enum class TitleAlignment { Center, Left };

// Which axes a right-button drag scrolls.
enum class PanMode { None, Horizontal, Both };

enum class MouseButton { None, Left, Right, Middle };

enum class PointerKind { Press, Move, Release };

// One mouse event in chart pixels. modifiers are ui::Mod bits; a double click arrives as a
// press with doubleClick set.
struct PointerInput {
  PointerKind kind = PointerKind::Press;
  MouseButton button = MouseButton::None;
  int modifiers = 0;
  int x = 0;
  int y = 0;
  bool doubleClick = false;
};

}  // namespace ui

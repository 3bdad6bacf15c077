// qt_cursor.h: the program-wide screen cursor as a Qt override cursor.
#pragma once

#include <Qt>
#include <optional>

#include "ui/core/services.h"

namespace ui {

// The Qt shape of a class-library cursor id; nullopt for crDefault and for ids without one,
// which means no override.
std::optional<Qt::CursorShape> qtCursorShape(int16_t cursor);

// Holds at most one override cursor of its own: a change of shape replaces it, the default
// removes it, and setting the shape already shown does nothing (nested wait-cursor guards set
// the hour-glass twice), so each override it pushes is popped exactly once, also when the
// program ends with one still set.
class QtCursor : public Cursor {
 public:
  QtCursor() = default;
  ~QtCursor() override;
  QtCursor(const QtCursor&) = delete;
  QtCursor& operator=(const QtCursor&) = delete;

  void set(int16_t cursor) override;

 private:
  void restore();
  std::optional<Qt::CursorShape> shown_;
};

}  // namespace ui

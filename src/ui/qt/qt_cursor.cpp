// qt_cursor.cpp: the program-wide screen cursor as a Qt override cursor.
#include "ui/qt/qt_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

std::optional<Qt::CursorShape> qtCursorShape(int16_t cursor) {
  // The class library's cursor ids (crArrow = -2 ... crSizeAll = -22).
  switch (cursor) {
    case -2: return Qt::ArrowCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;   // crHourGlass
    case -12: return Qt::DragCopyCursor;
    case -13: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -16: return Qt::DragCopyCursor;
    case -17: return Qt::WaitCursor;   // crSQLWait
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;   // crAppStart
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return std::nullopt;
  }
}

QtCursor::~QtCursor() { restore(); }

void QtCursor::set(int16_t cursor) {
  const std::optional<Qt::CursorShape> shape = qtCursorShape(cursor);
  if (shape == shown_) return;
  restore();
  if (!shape || !qGuiApp) return;
  QGuiApplication::setOverrideCursor(QCursor(*shape));
  shown_ = shape;
}

void QtCursor::restore() {
  if (!shown_) return;
  shown_.reset();
  // At program end the application may already be gone, and with it every override.
  if (qGuiApp) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui

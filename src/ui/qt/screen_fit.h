// screen_fit.h: every top-level window and dialog opens inside its screen's available area.
#pragma once

#include <QObject>

class QApplication;
class QWidget;

namespace ui {

// An application-wide filter that fits each top-level window as it is shown (ui::fitWindow):
// moved inside the available area, shrunk to it down to its least size, and, when even that is
// larger, with its contents in a scroll area. Menus, tool tips and other popups are left alone.
class ScreenFit : public QObject {
 public:
  // Installs the one filter on the application; a second call returns the first. The
  // application owns it.
  static ScreenFit& install(QApplication& app);
  // Fits window to the available area of its screen now.
  static void fit(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ScreenFit(QObject* parent);
  // mayScroll false: moved and shrunk only, the contents never put in a scroll area.
  static void fit(QWidget* window, bool mayScroll);
};

}  // namespace ui

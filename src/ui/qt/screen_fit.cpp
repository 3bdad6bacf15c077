// screen_fit.cpp: top-level windows fitted to the screen's available area as they are shown.
#include "ui/qt/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "ui/core/window_fit.h"

namespace ui {

namespace {

ScreenFit* gInstance = nullptr;

constexpr char kScrolled[] = "allotraceScreenFitScrolled";

bool isFitted(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || type == Qt::SplashScreen;
}

// The contents of window moved into a scroll area that fills it. A dialog's layout takes its
// widgets along; a window without a layout has its child widgets moved at their places.
void scrollContents(QWidget* window) {
  if (window->property(kScrolled).toBool()) return;
  window->setProperty(kScrolled, true);
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    if (QWidget* central = main->takeCentralWidget()) area->setWidget(central);
    main->setCentralWidget(area);
    return;
  }
  auto* inner = new QWidget;
  if (QLayout* layout = window->layout()) {
    inner->setLayout(layout);  // Qt takes it from the window, and its widgets with it
  } else {
    std::vector<QWidget*> children;
    for (QObject* o : window->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.push_back(w);
    const QRect used = window->childrenRect();
    inner->setMinimumSize(used.right() + 1 + used.left(), used.bottom() + 1 + used.left());
    for (QWidget* w : children) {
      const bool shown = !w->isHidden();
      const QRect at = w->geometry();
      w->setParent(inner);
      w->setGeometry(at);
      if (shown) w->show();
    }
  }
  area->setWidget(inner);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(area);
}

}  // namespace

ScreenFit& ScreenFit::install(QApplication& app) {
  if (!gInstance) {
    gInstance = new ScreenFit(&app);
    app.installEventFilter(gInstance);
  }
  return *gInstance;
}

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) {}

void ScreenFit::fit(QWidget* window) { fit(window, true); }

void ScreenFit::fit(QWidget* window, bool mayScroll) {
  if (!window || !isFitted(window)) return;
  QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  FrameMargins frame;
  if (QWindow* handle = window->windowHandle()) {
    const QMargins m = handle->frameMargins();
    frame = {m.left(), m.top(), m.right(), m.bottom()};
  }
  const QRect g = window->geometry();
  const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
  const WindowFit placed = fitWindow({g.left(), g.top(), g.right() + 1, g.bottom() + 1}, frame,
                                     {least.width(), least.height()}, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  const QRect to(placed.client.left, placed.client.top, placed.client.width(), placed.client.height());
  // A message box words its own text to the screen.
  if (placed.scroll && mayScroll && !qobject_cast<QMessageBox*>(window)) {
    scrollContents(window);
    window->setMinimumSize(std::min(window->minimumWidth(), to.width()), std::min(window->minimumHeight(), to.height()));
  }
  if (to != g) window->setGeometry(to);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    // A window's own show handling may still size it (a message box words its text there): its
    // least size is known when the show is done, and only then may its contents need to scroll.
    fit(window, false);
    if (isFitted(window))
      QTimer::singleShot(0, window, [window] {
        if (window->isVisible()) fit(window, true);
      });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui

// progress_pump.cpp: the one place that processes events while a long operation runs.
#include "ui/qt/progress_pump.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "ui/qt/qt_post.h"

namespace ui {

namespace {

struct PumpState {
  bool enabled = true;
  bool active = false;
  QPointer<QWidget> progressWindow;
  std::vector<QPointer<QWidget>> disabled;
};

PumpState& state() {
  static PumpState s;
  return s;
}

}  // namespace

void ProgressPump::begin(QWidget* progressWindow) {
  PumpState& s = state();
  s.progressWindow = progressWindow;
  if (s.active) return;
  s.active = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == progressWindow || !window->isEnabled()) continue;
    window->setEnabled(false);
    s.disabled.emplace_back(window);
  }
  setPostsHeld(true);
}

void ProgressPump::pump(int rounds) {
  PumpState& s = state();
  if (!s.enabled || !s.active) return;
  for (int i = 0; i < rounds && s.active; ++i) QCoreApplication::processEvents();
}

void ProgressPump::end() {
  PumpState& s = state();
  if (!s.active) return;
  s.active = false;
  s.progressWindow = nullptr;
  std::vector<QPointer<QWidget>> windows;
  windows.swap(s.disabled);
  for (const QPointer<QWidget>& window : windows)
    if (window) window->setEnabled(true);
  setPostsHeld(false);
}

bool ProgressPump::active() { return state().active; }

void ProgressPump::setEnabled(bool enabled) { state().enabled = enabled; }

}  // namespace ui

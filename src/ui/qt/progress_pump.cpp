// progress_pump.cpp: the one place that processes events while a long operation runs.
#include "ui/qt/progress_pump.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "ui/qt/qt_post.h"

namespace ui {

namespace {

// Painting the window is what a round costs (a few ms); more than about 30 times a second shows
// nothing more, while a run of small steps would spend most of its time repainting.
constexpr qint64 kMinPumpIntervalMs = 30;

struct PumpState {
  bool enabled = true;
  bool active = false;
  QElapsedTimer sinceLastPump;
  QPointer<QWidget> progressWindow;
  std::vector<QPointer<QWidget>> disabled;
};

PumpState& state() {
  static PumpState s;
  return s;
}

// The window that owns w: its parent's window, or the window it stands over (transient parent).
QWidget* ownerOf(const QWidget* w) {
  if (QWidget* parent = w->parentWidget()) return parent->window();
  const QWindow* handle = w->windowHandle();
  const QWindow* over = handle ? handle->transientParent() : nullptr;
  if (!over) return nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowHandle() == over) return window;
  return nullptr;
}

// A progress window shown over a modal dialog blocks that dialog and its owners by modality;
// disabling them would disable it with them (a child follows its parent's enabled state).
bool ownsProgressWindow(const QWidget* window, const QWidget* progressWindow) {
  for (const QWidget* w = progressWindow ? ownerOf(progressWindow) : nullptr; w; w = ownerOf(w))
    if (w == window) return true;
  return false;
}

}  // namespace

void ProgressPump::begin(QWidget* progressWindow) {
  PumpState& s = state();
  s.progressWindow = progressWindow;
  if (s.active) return;
  s.active = true;
  s.sinceLastPump.invalidate();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == progressWindow || !window->isEnabled() || ownsProgressWindow(window, progressWindow)) continue;
    window->setEnabled(false);
    s.disabled.emplace_back(window);
  }
  setPostsHeld(true);
}

void ProgressPump::pump(int rounds) {
  PumpState& s = state();
  if (!s.enabled || !s.active) return;
  if (s.sinceLastPump.isValid() && s.sinceLastPump.elapsed() < kMinPumpIntervalMs) return;
  for (int i = 0; i < rounds && s.active; ++i) QCoreApplication::processEvents();
  s.sinceLastPump.start();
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

void ProgressPump::resetPace() { state().sinceLastPump.invalidate(); }

bool ProgressPump::active() { return state().active; }

void ProgressPump::setEnabled(bool enabled) { state().enabled = enabled; }

}  // namespace ui

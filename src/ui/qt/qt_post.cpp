// qt_post.cpp: queued calls on the user-interface thread.
#include "ui/qt/qt_post.h"

#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace ui {

namespace {
bool gHeld = false;
// Every live instance, so a release reaches the queue of each.
std::vector<QtPost*>& instances() {
  static std::vector<QtPost*> list;
  return list;
}
}  // namespace

QtPost::QtPost() { instances().push_back(this); }

QtPost::~QtPost() {
  auto& list = instances();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void QtPost::post(std::weak_ptr<const void> owner, std::function<void()> fn) {
  if (!fn) return;
  queue_.push_back({std::move(owner), std::move(fn)});
  schedule();
}

void QtPost::schedule() {
  if (gHeld || scheduled_ || queue_.empty()) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(&receiver_, [this] { run(); }, Qt::QueuedConnection);
}

void QtPost::run() {
  scheduled_ = false;
  // Only the calls queued before this round; each is taken off the queue before it runs, so a
  // call that opens a modal dialog (and with it a nested loop that runs this again) is not run
  // twice.
  for (size_t n = queue_.size(); n > 0 && !gHeld && !queue_.empty(); --n) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    if (item.owner.expired()) continue;
    item.fn();
  }
  schedule();
}

void setPostsHeld(bool held) {
  gHeld = held;
  if (held) return;
  for (QtPost* p : instances()) p->schedule();
}

bool postsHeld() { return gHeld; }

}  // namespace ui

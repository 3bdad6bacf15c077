// qt_post.h: queued calls on the user-interface thread, dropped when their owner has gone, and
// held while a long operation pumps events.
#pragma once

#include <QObject>
#include <deque>

#include "ui/core/services.h"

namespace ui {

// Each call runs from the event loop after the event that posted it, in posting order. A call
// posted by a running call waits for the next round, so other events (paint, input) come
// between, as with posted window messages.
class QtPost : public Post {
 public:
  QtPost();
  ~QtPost() override;
  QtPost(const QtPost&) = delete;
  QtPost& operator=(const QtPost&) = delete;

  void post(std::weak_ptr<const void> owner, std::function<void()> fn) override;
  size_t pending() const { return queue_.size(); }

 private:
  friend void setPostsHeld(bool held);
  struct Item {
    std::weak_ptr<const void> owner;
    std::function<void()> fn;
  };
  void schedule();
  void run();

  QObject receiver_;  // queued invocations die with it
  std::deque<Item> queue_;
  bool scheduled_ = false;
};

// While held, posted calls are kept; releasing runs them in order from the event loop. The
// progress window holds them while it pumps events during a long operation, so no command
// starts inside another one. One flag for the whole program, not a count.
void setPostsHeld(bool held);
bool postsHeld();

}  // namespace ui

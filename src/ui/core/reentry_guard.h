// reentry_guard.h: a scoped flag that turns a nested call of a handler into a no-op.
#pragma once

namespace ui {

// Usage: ReentryGuard guard(busy_); if (!guard) return;  The first holder sets the flag and
// clears it on leaving; a call reached again while it is set sees an inactive guard.
class ReentryGuard {
 public:
  explicit ReentryGuard(bool& flag) : flag_(flag), active_(!flag) {
    if (active_) flag_ = true;
  }
  ~ReentryGuard() {
    if (active_) flag_ = false;
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;
  explicit operator bool() const { return active_; }

 private:
  bool& flag_;
  bool active_;
};

}  // namespace ui

// fake_services.cpp: recording fakes of the desktop services.
#include "testsupport/ui/headless/fake_services.h"

#include "core/UserMessages.h"

namespace ui::testing {

// Stands in for the desktop services by recording what is asked and replying from queues that the
// test fills beforehand. Requests are recorded before the reply is chosen, so unanswered ones are
// kept too. Posted calls wait in their own queue until a test drains it.
int FakeMessages::show(const std::string& text, const std::string& caption, int flags) {
  calls.push_back({text, caption, flags});
  if (answers_.empty()) return DefaultMessageBoxAnswer(flags);
  int id = answers_.front();
  answers_.pop_front();
  return id;
}

namespace {
template <class T>
T takeFront(std::deque<T>& q) {
  if (q.empty()) return T{};
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

FileDialogResult FakeFiles::open(const FileDialogSpec& spec) {
  openCalls.push_back(spec);
  return takeFront(openAnswers_);
}

FileDialogResult FakeFiles::save(const FileDialogSpec& spec) {
  saveCalls.push_back(spec);
  return takeFront(saveAnswers_);
}

std::optional<std::string> FakeFiles::browseForFolder(const std::string& title, const std::string&) {
  folderCalls.push_back(title);
  return takeFront(folderAnswers_);
}

int FakePost::drain() {
  int ran = 0;
  while (!queue_.empty()) {
    // Moved out and popped before it runs, because the call may post more onto the same queue.
    Item item = std::move(queue_.front());
    queue_.pop_front();
    // A weak_ptr that never had an owner also counts as expired, so its call is dropped.
    if (item.owner.expired()) continue;
    item.fn();
    ++ran;
  }
  return ran;
}

PrintDialogResult FakePrinters::choose(int minPage, int maxPage) {
  calls.push_back({minPage, maxPage});
  return takeFront(answers);
}

}  // namespace ui::testing

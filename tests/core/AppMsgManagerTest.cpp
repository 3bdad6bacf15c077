// AppMsgManagerTest.cpp: order, the handled flag and registration rules of the message dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppMsgManager.h"

namespace {

// A client frame: records the messages it sees and handles those with its key.
struct Frame {
  std::string name;
  // No message sent here has key -1, so a frame left at the default handles nothing.
  int handlesKey = -1;
  std::vector<std::string>* log = nullptr;
  void OnMessage(AppMessage& m, bool& handled) {
    // Logged before the key is checked, so the frame that handles a message shows up too.
    log->push_back(name + ":" + std::to_string(m.vk));
    if (m.vk == handlesKey) handled = true;
  }
};

// One shared pointer for registering and removing, since an entry is found again by its function
// as well as by its objects.
constexpr AppMsgHandlerFunc kOnMessage = &AppMsgManager::Method<Frame, &Frame::OnMessage>;

class AppMsgManagerTest : public ::testing::Test {
 protected:
  // The handler list outlives the fixture, so leftovers would reach later tests. Unregister takes
  // out one entry per call, hence the repeats, and calls that find nothing do no harm. TearDown
  // also runs after a failed ASSERT.
  void TearDown() override {
    for (int i = 0; i < 4; ++i)
      for (Frame* f : {&a_, &b_}) AppMsgManager::Unregister(f, kOnMessage, f);
    EXPECT_EQ(AppMsgManager::HandlerCount(), before_);
  }
  // The caller owns the handled flag and resets it between sends.
  std::vector<std::string> Send(int key, bool& handled) {
    log_.clear();
    AppMessage m;
    m.vk = key;
    AppMsgManager::Dispatch(m, handled);
    return log_;
  }

  std::vector<std::string> log_;
  Frame a_{"a", 1, &log_}, b_{"b", 2, &log_};
  // Taken while the fixture is built, before a test registers anything, so handlers from elsewhere
  // do not disturb the count.
  int before_ = AppMsgManager::HandlerCount();
};

TEST_F(AppMsgManagerTest, OffersInOrderUntilHandled) {
  bool handled = false;
  EXPECT_TRUE(Send(5, handled).empty());
  EXPECT_FALSE(handled);  // nothing registered: passes through untouched

  ASSERT_TRUE(AppMsgManager::Register(&a_, kOnMessage, &a_));
  ASSERT_TRUE(AppMsgManager::Register(&b_, kOnMessage, &b_));
  EXPECT_EQ(Send(5, handled), (std::vector<std::string>{"a:5", "b:5"}));
  EXPECT_FALSE(handled);
  EXPECT_EQ(Send(1, handled), (std::vector<std::string>{"a:1"}));  // b not called
  EXPECT_TRUE(handled);
  handled = false;
  EXPECT_EQ(Send(2, handled), (std::vector<std::string>{"a:2", "b:2"}));
  EXPECT_TRUE(handled);

  AppMsgManager::Unregister(&a_, kOnMessage, &a_);
  AppMsgManager::Unregister(&b_, kOnMessage, &b_);
  handled = false;
  EXPECT_TRUE(Send(1, handled).empty());
}

TEST_F(AppMsgManagerTest, RegistrationRules) {
  EXPECT_FALSE(AppMsgManager::Register(&a_, nullptr, &a_));
  EXPECT_EQ(AppMsgManager::HandlerCount(), before_);

  AppMsgManager::Register(&a_, kOnMessage, &a_);
  // Registering twice gives two entries and two calls; the single matching Unregister below leaves
  // one.
  AppMsgManager::Register(&a_, kOnMessage, &a_);
  bool handled = false;
  EXPECT_EQ(Send(9, handled).size(), 2u);
  AppMsgManager::Unregister(&b_, kOnMessage, &a_);  // owner differs: nothing removed
  AppMsgManager::Unregister(&a_, kOnMessage, &a_);
  EXPECT_EQ(Send(9, handled).size(), 1u);
}

// Registers b while a message is being dispatched; b must see the same message.
Frame* gLate = nullptr;
// Leaves handled alone, otherwise the pass would end before it reached b.
void RegisterLate(void*, AppMessage&, bool&) {
  AppMsgManager::Register(gLate, kOnMessage, gLate);
}

TEST_F(AppMsgManagerTest, HandlersAddedDuringADispatchRunInTheSamePass) {
  gLate = &b_;
  AppMsgManager::Register(nullptr, &RegisterLate, nullptr);
  bool handled = false;
  EXPECT_EQ(Send(7, handled), (std::vector<std::string>{"b:7"}));
  // TearDown removes entries of a and b, not this one, so its count check would fail without this
  // line.
  AppMsgManager::Unregister(nullptr, &RegisterLate, nullptr);
}

}  // namespace

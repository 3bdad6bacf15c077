// QtPostTest.cpp: queued calls run from the event loop in order, skip owners that have gone, and
// wait while held.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "ui/qt/qt_post.h"

namespace ui {
namespace {

// Delivers what the event loop would, round after round, without running one.
void runEventLoopRounds(const QtPost& post, int rounds = 10) {
  for (int i = 0; i < rounds && post.pending() > 0; ++i) QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
}

struct ReleaseAtEnd {
  ~ReleaseAtEnd() { setPostsHeld(false); }
};

TEST(QtPost, RunsCallsAfterTheCurrentEventInPostingOrder) {
  QtPost post;
  Lifetime owner;
  std::vector<std::string> ran;
  post.post(owner.token(), [&] {
    ran.push_back("first");
    post.post(owner.token(), [&] { ran.push_back("posted by the first"); });
  });
  post.post(owner.token(), [&] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());
  runEventLoopRounds(post);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by the first"}));
}

TEST(QtPost, DropsTheCallsOfAnOwnerThatHasGone) {
  QtPost post;
  Lifetime kept;
  auto gone = std::make_unique<Lifetime>();
  std::vector<std::string> ran;
  post.post(gone->token(), [&] { ran.push_back("gone"); });
  post.post(kept.token(), [&] { ran.push_back("kept"); });
  post.post(std::weak_ptr<const void>(), [&] { ran.push_back("no owner"); });
  gone.reset();
  runEventLoopRounds(post);
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
  EXPECT_EQ(post.pending(), 0u);
}

TEST(QtPost, HeldCallsWaitAndRunInOrderWhenReleased) {
  ReleaseAtEnd release;
  QtPost post;
  Lifetime owner;
  std::vector<int> ran;
  post.post(owner.token(), [&] { ran.push_back(1); });  // already on its way to the event loop
  setPostsHeld(true);
  post.post(owner.token(), [&] { ran.push_back(2); });
  runEventLoopRounds(post);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(post.pending(), 2u);

  setPostsHeld(false);
  EXPECT_TRUE(ran.empty());  // released into the event loop, not run on the spot
  runEventLoopRounds(post);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(QtPost, ACallThatHoldsStopsTheRestOfItsRound) {
  ReleaseAtEnd release;
  QtPost post;
  Lifetime owner;
  std::vector<int> ran;
  post.post(owner.token(), [&] {
    ran.push_back(1);
    setPostsHeld(true);  // a long operation starts
  });
  post.post(owner.token(), [&] { ran.push_back(2); });
  runEventLoopRounds(post);
  EXPECT_EQ(ran, std::vector<int>{1});
  setPostsHeld(false);
  runEventLoopRounds(post);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(QtPost, CallsDieWithTheService) {
  bool ran = false;
  Lifetime owner;
  {
    QtPost post;
    post.post(owner.token(), [&] { ran = true; });
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ui

// BasicsTest.cpp: colours from stored values, C-locale number texts, and the installed services.
#include <gtest/gtest.h>

#include <clocale>

#include "core/UserMessages.h"
#include "ui/core/color.h"
#include "ui/core/number_text.h"
#include "ui/core/reentry_guard.h"
#include "ui/core/services.h"
#include "testsupport/ui/headless/fake_services.h"

namespace ui {
namespace {

// Checks small pieces that the widgets share: colour conversion, number texts, the re-entry guard
// and the installed services. Stored colours have red in the low byte, so 0x123456 becomes red
// 0x56, green 0x34 and blue 0x12. The service tests install fakes through ScopedServices, which
// must be in place before message or post is called and puts the former services back when it goes
// out of scope.
TEST(Color, StoredValuesAreBlueGreenRed) {
  struct Row {
    const char* name;
    uint32_t tcolor;
    Color rgb;
  } rows[] = {
      {"blue", 0xFF0000, {0, 0, 255}},
      {"red", 0x0000FF, {255, 0, 0}},
      {"mixed", 0x123456, {0x56, 0x34, 0x12}},
      {"window", tc::clWindow, {255, 255, 255}},
      {"none pen", tc::clNone, {0x80, 0x80, 0x80}},
      {"unknown system colour", 0xFF0000FF, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Color::fromTColor(r.tcolor), r.rgb);
  }
  EXPECT_EQ(Color::fromTColor(0x123456).toTColor(), 0x123456u);
}

TEST(NumberText, FormatsAndParsesInTheCLocaleOnly) {
  // A comma-decimal locale must not leak into widget texts.
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(formatFixed(153.27, 1), "153.3");
  // The value rounds to zero, and the minus sign goes with it.
  EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(formatCompact(2.5), "2.5");
  EXPECT_EQ(formatCompact(1020.0), "1020");
  EXPECT_EQ(formatCompact(0.12549), "0.125");
  EXPECT_EQ(parseDouble(" 12.5 "), 12.5);
  EXPECT_FALSE(parseDouble("12a"));
  EXPECT_FALSE(parseDouble("12,5"));
  EXPECT_FALSE(parseDouble(""));
  EXPECT_EQ(parseInt("-5"), -5);
  EXPECT_FALSE(parseInt("1.5"));
  // The locale belongs to the whole process, so it is put back for later tests. A null result
  // means that the German locale is not installed and nothing was changed.
  if (old) std::setlocale(LC_NUMERIC, "C");
}

TEST(ReentryGuard, NestedCallSeesAnInactiveGuard) {
  bool busy = false;
  int depth = 0;
  std::function<void()> handler = [&] {
    ReentryGuard guard(busy);
    // The outer call has set busy, so the inner one returns here before counting; otherwise the
    // handler would call itself without end.
    if (!guard) return;
    ++depth;
    handler();
  };
  handler();
  EXPECT_EQ(depth, 1);
  EXPECT_FALSE(busy);
}

TEST(Services, ScopedFakesAnswerAndRestore) {
  testing::FakeServices fakes;
  {
    ScopedServices scope(fakes.services());
    fakes.messages.answer(MsgBox::kIdNo);
    EXPECT_EQ(message("Replace?", "Confirm", MsgBox::kYesNo), MsgBox::kIdNo);
    // No second answer is set, yet the fake still replies No.
    EXPECT_EQ(message("Again?", "Confirm", MsgBox::kYesNo | MsgBox::kDefButton2), MsgBox::kIdNo);
    ASSERT_EQ(fakes.messages.calls.size(), 2u);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Confirm");
  }
  EXPECT_EQ(services().messages, nullptr);
}

TEST(Services, PostedCallsOfADeadOwnerAreDropped) {
  testing::FakeServices fakes;
  ScopedServices scope(fakes.services());
  std::vector<int> ran;
  Lifetime kept;
  {
    Lifetime gone;
    post(gone, [&] { ran.push_back(1); });
    post(kept, [&] {
      ran.push_back(2);
      post(kept, [&] { ran.push_back(3); });  // posted from a posted call: same drain
    });
  }
  EXPECT_TRUE(ran.empty());  // nothing runs before the queue is drained
  // Counts the two calls of the kept owner; the one whose owner is gone is neither run nor
  // counted.
  EXPECT_EQ(fakes.post.drain(), 2);
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace ui

// ProgressCoreTest.cpp: the progress window's lines and colours, bar, button, cancel arming and
// timing on a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/headless/ClProgressCore.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

const ui::Color kBlack = ui::Color::fromTColor(ui::tc::clBlack);
const ui::Color kBlue = ui::Color::fromTColor(ui::tc::clBlue);
const ui::Color kRed = ui::Color::fromTColor(ui::tc::clRed);

class ProgressCoreTest : public ::testing::Test {
 protected:
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  ClProgressCore core;
};

TEST_F(ProgressCoreTest, EndMessageSuffixesAndColours) {
  struct Row {
    const char* name;
    bool ok;
    const char* text;
    EventLine expected;
  } rows[] = {
      {"ok without text", true, nullptr, {{"Loading", kBlack}, {"...", kBlack}, {"Completed.", kBlue}}},
      {"failed without text", false, nullptr, {{"Loading", kBlack}, {"...", kBlack}, {"Failed.", kRed}}},
      {"failed with text", false, "Not Ready!", {{"Loading", kBlack}, {"...", kBlack}, {"Not Ready!", kRed}}},
      {"ok with text", true, "Done", {{"Loading", kBlack}, {"...", kBlack}, {"Done", kBlue}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    core.Start("Load", true);
    core.AddMessage("Loading", 0, true);
    core.EndMessage(row.ok, row.text);
    ASSERT_EQ(core.Lines().size(), 1u);
    EXPECT_EQ(core.Lines()[0], row.expected);
  }
}

TEST_F(ProgressCoreTest, LinesAddReplaceAndDelete) {
  core.Start("Run", true);
  core.AddMessage("first", 10, false);  // no line yet: one is added
  core.AddMessage("second", 20, true);
  core.AddMessage("second, again", -1, false);
  core.EndMessage(true, nullptr);
  core.AddMessage("third", 30, true);
  ASSERT_EQ(core.Lines().size(), 3u);
  EXPECT_EQ(ClProgressCore::TextOf(core.Lines()[0]), "first");
  EXPECT_EQ(ClProgressCore::TextOf(core.Lines()[1]), "second, again...Completed.");
  EXPECT_EQ(core.Position(), 30);
  core.DeleteLastMessage();
  EXPECT_EQ(core.Lines().size(), 2u);
  core.Start("Next", false);
  EXPECT_TRUE(core.Lines().empty());
  core.EndMessage(true, nullptr);  // nothing to end
  EXPECT_TRUE(core.Lines().empty());
}

TEST_F(ProgressCoreTest, NegativePositionKeepsTheBarButStampsTheTime) {
  core.Start("Run", true);
  EXPECT_EQ(core.SetPosition(40), 40);
  fakes.clock.advance(700);
  EXPECT_EQ(core.SetPosition(-1), 40);
  EXPECT_EQ(core.ElapsedTimeText(), "Analysis Time: 0.70s.");
}

TEST_F(ProgressCoreTest, CancelNeedsAPressAndAReleaseOnTheButton) {
  struct Row {
    const char* name;
    std::function<void(ClProgressCore&)> input;
    int status;
  } rows[] = {
      {"press then release", [](ClProgressCore& c) { c.ButtonPressed(); c.ButtonReleased(); }, -1},
      {"release without press", [](ClProgressCore& c) { c.ButtonReleased(); }, 0},
      {"press without release", [](ClProgressCore& c) { c.ButtonPressed(); }, 0},
      {"Start disarms an earlier press",
       [](ClProgressCore& c) {
         c.ButtonPressed();
         c.Start("Again", true);
         c.ButtonReleased();
       },
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    core.Start("Run", true);
    row.input(core);
    EXPECT_EQ(core.GetStatus(), row.status);
  }
  core.ButtonPressed();
  core.ButtonReleased();
  core.Start("Run", true);
  EXPECT_EQ(core.GetStatus(), 0) << "Start clears a cancel";
}

TEST_F(ProgressCoreTest, ButtonCaptionsAndEnabling) {
  core.Start("Save", false);
  EXPECT_EQ(core.ButtonCaption(), "&Cancel");
  EXPECT_FALSE(core.ButtonEnabled());
  EXPECT_FALSE(core.ButtonCloses());
  core.EnableCancel(true);
  EXPECT_TRUE(core.ButtonEnabled());
  core.Finish();
  EXPECT_EQ(core.ButtonCaption(), "&Ok");
  EXPECT_TRUE(core.ButtonEnabled());
  EXPECT_TRUE(core.ButtonCloses());
  EXPECT_EQ(core.Position(), 100);
  core.Start("Load", true);
  EXPECT_EQ(core.ButtonCaption(), "&Cancel");
  EXPECT_EQ(core.Position(), 0);
}

TEST_F(ProgressCoreTest, ElapsedTimeWithoutThePausedSpans) {
  struct Row {
    const char* name;
    std::function<void(ClProgressCore&, ui::testing::FakeClock&)> run;
    const char* expected;
  } rows[] = {
      {"1050 ms", [](ClProgressCore&, ui::testing::FakeClock& c) { c.advance(1050); }, "Analysis Time: 1.05s."},
      {"999 ms", [](ClProgressCore&, ui::testing::FakeClock& c) { c.advance(999); }, "Analysis Time: 0.99s."},
      {"nothing", [](ClProgressCore&, ui::testing::FakeClock&) {}, "Analysis Time: 0.00s."},
      {"two pauses left out",
       [](ClProgressCore& p, ui::testing::FakeClock& c) {
         c.advance(500);
         p.PauseTimer();
         c.advance(4000);  // a question on screen
         p.ResumeTimer();
         c.advance(300);
         p.PauseTimer();
         c.advance(2000);
         p.ResumeTimer();
         c.advance(250);
       },
       "Analysis Time: 1.05s."},
      {"62.5 s", [](ClProgressCore&, ui::testing::FakeClock& c) { c.advance(62509); }, "Analysis Time: 62.50s."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    core.Start("Run", true);
    row.run(core, fakes.clock);
    core.StampTime();
    EXPECT_EQ(core.ElapsedTimeText(), row.expected);
  }
}

// The multimedia timer is a 32-bit count: an operation across its wrap still times right.
TEST_F(ProgressCoreTest, TimingAcrossTheTimerWrap) {
  fakes.clock.ms = 0xFFFFFF00LL;
  core.Start("Run", true);
  fakes.clock.advance(1050);
  core.AddMessage("done", 100, true);
  core.ShowElapsedTime();
  EXPECT_EQ(ClProgressCore::TextOf(core.Lines().back()), "Analysis Time: 1.05s.");
}

}  // namespace

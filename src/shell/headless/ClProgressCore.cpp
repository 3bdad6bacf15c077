// ClProgressCore.cpp: the progress window's lines, button, cancel status and timing.
#include "shell/headless/ClProgressCore.h"

#include <cstdio>

#include "ui/core/services.h"

namespace {
// Keeps what a progress window shows for one operation at a time: event lines, bar, button and
// timing. Start resets this state, messages append or replace lines and move the bar, and Finish
// turns the button from cancelling to closing. Position updates also stamp the end time, so the
// elapsed time runs to the latest stamp, not to the moment the text is read.
const ui::Color kBlack = ui::Color::fromTColor(ui::tc::clBlack);
const ui::Color kBlue = ui::Color::fromTColor(ui::tc::clBlue);
const ui::Color kRed = ui::Color::fromTColor(ui::tc::clRed);
}  // namespace

uint32_t ClProgressCore::Now() const {
  const ui::Clock* clock = ui::services().clock;
  return clock ? static_cast<uint32_t>(clock->monotonicMs()) : 0;
}

void ClProgressCore::Start(const std::string& title, bool cancelable) {
  title_ = title;
  status_ = 0;
  position_ = 0;
  buttonCaption_ = "&Cancel";
  buttonEnabled_ = cancelable;
  finished_ = false;
  lines_.clear();
  cancelArmed_ = false;
  startTime_ = Now();
  pausedTotal_ = 0;
  pauseStart_ = 0;
}

int ClProgressCore::SetPosition(int position) {
  if (position >= 0) position_ = position;
  StampTime();
  return position_;
}

void ClProgressCore::AddMessage(const std::string& text, int position, bool newLine) {
  SetPosition(position);
  EventLine line{{text, kBlack}};
  // With no line yet there is nothing to replace, and back() on an empty vector would be
  // undefined.
  if (newLine || lines_.empty())
    lines_.push_back(std::move(line));
  else
    lines_.back() = std::move(line);
}

void ClProgressCore::EndMessage(bool ok, const char* text) {
  if (lines_.empty()) return;
  const std::string suffix = text ? text : (ok ? "Completed." : "Failed.");
  lines_.back().push_back({"...", kBlack});
  lines_.back().push_back({suffix, ok ? kBlue : kRed});
}

void ClProgressCore::DeleteLastMessage() {
  if (!lines_.empty()) lines_.pop_back();
}

void ClProgressCore::Finish() {
  position_ = kFinishedPosition;
  buttonCaption_ = "&Ok";
  buttonEnabled_ = true;
  finished_ = true;
}

void ClProgressCore::StampTime() { endTime_ = Now(); }

std::string ClProgressCore::ElapsedTimeText() const {
  const uint32_t elapsed = endTime_ - startTime_ - pausedTotal_;
  char text[64];
  // Leftover milliseconds are cut to hundredths, not rounded: 12345 ms reads "12.34s".
  std::snprintf(text, sizeof text, "Analysis Time: %u.%02us.", elapsed / 1000, (elapsed % 1000) / 10);
  return text;
}

void ClProgressCore::ShowElapsedTime() { lines_.push_back({{ElapsedTimeText(), kBlack}}); }

void ClProgressCore::PauseTimer() { pauseStart_ = Now(); }

// Needs a PauseTimer first: the span runs from the last pause start, which Start sets to 0. A
// pause not yet resumed is not subtracted.
void ClProgressCore::ResumeTimer() { pausedTotal_ += Now() - pauseStart_; }

std::string ClProgressCore::TextOf(const EventLine& line) {
  std::string text;
  for (const St_EventSegment& segment : line) text += segment.text;
  return text;
}

// ClProgressCore.h: the progress window without its widgets: the event lines with their coloured
// results, the bar, the one button, the cancel status and the operation's timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/color.h"

// One run of text in one colour.
struct St_EventSegment {
  std::string text;
  ui::Color color;
  friend bool operator==(const St_EventSegment&, const St_EventSegment&) = default;
};
using EventLine = std::vector<St_EventSegment>;

// Times come from the Clock service's monotonic milliseconds, kept as unsigned 32-bit counts as
// the multimedia timer gives them (differences stay right across its wrap); without a clock the
// time stands at 0.
class ClProgressCore {
 public:
  static constexpr int kFinishedPosition = 100;

  // Caption, status 0, bar 0, "&Cancel" enabled as cancelable says, lines cleared, a press left
  // from an earlier operation disarmed, clock started with nothing paused.
  void Start(const std::string& title, bool cancelable);
  // A position >= 0 becomes the bar's; a negative one leaves it. Stamps the end time either way.
  int SetPosition(int position);
  // A new last line, or the last line replaced (added when there is none).
  void AddMessage(const std::string& text, int position, bool newLine);
  // The last line gets "..." and the suffix: text, or "Completed."/"Failed." without one; the
  // suffix is blue when ok, red otherwise. Nothing happens without a line.
  void EndMessage(bool ok, const char* text);
  void DeleteLastMessage();
  // Bar 100, "&Ok" enabled; the button then closes the window.
  void Finish();
  void StampTime();
  // "Analysis Time: <s>.<hundredths>s." over end - start without the paused spans.
  std::string ElapsedTimeText() const;
  void ShowElapsedTime();
  void PauseTimer();
  void ResumeTimer();
  void EnableCancel(bool enabled) { buttonEnabled_ = enabled; }
  int GetStatus() const { return status_; }

  // The Cancel button: a mouse press arms, a release while armed cancels. Key activation (Esc,
  // Enter) goes through neither, so it never cancels.
  void ButtonPressed() { cancelArmed_ = true; }
  void ButtonReleased() {
    if (cancelArmed_) status_ = -1;
  }

  const std::string& Title() const { return title_; }
  int Position() const { return position_; }
  const std::string& ButtonCaption() const { return buttonCaption_; }
  bool ButtonEnabled() const { return buttonEnabled_; }
  // After Finish the button ends the modal window; before, it only matters for cancelling.
  bool ButtonCloses() const { return finished_; }
  bool CancelArmed() const { return cancelArmed_; }
  const std::vector<EventLine>& Lines() const { return lines_; }
  // The line as plain text.
  static std::string TextOf(const EventLine& line);

 private:
  uint32_t Now() const;

  std::string title_;
  int position_ = 0;
  std::string buttonCaption_ = "&Cancel";
  bool buttonEnabled_ = true;
  bool finished_ = false;
  int status_ = 0;
  bool cancelArmed_ = false;
  std::vector<EventLine> lines_;
  uint32_t startTime_ = 0;
  uint32_t endTime_ = 0;
  uint32_t pausedTotal_ = 0;
  uint32_t pauseStart_ = 0;
};

// MainKeyPreview.cpp: the main window's key preview rules.
#include "shell/headless/MainKeyPreview.h"

#include "ui/core/app_message.h"

// Sorts a key press into one of three outcomes without touching a widget. Home, End and the page
// keys are settled first, whatever the modifiers; what is left must pass the Alt test before an
// arrow gets its direction.
St_MainKeyDecision DecideMainKey(int vk, int modifiers, bool focusIsTextEntry, bool hasCurrentReport) {
  St_MainKeyDecision decision;
  switch (vk) {
    case ui::Vk::Home:
    case ui::Vk::End:
      if (focusIsTextEntry) return decision;
      [[fallthrough]];
    case ui::Vk::Prior:
    case ui::Vk::Next:
      decision.action = En_MainKeyAction::NavigatorTree;
      return decision;
    default:
      break;
  }
  // Only Alt and Shift are tested, so a further modifier held with Alt changes nothing.
  if (!(modifiers & ui::Mod::Alt) || (modifiers & ui::Mod::Shift) || !hasCurrentReport) return decision;
  switch (vk) {
    case ui::Vk::Left: decision.direction = 1; break;
    case ui::Vk::Right: decision.direction = 2; break;
    case ui::Vk::Up: decision.direction = 3; break;
    case ui::Vk::Down: decision.direction = 4; break;
    default: return decision;
  }
  decision.action = En_MainKeyAction::MoveReport;
  return decision;
}

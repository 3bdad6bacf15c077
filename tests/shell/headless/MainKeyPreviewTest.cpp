// MainKeyPreviewTest.cpp: which keys the main window takes before the focused control.
#include <gtest/gtest.h>

#include "shell/headless/MainKeyPreview.h"
#include "ui/core/app_message.h"

namespace {

// Passes DecideMainKey a key, its modifiers, whether a text entry has the focus and whether a
// report is there, and checks the action and direction it returns. The answer depends on these
// four inputs alone, so no window is needed. Page Up and Page Down go to the tree even from a text
// box, while Home and End stay there to move the caret.
TEST(MainKeyPreview, PagingKeysGoToTheTreeAndAltArrowsMoveTheReport) {
  using ui::Mod::Alt;
  using ui::Mod::Ctrl;
  using ui::Mod::Shift;
  namespace Vk = ui::Vk;
  constexpr auto None = En_MainKeyAction::None, Tree = En_MainKeyAction::NavigatorTree,
                 Move = En_MainKeyAction::MoveReport;
  struct Row {
    const char* name;
    int vk, modifiers;
    bool textEntry, report;
    En_MainKeyAction action;
    // Stays 0 unless the report moves; then 1 is left, 2 right, 3 up and 4 down.
    int direction;
  } rows[] = {
      {"Page Up", Vk::Prior, 0, false, false, Tree, 0},
      {"Page Down in a text box", Vk::Next, 0, true, false, Tree, 0},
      {"Home", Vk::Home, 0, false, false, Tree, 0},
      {"Ctrl+End", Vk::End, Ctrl, false, false, Tree, 0},
      {"Home in a text box stays there", Vk::Home, 0, true, false, None, 0},
      {"End in a text box stays there", Vk::End, Shift, true, true, None, 0},
      {"Alt+Left", Vk::Left, Alt, false, true, Move, 1},
      {"Alt+Right", Vk::Right, Alt, true, true, Move, 2},
      {"Alt+Up", Vk::Up, Alt | Ctrl, false, true, Move, 3},
      {"Alt+Down", Vk::Down, Alt, false, true, Move, 4},
      {"Alt+Shift+Down is left alone", Vk::Down, Alt | Shift, false, true, None, 0},
      {"Alt+Down without a report", Vk::Down, Alt, false, false, None, 0},
      {"a plain arrow", Vk::Down, 0, false, true, None, 0},
      {"another key with Alt", 'X', Alt, false, true, None, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An arrow moves the report only with Alt held, Shift released and a report present. Ctrl
    // makes no difference, as Alt+Ctrl+Up shows, nor does a text entry's focus.
    const St_MainKeyDecision decision = DecideMainKey(row.vk, row.modifiers, row.textEntry, row.report);
    EXPECT_EQ(decision.action, row.action);
    EXPECT_EQ(decision.direction, row.direction);
  }
}

}  // namespace

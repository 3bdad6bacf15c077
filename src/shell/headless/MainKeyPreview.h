// MainKeyPreview.h: what the main window does with a key before the focused control sees it.
#pragma once

enum class En_MainKeyAction {
  None,           // the key goes on to the focused control
  NavigatorTree,  // offered to the navigator tree's key handler
  MoveReport,     // moves the current report's selection; the key is consumed
};

struct St_MainKeyDecision {
  En_MainKeyAction action = En_MainKeyAction::None;
  // For MoveReport: 1 left, 2 right, 3 up, 4 down.
  int direction = 0;
};

// vk a ui::Vk code, modifiers ui::Mod bits. Page Up, Page Down, Home and End go to the tree,
// except Home and End while a text box or combo box has the focus. Alt with an arrow key, without
// Shift, moves the report selection when there is a current report.
St_MainKeyDecision DecideMainKey(int vk, int modifiers, bool focusIsTextEntry, bool hasCurrentReport);

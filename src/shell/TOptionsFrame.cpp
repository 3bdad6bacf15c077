// TOptionsFrame.cpp: the options page base.
#include "shell/TOptionsFrame.h"

TOptionsFrame::TOptionsFrame(QWidget* owner, int designWidth, int designHeight) : QFrame(owner) {
  resize(designWidth, designHeight);
}

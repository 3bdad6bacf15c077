// qt_messages.h: message boxes from the MsgBox flags the forms pass (buttons, icon, default).
#pragma once

#include <QMessageBox>
#include <memory>

#include "ui/core/services.h"

namespace ui {

// Builds the box for a flag set: buttons kOk, kOkCancel, kYesNo or kYesNoCancel, icon from the
// kIcon... bits, default button from kDefButton2/3 counted in the buttons' own order (a default
// past the last button falls back to the first). The text is shown as plain text.
std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& caption, int flags,
                                            QWidget* parent = nullptr);

// The MsgBox::kId... answer of a clicked button; a box closed without one answers as its
// Cancel (or No) button would, an OK-only box kIdOk.
int messageBoxAnswer(const QMessageBox& box, int flags);

// Runs the box through the installed dialog runner, over the active window.
class QtMessages : public Messages {
 public:
  int show(const std::string& text, const std::string& caption, int flags) override;
};

}  // namespace ui

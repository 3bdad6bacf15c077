// message_box_answers.cpp: the message boxes answered with real clicks.
#include "testsupport/ui/message_box_answers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"

namespace ui::testing {

namespace {

// Polls for an active modal message box on a timer, because the code that opened the box is
// blocked in its event loop. Poll matches the box's text against the rules in the order they were
// added, and clicks the button whose label fits, ignoring case and the mnemonic mark, so "&Yes"
// fits "yes".
QAbstractButton* ShownButtonOf(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&').trimmed().compare(text, Qt::CaseInsensitive) == 0)
      return button;
  return nullptr;
}

}  // namespace

MessageBoxAnswers::MessageBoxAnswers(std::string shotPrefix) : shotPrefix_(std::move(shotPrefix)) {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

void MessageBoxAnswers::Rule(std::string words, QString button) { rules_.emplace_back(std::move(words), std::move(button)); }

void MessageBoxAnswers::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // A box must be exposed before it can be clicked. The answering_ test keeps further ticks from
  // answering a box that is still closing.
  if (!box || box == answering_ || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
  answering_ = box;
  // Zero-width spaces are taken out so that a rule's words match across them.
  const std::string text = box->text().remove(QChar(0x200B)).toStdString();
  texts.push_back(text);
  if (!shotPrefix_.empty()) shotImage(box->grab().toImage(), shotPrefix_ + "_" + std::to_string(texts.size()));
  for (const auto& [words, button] : rules_)
    if (text.find(words) != std::string::npos) {
      QAbstractButton* b = ShownButtonOf(box, button);
      EXPECT_NE(b, nullptr) << "no " << button.toStdString() << " in \"" << text << "\"";
      if (b) click(b);
      return;
    }
  ADD_FAILURE() << "an unexpected message: \"" << text << "\"";
  // Without this key press the box would stay open and block the test.
  key(box, Qt::Key_Return);
}

}  // namespace ui::testing

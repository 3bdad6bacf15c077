// message_box_answers.h: answers the program's message boxes as they come up on the X screen,
// by the words of their text, with a click on the named button; every box's text is kept.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

class QMessageBox;

namespace ui::testing {

class MessageBoxAnswers : public QObject {
 public:
  // Boxes are shot as "<shotPrefix>_<n>.png" when a prefix is given.
  explicit MessageBoxAnswers(std::string shotPrefix = {});
  // The first rule whose words the text holds names the button. A box no rule expects fails
  // the test and is closed with its default button.
  void Rule(std::string words, QString button);
  std::vector<std::string> texts;

 private:
  void Poll();

  std::string shotPrefix_;
  QTimer timer_;
  std::vector<std::pair<std::string, QString>> rules_;
  QMessageBox* answering_ = nullptr;
};

}  // namespace ui::testing

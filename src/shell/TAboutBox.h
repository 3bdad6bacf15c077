// TAboutBox.h: "About Allotrace": the cover picture, the version, the program file's time, the
// support and web links and the legal notice.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class TProgramCover;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // programFile: the file whose time the box shows (the running executable when empty).
  explicit TAboutBox(const std::string& programFile = {});

  TProgramCover* Cover = nullptr;
  QLabel* lbProduct = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbRights = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* lbSupport = nullptr;
  QLabel* lbWeb = nullptr;
  QLabel* lbLegal1 = nullptr;
  QLabel* lbLegal2 = nullptr;
  QPushButton* btnOk = nullptr;
};

// The "&About..." command: owner disabled while the box is open, the box centred on it.
void ShowAboutBox(QWidget* owner);

// main.cpp: Tidewash resets a product's settings by deleting its settings files, then says so.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ResetDefaults.h"

namespace {

std::string OwnFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string() + "/";
}

bool HaveDisplay() {
  return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// TIDEWASH_AUTOCLOSE_MS lets scripted runs (the tests) close the box and read what it said.
void ShowMessage(const St_FinalMessage& message) {
  const QString caption = QString::fromStdString(message.caption), text = QString::fromStdString(message.text);
  if (const char* ms = std::getenv("TIDEWASH_AUTOCLOSE_MS")) {
    std::printf("%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stdout);
    QTimer::singleShot(std::atoi(ms), qApp, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  }
  if (message.error)
    QMessageBox::critical(nullptr, caption, text);
  else
    QMessageBox::information(nullptr, caption, text);
}

}  // namespace

int main(int argc, char** argv) {
  const bool wise = argc > 1 && std::string(argv[1]) == "Wise";
  const St_FinalMessage message = RunReset([] { ResetDefaults(OwnFolder()); });
  if (wise) {
    if (message.error) std::fprintf(stderr, "%s\n", message.text.c_str());
    return 0;
  }
  // Without any display the box cannot be shown; the terminal gets the text instead.
  if (!HaveDisplay()) {
    std::fprintf(message.error ? stderr : stdout, "%s: %s\n", message.caption.c_str(), message.text.c_str());
    return 0;
  }
  QApplication app(argc, argv);
  ShowMessage(message);
  return 0;
}

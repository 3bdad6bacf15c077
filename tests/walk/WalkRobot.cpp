// WalkRobot.cpp: the walk's robot, choosers, waits, screenshots and record.
#include "walk/WalkRobot.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace walk {

// Ticks arrive only while an event loop runs on this thread, so windows are answered from inside
// waitFor, settle or a dialog's own loop.
Robot::Robot() {
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, &Robot::poll);
  timer_.start();
}

std::vector<std::string> Robot::takeFailures() {
  std::vector<std::string> out;
  // The swap leaves failures_ empty, so each failure is handed out once.
  out.swap(failures_);
  return out;
}

void Robot::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // A tick can arrive while act still runs its own event loop on this window; without the
  // answering_ test, that tick would spend the next answer on the same window.
  if (!modal || modal == answering_ || !modal->isVisible()) return;
  // The progress window works without asking; only its finished form waits for the user.
  if (modal->objectName() == "ProgressDlg") {
    auto* button = modal->findChild<QPushButton*>("btnCancel");
    if (button && button->text().contains("Cancel")) return;
  }
  const QString caption = modal->windowTitle();
  QString text;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
  // Recorded before matching, so seen() also holds the windows that are then rejected.
  seen_.push_back(caption + (text.isEmpty() ? "" : ": " + text));
  const bool byName = !answers_.empty() && !answers_.front().objectName.isEmpty();
  // Only the front answer is compared, so windows must come up in the order they were expected. An
  // object name, when given, replaces the caption test, and the caption "*" accepts any title.
  // Since text is filled only for a QMessageBox, a non-empty textContains cannot match another
  // kind of dialog.
  if (answers_.empty() || (byName ? answers_.front().objectName != modal->objectName()
              : answers_.front().caption != caption && answers_.front().caption != "*") ||
      (!answers_.front().textContains.isEmpty() && !text.contains(answers_.front().textContains))) {
    failures_.push_back("unexpected window \"" + caption.toStdString() + "\" " + text.toStdString() +
                        (answers_.empty() ? std::string(" (none expected)")
                                          : " (expected \"" + answers_.front().caption.toStdString() + "\")"));
    // The unmatched answer stays at the front of the queue, so idle() remains false until its
    // window comes up.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  // Taken off the queue before act runs, because a window opened by act is matched against the new
  // front while act is still on the stack.
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  // An answer may open another modal window; that one is answered by a later tick.
  answering_ = modal;
  answer.act(*modal);
  answering_ = nullptr;
}

ui::FileDialogResult ScriptedFiles::open(const ui::FileDialogSpec& spec) {
  titles.push_back(spec.title);
  ui::FileDialogResult result;
  if (opens_.empty()) return result;
  result.files = std::move(opens_.front());
  opens_.pop_front();
  // Queuing an empty list plays a user who cancels: the entry is used up but ok is false.
  result.ok = !result.files.empty();
  result.filterIndex = spec.filterIndex;
  return result;
}

ui::FileDialogResult ScriptedFiles::save(const ui::FileDialogSpec& spec) {
  titles.push_back(spec.title);
  ui::FileDialogResult result;
  if (saves_.empty()) return result;
  result.files = {saves_.front()};
  saves_.pop_front();
  result.ok = true;
  result.filterIndex = spec.filterIndex;
  return result;
}

std::optional<std::string> ScriptedFiles::browseForFolder(const std::string& title, const std::string&) {
  titles.push_back(title);
  return std::nullopt;
}

// The condition is tested before the clock, so one that already holds returns true without running
// any events. The timeout is checked only between rounds of about 10 ms, so a slow handler can
// stretch the wait past it.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

namespace {

// A picture with a single colour is what an unpainted window gives.
bool Blank(const QImage& image) {
  if (image.isNull() || image.width() < 2 || image.height() < 2) return true;
  const QRgb first = image.pixel(0, 0);
  // Samples every third pixel in both directions: a width of 10 reads columns 0, 3, 6 and 9. One
  // differing sample is enough to return false.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return false;
  return true;
}

}  // namespace

bool screenshots(const std::string& folder, const std::string& name, std::string& why) {
  std::filesystem::create_directories(folder);
  QImage screen;
  if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->grabWindow(0).toImage();
  // An open modal window takes precedence over the active one; the visible FrmMain is the fallback
  // when neither exists.
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = QApplication::activeWindow();
  if (!window) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->objectName() == "FrmMain") window = top;
  }
  const QImage active = window ? window->grab().toImage() : QImage();
  const std::string screenFile = folder + "/" + name + ".png";
  const std::string windowFile = folder + "/" + name + "-window.png";
  bool ok = true;
  // A blank picture is never saved, as the test stops before save. Both pictures are tried
  // regardless, so why can collect two reasons.
  if (Blank(screen) || !screen.save(QString::fromStdString(screenFile))) {
    why += " screen picture blank or unwritten;";
    ok = false;
  }
  if (Blank(active) || !active.save(QString::fromStdString(windowFile))) {
    why += " window picture blank or unwritten;";
    ok = false;
  }
  return ok;
}

Record::Record(std::string path) : path_(std::move(path)) {
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
  // Empties the record of an earlier run, since write only appends.
  std::ofstream(path_, std::ios::trunc);
  walkStart_ = std::chrono::steady_clock::now();
}

void Record::write(const std::string& line) {
  // The file is opened and closed for every line, so lines already written outlast a crash of the
  // program.
  std::ofstream(path_, std::ios::app) << line << "\n";
  std::cout << line << std::endl;
}

void Record::begin(const std::string& step) {
  ++number_;
  char prefix[16];
  // The third step, "open", becomes "03-open"; end uses this as the screenshot file name, so the
  // step text must be valid in one.
  std::snprintf(prefix, sizeof prefix, "%02d", number_);
  step_ = std::string(prefix) + "-" + step;
  write("step " + step_);
  start_ = std::chrono::steady_clock::now();
}

void Record::check(bool ok, const std::string& what) {
  // Once set, failed_ is never cleared by later checks that pass.
  if (!ok) failed_ = true;
  write(std::string(ok ? "  ok      " : "  FAILED  ") + what);
}

void Record::note(const std::string& what) { write("  note    " + what); }

void Record::timing(const std::string& what, long long ms) {
  const std::string line = what + ": " + std::to_string(ms) + " ms";
  write("  timing  " + line);
  timings_.push_back(step_ + " " + line);
}

void Record::finish() {
  const auto total =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - walkStart_).count();
  // Goes through timing so that the total also joins timings_ before the summary below is printed.
  timing("the whole walk (the program's start to its end)", total);
  write("timings");
  for (const std::string& line : timings_) write("  " + line);
}

void Record::end(const std::string& screenshotFolder) {
  // Read before settling and taking pictures, so their cost stays out of the step's time, though
  // it does count in the walk total of later steps.
  const auto now = std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
  const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(now - walkStart_).count();
  write("  time    " + std::to_string(ms) + " ms (walk so far " + std::to_string(total) + " ms)");
  // The screen shows what the step did once its repaints have run.
  settle(250);
  std::string why;
  check(screenshots(screenshotFolder, step_, why), "screenshots " + step_ + ".png and " + step_ + "-window.png" + why);
}

}  // namespace walk

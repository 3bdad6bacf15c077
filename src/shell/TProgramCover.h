// TProgramCover.h: the cover frame: the cover picture stretched over the frame and a bold white
// status line at its top left. Used by the splash, the main window's empty view and the about box.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

class QLabel;

class TProgramCover : public QWidget {
  Q_OBJECT

 public:
  explicit TProgramCover(QWidget* parent = nullptr);

  // The picture beside the program (CoverPicturePath of programPath, read as JPEG) is read once
  // per run and then replaces the built-in one; without the file the built-in picture stays.
  // The program path is set by the entry function; empty means the running executable.
  static void SetProgramPath(const std::string& programPath);
  static const QImage& CachedCoverPicture();
  // Forgets the read picture (tests).
  static void ResetCache();

  // Puts the cached picture into the frame (the main window does so when it is shown).
  void UseCachedPicture();
  // Sets the status line and repaints it at once, without waiting for the event loop.
  void SetInfo(const std::string& text);
  QLabel* lbInfo = nullptr;
  // The file's picture, or null while the built-in one is shown.
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  // The built-in picture is drawn for the frame's own size rather than stretched.
  QImage builtIn_;
};

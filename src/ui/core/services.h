// services.h: what GUI code asks of the desktop (messages, files, clipboard, clock, queued calls,
// modal dialogs, printers, cursor), behind interfaces so tests answer with recording fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/rgb_image.h"

class QDialog;

namespace ui {

// Message boxes. Flags and answers are the MsgBox values of core/UserMessages.h
// (kYesNo | kIconQuestion ..., kIdYes ...).
class Messages {
 public:
  virtual ~Messages() = default;
  virtual int show(const std::string& text, const std::string& caption, int flags) = 0;
};

// A file chooser as the forms describe one. The filter is in the class-library form
// "Caption|*.ext|Caption|*.a;*.b"; filterIndex counts from 1.
struct FileDialogSpec {
  std::string title;
  std::string filter;
  int filterIndex = 1;
  std::string defaultExt;  // without the dot; added to a typed name that has none
  std::string initialDir;
  std::string fileName;
  bool multiSelect = false;
  bool mustExist = false;
  bool overwritePrompt = false;
};

struct FileDialogResult {
  bool ok = false;
  std::vector<std::string> files;  // absolute paths; one unless multiSelect
  int filterIndex = 1;
  const std::string& file() const {
    static const std::string none;
    return files.empty() ? none : files.front();
  }
};

class Files {
 public:
  virtual ~Files() = default;
  virtual FileDialogResult open(const FileDialogSpec& spec) = 0;
  virtual FileDialogResult save(const FileDialogSpec& spec) = 0;
  // The shared folder picker; nullopt when cancelled.
  virtual std::optional<std::string> browseForFolder(const std::string& title, const std::string& startDir) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Text is the program's 8-bit text, put on the clipboard as it stands.
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() const = 0;
  virtual void setImage(const RgbImage& image) = 0;
  // The file URLs ("text/uri-list") on the clipboard, as given; callers filter them.
  virtual std::vector<std::string> uriList() const = 0;
};

struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
  // Milliseconds from an arbitrary start, never going back (timeGetTime).
  virtual int64_t monotonicMs() const = 0;
};

// An owner's liveness token for queued calls: calls posted for an owner that has since been
// destroyed are dropped. Owners keep one as a member.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<const void> token() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

// Queued calls: run later on the user-interface thread, after the current event.
class Post {
 public:
  virtual ~Post() = default;
  virtual void post(std::weak_ptr<const void> owner, std::function<void()> fn) = 0;
};

// Modal dialogs are run through this, so tests can answer them without an event loop. Returns
// the dialog's result code (QDialog::Accepted or Rejected).
class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  virtual int exec(QDialog& dialog) = 0;
};

struct PrintDialogResult {
  bool ok = false;
  std::string printer;
  std::string outputFile;  // set when the user chose to print into a file (PDF)
  int fromPage = 0;  // 0 for all pages
  int toPage = 0;
  int copies = 1;
};

class Printers {
 public:
  virtual ~Printers() = default;
  virtual bool available() const = 0;
  virtual std::vector<std::string> names() const = 0;
  virtual std::string defaultName() const = 0;
  // The print dialog; minPage..maxPage bound the range the user may choose.
  virtual PrintDialogResult choose(int minPage, int maxPage) = 0;
};

// The screen cursor hook of the wait-cursor guard (core/RunCursorSetup.h).
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual void set(int16_t cursor) = 0;
};

struct Services {
  Messages* messages = nullptr;
  Files* files = nullptr;
  Clipboard* clipboard = nullptr;
  Clock* clock = nullptr;
  Post* post = nullptr;
  DialogRunner* dialogs = nullptr;
  Printers* printers = nullptr;
  Cursor* cursor = nullptr;
};

// The program installs one set at start; code reads it through services(). A service left null
// by the installer keeps the one installed before.
void installServices(const Services& s);
const Services& services();

// Installs a set for a scope (tests), restoring the previous set afterwards.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& s);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

// Shorthands for the calls every dialog makes.
int message(const std::string& text, const std::string& caption, int flags);
void post(const Lifetime& owner, std::function<void()> fn);

}  // namespace ui

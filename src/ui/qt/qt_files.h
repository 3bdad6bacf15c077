// qt_files.h: open, save and folder choosers as the forms describe them.
#pragma once

#include <QStringList>
#include <memory>

#include "ui/core/services.h"

class QFileDialog;

namespace ui {

// "Caption|*.ext|Caption|*.a;*.b" -> {"Caption (*.ext)", "Caption (*.a *.b)"}. The chooser hides
// the pattern part again, so the list shows the captions as written. A caption without a
// pattern is dropped; an empty pattern matches every file.
QStringList toQtNameFilters(const std::string& filter);

// Appends "." + ext (a leading dot in ext is ignored) when the file name has no extension of its
// own; an empty ext leaves the name alone.
std::string withDefaultExt(const std::string& path, const std::string& ext);

// The chooser for a spec, before it runs: mode, title, folder, name, filters and the selected
// one, default extension, overwrite prompt. Qt's own chooser is used on every desktop, so
// filters match without regard to case and a saved name gets its extension before the
// overwrite check.
std::unique_ptr<QFileDialog> makeFileDialog(const FileDialogSpec& spec, bool save);
// Names are cut at their end, not in the middle, and the chooser opens as wide as the longest
// name in folder (its shown folder when empty) needs, at least 624 and at most 90 % of the screen.
void fitToNames(QFileDialog& dialog, const std::string& folder);

// What an accepted chooser holds: absolute paths (folders left out), the 1-based filter index.
// A saved name without extension gets the default one; an opened name gets it only when the
// name as typed does not exist and the extended one does.
FileDialogResult fileDialogResult(const QFileDialog& dialog, const FileDialogSpec& spec);

// Runs the choosers through the installed dialog runner.
class QtFiles : public Files {
 public:
  FileDialogResult open(const FileDialogSpec& spec) override;
  FileDialogResult save(const FileDialogSpec& spec) override;
  std::optional<std::string> browseForFolder(const std::string& title, const std::string& startDir) override;
};

}  // namespace ui

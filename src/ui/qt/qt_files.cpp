// qt_files.cpp: open, save and folder choosers as the forms describe them.
#include "ui/qt/qt_files.h"

#include <QApplication>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

#include "ui/core/fit_width.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace ui {

namespace {

QWidget* dialogParent() {
  QWidget* parent = QApplication::activeModalWidget();
  return parent ? parent : QApplication::activeWindow();
}

}  // namespace

QStringList toQtNameFilters(const std::string& filter) {
  QStringList result;
  const QStringList parts = toQString(filter).split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    QString caption = parts[i].trimmed();
    if (caption.isEmpty()) caption = patterns.join(QLatin1Char(' '));
    result << caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

std::string withDefaultExt(const std::string& path, const std::string& ext) {
  std::string e = ext;
  while (!e.empty() && e.front() == '.') e.erase(e.begin());
  if (e.empty() || path.empty()) return path;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + e;
}

std::unique_ptr<QFileDialog> makeFileDialog(const FileDialogSpec& spec, bool save) {
  auto dialog = std::make_unique<QFileDialog>(dialogParent());
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (spec.multiSelect && !save)
    dialog->setFileMode(QFileDialog::ExistingFiles);  // Qt has no multiple choice of new names
  else if (spec.mustExist)
    dialog->setFileMode(QFileDialog::ExistingFile);
  else
    dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !(save && spec.overwritePrompt));
  if (!spec.title.empty()) dialog->setWindowTitle(toQString(spec.title));
  if (!spec.initialDir.empty()) dialog->setDirectory(toQString(spec.initialDir));
  const QStringList filters = toQtNameFilters(spec.filter);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    if (spec.filterIndex >= 1 && spec.filterIndex <= filters.size())
      dialog->selectNameFilter(filters[spec.filterIndex - 1]);
  }
  // Only a new name gets the extension: an existing file is opened as it is named.
  std::string ext = spec.defaultExt;
  while (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  if (save && !ext.empty()) dialog->setDefaultSuffix(toQString(ext));
  if (!spec.fileName.empty()) dialog->selectFile(toQString(spec.fileName));
  fitToNames(*dialog, spec.initialDir);
  return dialog;
}

void fitToNames(QFileDialog& dialog, const std::string& folder) {
  // Names cut in the middle hide the run and well numbers at their ends.
  // Names cut all the same show whole as their tool tips.
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    view->setTextElideMode(Qt::ElideRight);
    showCutItemsWhole(*view);
  }
  // The detail list gives the names all the room the other columns leave.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    details->header()->setStretchLastSection(false);
    details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  std::vector<int> names;
  const QFontMetrics metrics(dialog.font());
  const QDir dir(folder.empty() ? dialog.directory().absolutePath() : toQString(folder));
  for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) names.push_back(metrics.horizontalAdvance(name));
  // The side bar, the size, type and date columns, icons and margins come to about 400 pixels
  // besides the names; the dialog may take up to 90 % of the screen.
  const int width = FitWidth(names, {400 + metrics.horizontalAdvance(QStringLiteral("M")) * 2, 624,
                                     availableScreenWidth(dialog) * 9 / 10});
  dialog.resize(width, std::max(dialog.height(), 412));
}

FileDialogResult fileDialogResult(const QFileDialog& dialog, const FileDialogSpec& spec) {
  FileDialogResult result;
  const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
  for (const QString& f : dialog.selectedFiles()) {
    const QFileInfo info(f);
    if (info.isDir()) continue;  // no name typed: Qt answers the folder shown
    std::string path = fromQString(info.absoluteFilePath());
    const std::string extended = withDefaultExt(path, spec.defaultExt);
    if (save || (!info.exists() && QFileInfo::exists(toQString(extended)))) path = extended;
    result.files.push_back(path);
    if (!spec.multiSelect) break;
  }
  // The chooser names the selected filter by its caption alone (the patterns are hidden).
  const QString selected = dialog.selectedNameFilter();
  const QStringList filters = dialog.nameFilters();
  result.filterIndex = spec.filterIndex;
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
      result.filterIndex = int(i) + 1;
      break;
    }
  }
  result.ok = !result.files.empty();
  return result;
}

namespace {

FileDialogResult runFileDialog(const FileDialogSpec& spec, bool save) {
  std::unique_ptr<QFileDialog> dialog = makeFileDialog(spec, save);
  if (runDialog(*dialog) != QDialog::Accepted) return FileDialogResult{false, {}, spec.filterIndex};
  return fileDialogResult(*dialog, spec);
}

}  // namespace

FileDialogResult QtFiles::open(const FileDialogSpec& spec) { return runFileDialog(spec, false); }

FileDialogResult QtFiles::save(const FileDialogSpec& spec) { return runFileDialog(spec, true); }

std::optional<std::string> QtFiles::browseForFolder(const std::string& title, const std::string& startDir) {
  QFileDialog dialog(dialogParent());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!title.empty()) dialog.setWindowTitle(toQString(title));
  if (!startDir.empty()) dialog.setDirectory(toQString(startDir));
  fitToNames(dialog, startDir);
  if (runDialog(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return fromQString(QFileInfo(chosen.front()).absoluteFilePath());
}

}  // namespace ui

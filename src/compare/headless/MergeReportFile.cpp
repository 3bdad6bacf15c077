// MergeReportFile.cpp: the merged report's text file.
#include "compare/headless/MergeReportFile.h"

#include <cstdio>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/AppVersion.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "ui/core/grid/grid_model.h"

namespace {

// Turns the merged analysis and the finished grid into one text string and writes it to a file the
// user picks. The save command takes the default name from the analysis name, runs the chooser,
// reads the clock, then has the text built with the header in front of the rows and hands it to
// the atomic writer. Building the text touches neither dialogs nor disk. The content is the same
// tab-separated text whichever file type is chosen.
constexpr const char* kEol = "\r\n";

// Puts the separator before each item but the first, so one item stands alone and an empty list
// leaves just the label on its line.
template <class List, class Name>
std::string Joined(const List& list, Name name) {
  std::string out;
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += "  &  ";
    out += name(item);
    first = false;
  }
  return out;
}

}  // namespace

std::string MergeReportDefaultFileName(const std::string& analysisName) {
  if (analysisName.empty()) return {};
  const size_t slash = analysisName.find_last_of("/\\");
  const size_t dot = analysisName.find_last_of('.');
  // A point counts only after the last separator: in "/a.b/run" the point is at 2 and the slash at
  // 4, so nothing is cut. The folder part stays in the result.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? analysisName.substr(0, dot) : analysisName) + "_MergeProj_AlleleReport";
}

std::string MergeReportDateTime(const ui::LocalDateTime& t) {
  char buf[64];
  // Hours 0 and 12 both leave remainder 0 and must print as 12: 0:05 becomes 12:05 AM, 13:05
  // becomes 1:05 PM.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                t.hour < 12 ? "AM" : "PM");
  return buf;
}

std::string MergeReportHeader(const ClMergeProjAnalysis& analysis, const ui::LocalDateTime& now) {
  std::string out;
  out += std::string("Allele Report") + kEol;
  out += "Software Package: Allotrace V" + FormatAppVersion() + kEol;
  out += "Date/Time: " + MergeReportDateTime(now) + kEol + kEol;
  out += "Project: " + Joined(analysis.GetProjectNames(), [](const std::string& s) { return s; }) + kEol;
  // The name lookups dereference each entry, so neither Panels nor SizeStandards may hold a null
  // pointer.
  out += "Panel: " + Joined(analysis.Panels.GetVector(), [](const ClPanel* p) { return p->GetName(); }) + kEol;
  out += "Size: " + Joined(analysis.SizeStandards.GetVector(), [](const ClSizeStandard* s) { return s->GetName(); }) +
         kEol + kEol;
  return out;
}

std::string MergeReportText(const ClMergeProjAnalysis& analysis, const ui::GridModel& grid,
                            const std::string& styleName, bool uncertainOnly, const ui::LocalDateTime& now) {
  std::string out = MergeReportHeader(analysis, now);
  out += "Report Style: " + styleName + kEol;
  if (uncertainOnly) out += std::string("Data Type: Show Uncertains Only") + kEol;
  out += kEol;
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) out += grid.cell(c, r) + "\t";
    out += kEol;
  }
  return out;
}

bool SaveMergeReportText(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  std::string error;
  // The writer's error text is dropped here; callers learn only that the write failed.
  return FileIO::WriteAtomically(path, text, error);
}

bool RunMergeReportSave(const ClMergeProjAnalysis* analysis, const ui::GridModel& grid, const std::string& styleName,
                        bool uncertainOnly) {
  if (!analysis) return false;
  ui::FileDialogSpec spec;
  spec.filter = "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT";
  spec.defaultExt = "xls";
  spec.fileName = MergeReportDefaultFileName(analysis->GetName());
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  // Cancelling returns false without a message, so false alone does not tell a cancel from a
  // failed write.
  if (!chosen.ok || chosen.file().empty()) return false;
  // Read after the chooser closes, so the report carries the time of saving, not of opening the
  // dialog.
  const ui::LocalDateTime now = ui::services().clock->now();
  if (!SaveMergeReportText(chosen.file(), MergeReportText(*analysis, grid, styleName, uncertainOnly, now))) {
    ui::message("Failed to save file!", "Error", MsgBox::kIconWarning);
    return false;
  }
  return true;
}

// MergeReportFile.h: the saved text of the merged report: its header lines, the style line and
// every grid cell followed by a tab, lines ending CR LF.
#pragma once

#include <string>

#include "ui/core/services.h"

class ClMergeProjAnalysis;
namespace ui {
class GridModel;
}

// The style line's name of the band table, the layout the clustering input reads.
inline constexpr const char* kBandTableStyleName = "Bin Table";

// The analysis name without its file name's extension, + "_MergeProj_AlleleReport"; empty
// without a name. A point in a folder name is kept.
std::string MergeReportDefaultFileName(const std::string& analysisName);
// "M/D/YYYY h:mm:ss AM".
std::string MergeReportDateTime(const ui::LocalDateTime& t);
// The header lines, from "Allele Report" to the size-standard line and its empty line.
std::string MergeReportHeader(const ClMergeProjAnalysis& analysis, const ui::LocalDateTime& now);
std::string MergeReportText(const ClMergeProjAnalysis& analysis, const ui::GridModel& grid,
                            const std::string& styleName, bool uncertainOnly, const ui::LocalDateTime& now);
// Writes the text through a temporary file; false, any earlier file kept, when it cannot.
bool SaveMergeReportText(const std::string& path, const std::string& text);
// The save command: the chooser with the default name, the file written with the Clock
// service's time, "Failed to save file!" ("Error") when it cannot be written. True when saved.
bool RunMergeReportSave(const ClMergeProjAnalysis* analysis, const ui::GridModel& grid, const std::string& styleName,
                        bool uncertainOnly);

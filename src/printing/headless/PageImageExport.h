// PageImageExport.h: names and the saving loop of a report's pages exported as image files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/headless/St_SaveReportToFileOption.h"

class ProgressBase;

// Paths use "/" between folders.
std::string FolderPart(const std::string& path);    // up to and including the last "/"
std::string FileNamePart(const std::string& path);  // after the last "/"
// The name with its extension (from its last "." on) replaced by ext, or ext appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// ".png" or ".jpg"; "List text" of the export formats: "PNG Image", "JPEG Image".
std::string ExportExtension(int format);
const char* ExportFormatText(int format);
inline constexpr int kExportFormatCount = 2;

// The file name (without folder) of page number page (from 1). Named by sample with a non-empty
// page name: the name + extension, with StartByPageNumber "Pg<n>_" in front; a path separator in
// a page name (taken from a sample's file name) becomes "_", so every image stays in the chosen
// folder. Otherwise, and for a missing or empty name: the path's file name with its extension
// replaced by "_Pg<n>" + extension.
std::string PageImageFileName(const St_SaveReportToFileOption& options, int page, const std::vector<std::string>* pageNames);
// The file names of pages 1..pageCount, each unique within the export (letter case aside, for
// folders that ignore it): a name that an earlier page already took gets "_2", "_3" ... before
// its extension, so no page overwrites another.
std::vector<std::string> PageImageFileNames(const St_SaveReportToFileOption& options, int pageCount,
                                            const std::vector<std::string>* pageNames);

// Saves pages 1..pageCount through save(page, path, error) (false or an exception: the page
// failed, error saying why), reporting each line to the progress window and stopping before a
// page once the user has cancelled. A folder that does not exist is offered for creation first
// ("<folder>: no such folder."); declined or not created, no page is saved and the first line
// says why. Returns the summary line ("2 image files have been saved.", " 1 failed." added).
std::string SavePageImages(const St_SaveReportToFileOption& options, int pageCount, const std::vector<std::string>* pageNames,
                           ProgressBase* progress,
                           const std::function<bool(int page, const std::string& path, std::string& error)>& save);

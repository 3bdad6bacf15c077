// ExportReportForm.h: the fields and rules of the "Export Report to Files" dialog, without
// widgets.
#pragma once

#include <optional>
#include <string>

#include "printing/headless/St_SaveReportToFileOption.h"

struct ExportReportForm {
  int Format = 0;  // index in "PNG Image", "JPEG Image"
  bool BySample = true;  // "Named by sample name" (else "Named by page number")
  bool StartByPage = false;
  bool StartByPageEnabled = true;
  bool StartByPageVisible = true;
  std::string Path;       // the working path
  std::string Directory;  // what the read-only box shows
  // "Named by sample name", or "Name by Project" for the calibration charts, whose two radio
  // buttons then also move this many pixels towards each other.
  std::string SampleCaption = "Named by sample name";
  int RadioShift = 0;
};

// Loads the options and runs the format and naming rules once.
void LoadExportReport(ExportReportForm& form, const St_SaveReportToFileOption& options);
// A format chosen: the working path takes the format's extension; by page the box shows it.
void ChooseExportFormat(ExportReportForm& form, int format);
// By sample the box shows the path's folder, by page the whole path.
void ChooseExportNaming(ExportReportForm& form, bool bySample);
// The folder picker's answer (by sample): the box shows it with a closing "/", and the working
// path becomes that folder + the path's file name.
void TakeExportFolder(ExportReportForm& form, const std::string& folder);
// The save dialog's answer (by page): the working path and the box take it.
void TakeExportFile(ExportReportForm& form, const std::string& file);
void StoreExportReport(const ExportReportForm& form, St_SaveReportToFileOption& options);
// The box typed into: by sample it is the folder (the working path keeps its file name), by page
// the whole path.
void TypeExportDirectory(ExportReportForm& form, const std::string& text);
// Why "Ok" cannot take the box as it stands (an empty or blank box would save into whatever the
// working folder happens to be); empty when it can.
std::string ExportDirectoryProblem(const ExportReportForm& form);
// The path offered when none has been chosen yet: folder (a "/" added) + base + the format's
// extension.
std::string ProposedExportPath(const std::string& folder, const std::string& base, int format);

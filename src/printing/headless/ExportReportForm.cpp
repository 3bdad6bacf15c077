// ExportReportForm.cpp: loading, format, naming and browse rules of the export dialog.
#include "printing/headless/ExportReportForm.h"

#include "printing/headless/PageImageExport.h"

// Keeps the export dialog's format, naming, path and directory box in step. Path holds the full
// file path throughout, while Directory is the text shown: the folder when naming by sample,
// otherwise the whole path. Each change updates both, and StoreExportReport writes back Path, not
// Directory.
void ChooseExportFormat(ExportReportForm& form, int format) {
  form.Format = format == 1 ? 1 : 0;
  form.Path = ChangeFileExt(form.Path, ExportExtension(form.Format));
  if (!form.BySample) form.Directory = form.Path;
}

void ChooseExportNaming(ExportReportForm& form, bool bySample) {
  form.BySample = bySample;
  // Path keeps its file name here, so switching back to page naming brings the full path back.
  form.Directory = bySample ? FolderPart(form.Path) : form.Path;
  form.StartByPageEnabled = bySample;
}

void LoadExportReport(ExportReportForm& form, const St_SaveReportToFileOption& options) {
  form = ExportReportForm{};
  form.Format = options.Format == 1 ? 1 : 0;
  form.BySample = options.Naming == 0;
  form.StartByPage = options.StartByPageNumber;
  form.StartByPageEnabled = form.BySample;
  form.Path = options.Path;
  form.Directory = options.Path;
  if (options.Context == kCalibrationChartsContext) {
    form.SampleCaption = "Name by Project";
    form.RadioShift = 4;
    form.StartByPageVisible = false;
  }
  // Both calls derive their fields from Path, so they must follow its assignment.
  ChooseExportFormat(form, form.Format);
  ChooseExportNaming(form, form.BySample);
}

// With Path "/old/run.bmp", the folder "/out" gives Directory "/out/" and Path "/out/run.bmp".
void TakeExportFolder(ExportReportForm& form, const std::string& folder) {
  form.Directory = folder;
  if (form.Directory.empty() || form.Directory.back() != '/') form.Directory += '/';
  form.Path = form.Directory + FileNamePart(form.Path);
}

void TakeExportFile(ExportReportForm& form, const std::string& file) {
  form.Path = file;
  form.Directory = file;
}

void StoreExportReport(const ExportReportForm& form, St_SaveReportToFileOption& options) {
  options.Format = form.Format;
  options.Naming = form.BySample ? 0 : 1;
  options.Path = form.Path;
  options.StartByPageNumber = form.StartByPage;
}

void TypeExportDirectory(ExportReportForm& form, const std::string& text) {
  form.Directory = text;
  if (!form.BySample) {
    form.Path = text;
    return;
  }
  // The missing slash goes into Path only; Directory keeps the text as typed.
  std::string folder = text;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  form.Path = folder + FileNamePart(form.Path);
}

// An empty result means the entry can be used. With page naming, "/out/" is refused because no
// file name follows the folder.
std::string ExportDirectoryProblem(const ExportReportForm& form) {
  if (form.Directory.find_first_not_of(" \t") == std::string::npos)
    return "Please enter the Export Directory: the folder the image files are saved in.";
  if (!form.BySample && FileNamePart(form.Directory).empty())
    return "Please enter a file name after the folder: the images are named after it with their page numbers.";
  return {};
}

std::string ProposedExportPath(const std::string& folder, const std::string& base, int format) {
  std::string path = folder;
  // An empty folder gets no slash, so the proposal stays a bare file name.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + (base.empty() ? std::string("Report") : base) + ExportExtension(format);
}

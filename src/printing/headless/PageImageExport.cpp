// PageImageExport.cpp: file names and the progress of a page image export.
#include "printing/headless/PageImageExport.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/ProgressBase.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"

std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string ExportExtension(int format) { return format == 1 ? ".jpg" : ".png"; }
const char* ExportFormatText(int format) { return format == 1 ? "JPEG Image" : "PNG Image"; }

std::string PageImageFileName(const St_SaveReportToFileOption& options, int page, const std::vector<std::string>* pageNames) {
  const std::string ext = ExportExtension(options.Format);
  const std::string number = std::to_string(page);
  if (options.Naming == 0 && pageNames && int(pageNames->size()) >= page && !(*pageNames)[size_t(page - 1)].empty()) {
    std::string name = (*pageNames)[size_t(page - 1)];
    std::replace(name.begin(), name.end(), '/', '_');
    name += ext;
    return options.StartByPageNumber ? "Pg" + number + "_" + name : name;
  }
  return ChangeFileExt(FileNamePart(options.Path), "_Pg" + number + ext);
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> PageImageFileNames(const St_SaveReportToFileOption& options, int pageCount,
                                            const std::vector<std::string>* pageNames) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (int page = 1; page <= pageCount; ++page) {
    const std::string name = PageImageFileName(options, page, pageNames);
    std::string unique = name;
    for (int n = 2; taken.count(Lower(unique)); ++n)
      unique = ChangeFileExt(name, '_' + std::to_string(n) + ExportExtension(options.Format));
    taken.insert(Lower(unique));
    names.push_back(unique);
  }
  return names;
}

namespace {

// Why no page can go into folder, after offering to create a missing one; "" when they can.
std::string FolderRefusal(const std::string& folder) {
  if (folder.empty()) return {};
  namespace fs = std::filesystem;
  std::string shown = folder;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  std::error_code ec;
  const fs::file_status status = fs::status(shown, ec);
  if (fs::is_directory(status)) return {};
  if (fs::exists(status)) return shown + ": not a folder";
  const int answer = ui::message(shown + ": no such folder.\nCreate it?", "Confirm", MsgBox::kYesNo | MsgBox::kIconQuestion);
  if (answer != MsgBox::kIdYes) return shown + ": no such folder";
  if (!fs::create_directories(folder, ec) && !fs::is_directory(folder)) return shown + ": cannot be created: " + ec.message();
  return {};
}

}  // namespace

std::string SavePageImages(const St_SaveReportToFileOption& options, int pageCount, const std::vector<std::string>* pageNames,
                           ProgressBase* progress,
                           const std::function<bool(int page, const std::string& path, std::string& error)>& save) {
  ProgressBase& p = ProgressOrNull(progress);
  const std::string folder = FolderPart(options.Path);
  const std::string refusal = FolderRefusal(folder);
  p.Start("Export Report to Images", true);
  p.ShowProgress();
  p.AddMessage("Saving images to " + folder, 0, true);
  int saved = 0, failed = 0;
  bool cancelled = false;
  if (!refusal.empty()) {
    p.EndMessage(false, ("Failed: " + refusal + ".").c_str());
    failed = pageCount;
  }
  const std::vector<std::string> names = PageImageFileNames(options, pageCount, pageNames);
  for (int page = 1; refusal.empty() && page <= pageCount; ++page) {
    if (p.GetStatus() < 0) {
      cancelled = true;
      break;
    }
    const std::string& name = names[size_t(page - 1)];
    p.AddMessage("Image " + std::to_string(page) + ": " + name, saved * 100 / std::max(1, pageCount), true);
    bool ok = false;
    std::string error;
    try {
      ok = save(page, folder + name, error);
    } catch (const std::exception& e) {
      ok = false;
      error = e.what();
    } catch (...) {
      ok = false;
    }
    if (ok || error.empty())
      p.EndMessage(ok, nullptr);
    else
      p.EndMessage(false, ("Failed: " + error + ".").c_str());
    (ok ? saved : failed) += 1;
  }
  std::string summary = std::to_string(saved) + " image files have been saved.";
  if (failed > 0) summary += ' ' + std::to_string(failed) + " failed.";
  if (cancelled) p.EndMessage(false, "\nUser canceled");
  p.AddMessage(summary, 100, true);
  p.ShowElapsedTime();
  p.CloseProgress();
  p.Finish();
  return summary;
}

// St_ProjectSettings_templates.cpp: named run templates and the "Default" options section.
#include "model/St_ProjectSettings.h"

#include <sys/stat.h>

#include <memory>

#include "core/AppFolders.h"
#include "core/ClIniFile.h"
#include "core/FileIO.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"

namespace {

constexpr const char* kTemplatesFileName = "RunWizardTemplates.ini";

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ShippedTemplatesPath() {
  const std::string folder = AppFolders::ProgramFolder();
  return folder.empty() ? std::string() : folder + "/" + kTemplatesFileName;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The file templates are read from: the user's, else the shipped copy, else the user's path
// (which reads as empty).
std::string ReadablePath() {
  const std::string user = GetRunTemplatesPath();
  if (FileExists(user)) return user;
  const std::string shipped = ShippedTemplatesPath();
  return FileExists(shipped) ? shipped : user;
}

// The user's file opened for a change. When only the shipped copy exists, the user's file
// starts as a copy of it, so a first save keeps the shipped templates.
bool OpenForWriting(std::unique_ptr<ClIniFile>& ini, std::string* error) {
  const std::string user = GetRunTemplatesPath();
  if (user.empty()) {
    SetError(error, "No folder for the run templates (HOME is not set).");
    return false;
  }
  if (!AppFolders::EnsureFolder(AppFolders::DataHome())) {
    SetError(error, "Cannot create the folder " + AppFolders::DataHome() + ".");
    return false;
  }
  const std::string shipped = ShippedTemplatesPath();
  if (!FileExists(user) && FileExists(shipped)) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileIO::ReadAll(shipped, bytes, why) || !FileIO::WriteAtomically(user, bytes, why)) {
      SetError(error, "Cannot copy " + shipped + ": " + why);
      return false;
    }
  }
  ini = std::make_unique<ClIniFile>(user);
  if (!ini->LoadError().empty()) {
    SetError(error, ini->LoadError());
    return false;
  }
  return true;
}

bool Commit(ClIniFile& ini, std::string* error) {
  std::string why;
  if (ini.UpdateFile(why)) return true;
  SetError(error, why);
  return false;
}

void WriteFlags(const St_ProjectSettings& s, ClIniFile& ini, const std::string& section) {
  ini.WriteBool(section, "DoEnhancedSubtract", s.DoEnhancedSubtract != 0);
  ini.WriteBool(section, "DoLargeSizeModify", s.DoLargeSizeModify != 0);
}

void WriteOptionRows(const St_ProjectSettings& s, ClIniFile& ini, const std::string& section) {
  s.Options.WriteToIni(ini, section);
  WriteExtraProcessOptions(s.DiploidFilter, ini, section);
}

void ReadFlagsAndOptions(St_ProjectSettings& s, const ClIniFile& ini, const std::string& section) {
  s.DoEnhancedSubtract = ini.ReadBool(section, "DoEnhancedSubtract", false) ? 1 : 0;
  s.DoLargeSizeModify = ini.ReadBool(section, "DoLargeSizeModify", false) ? 1 : 0;
  s.Options.ReadFromIni(ini, section);
  ReadExtraProcessOptions(s.DiploidFilter, ini, section);
}

}  // namespace

std::string GetRunTemplatesPath() {
  const std::string folder = AppFolders::DataHome();
  return folder.empty() ? std::string() : folder + "/" + kTemplatesFileName;
}

bool IsValidTemplateName(const std::string& name, std::string* error) {
  if (name.empty()) {
    SetError(error, "A template needs a name.");
    return false;
  }
  if (name.size() >= St_ProjectSettings::kTemplateNameSize) {
    SetError(error, "A template name may have at most 63 characters.");
    return false;
  }
  if (name.find_first_of("[]=\r\n") != std::string::npos) {
    SetError(error, "A template name may not contain \"[\", \"]\", \"=\" or line breaks.");
    return false;
  }
  // The file drops blanks around section names, so such a name would not be found again.
  if (name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t') {
    SetError(error, "A template name may not begin or end with a blank.");
    return false;
  }
  return true;
}

bool St_ProjectSettings::LoadRunTemplate(const std::string& name, std::string* error) {
  if (!IsValidTemplateName(name, error)) return false;
  const ClIniFile ini(ReadablePath());
  if (!ini.LoadError().empty()) {
    SetError(error, ini.LoadError());
    return false;
  }
  SetTemplateName(name);
  SetPanel(ClPanelManager::FindPanel(ini.ReadString(name, "PanelType", "")));
  SetSizeStandard(ClSizeManager::FindSizeStandard(ini.ReadString(name, "SizeType", "")));
  SetStandardColor(ini.ReadInteger(name, "StdColor", 0));
  AnalysisType = ini.ReadInteger(name, "AnalysisType", 0);
  ReadFlagsAndOptions(*this, ini, name);
  return true;
}

bool St_ProjectSettings::SaveRunTemplate(const std::string& name, std::string* error) {
  if (!IsValidTemplateName(name, error)) return false;
  std::unique_ptr<ClIniFile> ini;
  if (!OpenForWriting(ini, error)) return false;
  ini->WriteString(name, "PanelType", Panel.PanelName);
  ini->WriteString(name, "SizeType", SizeStandard.GetName());
  ini->WriteInteger(name, "StdColor", StdColor);
  ini->WriteInteger(name, "AnalysisType", AnalysisType);
  WriteFlags(*this, *ini, name);
  WriteOptionRows(*this, *ini, name);
  return Commit(*ini, error);
}

bool St_ProjectSettings::LoadDefaultOptions(std::string* error) {
  const ClIniFile ini(ReadablePath());
  if (!ini.LoadError().empty()) {
    SetError(error, ini.LoadError());
    return false;
  }
  ReadFlagsAndOptions(*this, ini, kDefaultTemplateSection);
  return true;
}

bool St_ProjectSettings::SaveDefaultOptions(std::string* error) {
  std::unique_ptr<ClIniFile> ini;
  if (!OpenForWriting(ini, error)) return false;
  WriteFlags(*this, *ini, kDefaultTemplateSection);
  WriteOptionRows(*this, *ini, kDefaultTemplateSection);
  return Commit(*ini, error);
}

bool ListRunTemplates(std::vector<std::string>& names) {
  names.clear();
  const std::string path = ReadablePath();
  if (!FileExists(path)) return false;
  names = ClIniFile(path).ReadSections();
  return true;
}

bool DeleteRunTemplate(const std::string& name, std::string* error) {
  if (!IsValidTemplateName(name, error)) return false;
  if (!FileExists(ReadablePath())) {
    SetError(error, "There is no run-templates file.");
    return false;
  }
  std::unique_ptr<ClIniFile> ini;
  if (!OpenForWriting(ini, error)) return false;
  ini->EraseSection(name);
  return Commit(*ini, error);
}

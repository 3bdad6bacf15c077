// ProgramTexts.cpp: the main window's caption and the about box's lines.
#include "shell/headless/ProgramTexts.h"

#include "core/AppVersion.h"
#include "core/ClFragConfig.h"
#include "tracefiles/AbiDateTime.h"

// Builds the shell's display texts from the version, the settings and the open project. TrimText
// decides when a Plate ID counts as blank, and both the window caption and the proposed save name
// rely on it.
std::string TrimText(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  // For text that is all blanks, first has reached last, so the length is 0 and the result is
  // empty.
  return text.substr(first, last - first);
}

std::string ProgramCaption() { return "Allotrace V" + FormatAppVersion(); }

std::string MainWindowCaption(const std::string& user, bool projectOpen, const std::string& projectFileName,
                              const std::string& firstPlateId) {
  std::string caption = ProgramCaption();
  if (!user.empty()) caption += " - " + user;
  if (!projectOpen) return caption;
  std::string name = projectFileName;
  if (name.empty()) {
    // With user "ann", no file name and Plate ID " P1 ", the caption ends in " - ann - P1".
    name = TrimText(firstPlateId);
    if (name.empty()) name = "Untitled";
  }
  return caption + " - " + name;
}

std::string ProposedProjectName(const std::string& projectPath, const std::string& firstPlateId) {
  // Unlike the caption, this has no "Untitled" fallback, so a blank Plate ID gives an empty
  // proposal.
  return projectPath.empty() ? TrimText(firstPlateId) : projectPath;
}

std::string AboutVersionText() { return "Version " + FormatAppVersion(); }

std::string AboutTimeText(std::time_t fileTime) {
  St_ABIDate date;
  St_ABITime time;
  SplitTimeT(fileTime, date, time);
  return "Time:" + FormatAbiDate(date) + " " + FormatAbiTime(time);
}

std::string SupportMailAddress() {
  return FragConfig.ReadString("About", "SupportMail", "support@allotrace.invalid");
}

std::string WebSiteAddress() { return FragConfig.ReadString("About", "WebSite", "https://allotrace.invalid/"); }

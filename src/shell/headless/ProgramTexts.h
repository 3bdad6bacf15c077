// ProgramTexts.h: the texts the shell builds from the program version and the open project: the
// main window's caption and the about box's lines.
#pragma once

#include <ctime>
#include <string>

// Leading and trailing blanks and control characters (codes up to 32) removed.
std::string TrimText(const std::string& text);

// "Allotrace V" and the version with points ("Allotrace V1.2.6").
std::string ProgramCaption();

// The main window's caption: ProgramCaption, then " - " and the user when there is one, then
// with an open project " - " and its file name; a project without a file shows its first
// sample's Plate ID (trimmed) or, when that is blank, "Untitled".
std::string MainWindowCaption(const std::string& user, bool projectOpen, const std::string& projectFileName,
                              const std::string& firstPlateId);

// The name the save dialog proposes: the project's path, or the first sample's trimmed Plate ID
// for a project never saved.
std::string ProposedProjectName(const std::string& projectPath, const std::string& firstPlateId);

// "Version 1.2.6".
std::string AboutVersionText();
// "Time:" and the program file's local date and time in the user's date order (DateTimeStyle)
// followed by the time ("Time:12/15/2026 10:30:00").
std::string AboutTimeText(std::time_t fileTime);

// Where the about box's links lead: settings in section "About" (keys "SupportMail" and
// "WebSite"), read through the settings object's cache so they appear in the settings file.
std::string SupportMailAddress();
std::string WebSiteAddress();

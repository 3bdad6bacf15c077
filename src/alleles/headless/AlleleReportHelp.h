// AlleleReportHelp.h: the allele report's own short help: the report's editing actions and the
// peak quality reasons, each entry a title and an HTML text for the help window.
#pragma once

struct St_HelpEntry {
  const char* title;
  const char* text;  // HTML (font colour, italics, bold)
};

inline constexpr int kReportActionHelpCount = 7;
inline constexpr int kPeakQualityHelpCount = 9;
extern const St_HelpEntry ReportActionHelp[kReportActionHelpCount];
// In the help's own order (LS, OL, OB, BC, SR, SP, PL, LO, HI), not the order of the reason codes.
extern const St_HelpEntry PeakQualityHelp[kPeakQualityHelpCount];

inline constexpr const char* kReportActionHelpCaption = "Report Table Action Help";
inline constexpr const char* kPeakQualityHelpCaption = "Peak Quality Help";

// A menu choice: the group's heading shows every entry of the group on one page; an entry (its
// tag the index in its table) shows itself alone; a tag outside the table shows nothing.
void ShowReportActionHelp(bool heading, int tag);
void ShowPeakQualityHelp(bool heading, int tag);

// AlleleReportHelp.cpp: the allele report's help entries and their pages.
#include "alleles/headless/AlleleReportHelp.h"

#include <string>
#include <vector>

#include "ui/forms/HelpPages.h"

// Holds two fixed tables of help entries, one for the report's actions and one for the peak
// quality codes, and shows them either as a whole list or one entry at a time. Both public
// functions pass their own caption, table and count to a shared helper, which chooses between list
// and single page. An entry is addressed by its position, so reordering a table changes which help
// a given tag opens.
const St_HelpEntry ReportActionHelp[kReportActionHelpCount] = {
    {"Insert an Allele",
     "<font color='red'>Right-click</font> the cell and select <i>Insert a Peak at this Bin Site</i> (option only "
     "available in Bin Table mode). Hot Key = <B>INS</B>."},
    {"Delete an Allele", "<font color='red'>Right-click</font> the cell and select <i>Delete Peaks</i>. Hot Key = <B>DEL</B>."},
    {"Delete Alleles",
     "<font color='red'>Hold left mouse and drag</font> or <font color='red'>hold SHIFT key and left-click</font> cells "
     "to select several peaks. <font color='red'>Right-click</font> and select <i>Delete Peaks</i>. Hot Key = "
     "<B>DEL</B>."},
    {"Edit an Allele",
     "<font color='red'>Hold CTRL key and left-click</font> the cell to open <i>Edit Allele</i> dialog box (this option "
     "not available for Allele Count Table mode)."},
    {"Confirm an Allele",
     "<font color='red'>Right-click</font> the cell and select <i>Confirm Peaks</i>. Hot Key = <B>CTRL+M</B>"},
    {"Confirm Alleles",
     "<font color='red'>Hold left mouse and drag</font> or <font color='red'>hold SHIFT key and left-click</font> cells "
     "to select several peaks. <font color='red'>Right-click</font> and select <i>Confirm Peaks</i>. Hot Key = "
     "<B>CTRL+M</B>."},
    {"Sort Alleles",
     "<font color='red'>Right-click</font> in a column or row and select <i>Sort by Marker, Sort by Column,</i> or "
     "<i>Sort by Row</i> depending on the chart orientation (<i>Horizontal or Vertical</i>). Then select "
     "<i>Ascending</i> or <i>Descending</i> order."},
};

// The declared count must match the entries: more would not compile, while fewer would leave blank
// entries at the end that the list still walks through. The texts carry markup, so a new entry
// needs its tags closed like the others.
const St_HelpEntry PeakQualityHelp[kPeakQualityHelpCount] = {
    {"LS = Low Score",
     "Quality Score is based on Signal-to-Noise Ratio and Peak Morphology and the Pass, Fail, Reject ranges are set in "
     "the <i>Run Wizard Additional Settings</i> box."},
    {"OL = Off Ladder", "Peak is outside of the marker range."},
    {"OB = Out of Bin", "Peak is within the marker range but outside of a bin."},
    {"BC = Bin Conflict", "Peak is within the range overlaped by two or more bins."},
    {"SR = Saturated (Repaired)",
     "Intense peaks with characteristic morphology are identified and \"repaired\" for allele calling."},
    {"SP = Saturated (Pull- up)",
     "Intense peaks may cause \"pull-up\" or additional peaks to appear in other dye colors."},
    {"PL = Beyond Ploidy",
     "When the number of peaks identified within a marker exceeds the maximum number of peaks expected as set in the "
     "<i>Panel Editor Edit Panel</i> box"},
    {"LO = Low Intensity",
     "Single peak called below the Minimum Homozygote Intensity threshold because a second peak was detected above "
     "N-x percentage value as set in the <i>Edit Marker</i> box"},
    {"HI = High Intensity",
     "Peak intensity approaches and/or exceeds (HID version only) the maximum peak intensity filter as set in the "
     "<i>Run Wizard Data Process</i> box"},
};

namespace {

// A heading shows the whole group and ignores tag; otherwise tag is a zero-based index into
// entries. With the quality table, tag 3 opens "BC = Bin Conflict". The caller must pass the count
// that belongs to the table, since both the loop and the range test rely on it.
void ShowGroup(const char* caption, const St_HelpEntry* entries, int count, bool heading, int tag) {
  if (heading) {
    // The titles and texts are filled in one loop, so the same index in both vectors belongs to
    // the same entry.
    std::vector<std::string> titles, texts;
    for (int i = 0; i < count; ++i) {
      titles.push_back(entries[i].title);
      texts.push_back(entries[i].text);
    }
    // The vectors live only until the end of this block.
    ShowHelpList(caption, titles, texts, count);
  } else if (tag >= 0 && tag < count) {
    // A tag below zero or at count and above falls through, and nothing is shown.
    ShowHelpText(caption, entries[tag].title, entries[tag].text);
  }
}

}  // namespace

// With heading set, any tag value will do; without it, tag picks the action by its place in
// ReportActionHelp.
void ShowReportActionHelp(bool heading, int tag) {
  ShowGroup(kReportActionHelpCaption, ReportActionHelp, kReportActionHelpCount, heading, tag);
}

// Takes its tags from PeakQualityHelp, so the same number means a different entry here than for
// the report actions.
void ShowPeakQualityHelp(bool heading, int tag) {
  ShowGroup(kPeakQualityHelpCaption, PeakQualityHelp, kPeakQualityHelpCount, heading, tag);
}

// AlleleReportSettingForm.h: the "Allele Report Settings" dialog's fields and rules without its
// widgets: loading from the report's settings record, which controls each style enables, the
// OK check of the size range and storing back.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ClFragConfig;
struct St_AlleleReportSettings;

struct AlleleReportSettingForm {
  int style = 0;          // code of the chosen "Report Style" item (the items are codes 0 to 3)
  bool vertical = false;  // "Vertical" checked, else "Horizontal"
  bool showFileName = true;  // "File Name", else "Sample Name"
  // "Options" of the Marker Table (Fragment).
  bool extendDiploid = true, showAlleleName = true, showAlleleSize = false, showAlleleHeight = false,
       showAlleleArea = false, showAlleleScore = false;
  // "Options" of the Peak Table.
  bool sizeRange = false;
  std::string sizeFrom = "0", sizeTo = "500";
  bool abideByPanel = true, groupByMarker = false;
  bool showSymbol = true;
  std::string symbol = "**";
  bool showUncertainOnly = false, possiblyTrue = true, hideExtra = false;
  // Working copies of the plain and the grouped Peak Table's column lists.
  std::vector<int> plainColumns, groupedColumns;

  // What enabling decides.
  bool fragOptionsVisible = false;    // grpFragOptions: the Marker Table only
  bool peakOptionsVisible = false;    // grpAlleleListOptions: the Peak Table only
  bool symbolEnabled = false;         // "Show", its edit and label: Marker Table and Peak Table
  bool uncertainEnabled = false;      // every style but the Allele Count
  bool orientationEnabled = false;    // Marker Table and Allele Count
  bool alleleFieldsEnabled = false;   // the five Show boxes of the fragment options: vertical only
  bool sizeFieldsEnabled = false;     // From and to with their labels: with "Size Range (bps)"

  enum class Field { SizeFrom, SizeTo };
  struct Error {
    std::string text, caption;
    int flags = 0;
    Field field = Field::SizeFrom;
  };

  // The record's style (item 0 for a code the list does not hold) and every setting it points to.
  static AlleleReportSettingForm load(const St_AlleleReportSettings& record);
  static void enabling(AlleleReportSettingForm& form);
  // From, then To, must be integers; run on OK only, so Cancel always closes.
  static std::optional<Error> validate(const AlleleReportSettingForm& form);
  // The OK close: every field back, hidden and disabled ones too, then the settings object's
  // IsVertical. A size text that is not an integer leaves its setting as it was.
  static void store(const AlleleReportSettingForm& form, St_AlleleReportSettings& record, ClFragConfig& config);
};

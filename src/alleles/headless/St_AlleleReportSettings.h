// St_AlleleReportSettings.h: the allele report's settings record: its style and orientation, and
// pointers into the [AlleleReport] settings, so that an accepted settings dialog is at once the
// stored setting.
#pragma once

#include <string>
#include <vector>

#include "alleles/headless/St_ReportSettings.h"

class ClFragConfig;
struct St_FragmentOptions;
struct St_PeakTableOptions;

// The report styles, by the code `style` holds.
enum En_AlleleReportStyle { StyleAlleleList = 0, StyleMarkerTable = 1, StylePeakTable = 2, StyleAlleleCount = 3 };

// Two rows of four: entry `style` names a style in report headers and files; the settings dialog
// lists entry 4 + `style`.
inline constexpr const char* AlleleReportStyleNames[8] = {
    "Allele List", "Marker Table",            "Peak Table", "Allele Count",
    "Allele List", "Marker Table (Fragment)", "Peak Table", "Allele Count",
};

struct St_AlleleReportSettings : St_ReportSettings {
  // IsVertical from the stored setting, style Marker Table; the pointers into config, which must
  // outlive the record.
  explicit St_AlleleReportSettings(ClFragConfig& config);

  // The style's name; empty for a code outside the table.
  std::string GetName() const override;

  // The six Fragment_ flags, in their stored order.
  St_FragmentOptions* FragmentOptions;
  // PeakTable_IsAbideByPanel .. PeakTable_SizeEnd.
  St_PeakTableOptions* PeakTableOptions;
  std::vector<int>* PeakTableColumn;              // column indexes of the plain Peak Table
  std::vector<int>* MarkerGroupedPeakTableColumn;  // and of the grouped one
  // Set by the bin-column commands, cleared by each horizontal Marker Table build.
  bool IsCustomizeBinColumns = false;
  bool* ShowSampleFileName;
  bool* ShowSymbolForBlankMarker;
  std::string* SymbolForBlankMarker;
  bool* ShowUncertainOnly;
  bool* ShowPossiblyTrueAlleles;
  bool* HideExtraSampleName;
};

// St_AlleleReportSettings.cpp: the allele report's settings record over the settings object.
#include "alleles/headless/St_AlleleReportSettings.h"

#include "core/ClFragConfig.h"

// The pointers lead straight into config, so a write through them changes the stored setting at
// once.
St_AlleleReportSettings::St_AlleleReportSettings(ClFragConfig& config)
    : FragmentOptions(&config.FragmentOptions),
      PeakTableOptions(&config.PeakTableOptions),
      PeakTableColumn(&config.PeakTableColumn),
      MarkerGroupedPeakTableColumn(&config.MarkerGroupedPeakTableColumn),
      ShowSampleFileName(&config.ShowSampleFileName),
      ShowSymbolForBlankMarker(&config.ShowSymbolForBlankMarker),
      SymbolForBlankMarker(&config.SymbolForBlankMarker),
      ShowUncertainOnly(&config.ShowUncertainOnly),
      ShowPossiblyTrueAlleles(&config.ShowPossiblyTrueAlleles),
      HideExtraSampleName(&config.HideExtraSampleName) {
  // Copied by value, unlike the pointers: changing it here leaves config as it was.
  IsVertical = config.IsVertical;
  style = StyleMarkerTable;
}

std::string St_AlleleReportSettings::GetName() const {
  // Codes 4 to 7 are accepted too and give the second row's names, so 5 yields "Marker Table
  // (Fragment)".
  return style >= 0 && style < 8 ? AlleleReportStyleNames[style] : std::string();
}

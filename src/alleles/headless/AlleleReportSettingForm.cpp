// AlleleReportSettingForm.cpp: the allele report settings dialog's rules.
#include "alleles/headless/AlleleReportSettingForm.h"

#include <utility>

#include "alleles/headless/St_AlleleReportSettings.h"
#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"

namespace {

// Carries the report settings between their record and plain dialog fields, in the order load,
// validate, store. load copies the record and lets enabling derive the visible and enabled flags;
// enabling has to run again after a change of style, vertical or sizeRange, since those flags are
// stored and not computed on reading. The size bounds stay text while they are edited. This parser
// turns a failed conversion into an empty result, which validate reports as an error and store
// skips.
std::optional<int> AsInteger(const std::string& text) {
  try {
    return StringToInteger(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

AlleleReportSettingForm AlleleReportSettingForm::load(const St_AlleleReportSettings& record) {
  AlleleReportSettingForm form;
  // An unknown code is not kept: a record with style 7 loads as 0, and a later store writes that 0
  // back.
  form.style = record.style >= StyleAlleleList && record.style <= StyleAlleleCount ? record.style : 0;
  form.vertical = record.IsVertical;
  // The settings written with a star are reached through the record, so they must point at live
  // settings before load or store is called.
  form.showFileName = *record.ShowSampleFileName;
  const St_FragmentOptions& f = *record.FragmentOptions;
  form.extendDiploid = f.Fragment_IsAutoExtendDiploid;
  form.showAlleleName = f.Fragment_IsShowAlleleName;
  form.showAlleleSize = f.Fragment_IsShowAlleleSize;
  form.showAlleleHeight = f.Fragment_IsShowAlleleHeight;
  form.showAlleleArea = f.Fragment_IsShowAlleleArea;
  form.showAlleleScore = f.Fragment_isShowAlleleScore;
  const St_PeakTableOptions& p = *record.PeakTableOptions;
  form.sizeRange = p.PeakTable_IsInSizeRange;
  form.sizeFrom = std::to_string(p.PeakTable_SizeStart);
  form.sizeTo = std::to_string(p.PeakTable_SizeEnd);
  form.abideByPanel = p.PeakTable_IsAbideByPanel;
  form.groupByMarker = p.PeakTable_IsGroupedByMarker;
  form.showSymbol = *record.ShowSymbolForBlankMarker;
  form.symbol = *record.SymbolForBlankMarker;
  form.showUncertainOnly = *record.ShowUncertainOnly;
  form.possiblyTrue = *record.ShowPossiblyTrueAlleles;
  form.hideExtra = *record.HideExtraSampleName;
  form.plainColumns = *record.PeakTableColumn;
  form.groupedColumns = *record.MarkerGroupedPeakTableColumn;
  // Has to come last, because it reads the style, vertical and sizeRange values copied above.
  enabling(form);
  return form;
}

void AlleleReportSettingForm::enabling(AlleleReportSettingForm& form) {
  const int s = form.style;
  form.fragOptionsVisible = s == StyleMarkerTable;
  form.peakOptionsVisible = s == StylePeakTable;
  form.symbolEnabled = s == StyleMarkerTable || s == StylePeakTable;
  form.uncertainEnabled = s != StyleAlleleCount;
  form.orientationEnabled = s == StyleMarkerTable || s == StyleAlleleCount;
  // Depends on the orientation alone; for styles other than the Marker Table the whole group is
  // hidden anyway. The flags never change the values, so a disabled field keeps what it held.
  form.alleleFieldsEnabled = form.vertical;
  form.sizeFieldsEnabled = form.sizeRange;
}

std::optional<AlleleReportSettingForm::Error> AlleleReportSettingForm::validate(const AlleleReportSettingForm& form) {
  // The order of the pairs decides which field is reported: with From "abc" and To "xyz" the error
  // names SizeFrom. Both texts are tested even while sizeRange is off, because store writes them
  // back in that case too.
  const std::pair<const std::string*, Field> edits[] = {{&form.sizeFrom, Field::SizeFrom}, {&form.sizeTo, Field::SizeTo}};
  for (const auto& [text, field] : edits)
    if (!AsInteger(*text)) return Error{"Please input an integer", "Value Error", MsgBox::kOk | MsgBox::kIconWarning, field};
  return std::nullopt;
}

void AlleleReportSettingForm::store(const AlleleReportSettingForm& form, St_AlleleReportSettings& record,
                                    ClFragConfig& config) {
  record.style = form.style;
  record.IsVertical = form.vertical;
  *record.ShowSampleFileName = form.showFileName;
  St_FragmentOptions& f = *record.FragmentOptions;
  f.Fragment_IsAutoExtendDiploid = form.extendDiploid;
  f.Fragment_IsShowAlleleName = form.showAlleleName;
  f.Fragment_IsShowAlleleSize = form.showAlleleSize;
  f.Fragment_IsShowAlleleHeight = form.showAlleleHeight;
  f.Fragment_IsShowAlleleArea = form.showAlleleArea;
  f.Fragment_isShowAlleleScore = form.showAlleleScore;
  St_PeakTableOptions& p = *record.PeakTableOptions;
  p.PeakTable_IsInSizeRange = form.sizeRange;
  // Each bound is handled by itself: From "10" with To "abc" sets the start to 10 and keeps the
  // old end.
  if (const auto from = AsInteger(form.sizeFrom)) p.PeakTable_SizeStart = *from;
  if (const auto to = AsInteger(form.sizeTo)) p.PeakTable_SizeEnd = *to;
  p.PeakTable_IsAbideByPanel = form.abideByPanel;
  p.PeakTable_IsGroupedByMarker = form.groupByMarker;
  *record.PeakTableColumn = form.plainColumns;
  *record.MarkerGroupedPeakTableColumn = form.groupedColumns;
  *record.ShowSymbolForBlankMarker = form.showSymbol;
  *record.SymbolForBlankMarker = form.symbol;
  *record.ShowUncertainOnly = form.showUncertainOnly;
  *record.ShowPossiblyTrueAlleles = form.possiblyTrue;
  *record.HideExtraSampleName = form.hideExtra;
  // The orientation sits in the record itself and not behind a pointer, so the configuration needs
  // this separate copy.
  config.IsVertical = record.IsVertical;
}

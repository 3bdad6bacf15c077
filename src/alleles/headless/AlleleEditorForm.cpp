// AlleleEditorForm.cpp: the allele editor's label list, check and store.
#include "alleles/headless/AlleleEditorForm.h"

#include <cmath>
#include <strings.h>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

namespace {

// Carries one allele peak through an edit. Loading copies the peak's values into the form and
// builds a label list from the marker's bins, dropping down moves the choice to the nearest bin,
// validating parses the size text, and storing writes back. The form holds copies, so the peak
// stays as it was until store runs, and store needs a size that validate accepted.
bool SameIgnoringCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

AlleleEditorForm AlleleEditorForm::load(const St_AllelePeak& peak, ClPanel* panel, bool insert) {
  AlleleEditorForm f;
  f.marker = peak.MarkerName;
  f.size = FormatFloatFixed(peak.Size, FragConfig.DecimalPrecision);
  f.label = peak.AlleleName;
  if (peak.MarkerName[0] != 0) f.confirm = f.confirmEnabled = true;
  // An inserted peak is ticked and locked, even when it has no marker name.
  if (insert) {
    f.confirm = true;
    f.confirmEnabled = false;
  }

  const std::string own = peak.GetLabel();
  ClLocus* locus = panel ? panel->FindLocus(peak.MarkerName, -1) : nullptr;
  if (locus) {
    double smallest = 9999.0;
    // With bins at 100, 104 and 108 and an unmatched peak at 105, the own label goes in before
    // 108: it takes index 2, and nearest is 1 (the 104 bin).
    for (St_Allele* bin : locus->GetVector()) {
      if (SameIgnoringCase(own, bin->Label)) {
        f.labels.push_back(bin->Label);
        f.selected = int(f.labels.size()) - 1;
      } else if (bin->Size > peak.Size && f.selected < 0) {
        // The peak's own label goes where its size falls among the bins.
        f.labels.push_back(own);
        f.selected = int(f.labels.size()) - 1;
        f.labels.push_back(bin->Label);
      } else {
        f.labels.push_back(bin->Label);
      }
      const double distance = std::fabs(double(bin->Size) - double(peak.Size));
      if (distance < smallest) {
        smallest = distance;
        // Each branch pushes the bin last, so this index is the bin's even when the own label went
        // in just before it. On equal distances the earlier bin stays.
        f.nearest = int(f.labels.size()) - 1;
      }
    }
  }
  // Reached without a locus, or when no bin matched the label or was larger than the peak; the own
  // label then closes the list.
  if (f.selected < 0) {
    f.labels.push_back(own);
    f.selected = int(f.labels.size()) - 1;
  }
  f.label = f.labels[size_t(f.selected)];
  return f;
}

void AlleleEditorForm::dropDown() {
  // Without bins nearest is still -1, and the proposed label stays.
  if (nearest < 0 || nearest >= int(labels.size())) return;
  selected = nearest;
  label = labels[size_t(nearest)];
}

std::optional<St_EditorFormError> AlleleEditorForm::validate(const AlleleEditorForm& form) {
  try {
    // Parsed only to see whether it throws; the value is dropped and store parses the text again.
    StringToFloat(form.size);
  } catch (const EConvertError&) {
    return St_EditorFormError{"Please input a float number for 'Size'", "Error", MsgBox::kOk | MsgBox::kIconWarning,
                              FieldSize};
  }
  return std::nullopt;
}

void AlleleEditorForm::store(const AlleleEditorForm& form, St_AllelePeak& peak) {
  peak.SetAlleleName(form.label.c_str());
  peak.Size = float(StringToFloat(form.size));
  peak.SizeTenths = SizeToTenths(peak.Size);
  if (form.confirm) peak.SetConfirmed(true);
}

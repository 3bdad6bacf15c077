// BinEditorForm.cpp: the bin editor's markers, checks and edits.
#include "alleles/headless/BinEditorForm.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "panels/ClPanel.h"

namespace {

// Turns a bin into editable texts and back: forEdit and forInsert work out the offered markers and
// the limits and fill a form through load, validate tests the texts, and applyEdit or applyInsert
// writes them with storeInto and sorts the marker's bins. storeInto parses the numbers again
// without catching errors, so validate has to pass first. A negative limit means no bound on that
// side. This helper clears the whole field and copies at most size - 1 bytes, so the stored text
// stays terminated.
void CopyCut(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::strncpy(field, text.c_str(), size - 1);
}

St_EditorFormError Failure(const char* text, int field) {
  return {text, "Error", MsgBox::kOk | MsgBox::kIconWarning, field};
}

}  // namespace

void BinEditorForm::load(float binSize, float leftWidth, float rightWidth, float lower, float upper,
                         const char* name1, const char* name2, const char* label, const char* comment) {
  // storeInto reads these texts back, so a stored value has the decimals shown here and not the
  // full precision of the original float.
  size = FormatFloatFixed(binSize, FragConfig.DecimalPrecision);
  left = FormatFloatFixed(leftWidth, 1);
  right = FormatFloatFixed(rightWidth, 1);
  lowerLimit = lower;
  upperLimit = upper;
  // A null label or comment leaves the field as it was; forInsert passes no comment, so its new
  // form keeps an empty one.
  if (label) allele = label;
  if (comment) comments = comment;
  marker1Enabled = name1 != nullptr;
  marker1 = name1 ? name1 : "";
  marker2Enabled = name2 != nullptr;
  marker2 = name2 ? name2 : "";
  choice = ChoiceNew;
  if (name1) choice = ChoiceMarker1;
  else if (name2) choice = ChoiceMarker2;
  newEnabled = true;
  // Equal names mean the bin can only stay in one marker. The second button and "New" are switched
  // off, and the choice is already ChoiceMarker1 because name1 is set.
  if (name1 && name2 && std::strcmp(name1, name2) == 0) {
    marker2Enabled = false;
    newEnabled = false;
  }
  // Computed last, as it needs the final values of both newEnabled and choice.
  newMarkerEnabled = newEnabled && choice == ChoiceNew;
}

void BinEditorForm::choose(int newChoice) {
  choice = newChoice;
  newMarkerEnabled = newEnabled && choice == ChoiceNew;
}

std::string BinEditorForm::chosenMarker() const {
  switch (choice) {
    case ChoiceMarker1: return marker1;
    case ChoiceMarker2: return marker2;
    default: return newMarker;
  }
}

int BinEditorForm::controlValue() const {
  // An index outside 0 to 2, such as -1 for no selection, reads as 0.
  return controlIndex >= 0 && controlIndex < 3 ? kControlValues[controlIndex] : 0;
}

void BinEditorForm::setControlValue(int value) {
  // A value that is not in the table leaves the index alone: 5 on a fresh form keeps index 1,
  // which reads back as 0.
  for (int i = 0; i < 3; ++i)
    if (kControlValues[i] == value) controlIndex = i;
}

std::optional<St_EditorFormError> BinEditorForm::validate(ClPanel* panel) const {
  // Only a new marker needs the name test, and a null panel skips it.
  if (choice == ChoiceNew && panel) {
    for (ClLocus* m : panel->Loci.GetVector())
      if (strcasecmp(m->MarkerTitle, newMarker.c_str()) == 0)
        return Failure(("Marker '" + newMarker + "' already exists!").c_str(), FieldNewMarker);
  }
  double values[3] = {};
  const std::string* texts[3] = {&size, &left, &right};
  const int fields[3] = {FieldSize, FieldLeft, FieldRight};
  // All three texts must parse before any range is tested, and the first failure is returned with
  // the code of its field.
  for (int i = 0; i < 3; ++i) {
    try {
      values[i] = StringToFloat(*texts[i]);
    } catch (const EConvertError&) {
      return Failure("Please input a float number", fields[i]);
    }
  }
  const double s = values[0], l = values[1], r = values[2];
  // The limits themselves are allowed: between 100 and 110 a size of 100 passes and 99.5 fails.
  if ((lowerLimit >= 0 && s < lowerLimit) || (upperLimit >= 0 && s > upperLimit))
    return Failure("The allele size should be within its neighbor alleles!", FieldSize);
  if (l < 0) return Failure("Please input a positive float number!", FieldLeft);
  if (r < 0) return Failure("Please input a positive float number!", FieldRight);
  // The borders may touch the limits too. With limits 100 and 110 and size 105, a left width of 5
  // ends at 100 and passes, while a right width of 5.5 ends at 110.5 and fails.
  if (lowerLimit >= 0 && s - l < lowerLimit)
    return Failure("The left border is conflicted with the neighboring bin!", FieldLeft);
  if (upperLimit >= 0 && s + r > upperLimit)
    return Failure("The right border is conflicted with the neighboring bin!", FieldRight);
  return std::nullopt;
}

void BinEditorForm::storeInto(St_Allele& bin) const {
  CopyCut(bin.Label, sizeof bin.Label, allele);
  bin.Size = bin.DefSize = float(StringToFloat(size));
  bin.Left_Binning = float(StringToFloat(left));
  bin.Right_Binning = float(StringToFloat(right));
  CopyCut(bin.Comments, sizeof bin.Comments, comments);
  bin.Control = controlValue();
}

BinEditorForm BinEditorForm::forEdit(ClPanel& panel, St_Allele& bin) {
  ClLocus* marker = bin.owner;
  // Starts as the bin's own marker, so a bin in the middle gives load two equal names and is
  // offered that marker alone.
  const char* name2 = marker ? marker->MarkerTitle : nullptr;
  if (marker && marker->GetCount() > 0) {
    std::vector<ClLocus*> dye;
    panel.GetLociOfDye(marker->DyeIndex, dye);
    int at = -1;
    for (size_t i = 0; i < dye.size(); ++i)
      if (dye[i] == marker) at = int(i);
    const bool first = marker->GetAt(0) == &bin;
    const bool last = marker->GetAt(marker->GetCount() - 1) == &bin;
    // First is tested before last, which matters for a marker's only bin: at index 1 of the dye it
    // is offered marker 0, and at index 0, with nothing before it, marker 1.
    if (at >= 0 && first && at > 0) name2 = dye[size_t(at) - 1]->MarkerTitle;
    else if (at >= 0 && last && at + 1 < int(dye.size())) name2 = dye[size_t(at) + 1]->MarkerTitle;
  }
  float lower = -1.0f, upper = -1.0f;
  panel.GetAlleleNeighborLimits(&bin, lower, upper);
  BinEditorForm f;
  f.load(bin.Size, bin.Left_Binning, bin.Right_Binning, lower, upper, marker ? marker->MarkerTitle : nullptr, name2,
         bin.Label, bin.Comments);
  f.setControlValue(bin.Control);
  return f;
}

BinEditorForm BinEditorForm::forInsert(ClPanel& panel, float size, float leftWidth, float rightWidth, int dye) {
  std::vector<ClLocus*> markers;
  panel.GetLociOfDye(dye, markers);
  ClLocus* m1 = nullptr;
  ClLocus* m2 = nullptr;
  float lowerLimit = -1.0f, upperLimit = -1.0f;
  // The walk relies on the markers coming in ascending size order. With markers 100 to 150 and 200
  // to 250 and size 170, the first sets m1 and the lower limit 150, the second sets m2 and the
  // upper limit 200. Size 260 passes both and gets no upper limit.
  for (ClLocus* m : markers) {
    float lower = 0, upper = 0;
    m->GetBoundaries(lower, upper);
    // Both comparisons are strict, so a size exactly on a boundary counts as lying beside the
    // marker.
    if (lower < size && size < upper) {
      m1 = m2 = m;
      lowerLimit = lower;
      upperLimit = upper;
      break;
    }
    if (lower >= size) {
      m2 = m;
      upperLimit = lower;
      break;
    }
    m1 = m;
    lowerLimit = upper;
  }
  BinEditorForm f;
  // Rounds a positive size to the nearest whole number for the suggested label: 170.4 gives 170
  // and 170.5 gives 171.
  const std::string label = std::to_string(int(std::trunc(size + 0.5)));
  f.load(size, leftWidth, rightWidth, lowerLimit, upperLimit, m1 ? m1->MarkerTitle : nullptr,
         m2 ? m2->MarkerTitle : nullptr, label.c_str(), nullptr);
  // load has checked the lower marker, so only a strictly nearer upper one changes that. Between
  // 150 and 200, size 190 is 10 from the upper and 40 from the lower, so the upper is chosen; a
  // tie at 175 keeps the lower.
  if (m1 && m2 && m1 != m2 && upperLimit - size < size - lowerLimit) f.choose(ChoiceMarker2);
  return f;
}

St_Allele* BinEditorForm::applyEdit(ClPanel& panel, St_Allele* bin) const {
  storeInto(*bin);
  // The fields are filled before the move, and from here on the returned pointer is used instead
  // of bin. A null result skips the sort and goes back to the caller.
  St_Allele* moved = panel.MoveAlleleToLocus(bin, chosenMarker().c_str());
  if (moved && moved->owner) moved->owner->SortAlleles();
  return moved;
}

St_Allele* BinEditorForm::applyInsert(ClPanel& panel, int dye) const {
  const std::string name = chosenMarker();
  // The search is limited to the dye, so a marker of that name in another dye is not used and a
  // new one is made.
  ClLocus* marker = panel.FindLocus(name, dye);
  if (!marker) {
    marker = panel.Loci.AddNew();
    marker->Reset(name.c_str(), dye, 1);
  }
  St_Allele* bin = marker->AddNew();
  storeInto(*bin);
  // Sorting has to follow storeInto, which gives the new bin its size.
  marker->SortAlleles();
  return bin;
}

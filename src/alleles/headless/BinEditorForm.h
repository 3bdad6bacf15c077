// BinEditorForm.h: the "Allele Editor" (one bin of a panel marker) without its widgets: which
// markers it offers, the seven OK checks in their order, and editing or inserting the bin.
#pragma once

#include <optional>
#include <string>

#include "alleles/headless/EditorFormError.h"

class ClLocus;
class ClPanel;
struct St_Allele;

struct BinEditorForm {
  enum Field { FieldAllele = 1, FieldSize, FieldLeft, FieldRight, FieldNewMarker };
  enum Choice { ChoiceMarker1 = 0, ChoiceMarker2, ChoiceNew };
  // cbControlGene's items, by index.
  static constexpr int kControlValues[3] = {-1, 0, 1};

  std::string allele, size, left, right, comments;
  std::string newMarker = "NONAME";
  std::string marker1, marker2;  // radio captions
  bool marker1Enabled = false, marker2Enabled = false;
  bool newEnabled = true, newMarkerEnabled = true;
  int choice = ChoiceNew;
  int controlIndex = 1;  // the value 0
  float lowerLimit = -1.0f, upperLimit = -1.0f;  // -1: no limit on that side

  // Markers given as null are not offered. Two equal names offer that marker alone.
  void load(float binSize, float leftWidth, float rightWidth, float lower, float upper, const char* name1,
            const char* name2, const char* label, const char* comment);
  // A radio button clicked: the new marker's name is editable exactly with "New".
  void choose(int newChoice);
  // The name of the marker the bin goes to.
  std::string chosenMarker() const;
  int controlValue() const;
  void setControlValue(int value);

  // The OK checks in order. A new marker may not take the name of any marker of the panel,
  // compared without regard to case, as the panel tells markers apart.
  std::optional<St_EditorFormError> validate(ClPanel* panel) const;
  // Label, size (both size fields), widths, comment and control value; the texts are cut to
  // their fields. The numbers must have passed validate.
  void storeInto(St_Allele& bin) const;

  // The form an edit of the bin starts with: its own marker, and at the marker's first (else
  // last) bin the neighbouring marker of the dye too; its free range as the limits.
  static BinEditorForm forEdit(ClPanel& panel, St_Allele& bin);
  // The form an insertion at size starts with: the marker holding the size, or the markers
  // below and above it with their boundaries as limits, the nearer one checked.
  static BinEditorForm forInsert(ClPanel& panel, float size, float leftWidth, float rightWidth, int dye);
  // OK of an edit: the bin filled and moved to the chosen marker (created in its dye when
  // missing; markers left empty go), whose bins are sorted. The bin in its marker afterwards.
  St_Allele* applyEdit(ClPanel& panel, St_Allele* bin) const;
  // OK of an insertion: a new bin in the chosen marker of the dye (a new enabled marker when
  // the dye has none of that name), filled and sorted in.
  St_Allele* applyInsert(ClPanel& panel, int dye) const;
};

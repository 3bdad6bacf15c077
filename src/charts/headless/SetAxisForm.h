// SetAxisForm.h: the "Set Axis Range" dialog's fields, enabling and OK check, without widgets.
#pragma once

#include <optional>
#include <string>

enum class SetAxisField { MaxX, MaxY };

struct SetAxisForm {
  int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  bool FixX = false;  // "X:" checked
  bool FixY = false;  // "Y:" checked
  bool XEnabled = false;  // the X labels and spin edits
  bool YEnabled = false;

  static SetAxisForm load(int xMin, int xMax, int yMin, int yMax, bool fixY, bool fixX);
  // Each group's labels and edits are enabled exactly when its check box is checked.
  static void enabling(SetAxisForm& form);
  // A checked group whose "To" is not above its "From": "Input Data Error", X checked first.
  // An unchecked group is not checked at all.
  static std::optional<SetAxisField> validate(const SetAxisForm& form);
};

inline constexpr const char* kSetAxisErrorText = "Input Data Error";

// GetStartEndForm.h: the "Get Start" dialog's fields, enabling, OK check and result.
#pragma once

#include <optional>
#include <string>

struct GetStartEndForm {
  bool Automatic = true;  // "Get Start Point Automatically"
  std::string Start;      // the start point edit
  bool StartEnabled = false;
  bool LabelGrey = true;  // "Start Point" is grey while the edit is disabled

  static GetStartEndForm load(bool automatic, int start);
  static void enabling(GetStartEndForm& form);
  // The start text must be an integer whether or not the edit is enabled; the message is
  // "Invalid integer number!" (caption "Error", warning icon) with the focus on the edit.
  static bool validate(const GetStartEndForm& form);
  // Only after validate.
  static void store(const GetStartEndForm& form, bool& automatic, int& start);
};

inline constexpr const char* kInvalidIntegerText = "Invalid integer number!";

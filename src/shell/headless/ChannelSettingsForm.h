// ChannelSettingsForm.h: the "Set Channels (*for  Data Importing)" dialog's fields over the
// channel settings the trace import reads: a colour and a dye name per channel of four-, five-
// and six-dye data, and whether the import sets the channels itself.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/DyeTable.h"
#include "shell/headless/FormError.h"

class ClFragConfig;

// The colour boxes' items by colour index; the four- and five-colour pages list the first four
// and five.
inline constexpr std::array<const char*, kDyeCount> kChannelColorNames = {"Blue",   "Green",  "Yellow",
                                                                          "Red",    "Orange", "Purple"};

enum class En_ChannelPreset { ABI, MegaBACE, Beckman };
// The preset menu's captions by preset.
inline constexpr std::array<const char*, 3> kChannelPresetCaptions = {"&ABI Channels", "MegaBACE Channels",
                                                                      "Beckman Channels"};

struct ChannelSettingsForm {
  std::array<int, 4> Colors4{};
  std::array<std::string, 4> Names4;
  std::array<int, 5> Colors5{};
  std::array<std::string, 5> Names5;
  std::array<int, 6> Colors6{};
  std::array<std::string, 6> Names6;
  bool AutoAdjust = false;
  // Enabling: the "5 Colors" and "6 Colors" pages and every control of the three pages.
  bool PagesEnabled = true;

  // A stored colour outside the page's range shows the channel's own index.
  static ChannelSettingsForm load(const ClFragConfig& config);
  // Everything but the check box is disabled while "Auto Set Channels" is checked.
  static void enabling(ChannelSettingsForm& form);
  // The ABI preset fills the three pages, MegaBACE and Beckman the four-colour page only.
  static void applyPreset(ChannelSettingsForm& form, En_ChannelPreset preset);
  // A colour used twice on one page ("Cannot assign a color to more than one channels!",
  // "Error", warning icon), four-colour page first; the field is the later channel's colour box.
  // Checked also while the pages are disabled: they are stored all the same.
  // Fields 0-3 are the four-colour page's boxes, 4-8 the five-colour page's, 9-14 the six's.
  static std::optional<St_FormError> validate(const ChannelSettingsForm& form);
  // The object name of a field's colour box ("cbCh4Color1" ... "cbCh6Color6"), empty for none.
  static std::string fieldName(int field);
  static void store(const ChannelSettingsForm& form, ClFragConfig& config);
};

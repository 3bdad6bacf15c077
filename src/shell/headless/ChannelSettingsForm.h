// ChannelSettingsForm.h: the "Set Channels (*for  Data Importing)" dialog's fields over the
// channel settings the trace import reads: a colour and a dye name per channel of four- and of
// five-dye data, and whether the import sets the channels itself.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "shell/headless/FormError.h"

class ClFragConfig;

// The colour boxes' items by colour index; the four-colour page lists the first four.
inline constexpr std::array<const char*, 5> kChannelColorNames = {"Blue", "Green", "Yellow", "Red", "Orange"};

enum class En_ChannelPreset { ABI, MegaBACE, Beckman };
// The preset menu's captions by preset.
inline constexpr std::array<const char*, 3> kChannelPresetCaptions = {"&ABI Channels", "MegaBACE Channels",
                                                                      "Beckman Channels"};

struct ChannelSettingsForm {
  std::array<int, 4> Colors4{};
  std::array<std::string, 4> Names4;
  std::array<int, 5> Colors5{};
  std::array<std::string, 5> Names5;
  bool AutoAdjust = false;
  // Enabling: the "5 Colors" page and every control of both pages.
  bool PagesEnabled = true;

  // A stored colour outside the page's range shows the channel's own index.
  static ChannelSettingsForm load(const ClFragConfig& config);
  // Everything but the check box is disabled while "Auto Set Channels" is checked.
  static void enabling(ChannelSettingsForm& form);
  // The ABI preset fills both pages, MegaBACE and Beckman the four-colour page only.
  static void applyPreset(ChannelSettingsForm& form, En_ChannelPreset preset);
  // A colour used twice on one page ("Cannot assign a color to more than one channels!",
  // "Error", warning icon), four-colour page first; the field is the later channel's colour box.
  // Checked also while the pages are disabled: they are stored all the same.
  // Fields 0-3 are the four-colour page's boxes, 4-8 the five-colour page's.
  static std::optional<St_FormError> validate(const ChannelSettingsForm& form);
  // The object name of a field's colour box ("cbCh4Color1" ...), empty for none.
  static std::string fieldName(int field);
  static void store(const ChannelSettingsForm& form, ClFragConfig& config);
};

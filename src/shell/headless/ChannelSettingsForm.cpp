// ChannelSettingsForm.cpp: the channel dialog's load, enabling, presets, check and store.
#include "shell/headless/ChannelSettingsForm.h"

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"

namespace {

// Carries the channel colours and dye names of the four-, five- and six-colour pages between the
// configuration and an editable form. load fills the form, applyPreset overwrites pages of it,
// validate looks for a repeated colour and store writes everything back. store checks nothing
// itself, so validate has to come first. The page size N comes from the form's arrays, and the
// plain pointers passed beside them must hold at least N entries.
template <size_t N>
void LoadPage(const int* order, const std::string* names, std::array<int, N>& colors, std::array<std::string, N>& out) {
  for (size_t i = 0; i < N; ++i) {
    const int color = order[i];
    // The replacement can repeat a colour already used: orders 1, 0, 3, 7 on the four-colour page
    // load as 1, 0, 3, 3, which validate then reports.
    colors[i] = color >= 0 && color < static_cast<int>(N) ? color : static_cast<int>(i);
    out[i] = names[i];
  }
}

// Copies the preset's colours as they stand, without the range check of LoadPage.
template <size_t N>
void FillPage(const int* order, const char* const* names, std::array<int, N>& colors, std::array<std::string, N>& out) {
  for (size_t i = 0; i < N; ++i) {
    colors[i] = order[i];
    out[i] = names[i];
  }
}

// The colour box of the first channel that repeats an earlier one's colour; 0 for none.
template <size_t N>
int RepeatedChannel(const std::array<int, N>& colors) {
  // The result counts from 1 so that 0 can mean none. Colours 0, 1, 1, 2 match at i = 2 and j = 1
  // and give 3.
  for (size_t i = 1; i < N; ++i)
    for (size_t j = 0; j < i; ++j)
      if (colors[i] == colors[j]) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

ChannelSettingsForm ChannelSettingsForm::load(const ClFragConfig& config) {
  ChannelSettingsForm form;
  LoadPage(config.ChannelOrder4, config.ChannelName4, form.Colors4, form.Names4);
  LoadPage(config.ChannelOrder5, config.ChannelName5, form.Colors5, form.Names5);
  LoadPage(config.ChannelOrder6, config.ChannelName6, form.Colors6, form.Names6);
  form.AutoAdjust = config.IsAutoAdjustChannel;
  enabling(form);
  return form;
}

// PagesEnabled is derived from AutoAdjust, so this must run again after each change of the check
// box.
void ChannelSettingsForm::enabling(ChannelSettingsForm& form) { form.PagesEnabled = !form.AutoAdjust; }

void ChannelSettingsForm::applyPreset(ChannelSettingsForm& form, En_ChannelPreset preset) {
  switch (preset) {
    case En_ChannelPreset::ABI:
      FillPage(ABIChannelOrder4, ABIChannelNames4, form.Colors4, form.Names4);
      FillPage(ABIChannelOrder5, ABIChannelNames5, form.Colors5, form.Names5);
      FillPage(ABIChannelOrder6, ABIChannelNames6, form.Colors6, form.Names6);
      break;
    case En_ChannelPreset::MegaBACE:
      FillPage(MegaBACEChannelOrder, MegaBACEChannelNames, form.Colors4, form.Names4);
      break;
    case En_ChannelPreset::Beckman:
      FillPage(BeckmanChannelOrder, BeckmanChannelNames, form.Colors4, form.Names4);
      break;
  }
}

std::optional<St_FormError> ChannelSettingsForm::validate(const ChannelSettingsForm& form) {
  const char* text = "Cannot assign a color to more than one channels!";
  if (const int channel = RepeatedChannel(form.Colors4))
    return St_FormError{text, "Error", MsgBox::kOk | MsgBox::kIconWarning, channel - 1};
  // The offset is the number of boxes on the pages before. A repeat at channel 3 of this page
  // gives field 4 + 3 - 1 = 6, which fieldName turns into "cbCh5Color3".
  if (const int channel = RepeatedChannel(form.Colors5))
    return St_FormError{text, "Error", MsgBox::kOk | MsgBox::kIconWarning, 4 + channel - 1};
  if (const int channel = RepeatedChannel(form.Colors6))
    return St_FormError{text, "Error", MsgBox::kOk | MsgBox::kIconWarning, 9 + channel - 1};
  return std::nullopt;
}

std::string ChannelSettingsForm::fieldName(int field) {
  if (field < 0 || field > 14) return "";
  if (field < 4) return "cbCh4Color" + std::to_string(field + 1);
  // Undoes the offsets of validate and counts from 1 again: field 14 becomes 14 - 8 = 6, the last
  // box of the six-colour page.
  return field < 9 ? "cbCh5Color" + std::to_string(field - 3) : "cbCh6Color" + std::to_string(field - 8);
}

void ChannelSettingsForm::store(const ChannelSettingsForm& form, ClFragConfig& config) {
  for (size_t i = 0; i < 4; ++i) {
    config.ChannelOrder4[i] = form.Colors4[i];
    config.ChannelName4[i] = form.Names4[i];
  }
  for (size_t i = 0; i < 5; ++i) {
    config.ChannelOrder5[i] = form.Colors5[i];
    config.ChannelName5[i] = form.Names5[i];
  }
  for (size_t i = 0; i < 6; ++i) {
    config.ChannelOrder6[i] = form.Colors6[i];
    config.ChannelName6[i] = form.Names6[i];
  }
  config.IsAutoAdjustChannel = form.AutoAdjust;
}

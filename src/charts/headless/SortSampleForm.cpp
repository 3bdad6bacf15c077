// SortSampleForm.cpp: loading and storing the sample-sort settings.
#include "charts/headless/SortSampleForm.h"

#include "core/ClFragConfig.h"

namespace {

int ListIndex(int8_t order) {
  return order >= 0 && order < static_cast<int>(kSortKeyNames.size()) ? order : -1;
}

}  // namespace

SortSampleForm SortSampleForm::load(const ClFragConfig& config) {
  SortSampleForm form;
  form.Orders = {ListIndex(config.Order1), ListIndex(config.Order2), ListIndex(config.Order3)};
  form.Ascend = config.IsAcsend;
  form.CaseSensitive = config.IsCaseSensitive;
  form.DisabledToBottom = config.IsDisabledToBottom;
  form.ApplyGroup = config.IsOrderByGroup;
  form.IgnoreSeparators = config.IsIgnorSeparators;
  form.Separators = config.Separators;
  enabling(form);
  return form;
}

void SortSampleForm::enabling(SortSampleForm& form) { form.SeparatorsEnabled = form.IgnoreSeparators; }

void SortSampleForm::store(const SortSampleForm& form, ClFragConfig& config) {
  config.Order1 = static_cast<int8_t>(form.Orders[0]);
  config.Order2 = static_cast<int8_t>(form.Orders[1]);
  config.Order3 = static_cast<int8_t>(form.Orders[2]);
  config.IsAcsend = form.Ascend;
  config.IsCaseSensitive = form.CaseSensitive;
  config.IsDisabledToBottom = form.DisabledToBottom;
  config.IsOrderByGroup = form.ApplyGroup;
  config.IsIgnorSeparators = form.IgnoreSeparators;
  if (form.IgnoreSeparators) config.Separators = form.Separators;
}

// SampleInfoForm.cpp: property rows of a sample's run information.
#include "charts/headless/SampleInfoForm.h"

#include "model/ClSample.h"
#include "tracefiles/AbiDateTime.h"

SampleInfoForm SampleInfoForm::load(const ClSample& sample) {
  SampleInfoForm form;
  const St_SampleInfo& info = sample.Info;
  form.Caption = "Sample Information - " + sample.GetFileName();
  auto& rows = form.Rows;
  rows.emplace_back("Sample Name", info.SampleName);
  rows.emplace_back("Well Name", info.Well);
  rows.emplace_back("Panel Name", info.Panel);
  rows.emplace_back("Lane Number", info.Lane < 0 ? std::string("NA") : std::to_string(info.Lane));
  rows.emplace_back("Machine", info.Instrument);
  rows.emplace_back("Dye Number", std::to_string(info.DyeCount));
  std::string chemistry;
  for (const std::string& dye : info.DyeNames) chemistry += dye + ";   ";
  rows.emplace_back("Chemistry", chemistry);
  const bool knownDye = info.StandardDye >= 0 && static_cast<size_t>(info.StandardDye) < info.DyeNames.size();
  rows.emplace_back("Size Dye", knownDye ? info.DyeNames[info.StandardDye] : std::string());
  if (info.RunStartDate.year != 0) {
    rows.emplace_back("Run Start", FormatAbiDate(info.RunStartDate) + " - " + FormatAbiTime(info.RunStartTime));
    rows.emplace_back("Run End", FormatAbiDate(info.RunStopDate) + " - " + FormatAbiTime(info.RunStopTime));
  }
  for (const St_KeyContent& item : info.Items) rows.emplace_back(item.Key, item.Content);
  return form;
}

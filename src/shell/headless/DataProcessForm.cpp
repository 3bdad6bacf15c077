// DataProcessForm.cpp: the "Data Process" page's values over the edited settings.
#include "shell/headless/DataProcessForm.h"

#include "model/ClProject.h"
#include "model/St_ProjectSettings.h"

DataProcessForm DataProcessForm::load(const St_ProjectSettings& s) {
  const St_DataProcOptions& o = s.Options;
  DataProcessForm form;
  form.AutoStartEnd = o.AutoRawDataRange != 0;
  form.Start = kFrameRange.clamp(o.ValidDataStart);
  form.End = kFrameRange.clamp(o.ValidDataEnd);
  form.DoSmooth = o.DoSmooth != 0;
  form.EnhancedSmooth = o.EnhancedSmooth != 0;
  form.DoBaseline = o.DoBaseline != 0;
  form.EnhancedBaseline = s.DoEnhancedSubtract != 0;
  form.DoPullup = o.DoPullup != 0;
  form.EnhancedPullup = s.DiploidFilter.EnhancedPullup != 0;
  form.SpikeRemoval = o.DoSpikeRemoval != 0;
  form.SaturatePeak = o.DoSaturateCorrect != 0;
  form.SizeCall = o.SizeAlignMethod == 0 ? kSizeCallLocalSouthern : kSizeCallCubicSpline;
  form.LargeSize = s.DoLargeSizeModify != 0;
  form.AutoAlleleRange = o.AutoCallAlleleRange != 0;
  form.AlleleStart = kAlleleStartRange.clamp(o.CallAlleleStart);
  form.AlleleEnd = kAlleleEndRange.clamp(o.CallAlleleEnd);
  form.MinIntensity = kIntensityRange.clamp(o.MinIntensity);
  form.MaxIntensity = kIntensityRange.clamp(o.MaxIntensity);
  form.NeighborPercent = kNeighborPercentRange.clamp(o.nNeighborPercentage);
  form.DiploidFilter = s.DiploidFilter.DoDiploidFilter != 0;
  enabling(form);
  return form;
}

void DataProcessForm::enabling(DataProcessForm& form) {
  form.StartEndEnabled = !form.AutoStartEnd;
  form.AlleleRangeEnabled = !form.AutoAlleleRange;
  form.EnhancedSmoothEnabled = form.DoSmooth;
  form.EnhancedBaselineEnabled = form.DoBaseline;
  form.EnhancedPullupEnabled = form.DoPullup;
}

void DataProcessForm::store(const DataProcessForm& form, St_ProjectSettings& s) {
  St_DataProcOptions& o = s.Options;
  o.AutoRawDataRange = form.AutoStartEnd ? 1 : 0;
  o.ValidDataStart = kFrameRange.clamp(form.Start);
  o.ValidDataEnd = kFrameRange.clamp(form.End);
  o.DoSmooth = form.DoSmooth ? 1 : 0;
  o.EnhancedSmooth = form.EnhancedSmooth ? 1 : 0;
  o.DoBaseline = form.DoBaseline ? 1 : 0;
  s.DoEnhancedSubtract = form.EnhancedBaseline ? 1 : 0;
  o.DoPullup = form.DoPullup ? 1 : 0;
  s.DiploidFilter.EnhancedPullup = form.EnhancedPullup ? 1 : 0;
  o.DoSpikeRemoval = form.SpikeRemoval ? 1 : 0;
  o.DoSaturateCorrect = form.SaturatePeak ? 1 : 0;
  o.SizeAlignMethod = form.SizeCall == kSizeCallLocalSouthern ? 0 : 1;
  s.DoLargeSizeModify = form.LargeSize ? 1 : 0;
  o.AutoCallAlleleRange = form.AutoAlleleRange ? 1 : 0;
  o.CallAlleleStart = static_cast<int16_t>(kAlleleStartRange.clamp(form.AlleleStart));
  o.CallAlleleEnd = static_cast<int16_t>(kAlleleEndRange.clamp(form.AlleleEnd));
  o.MinIntensity = static_cast<int16_t>(kIntensityRange.clamp(form.MinIntensity));
  o.MaxIntensity = static_cast<int16_t>(kIntensityRange.clamp(form.MaxIntensity));
  o.nNeighborPercentage = static_cast<int16_t>(kNeighborPercentRange.clamp(form.NeighborPercent));
  s.DiploidFilter.DoDiploidFilter = form.DiploidFilter ? 1 : 0;
}

std::string AnalysisTypeName(int analysisType) {
  return analysisType >= 0 && analysisType < kAnalysisTypeCount ? AnalysisTypeNames[analysisType] : "";
}

std::string DataProcessPageTitle(int analysisType) {
  return "Data Process - " + AnalysisTypeName(analysisType) + " Analysis";
}

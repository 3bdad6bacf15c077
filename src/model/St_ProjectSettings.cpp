// St_ProjectSettings.cpp: construction by copy, the setters and the current settings.
#include "model/St_ProjectSettings.h"

#include <algorithm>
#include <cstring>

#include "core/ClFragConfig.h"
#include "panels/St_Peak.h"

St_ProjectSettings* gCurrentSettings = nullptr;

namespace {

bool CurrentThresholds(float& rejectScore, float& confirmScore) {
  if (!gCurrentSettings) return false;
  rejectScore = gCurrentSettings->Options.RejectScore;
  confirmScore = gCurrentSettings->Options.ConfirmScore;
  return true;
}

// Peak quality lives below the project code and asks for the thresholds through this source.
const bool kThresholdsInstalled = [] {
  SetPeakScoreThresholdsSource(&CurrentThresholds);
  return true;
}();

}  // namespace

St_ProjectSettings& St_ProjectSettings::Assign(const St_ProjectSettings& source) {
  SetTemplateName(source.GetTemplateName());
  Options = source.Options;
  ApplyPanel(&source.Panel);
  SetSizeStandard(&source.SizeStandard);
  SetLadderIndex(source.LadderSampleIndex);
  SetStandardColor(source.StdColor);
  AnalysisType = source.AnalysisType;
  TargetStep = source.TargetStep;
  DoRawDataCorrect = source.DoRawDataCorrect;
  DoEnhancedSubtract = source.DoEnhancedSubtract;
  DoLargeSizeModify = source.DoLargeSizeModify;
  isUseLargeSizeFitPara = FragConfig.isUseLargeSizeFitPara ? 1 : 0;
  SizeMax = FragConfig.SizeMax;
  Parabolic = FragConfig.Parabolic;
  Cubic = FragConfig.Cubic;
  std::copy(std::begin(source.RawDataCoef), std::end(source.RawDataCoef), RawDataCoef);
  DiploidFilter = source.DiploidFilter;
  return *this;
}

void St_ProjectSettings::SetPanel(const ClPanel* panel) {
  if (panel == &Panel) return;
  if (!panel) {
    Panel = ClPanel();
    return;
  }
  Panel.Assign(*panel);
}

void St_ProjectSettings::SetSizeStandard(const ClSizeStandard* standard) {
  if (standard == &SizeStandard) return;
  SizeStandard = standard ? *standard : ClSizeStandard();
}

void St_ProjectSettings::SetTemplateName(const std::string& name) {
  std::memset(TemplateName, 0, sizeof TemplateName);
  std::memcpy(TemplateName, name.data(), std::min(name.size(), sizeof TemplateName - 1));
}

std::string St_ProjectSettings::GetTemplateName() const {
  return std::string(TemplateName, strnlen(TemplateName, sizeof TemplateName));
}

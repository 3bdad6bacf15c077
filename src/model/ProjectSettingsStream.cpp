// ProjectSettingsStream.cpp: the settings block and the tagged settings sections of the project file.
#include "model/ProjectSettingsStream.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/TextUtils.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"

namespace {

constexpr const char* kSettingsTags[] = {"LDDR", "LGSZ", "LSFP", "LSSM", "LSPB",
                                         "LSCB", "ENBL", "MAIZ", "LOCU"};
constexpr size_t kLocusRecordSize = 48;

bool TagIs(const char* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

void WriteLocusRecord(ClByteWriter& out, const ClLocus& l) {
  out.U8(l.AdjustPeakHeight);
  out.F32(l.AdjustBegin);
  out.U8(l.DoPlusA);
  out.I32(l.PlusAMethod);
  out.F32(l.ReservedValue);
  out.F32(l.PlusALeftRatio);
  out.F32(l.PlusARightRatio);
  out.I32(l.MinIntensity);
  out.I32(l.MaxIntensity);
  out.U8(l.TwoBpFilter);
  out.F32(l.TwoBpFilterLeftRatio);
  out.F32(l.TwoBpFilterRightRatio);
  out.F32(l.SeriesPeakPercentage);
  out.Zeros(5);
}

float RatioOr(float value, float fallback) { return (value >= 0.0f && value <= 1.0f) ? value : fallback; }

int32_t IntensityOr(int32_t value, int32_t fallback) { return (value >= 50 && value <= 32760) ? value : fallback; }

// Reads one 48-byte record into l, or drops it when l is null.
void ReadLocusRecord(ClByteReader& in, ClLocus* l, const St_DataProcOptions& options) {
  if (!in.CanRead(kLocusRecordSize)) {
    in.Fail();
    return;
  }
  ClLocus dummy;
  ClLocus& t = l ? *l : dummy;
  t.AdjustPeakHeight = in.U8();
  t.AdjustBegin = in.F32();
  t.DoPlusA = in.U8();
  t.PlusAMethod = in.I32();
  t.ReservedValue = in.F32();
  t.PlusALeftRatio = in.F32();
  t.PlusARightRatio = in.F32();
  t.MinIntensity = IntensityOr(in.I32(), options.MinIntensity);
  t.MaxIntensity = IntensityOr(in.I32(), options.MaxIntensity);
  t.TwoBpFilter = in.U8();
  t.TwoBpFilterLeftRatio = RatioOr(in.F32(), 0.5f);
  t.TwoBpFilterRightRatio = RatioOr(in.F32(), 0.7f);
  t.SeriesPeakPercentage = RatioOr(in.F32(), 0.87f);
  in.Skip(5);
}

void WriteSubPanels(ClByteWriter& out, ClPanel& panel) {
  const auto& subs = panel.SubPanels.GetVector();
  out.U16(static_cast<uint16_t>(subs.size()));
  for (ClPanel* sub : subs) {
    WriteShortString(out, sub->SubPanelKey);
    sub->WriteToStream(out);
  }
}

void ReadSubPanels(ClByteReader& in, ClPanel& panel, std::vector<std::string>& leftOut) {
  panel.SubPanels.Clear();
  const uint16_t count = in.U16();
  for (uint16_t i = 0; i < count && in.Ok(); ++i) {
    ClPanel* sub = panel.SubPanels.AddNew();
    ReadShortString(in, sub->SubPanelKey);
    std::vector<std::string> found;
    sub->ReadFromStream(in, found);
    for (std::string& what : found) leftOut.push_back("sub-panel '" + sub->SubPanelKey + "', " + std::move(what));
  }
}

}  // namespace

void WriteProjectSettings(ClByteWriter& out, St_ProjectSettings& s) {
  out.FixedString(s.GetTemplateName(), St_ProjectSettings::kTemplateNameSize);
  s.Panel.WriteToStream(out);
  WriteSizeStandard(out, s.SizeStandard);
  s.Options.WriteImage(out);
  out.I32(s.LadderSampleIndex);
  out.I32(s.StdColor);
  out.I32(s.TargetStep);
  out.I32(s.AnalysisType);
}

void ReadProjectSettings(ClByteReader& in, St_ProjectSettings& s) {
  s.SetTemplateName(in.FixedString(St_ProjectSettings::kTemplateNameSize));
  s.PanelValuesLeftOut.clear();
  if (in.Ok()) s.Panel.ReadFromStream(in, s.PanelValuesLeftOut);
  if (in.Ok()) ReadSizeStandard(in, s.SizeStandard);
  if (in.Ok()) s.Options.ReadImage(in);
  const int32_t ladder = in.I32();
  const int32_t color = in.I32();
  const int32_t step = in.I32();
  const int32_t type = in.I32();
  if (in.Failed()) return;
  s.LadderSampleIndex = ladder;
  s.StdColor = color;
  s.TargetStep = step;
  s.AnalysisType = type;
  St_DataProcOptions& o = s.Options;
  if (o.MinIntensity < 0) o.MinIntensity = 500;
  if (o.PeakCountPercent < 0) o.PeakCountPercent = 0;
  if (o.PeakCountPercent > 100) o.PeakCountPercent = 100;
  if (o.MaxIntensity < 1) o.MaxIntensity = 32760;
}

void WriteDiploidFilterBlock(ClByteWriter& out, const DiploidFilterRecord& r) {
  out.U8(r.DiploidFlagA);
  out.U8(r.DiploidFlagB);
  out.U8(r.EnhancedPullup);
  out.U8(r.DiploidFlagC);
  out.F32(r.DiploidRatioA);
  out.F32(r.DiploidRatioB);
  out.U8(r.DiploidFlagD);
  out.F32(r.DiploidRatioC);
  out.U8(r.DoDiploidFilter);
  out.F32(r.DiploidRatioD);
}

void ReadDiploidFilterBlock(ClByteReader& in, DiploidFilterRecord& r) {
  if (!in.CanRead(22)) {
    in.Fail();
    return;
  }
  r.DiploidFlagA = in.U8();
  r.DiploidFlagB = in.U8();
  r.EnhancedPullup = in.U8();
  r.DiploidFlagC = in.U8();
  r.DiploidRatioA = in.F32();
  r.DiploidRatioB = in.F32();
  r.DiploidFlagD = in.U8();
  r.DiploidRatioC = in.F32();
  r.DoDiploidFilter = in.U8();
  r.DiploidRatioD = in.F32();
}

int32_t ScaledCoefficient(double value) {
  const double scaled = std::round(value * 10000.0);
  if (!(scaled > std::numeric_limits<int32_t>::min() && scaled < std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(scaled);
}

bool IsSettingsTag(const char* tag) {
  for (const char* t : kSettingsTags)
    if (TagIs(tag, t)) return true;
  return false;
}

int WriteSettingsSections(St_ProjectSettings& s, ClByteWriter& out, std::vector<std::string>& tags,
                          std::vector<int32_t>& values) {
  tags.clear();
  values.clear();
  auto inlineTag = [&](const char* tag, int32_t value) {
    tags.emplace_back(tag, 4);
    values.push_back(value);
  };
  auto section = [&](const char* tag) { inlineTag(tag, static_cast<int32_t>(out.Size())); };
  section("LDDR");
  WriteSubPanels(out, s.Panel);
  inlineTag("LGSZ", s.DoLargeSizeModify ? 1 : 0);
  inlineTag("LSFP", s.isUseLargeSizeFitPara ? 1 : 0);
  inlineTag("LSSM", s.SizeMax);
  inlineTag("LSPB", ScaledCoefficient(s.Parabolic));
  inlineTag("LSCB", ScaledCoefficient(s.Cubic));
  inlineTag("ENBL", s.DoEnhancedSubtract ? 1 : 0);
  section("MAIZ");
  WriteDiploidFilterBlock(out, s.DiploidFilter);
  section("LOCU");
  const auto& loci = s.Panel.Loci.GetVector();
  out.U16(static_cast<uint16_t>(loci.size()));
  for (const ClLocus* l : loci) WriteLocusRecord(out, *l);
  return static_cast<int>(tags.size());
}

int32_t ReadSettingsSection(St_ProjectSettings& s, ClByteReader& in, const char* tag, int32_t value) {
  if (!tag || !IsSettingsTag(tag)) return -1;
  if (TagIs(tag, "LGSZ")) {
    s.DoLargeSizeModify = value != 0;
  } else if (TagIs(tag, "LSFP")) {
    s.isUseLargeSizeFitPara = value != 0;
  } else if (TagIs(tag, "LSSM")) {
    s.SizeMax = value;
  } else if (TagIs(tag, "LSPB")) {
    s.Parabolic = value * 0.0001;
  } else if (TagIs(tag, "LSCB")) {
    s.Cubic = value * 0.0001;
  } else if (TagIs(tag, "ENBL")) {
    s.DoEnhancedSubtract = value != 0;
  } else {
    if (value < 0 || !in.Seek(static_cast<uint64_t>(value))) {
      in.Fail();
      return value;
    }
    if (TagIs(tag, "LDDR")) {
      ReadSubPanels(in, s.Panel, s.PanelValuesLeftOut);
    } else if (TagIs(tag, "MAIZ")) {
      ReadDiploidFilterBlock(in, s.DiploidFilter);
    } else {  // "LOCU"
      const uint16_t count = in.U16();
      auto& loci = s.Panel.Loci.GetVector();
      for (uint16_t i = 0; i < count && in.Ok(); ++i)
        ReadLocusRecord(in, i < loci.size() ? loci[i] : nullptr, s.Options);
    }
  }
  return value;
}

// SampleStackFixture.h: a chart container of sample charts (as the sample viewer makes them),
// the settings it reads kept for one test, and samples: synthetic ones and the Identifiler
// runs of the shared data.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "charts/TChartContainFrame.h"
#include "charts/TSampleChartFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "testsupport/TestSupport.h"

namespace chartstest {

class SampleStack : public TChartContainFrame {
 public:
  explicit SampleStack(int dataKind = 0) : m_Kind(dataKind) {}
  TParentChartFrame* CreateChartFrame() override { return new TSampleChartFrame(this, m_Kind); }
  TSampleChartFrame* SampleChartAt(int i) const { return static_cast<TSampleChartFrame*>(GetChartAt(i)); }

 private:
  int m_Kind;
};

// The container's settings and view requests, as the test sets them, restored afterwards.
struct StackSettings {
  bool limited = FragConfig.IsMaxOpenChartLimited;
  int maxOpen = FragConfig.MaxOpenChart;
  int maxInPage = FragConfig.MaxChartInPage;
  bool grouping = FragConfig.DoSampleGrouping;
  int perGroup = FragConfig.ChartsPerGroup;
  bool flags[7];
  std::vector<std::string> labels = ChartGroupLabels;

  explicit StackSettings(int chartsInPage = 4) {
    std::copy(std::begin(FragConfig.ChartLayoutFlags), std::end(FragConfig.ChartLayoutFlags), flags);
    FragConfig.IsMaxOpenChartLimited = false;
    FragConfig.DoSampleGrouping = false;
    FragConfig.MaxChartInPage = chartsInPage;
    std::fill(std::begin(FragConfig.ChartLayoutFlags), std::end(FragConfig.ChartLayoutFlags), false);
  }
  ~StackSettings() {
    FragConfig.IsMaxOpenChartLimited = limited;
    FragConfig.MaxOpenChart = maxOpen;
    FragConfig.MaxChartInPage = maxInPage;
    FragConfig.DoSampleGrouping = grouping;
    FragConfig.ChartsPerGroup = perGroup;
    std::copy(flags, flags + 7, FragConfig.ChartLayoutFlags);
    ChartGroupLabels = labels;
  }
};

// Five dyes over the scans; dye d reads 100 + 50 d with one peak of 1000 + 100 d at scan 300.
inline std::unique_ptr<ClSample> SyntheticSample(const std::string& name, int scans = 1000) {
  auto sample = std::make_unique<ClSample>();
  sample->FilePath = "/runs/plate1/" + name + ".fsa";
  sample->SampleName = name;
  DynMatrix& data = sample->RawData.Data;
  data.GetMatrix()->Resize(5, scans);
  for (int d = 0; d < 5; ++d)
    for (int k = 0; k < scans; ++k) data.At(d, k) = float(100 + 50 * d + (k == 300 ? 900 + 100 * d : 0));
  sample->RawData.StartScan = 0;
  sample->RawData.EndScan = scans - 1;
  return sample;
}

inline std::vector<std::unique_ptr<ClSample>> SyntheticSamples(int count, int scans = 1000) {
  std::vector<std::unique_ptr<ClSample>> samples;
  for (int i = 0; i < count; ++i) samples.push_back(SyntheticSample("S" + std::to_string(i + 1), scans));
  return samples;
}

inline const std::vector<std::string>& IdentifilerFiles() {
  static const std::vector<std::string> files = {
      "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
      "Identifiler_LADDER.fsa",
      "MIX05case2_victim.fsa",
      "Negative_Control.fsa",
      "Positive_Control.fsa",
      "artifact_Amel_imbalance_F04_C2_01-0801.fsa",
      "artifact_ILS_too_low_A06_OT05897.fsa",
      "artifact_mixture_G01_ESM7.fsa",
      "artifact_peaks_in_negative_E12_BLANK.fsa",
      "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
      "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa",
  };
  return files;
}

inline std::string IdentifilerPath(const std::string& file) {
  return testsupport::DataPath("osiris/identifiler-3100/" + file);
}

// count samples: the eleven Identifiler runs, read once and repeated in order. Empty when a
// file cannot be read.
inline std::vector<std::unique_ptr<ClSample>> IdentifilerPlate(int count) {
  std::vector<std::unique_ptr<ClSample>> runs;
  for (const std::string& file : IdentifilerFiles()) {
    auto sample = std::make_unique<ClSample>();
    if (!sample->LoadFromFile(IdentifilerPath(file))) return {};
    runs.push_back(std::move(sample));
  }
  std::vector<std::unique_ptr<ClSample>> plate;
  for (int i = 0; i < count; ++i) {
    const ClSample& run = *runs[size_t(i) % runs.size()];
    auto sample = std::make_unique<ClSample>();
    sample->FilePath = run.FilePath;
    sample->SampleName = run.SampleName;
    sample->Info = run.Info;
    sample->RawData = run.RawData;
    plate.push_back(std::move(sample));
  }
  return plate;
}

inline std::vector<void*> Items(const std::vector<std::unique_ptr<ClSample>>& samples) {
  std::vector<void*> items;
  for (const auto& s : samples) items.push_back(s.get());
  return items;
}

}  // namespace chartstest

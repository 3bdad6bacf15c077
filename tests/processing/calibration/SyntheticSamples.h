// SyntheticSamples.h: allele stages with chosen peaks and the summary traces over them.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "processing/calibration/MarkerBins.h"
#include "processing/data/ClAlleleData.h"

namespace calibrationtest {

// A peak of a sample in bp; it goes into the tables named by the flags.
struct SynthPeak {
  float size;
  float height;
  float score = 20.0f;
};

// Sized stages whose traces carry Gaussian peaks (sigma 3 tenths) and whose peak tables hold
// the same peaks. The mean and maximum traces are taken over the samples' traces.
class SyntheticSamples {
 public:
  explicit SyntheticSamples(int count = 3000) : count_(count), mean_(count, 0.0f), max_(count, 0.0f) {}

  // tables: 1 allele-peak table, 2 shown-peak list, 4 shape-checked table, 8 trace.
  ClAlleleData& Add(const std::vector<SynthPeak>& peaks, int tables = 15, int dye = 0, float sigma = 3.0f)
  {
    auto stage = std::make_unique<ClAlleleData>();
    stage->ReferenceSigma = sigma;
    std::vector<float> trace(static_cast<std::size_t>(count_), 0.0f);
    for (const SynthPeak& p : peaks) {
      const int at = static_cast<int>(p.size * 10.0f + 0.5f);
      if (tables & 8)
        AddGaussian(trace, p.size * 10.0f, p.height);
      auto makePeak = [&] {
        auto* peak = new St_AllelePeak;
        peak->Dye = dye;
        peak->SizeTenths = at;
        peak->Height = static_cast<int>(p.height);
        peak->Size = p.size;
        peak->Score = p.score;
        return peak;
      };
      if (tables & 1) {
        St_AllelePeak* peak = stage->AllelePeaks.Add(makePeak());
        if (tables & 2)
          stage->ShownPeaks.push_back(peak);
      }
      if (tables & 4)
        stage->ShapeCheckedPeaks.Add(makePeak());
    }
    traces_.push_back(trace);
    stages_.push_back(std::move(stage));
    Summarise();
    return *stages_.back();
  }

  // A peak in the summary traces only (both mean and max).
  void AddTracePeak(float size, float height)
  {
    AddGaussian(mean_, size * 10.0f, height);
    AddGaussian(max_, size * 10.0f, height);
    extraMean_.push_back({size, height});
  }

  BinSamples Samples() const
  {
    BinSamples out;
    for (const auto& s : stages_)
      out.push_back(s.get());
    return out;
  }
  const float* Mean() const { return mean_.data(); }
  const float* Max() const { return max_.data(); }
  int Count() const { return count_; }

 private:
  static void AddGaussian(std::vector<float>& trace, float centre, float height)
  {
    for (int i = std::max(0, static_cast<int>(centre) - 20); i < std::min(static_cast<int>(trace.size()), static_cast<int>(centre) + 21); ++i) {
      const float d = i - centre;
      trace[i] += height * std::exp(-0.5f * d * d / 9.0f);
    }
  }

  void Summarise()
  {
    std::fill(mean_.begin(), mean_.end(), 0.0f);
    std::fill(max_.begin(), max_.end(), 0.0f);
    for (const auto& t : traces_)
      for (int i = 0; i < count_; ++i) {
        mean_[i] += t[i] / static_cast<float>(traces_.size());
        max_[i] = std::max(max_[i], t[i]);
      }
    for (const SynthPeak& p : extraMean_) {
      AddGaussian(mean_, p.size * 10.0f, p.height);
      AddGaussian(max_, p.size * 10.0f, p.height);
    }
  }

  int count_;
  std::vector<float> mean_, max_;
  std::vector<std::vector<float>> traces_;
  std::vector<SynthPeak> extraMean_;
  std::vector<std::unique_ptr<ClAlleleData>> stages_;
};

}  // namespace calibrationtest

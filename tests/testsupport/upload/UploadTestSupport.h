// UploadTestSupport.h: what the database client's tests share: launch values and time-outs set
// for a scope, samples with called peaks, and a tiny bitmap for the marker images.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "upload/headless/ServiceProxy.h"

namespace testsupport {

// The launch values of the laboratory system for the test's lifetime.
class ScopedLaunch {
 public:
  ScopedLaunch(const std::string& url, const std::string& user = "alice", const std::string& credential = "s3cret",
               const std::string& species = "human")
      : user_(FragConfig.LaunchUser),
        credential_(FragConfig.LaunchCredential),
        url_(FragConfig.LaunchServiceAddress),
        species_(FragConfig.LaunchSpecies) {
    FragConfig.LaunchUser = user;
    FragConfig.LaunchCredential = credential;
    FragConfig.LaunchServiceAddress = url;
    FragConfig.LaunchSpecies = species;
  }
  ~ScopedLaunch() {
    FragConfig.LaunchUser = user_;
    FragConfig.LaunchCredential = credential_;
    FragConfig.LaunchServiceAddress = url_;
    FragConfig.LaunchSpecies = species_;
  }

 private:
  std::string user_, credential_, url_, species_;
};

// Service time-outs short enough for tests, restored afterwards.
class ShortTimeouts {
 public:
  explicit ShortTimeouts(int seconds = 2) : saved_(GetServiceTimeouts()) {
    SetServiceTimeouts({seconds, seconds, seconds});
  }
  ~ShortTimeouts() { SetServiceTimeouts(saved_); }

 private:
  St_ServiceTimeouts saved_;
};

// One called peak: its marker (empty for none), allele, size, height, area, stored quality,
// score, reasons and comment.
struct PeakSpec {
  std::string marker;
  std::string allele;
  float size = 100.0f;
  int height = 1000;
  int area = 10000;
  uint8_t quality = PeakPass;
  float score = 9.0f;
  std::vector<uint16_t> reasons = {};
  std::string comment = "";
};

// A panel of markers on dyes 0, 1, 2, ... and samples called against it as the calling leaves
// them: the peaks in the sample's table, its shown list and the list of their marker.
class CalledSamples {
 public:
  explicit CalledSamples(const std::vector<std::string>& markers, const std::string& panelName = "Lab_Panel") {
    panel.PanelName = panelName;
    for (size_t i = 0; i < markers.size(); ++i) panel.Loci.AddNew()->Reset(markers[i].c_str(), static_cast<int32_t>(i), 1);
  }

  // file is the trace file's path; name the run information's sample name.
  ClSample* Add(const std::string& file, const std::string& name, const std::vector<PeakSpec>& peaks = {},
                const std::string& well = "A01", const std::string& plate = "Plate-7") {
    auto sample = std::make_unique<ClSample>();
    sample->FilePath = file;
    sample->Info.SampleName = name;
    sample->Info.Well = well;
    if (!plate.empty()) sample->Info.Items.emplace_back("Plate ID", plate);
    sample->Panel = &panel;
    sample->ProjectPanel = &panel;
    sample->AlleleData.Panel = &panel;
    sample->AllelesCalled = 1;
    sample->AlleleData.MarkerPeaks.assign(panel.Loci.GetCount(), {});
    for (const PeakSpec& spec : peaks) {
      auto* peak = new St_AllelePeak;
      peak->SetMarkerName(spec.marker.c_str());
      peak->SetAlleleName(spec.allele.c_str());
      peak->Size = spec.size;
      peak->Height = spec.height;
      peak->Area = spec.area;
      peak->Quality = spec.quality;
      peak->Score = spec.score;
      peak->QualityReasons = spec.reasons;
      std::strncpy(peak->Comment, spec.comment.c_str(), St_SizePeak::kCommentSize - 1);
      sample->AlleleData.AllelePeaks.Add(peak);
      sample->AlleleData.ShownPeaks.push_back(peak);
      for (int m = 0; m < panel.Loci.GetCount(); ++m)
        if (spec.marker == panel.Loci.GetAt(m)->MarkerTitle) {
          peak->Dye = m;
          sample->AlleleData.MarkerPeaks[m].push_back(peak);
        }
    }
    samples.push_back(std::move(sample));
    return samples.back().get();
  }

  std::vector<ClSample*> All() const {
    std::vector<ClSample*> all;
    for (const auto& s : samples) all.push_back(s.get());
    return all;
  }

  // The project takes the panel (its own copy, as a project does) and the samples, in order;
  // the samples keep pointing at this panel.
  void MoveInto(ClProject& project) {
    project.SetPanel(&panel);
    for (auto& s : samples) project.Samples.Add(s.release());
    samples.clear();
  }

  ClPanel panel;
  std::vector<std::unique_ptr<ClSample>> samples;
};

// A 24-bit Windows bitmap file of w x h pixels of one grey.
inline std::vector<uint8_t> TinyBmp(int w, int h, uint8_t grey) {
  const int row = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + static_cast<uint32_t>(row * h);
  std::vector<uint8_t> bmp(size, 0);
  auto put32 = [&bmp](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, static_cast<uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) bmp[54 + static_cast<size_t>(y * row + x)] = grey;
  return bmp;
}

// Bytes as Base64 text in the standard alphabet, padded: a panel's contents as the service sends them.
inline std::string Base64Of(const std::string& bytes) {
  static const char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= uint8_t(bytes[i + 2]);
    for (size_t k = 0; k < 4; ++k) text += i + k <= bytes.size() ? kSymbols[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

}  // namespace testsupport

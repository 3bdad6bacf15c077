// RealPanelEditTest.cpp: the panel editor's commands over real processed runs: automatic
// markers over a four-dye plate, and the shipped kit panel moved onto a run's own ladder by the
// two adjustment buttons, the ladder then called against the adjusted panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/LadderSubPanel.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "processing/data/SummaryTraces.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/TestSupport.h"

namespace {

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath(folder))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A processed project and the overlay of some of its samples, as the frame builds it.
struct EditPlate {
  ClProject project;
  ClSizeStandard standard;
  ClPanel panel;
  ClMatrix<float> mean, max;
  St_PanelOverlay overlay;

  // ladder: the run's allelic ladder, marked before the run so that no pull-up step cuts its peaks.
  // with250: the standard's 250 bp fragment switched on, as the size-standard editor can.
  EditPlate(const std::string& folder, const std::string& standardFile, const std::string& panelFile,
        const std::string& ladder = "", bool with250 = false) {
    SetCurrentProject(&project);
    std::vector<int> status;
    EXPECT_TRUE(project.ImportSampleFiles(FilesOf(folder), status, nullptr));
    EXPECT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + standardFile), 1);
    if (with250)
      for (size_t i = 0; i < standard.sizes.size() && i < standard.flags.size(); ++i)
        if (standard.sizes[i] == 250.0f) standard.flags[i] = 1;
    EXPECT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/" + panelFile).c_str()));
    project.SetSizeStandard(&standard);
    project.SetPanel(&panel);
    for (int i = 0; i < project.Samples.GetCount(); ++i)
      if (project.Samples.GetAt(i)->GetFileName() == ladder) project.SetLadderIndex(i);
    EXPECT_TRUE(project.RunStep(0, 1, nullptr));
  }
  ~EditPlate() { SetCurrentProject(nullptr); }

  ClSample* Sample(const std::string& name) {
    for (ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == name) return s;
    return nullptr;
  }
  void Overlay(const std::vector<ClSample*>& samples) {
    std::vector<const ClMatrixData*> stages;
    overlay.samples.clear();
    for (ClSample* s : samples) {
      stages.push_back(&s->AlleleData);
      overlay.samples.push_back(&s->AlleleData);
    }
    ComputeMeanAndMaxTracesOfStages(stages, mean, max);
    overlay.mean = &mean;
    overlay.max = &max;
    overlay.standardDye = samples.empty() ? -1 : samples[0]->SizingState.StandardDye;
  }
};

TEST(RealPanelEdit, AutomaticMarkersOverAFourDyePlateLeaveTheStandardDyeOut) {
  EditPlate plate("osiris/cofiler-3100", "GS500_ROX_75-500.xml", "COfiler_v1.xml");
  plate.Overlay(plate.project.Samples.GetVector());
  ASSERT_EQ(plate.overlay.standardDye, 3);
  ClPanel created;
  created.PanelName = "Auto";
  ClPanelEditor editor;
  editor.DyeCount = 4;
  editor.SetPanel(&created);
  editor.PanelKind = PanelKindCustomized;
  editor.AutoCreatePanelMarkers(plate.overlay, 4, 100);
  std::set<int> dyes;
  for (const ClLocus* m : created.Loci.GetVector()) {
    dyes.insert(m->DyeIndex);
    EXPECT_GT(m->GetCount(), 0) << m->MarkerTitle;
  }
  EXPECT_EQ(dyes, (std::set<int>{0, 1, 2}));
}

// The lab's way onto its own ladder: the shipped Identifiler bins lie up to 7 bp off these 3100
// runs. The frame holds a copy of the project panel as the project panel with the ladder
// overlaid; "Major Adjustment of Panel", then "Minor Adjustment of Panel", record each moved
// marker once, and the ladder called against the adjusted panel shows every kit allele with its
// own label.
TEST(RealPanelEdit, BothAdjustmentsMoveTheKitPanelOntoTheLadder) {
  EditPlate plate("osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "Identifiler_v1.xml", "Identifiler_LADDER.fsa");
  ClSample* ladder = plate.Sample("Identifiler_LADDER.fsa");
  ASSERT_TRUE(ladder);
  plate.Overlay({ladder});

  {
    ClPanel shipped(plate.project.Panel);
    ClPanelEditor kit;
    kit.DyeCount = 5;
    kit.SetPanel(&shipped);
    kit.PanelKind = PanelKindTemplate;
    EXPECT_FALSE(kit.AdjustmentsEnabled(true));
  }

  const ClPanel original(plate.project.Panel);
  ClPanel copy(plate.project.Panel);
  ClPanelEditor editor;
  editor.DyeCount = 5;
  editor.SetPanel(&copy);
  editor.PanelKind = PanelKindProject;
  ASSERT_TRUE(editor.AdjustmentsEnabled(true));
  ASSERT_TRUE(editor.MajorAdjustment(plate.overlay));
  ASSERT_TRUE(editor.MinorAdjustment(plate.overlay));
  EXPECT_TRUE(editor.Modified);

  // Every moved marker is recorded once, holding its new bins.
  std::set<std::string> moved, recorded;
  for (int i = 0; i < copy.Loci.GetCount(); ++i) {
    const ClLocus* now = copy.Loci.GetAt(i);
    const ClLocus* before = original.Loci.GetAt(i);
    ASSERT_STREQ(now->MarkerTitle, before->MarkerTitle);
    bool same = now->GetCount() == before->GetCount();
    for (int b = 0; same && b < now->GetCount(); ++b) same = now->GetAt(b)->Size == before->GetAt(b)->Size;
    if (!same) moved.insert(now->MarkerTitle);
  }
  for (const ClLocus* record : editor.ChangedMarkers.GetVector()) {
    EXPECT_TRUE(recorded.insert(record->MarkerTitle).second) << record->MarkerTitle;
    const ClLocus* own = copy.FindLocus(record->MarkerTitle, -1);
    ASSERT_TRUE(own);
    ASSERT_EQ(record->GetCount(), own->GetCount());
    EXPECT_FLOAT_EQ(record->GetAt(0)->Size, own->GetAt(0)->Size);
  }
  EXPECT_FALSE(moved.empty());
  EXPECT_EQ(recorded, moved);

  // The minor adjustment over the ladder alone names the bins it put onto ladder peaks: exactly
  // the kit's ladder alleles, which the ladder keeps as its own bins.
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
  EXPECT_EQ(editor.FilledBy, BinSamples{&ladder->AlleleData});
  testsupport::Genotypes filled;
  for (const auto& [marker, labels] : editor.FilledBins)
    if (!labels.empty()) filled[copy.FindLocus(marker, -1)->MarkerTitle] = labels;
  EXPECT_EQ(filled, kit);

  // The ladder is called bin by bin against the adjusted panel, as a ladder's own sub-panel.
  auto* sub = new ClPanel(copy);
  sub->SubPanels.Clear();
  sub->SubPanelKey = ladder->GetFileName();
  copy.SubPanels.Add(sub);
  plate.project.SetPanel(&copy);
  ASSERT_TRUE(plate.project.RunStep(1, 1, nullptr));
  ladder = plate.Sample("Identifiler_LADDER.fsa");
  testsupport::Genotypes called;
  for (const St_AllelePeak* peak : ladder->AlleleData.AllelePeaks.GetVector())
    if (peak->Dye != ladder->SizingState.StandardDye && peak->IsCalled()) called[peak->MarkerName].insert(peak->AlleleName);
  for (const auto& [marker, alleles] : kit) {
    SCOPED_TRACE(marker);
    std::vector<std::string> missing;
    for (const std::string& allele : alleles)
      if (!called[marker].count(allele)) missing.push_back(allele);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  }
}

// The panel editor's adjustments of the shipped kit panel with one ladder overlaid, kept with
// Yes as the panel manager keeps them (the ladder's own sub-panel from the bins the minor step
// put onto its peaks, the plate called again). On every ladder of two instruments, with the
// size standard as shipped and with its 250 bp fragment switched on (which moves sizes in
// 200-300 bp by up to 3.6 bp), no route may leave a marker a repeat off: each kit ladder allele
// is called once under its own label after the minor step (alone, when it first places the
// markers, or after the major one); after the major step alone every kit allele's bin lies
// within half a repeat of its ladder peak; markers of one dye stay apart; the positive control
// shows 9947A at every marker.
struct St_LadderRoute {
  const char* folder;
  const char* standard;
  const char* ladder;
  bool with250;
  bool hasControl;  // the plate holds Positive_Control.fsa (9947A)
};

class LadderRoutes : public ::testing::TestWithParam<St_LadderRoute> {};

// A spike's rest may hide the allele under it; those alleles need not be called.
constexpr float kSpikeSize = 346.0f;
constexpr const char* kSpikedLadder = "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa";

TEST_P(LadderRoutes, NoAdjustmentLeavesAMarkerARepeatOff) {
  const St_LadderRoute& row = GetParam();
  EditPlate plate(row.folder, row.standard, "Identifiler_v1.xml", row.ladder, row.with250);
  ClSample* ladder = plate.Sample(row.ladder);
  ASSERT_TRUE(ladder);
  ASSERT_EQ(ladder->SizingState.AllelicLadder, 1);
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
  const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
  const ClPanel shipped(plate.project.Panel);
  std::map<std::string, float> peakOf;  // "marker label" -> the ladder's peak (bp), from Major + Minor

  enum En_Route { kMajorMinor, kMajor, kMinor };
  const struct {
    En_Route route;
    const char* name;
  } routes[] = {{kMajorMinor, "Major + Minor"}, {kMajor, "Major alone"}, {kMinor, "Minor alone"}};
  for (const auto& r : routes) {
    SCOPED_TRACE(r.name);
    plate.project.SetPanel(&shipped);
    ladder = plate.Sample(row.ladder);
    plate.Overlay({ladder});
    ClPanel copy(plate.project.Panel);
    ClPanelEditor editor;
    editor.DyeCount = 5;
    editor.SetPanel(&copy);
    editor.PanelKind = PanelKindProject;
    if (r.route != kMinor) {
      ASSERT_TRUE(editor.MajorAdjustment(plate.overlay));
    }
    if (r.route != kMajor) {
      ASSERT_TRUE(editor.MinorAdjustment(plate.overlay));
    }
    const bool overLadder = editor.FilledBy == BinSamples{&ladder->AlleleData};
    ASSERT_TRUE(KeepLadderSubPanel(copy, ladder->GetFileName(), editor.ChangedMarkers, overLadder ? &editor.FilledBins : nullptr));
    plate.project.SetPanel(&copy);
    ASSERT_TRUE(plate.project.RunStep(1, 1, nullptr));
    ladder = plate.Sample(row.ladder);
    ClPanel& adjusted = plate.project.Panel;
    ASSERT_EQ(adjusted.Loci.GetCount(), shipped.Loci.GetCount());

    if (r.route == kMajor) {
      // Every bin of a kit allele within half a repeat of that allele's ladder peak.
      int off = 0;
      for (const auto& [key, peak] : peakOf) {
        const std::string marker = key.substr(0, key.find(' ')), label = key.substr(key.find(' ') + 1);
        const ClLocus* m = adjusted.FindLocus(marker.c_str(), -1);
        ASSERT_TRUE(m) << marker;
        const St_Allele* bin = nullptr;
        for (const St_Allele* b : m->GetVector())
          if (label == b->Label) bin = b;
        ASSERT_TRUE(bin) << key;
        if (std::fabs(bin->Size - peak) >= 0.5f * m->n_NucleotideRepeats) {
          ++off;
          ADD_FAILURE() << key << ": bin at " << bin->Size << ", ladder peak at " << peak;
        }
      }
      // The positive control is only told, not held: the major step maps each marker as a whole
      // and leaves single bins off their peaks by up to a bin's width.
      std::string line;
      if (row.hasControl) {
        const testsupport::Genotypes shown = testsupport::CalledAlleles(plate.Sample("Positive_Control.fsa")->AlleleData);
        int equal = 0;
        for (const ClLocus* marker : adjusted.Loci.GetVector()) {
          const auto got = shown.find(marker->MarkerTitle);
          equal += got != shown.end() && got->second == control.at(marker->MarkerTitle);
        }
        line = ", Positive_Control.fsa 9947A at " + std::to_string(equal) + " of 16";
      }
      std::printf("%s%s, %s: %d of %zu kit alleles half a repeat or more from their bins%s\n", row.ladder,
                  row.with250 ? " (250 bp on)" : "", r.name, off, peakOf.size(), line.c_str());
    } else {
      // The ladder called bin by bin: every kit allele once, under its own label, and nothing else.
      std::map<std::string, std::map<std::string, int>> called;
      std::map<std::string, std::map<std::string, float>> at;
      for (const St_AllelePeak* peak : ladder->AlleleData.AllelePeaks.GetVector()) {
        if (peak->Dye == ladder->SizingState.StandardDye || !peak->IsCalled()) continue;
        ++called[peak->MarkerName][peak->AlleleName];
        at[peak->MarkerName][peak->AlleleName] = peak->Size;
      }
      // The ladder's peaks of the markers called exactly as the kit's ladder are the places the
      // major step alone is held to.
      if (r.route == kMajorMinor)
        for (const auto& [marker, alleles] : kit) {
          bool exact = called[marker].size() == alleles.size();
          for (const std::string& allele : alleles) exact = exact && called[marker][allele] == 1;
          for (const std::string& allele : alleles)
            if (exact) peakOf[marker + " " + allele] = at[marker][allele];
        }
      int held = 0, total = 0;
      for (const auto& [marker, alleles] : kit) {
        SCOPED_TRACE(marker);
        const ClLocus* m = adjusted.FindLocus(marker.c_str(), -1);
        ASSERT_TRUE(m);
        for (const std::string& allele : alleles) {
          ++total;
          const int times = called[marker][allele];
          held += times == 1;
          const St_Allele* bin = nullptr;
          for (const St_Allele* b : m->GetVector())
            if (allele == b->Label) bin = b;
          const bool spiked = row.ladder == std::string(kSpikedLadder) && bin && std::fabs(bin->Size - kSpikeSize) < 1.5f;
          if (times != 1 && !(spiked && times == 0)) ADD_FAILURE() << allele << " called " << times << " times";
        }
        for (const auto& [allele, times] : called[marker])
          if (!alleles.count(allele)) ADD_FAILURE() << "a label the ladder lacks: " << allele << " (" << times << ")";
      }
      std::string line;
      if (row.hasControl) {
        const testsupport::Genotypes shown = testsupport::CalledAlleles(plate.Sample("Positive_Control.fsa")->AlleleData);
        int equal = 0;
        for (const ClLocus* marker : adjusted.Loci.GetVector()) {
          const auto got = shown.find(marker->MarkerTitle);
          const std::set<std::string> alleles = got != shown.end() ? got->second : std::set<std::string>();
          EXPECT_EQ(alleles, control.at(marker->MarkerTitle)) << marker->MarkerTitle;
          equal += alleles == control.at(marker->MarkerTitle);
        }
        line = ", Positive_Control.fsa 9947A at " + std::to_string(equal) + " of 16";
      }
      std::printf("%s%s, %s: %d of %d kit alleles called once%s\n", row.ladder, row.with250 ? " (250 bp on)" : "",
                  r.name, held, total, line.c_str());
    }

    // Markers of one dye that the kit keeps apart stay apart.
    for (int a = 0; a < adjusted.Loci.GetCount(); ++a)
      for (int b = 0; b < adjusted.Loci.GetCount(); ++b) {
        const ClLocus& kitA = *shipped.Loci.GetAt(a);
        const ClLocus& kitB = *shipped.Loci.GetAt(b);
        if (a == b || kitA.DyeIndex != kitB.DyeIndex || kitA.UpperBoundary >= kitB.LowerBoundary) continue;
        float lowerA = 0, upperA = 0, lowerB = 0, upperB = 0;
        adjusted.Loci.GetAt(a)->GetBoundaries(lowerA, upperA);
        adjusted.Loci.GetAt(b)->GetBoundaries(lowerB, upperB);
        EXPECT_LT(upperA, lowerB) << kitA.MarkerTitle << " runs into " << kitB.MarkerTitle << " (" << upperA << " > " << lowerB << ", bins to " << adjusted.Loci.GetAt(a)->GetAt(adjusted.Loci.GetAt(a)->GetCount() - 1)->Size << " and from " << adjusted.Loci.GetAt(b)->GetAt(0)->Size << ")";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealPanelEdit, LadderRoutes,
    ::testing::Values(
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", false, true},
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", true, true},
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", false, true},
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", true, true},
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", kSpikedLadder, false, true},
        St_LadderRoute{"osiris/identifiler-3100", "GS500_LIZ_75-500.xml", kSpikedLadder, true, true},
        St_LadderRoute{"seqinr-abif", "GS500_LIZ.xml", "1_0000206138_C01_005.fsa", false, false},
        St_LadderRoute{"seqinr-abif", "GS500_LIZ.xml", "1_0000206138_C01_005.fsa", true, false}),
    [](const ::testing::TestParamInfo<St_LadderRoute>& info) {
      std::string name = std::string(info.param.ladder).substr(0, std::string(info.param.ladder).find('_', 2));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name + (info.param.with250 ? "_250On" : "_Shipped") + "_" + std::to_string(info.index);
    });

}  // namespace

// RealPanelEditTest.cpp: the panel editor's commands over real processed runs: automatic
// markers over a four-dye plate, and the shipped kit panel moved onto a run's own ladder by the
// two adjustment buttons, the ladder then called against the adjusted panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "KitPanelExports.h"
#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/GeneMapperPanelImport.h"
#include "editors/headless/LadderSubPanel.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanelManager.h"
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

// The lab's way onto its own ladder: the shipped Identifiler bins lie up to 5.1 bp off these 3100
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

// The panel editor's adjustments of a shipped kit panel with one ladder overlaid, kept with Yes
// as the panel manager keeps them (the ladder's own sub-panel from the bins the minor step put
// onto its peaks, or from the panel's ladder marks after the major step alone; the plate called
// again). On every kit plate with a ladder, with its kit's panel and standard, for GS500 also
// with the 250 bp fragment switched on (which moves sizes in 200-300 bp by up to 3.6 bp), no
// route may leave a marker a repeat off: each ladder allele the panel marks is called once
// under its own label after the minor step (alone, when it first places the markers, or after
// the major one); after the major step alone every such allele's bin lies within half a repeat
// of its ladder peak and no locus of the positive control is a repeat off; markers of one dye
// stay apart; after the minor step the positive control shows 9947A at every marker. A copy of
// the panel imported from the same GeneMapper files gives the same calls on every route.
struct St_LadderRoute {
  const char* folder;
  const char* panel;  // the shipped kit panel's file
  const char* standard;
  const char* ladder;
  bool with250;
  const char* control;  // the plate's 9947A positive control, or null
};

class LadderRoutes : public ::testing::TestWithParam<St_LadderRoute> {};

// A spike's rest may hide the allele under it; those alleles need not be called.
constexpr float kSpikeSize = 346.0f;
constexpr const char* kSpikedLadder = "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa";

enum En_Route { kMajorMinor, kMajor, kMinor };
constexpr struct {
  En_Route route;
  const char* name;
} kRoutes[] = {{kMajorMinor, "Major + Minor"}, {kMajor, "Major alone"}, {kMinor, "Minor alone"}};

// What a route gives: the ladder's calls per marker (label -> times) and the control's alleles.
struct St_RouteCalls {
  std::map<std::string, std::map<std::string, int>> ladder;
  std::map<std::string, float> at;  // "marker|label" -> the ladder's peak (bp)
  testsupport::Genotypes control;
};

// The alleles a kit panel marks as its ladder's, per marker.
testsupport::Genotypes LadderOfPanel(const ClPanel& panel) {
  testsupport::Genotypes out;
  for (const ClLocus* m : panel.Loci.GetVector())
    for (const St_Allele* b : m->GetVector())
      if (b->AlleleReservedBlock.Height == kLadderBinHeight) out[m->MarkerTitle].insert(b->Label);
  return out;
}

// Every allele of expected moved by one repeat the same way: a marker placed a repeat off.
bool ARepeatOff(const std::set<std::string>& called, const std::set<std::string>& expected) {
  for (int step : {-1, 1}) {
    std::set<std::string> moved;
    for (const std::string& allele : expected) {
      char* end = nullptr;
      const double value = std::strtod(allele.c_str(), &end);
      if (end == allele.c_str() || *end) return false;
      char text[32];
      std::snprintf(text, sizeof text, "%g", value + step);
      moved.insert(text);
    }
    if (!called.empty() && moved == called) return true;
  }
  return false;
}

// The kit panel of that name as the panel manager's "Import ABI Panels" makes it from the
// GeneMapper files the shipped one is made from, in a library of its own.
bool ImportKitPanel(const std::string& name, ClPanel& out) {
  for (const St_KitExport& e : KitExports()) {
    ClGeneMapperImport import;
    if (!import.ReadPanelFile(testsupport::DataPath(e.panels)) || !import.ReadBinFile(testsupport::DataPath(e.bins)))
      return false;
    for (GMPanel& record : import.panels) {
      if (record.name != name) continue;
      record.selected = 1;
      testsupport::TempDir home;
      ClPanelManager::LoadLibraries("/nonexistent", home.Path());
      std::vector<std::string> failed;
      const std::vector<ClPanel*> saved = ImportGeneMapperPanels({record}, &failed);
      const bool ok = saved.size() == 1 && failed.empty();
      if (ok) out.Assign(*saved[0]);
      ClPanelManager::LoadLibraries("/nonexistent", home.Path());
      return ok;
    }
  }
  return false;
}

// One route from start over the plate's ladder, kept and the plate called again; adjusted
// holds the project panel afterwards.
St_RouteCalls RunRoute(EditPlate& plate, const St_LadderRoute& row, const ClPanel& start, En_Route route,
                       ClPanel& adjusted) {
  St_RouteCalls out;
  plate.project.SetPanel(&start);
  ClSample* ladder = plate.Sample(row.ladder);
  plate.Overlay({ladder});
  ClPanel copy(plate.project.Panel);
  ClPanelEditor editor;
  editor.DyeCount = 5;
  editor.SetPanel(&copy);
  editor.PanelKind = PanelKindProject;
  if (route != kMinor) {
    EXPECT_TRUE(editor.MajorAdjustment(plate.overlay));
  }
  if (route != kMajor) {
    EXPECT_TRUE(editor.MinorAdjustment(plate.overlay));
  }
  const bool overLadder = editor.FilledBy == BinSamples{&ladder->AlleleData};
  EXPECT_TRUE(KeepLadderSubPanel(copy, ladder->GetFileName(), editor.ChangedMarkers, overLadder ? &editor.FilledBins : nullptr));
  plate.project.SetPanel(&copy);
  EXPECT_TRUE(plate.project.RunStep(1, 1, nullptr));
  ladder = plate.Sample(row.ladder);
  for (const St_AllelePeak* peak : ladder->AlleleData.AllelePeaks.GetVector()) {
    if (peak->Dye == ladder->SizingState.StandardDye || !peak->IsCalled()) continue;
    ++out.ladder[peak->MarkerName][peak->AlleleName];
    out.at[std::string(peak->MarkerName) + "|" + peak->AlleleName] = peak->Size;
  }
  if (row.control) out.control = testsupport::CalledAlleles(plate.Sample(row.control)->AlleleData);
  adjusted.Assign(plate.project.Panel);
  return out;
}

TEST_P(LadderRoutes, NoAdjustmentLeavesAMarkerARepeatOff) {
  const St_LadderRoute& row = GetParam();
  EditPlate plate(row.folder, row.standard, row.panel, row.ladder, row.with250);
  ClSample* ladder = plate.Sample(row.ladder);
  ASSERT_TRUE(ladder);
  ASSERT_EQ(ladder->SizingState.AllelicLadder, 1);
  const ClPanel shipped(plate.project.Panel);
  const testsupport::Genotypes kit = LadderOfPanel(shipped);
  for (const ClLocus* m : shipped.Loci.GetVector()) EXPECT_TRUE(kit.count(m->MarkerTitle)) << m->MarkerTitle << " marks no ladder allele";
  if (shipped.PanelName == "Identifiler_v1") {
    EXPECT_EQ(kit, testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml"));
  }
  const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
  ClPanel imported;
  ASSERT_TRUE(ImportKitPanel(shipped.PanelName, imported));
  std::map<std::string, float> peakOf;  // "marker|label" -> the ladder's peak (bp), from Major + Minor

  for (const auto& r : kRoutes) {
    SCOPED_TRACE(r.name);
    ClPanel adjusted;
    const St_RouteCalls calls = RunRoute(plate, row, shipped, r.route, adjusted);
    ladder = plate.Sample(row.ladder);
    ASSERT_EQ(adjusted.Loci.GetCount(), shipped.Loci.GetCount());
    int equal = 0, repeatOff = 0;
    if (row.control)
      for (const ClLocus* marker : adjusted.Loci.GetVector()) {
        const auto got = calls.control.find(marker->MarkerTitle);
        const std::set<std::string> alleles = got != calls.control.end() ? got->second : std::set<std::string>();
        // The Promega panels write Penta_D where the control list says Penta D.
        std::string locus = marker->MarkerTitle;
        std::replace(locus.begin(), locus.end(), '_', ' ');
        const std::set<std::string>& expected = control.at(locus);
        equal += alleles == expected;
        if (ARepeatOff(alleles, expected)) {
          ++repeatOff;
          ADD_FAILURE() << row.control << " " << marker->MarkerTitle << " a repeat off: " << ::testing::PrintToString(alleles);
        }
        if (r.route != kMajor) {
          EXPECT_EQ(alleles, expected) << marker->MarkerTitle;
        }
      }
    const std::string controlLine =
        row.control ? ", " + std::string(row.control) + " 9947A at " + std::to_string(equal) + " of " +
                          std::to_string(adjusted.Loci.GetCount()) + " (" + std::to_string(repeatOff) + " a repeat off)"
                    : "";

    if (r.route == kMajor) {
      // Every bin of a ladder allele within half a repeat of that allele's ladder peak.
      int off = 0;
      for (const auto& [key, peak] : peakOf) {
        const std::string marker = key.substr(0, key.find('|')), label = key.substr(key.find('|') + 1);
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
      std::printf("%s %s%s, %s: %d of %zu ladder alleles half a repeat or more from their bins%s\n", shipped.PanelName.c_str(),
                  row.ladder, row.with250 ? " (250 bp on)" : "", r.name, off, peakOf.size(), controlLine.c_str());
    } else {
      // The ladder called bin by bin: every ladder allele once, under its own label, and nothing else.
      std::map<std::string, std::map<std::string, int>> called = calls.ladder;
      // The ladder's peaks of the markers called exactly as the kit's ladder are the places the
      // major step alone is held to.
      if (r.route == kMajorMinor)
        for (const auto& [marker, alleles] : kit) {
          bool exact = called[marker].size() == alleles.size();
          for (const std::string& allele : alleles) exact = exact && called[marker][allele] == 1;
          for (const std::string& allele : alleles)
            if (exact) peakOf[marker + "|" + allele] = calls.at.at(marker + "|" + allele);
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
      std::printf("%s %s%s, %s: %d of %d ladder alleles called once%s\n", shipped.PanelName.c_str(), row.ladder,
                  row.with250 ? " (250 bp on)" : "", r.name, held, total, controlLine.c_str());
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

    // The imported copy calls the same.
    ClPanel importedAdjusted;
    const St_RouteCalls again = RunRoute(plate, row, imported, r.route, importedAdjusted);
    EXPECT_EQ(again.ladder, calls.ladder) << "imported copy, ladder";
    EXPECT_EQ(again.control, calls.control) << "imported copy, control";
  }
}

// The bin of that label in the marker of that name, null when there is none.
const St_Allele* BinOf(const ClPanel& panel, const std::string& marker, const std::string& label) {
  for (const ClLocus* m : panel.Loci.GetVector())
    if (marker == m->MarkerTitle)
      for (const St_Allele* b : m->GetVector())
        if (label == b->Label) return b;
  return nullptr;
}

// The kit panels as shipped place their bins for another instrument. On the ladders of the shared
// 3100 plates (their standards as shipped) the ladder's own peaks, as Major + Minor call them,
// lie off the kit's bins by a median of 0.5 to 1.5 bp and by at most 5.1 bp (bounds 0.4-1.6 and
// 5.5 bp, so that a sizing change of a tenth moves no figure out). The positive control called
// on the shipped Identifiler bins is a repeat off at one marker while every peak it shows there
// passes. Identifiler's D2S1338 bin 18 sits 2 bp above 17 and 6 below 19 in the kit's own files:
// the minor step puts it onto its ladder peak, the major step alone, which maps the marker as a
// whole, leaves it 1.75 to 1.81 bp below on the three Identifiler ladders.
TEST(RealPanelEdit, ShippedBinsLieOffThe3100LaddersUntilAdjusted) {
  const St_LadderRoute rows[] = {
      {"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", false, "Positive_Control.fsa"},
      {"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", false, "Positive_Control.fsa"},
      {"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", kSpikedLadder, false, "Positive_Control.fsa"},
      {"osiris/cofiler-3100", "COfiler_v1.xml", "GS500_ROX_75-500.xml", "COfiler_LADDER.fsa", false, "positive_control.fsa"},
      {"osiris/profilerplus-3100", "Profiler_Plus_v1.xml", "GS500_ROX_75-500.xml", "ProfilerPlus_LADDER.fsa", false, "positive_control.fsa"},
      {"osiris/powerplex16-3100", "PowerPlex_16_v1.xml", "ILS_600.xml", "PP16_LADDER.fsa", false, "positive_control.fsa"},
  };
  const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
  for (const St_LadderRoute& row : rows) {
    SCOPED_TRACE(row.ladder);
    EditPlate plate(row.folder, row.standard, row.panel, row.ladder);
    const ClPanel shipped(plate.project.Panel);
    const bool identifiler = shipped.PanelName == "Identifiler_v1";

    // The control as the shipped bins call it.
    const ClSample* positive = plate.Sample(row.control);
    ASSERT_TRUE(positive);
    const testsupport::Genotypes called = testsupport::CalledAlleles(positive->AlleleData);
    std::set<std::string> off;
    for (const ClLocus* marker : shipped.Loci.GetVector()) {
      std::string locus = marker->MarkerTitle;
      std::replace(locus.begin(), locus.end(), '_', ' ');
      const auto got = called.find(marker->MarkerTitle);
      if (got != called.end() && control.count(locus) && ARepeatOff(got->second, control.at(locus)))
        off.insert(marker->MarkerTitle);
    }
    int failed = 0;
    for (const St_AllelePeak* peak : positive->AlleleData.AllelePeaks.GetVector())
      if (peak->IsCalled() && off.count(peak->MarkerName) && peak->Quality != PeakPass) ++failed;
    EXPECT_EQ(failed, 0) << "peaks of the markers a repeat off that do not pass";
    if (identifiler) {
      EXPECT_EQ(off.size(), 1u) << ::testing::PrintToString(off);
    }

    // The ladder's peaks: each kit allele that Major + Minor call once.
    ClPanel adjusted;
    const St_RouteCalls both = RunRoute(plate, row, shipped, kMajorMinor, adjusted);
    std::vector<float> distances;
    for (const auto& [marker, alleles] : LadderOfPanel(shipped))
      for (const std::string& allele : alleles) {
        const auto times = both.ladder.find(marker);
        if (times == both.ladder.end() || !times->second.count(allele) || times->second.at(allele) != 1) continue;
        const St_Allele* bin = BinOf(shipped, marker, allele);
        ASSERT_TRUE(bin) << marker << " " << allele;
        distances.push_back(std::fabs(bin->Size - both.at.at(marker + "|" + allele)));
      }
    ASSERT_FALSE(distances.empty());
    std::sort(distances.begin(), distances.end());
    const float median = distances[distances.size() / 2];
    std::printf("%s %s: %zu ladder alleles, the shipped bins off their peaks by %.2f bp (median) to %.2f bp; the "
                "control a repeat off at %s\n",
                shipped.PanelName.c_str(), row.ladder, distances.size(), median, distances.back(),
                ::testing::PrintToString(off).c_str());
    EXPECT_GE(median, 0.4f);
    EXPECT_LE(median, 1.6f);
    EXPECT_LE(distances.back(), 5.5f);

    if (!identifiler) continue;
    const auto peak = both.at.find("D2S1338|18");
    ASSERT_NE(peak, both.at.end());
    for (const auto& r : kRoutes) {
      if (r.route == kMajorMinor) continue;
      SCOPED_TRACE(r.name);
      RunRoute(plate, row, shipped, r.route, adjusted);
      const St_Allele* bin = BinOf(adjusted, "D2S1338", "18");
      ASSERT_TRUE(bin);
      std::printf("%s %s, %s: D2S1338 bin 18 at %.2f bp, its ladder peak at %.2f bp\n", shipped.PanelName.c_str(),
                  row.ladder, r.name, bin->Size, peak->second);
      if (r.route == kMajor) {
        EXPECT_NEAR(peak->second - bin->Size, 1.8f, 0.2f) << "below its peak";
      } else {
        EXPECT_NEAR(bin->Size, peak->second, 0.05f) << "on its peak";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealPanelEdit, LadderRoutes,
    ::testing::Values(
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", false, "Positive_Control.fsa"},
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "Identifiler_LADDER.fsa", true, "Positive_Control.fsa"},
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", false, "Positive_Control.fsa"},
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", true, "Positive_Control.fsa"},
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", kSpikedLadder, false, "Positive_Control.fsa"},
        St_LadderRoute{"osiris/identifiler-3100", "Identifiler_v1.xml", "GS500_LIZ_75-500.xml", kSpikedLadder, true, "Positive_Control.fsa"},
        St_LadderRoute{"seqinr-abif", "Identifiler_v1.xml", "GS500_LIZ.xml", "1_0000206138_C01_005.fsa", false, nullptr},
        St_LadderRoute{"seqinr-abif", "Identifiler_v1.xml", "GS500_LIZ.xml", "1_0000206138_C01_005.fsa", true, nullptr},
        St_LadderRoute{"osiris/cofiler-3100", "COfiler_v1.xml", "GS500_ROX_75-500.xml", "COfiler_LADDER.fsa", false, "positive_control.fsa"},
        St_LadderRoute{"osiris/cofiler-3100", "COfiler_v1.xml", "GS500_ROX_75-500.xml", "COfiler_LADDER.fsa", true, "positive_control.fsa"},
        St_LadderRoute{"osiris/profilerplus-3100", "Profiler_Plus_v1.xml", "GS500_ROX_75-500.xml", "ProfilerPlus_LADDER.fsa", false, "positive_control.fsa"},
        St_LadderRoute{"osiris/profilerplus-3100", "Profiler_Plus_v1.xml", "GS500_ROX_75-500.xml", "ProfilerPlus_LADDER.fsa", true, "positive_control.fsa"},
        St_LadderRoute{"osiris/powerplex16-3100", "PowerPlex_16_v1.xml", "ILS_600.xml", "PP16_LADDER.fsa", false, "positive_control.fsa"},
        St_LadderRoute{"osiris/ppfusion-3500-hid", "PowerPlex_Fusion_Panels_IDX_v1_0.xml", "CC5_ILS_500.xml", "PPF_ladder1_A12_01.hid", false, nullptr}),
    [](const ::testing::TestParamInfo<St_LadderRoute>& info) {
      std::string name = std::string(info.param.ladder).substr(0, std::string(info.param.ladder).find('_', 2));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name + (info.param.with250 ? "_250On" : "_Shipped") + "_" + std::to_string(info.index);
    });

}  // namespace

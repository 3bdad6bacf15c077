// RealPanelEditTest.cpp: the panel editor's commands over real processed runs: automatic
// markers over a four-dye plate, and the shipped kit panel moved onto a run's own ladder by the
// two adjustment buttons, the ladder then called against the adjusted panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editors/headless/ClPanelEditor.h"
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
  EditPlate(const std::string& folder, const std::string& standardFile, const std::string& panelFile,
        const std::string& ladder = "") {
    SetCurrentProject(&project);
    std::vector<int> status;
    EXPECT_TRUE(project.ImportSampleFiles(FilesOf(folder), status, nullptr));
    EXPECT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + standardFile), 1);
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

}  // namespace

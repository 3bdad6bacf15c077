// RealComparePlate.h: the 11 Identifiler 3100 runs processed and saved as project A, and B:
// A reopened, edited as a lab user would (a called peak of the positive control deleted, a
// Check peak confirmed, one sample disabled, one run's file renamed) and saved. Built once per
// test program.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace cmptest {

struct RealComparePlate {
  testsupport::TempDir dir;
  std::string pathA, pathB;
  std::vector<uint8_t> imageA;  // A's file image as saved
  // Edits made in B, by file name (and the peak's size, for the two peaks).
  std::string deletedIn = "Positive_Control.fsa", confirmedIn, disabled, renamedFrom, renamedTo;
  float deletedSize = 0, confirmedSize = 0;
  ClProject a;  // the project as the main window holds it: read back from its file

  ~RealComparePlate() { SetCurrentProject(nullptr); }

  static RealComparePlate& Get() {
    static std::unique_ptr<RealComparePlate> plate;
    if (!plate) {
      plate = std::make_unique<RealComparePlate>();
      plate->Build();
    }
    return *plate;
  }

  static ClSample* Find(ClProject& p, const std::string& name) {
    for (ClSample* s : p.Samples.GetVector())
      if (s->GetFileName() == name) return s;
    return nullptr;
  }

 private:
  void Build() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(testsupport::DataPath("osiris/identifiler-3100"))) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ClSizeStandard standard;
    ClPanel panel;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str());
    testsupport::FakeProgress progress;
    pathA = dir.Path() + "/plateA.KVF";
    pathB = dir.Path() + "/plateB.KVF";
    {
      ClProject run;
      SetCurrentProject(&run);
      std::vector<int> status;
      run.ImportSampleFiles(files, status, &progress);
      run.SetSizeStandard(&standard);
      run.SetPanel(&panel);
      for (int i = 0; i < run.Samples.GetCount(); ++i)
        if (run.Samples.GetAt(i)->GetFileName() == "Identifiler_LADDER.fsa") run.SetLadderIndex(i);
      run.RunStep(0, 1, &progress);
      std::string message;
      run.AdjustPanelToLadder(&progress, message);
      run.SaveToFile(pathA, &progress);
      SetCurrentProject(nullptr);
    }
    testsupport::FakeProgress quiet;
    a.LoadFromFile(pathA, &quiet);
    SetCurrentProject(&a);
    imageA = a.BuildFileImage(nullptr);

    ClProject b;
    b.LoadFromFile(pathA, &quiet);
    SetCurrentProject(&b);
    // A called peak of the positive control deleted.
    for (St_AllelePeak* p : Find(b, deletedIn)->AlleleData.ShownPeaks)
      if (p->IsCalled() && !p->Deleted) {
        p->SetDeleted(true);
        deletedSize = p->Size;
        break;
      }
    // A Check peak of another sample confirmed.
    for (ClSample* s : b.Samples.GetVector()) {
      if (s->GetFileName() == deletedIn || s->IsDisabled() || s->IsAllelicLadder()) continue;
      for (St_AllelePeak* p : s->AlleleData.ShownPeaks)
        if (p->GetQuality() == PeakCheck && !p->Confirmed) {
          p->SetConfirmed(true);
          confirmedIn = s->GetFileName();
          confirmedSize = p->Size;
          break;
        }
      if (!confirmedIn.empty()) break;
    }
    disabled = "MIX05case2_victim.fsa";
    Find(b, disabled)->SetFailure("Disabled by the user", false);
    renamedFrom = "artifact_mixture_G01_ESM7.fsa";
    renamedTo = "artifact_mixture_G01_ESM7_rerun.fsa";
    ClSample* renamed = Find(b, renamedFrom);
    renamed->FilePath = renamed->FilePath.substr(0, renamed->FilePath.size() - renamedFrom.size()) + renamedTo;
    b.SaveToFile(pathB, &quiet);
    SetCurrentProject(&a);
  }
};

}  // namespace cmptest

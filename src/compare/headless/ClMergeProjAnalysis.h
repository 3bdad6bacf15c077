// ClMergeProjAnalysis.h: several project files read into one sample set, each project keeping its
// own panel, size standard, standard dye and options, and one merged panel over all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/records/St_DataProcOptions.h"

class ClLocus;
class ClProject;

// The per-project records of a merge and those of the last project read.
struct St_MergeProjectSetting {
  St_MergeProjectSetting() = default;
  virtual ~St_MergeProjectSetting() = default;
  St_MergeProjectSetting(const St_MergeProjectSetting&) = delete;
  St_MergeProjectSetting& operator=(const St_MergeProjectSetting&) = delete;

  ClPointerArray<ClPanel> Panels;                    // one copy per project, in merge order
  ClPointerArray<ClSizeStandard> SizeStandards;      // one copy per project
  ClPointerArray<St_DataProcOptions> ProcOptions;    // one copy per project
  std::vector<int> StandardDyes;                     // size-standard dye of each project
  ClPanel Panel;                  // of the last project read
  St_DataProcOptions Options;     // of the last project read
  ClSizeStandard SizeStandard;    // of the last project read
  int StandardDye = 0;
  int AnalysisType = 0;
};

inline constexpr const char* kMergedPanelName = "SuperPanel_Created by Allotrace";

class ClMergeProjAnalysis : public St_MergeProjectSetting {
 public:
  struct St_ProjectGroup {
    int Count = 0;     // samples the project contributed
    std::string Name;  // the path after its last backslash or slash; empty without one
  };

  ClMergeProjAnalysis();
  ~ClMergeProjAnalysis() override;

  // Reads the files in order and appends their samples. Each file is read whole before any of
  // its samples joins the merge: a file that cannot be opened, is not a project file, is too old
  // or does not read cleanly adds nothing, shows its message ("Error") and stops the merge with
  // false; the projects read before it stay merged.
  bool OpenProjects(const std::vector<std::string>& paths);
  void SetMergedPanelName();
  // Markers joined by exact name; bins merged in size order, a project's bin within 0.000001 bp
  // above (or equal to) a merged bin dropped in favour of the merged one.
  void BuildMergedPanel();
  // Empty again for the next merge (the name and the project names stay until then).
  void Reset();

  St_DataProcOptions* GetProcOptions(int project) const { return ProcOptions.GetAt(project); }
  ClPanel* GetMergedPanel() const { return MergedPanel; }
  std::string GetName() const { return Name; }
  std::vector<std::string> GetProjectNames() const { return ProjectNames; }
  // The first merged sample of project g.
  int FirstSampleOf(int group) const;

  // Merges project marker p's bins into merged marker m.
  static void MergeMarkerBins(ClLocus& m, const ClLocus& p);
  static std::string ExtractProjectName(const std::string& path);
  static std::string FileNameOf(const std::string& path);

  int CurrentProject = 0;
  ClPanel* MergedPanel = nullptr;  // owned
  std::string Name;
  std::vector<std::string> ProjectNames;
  ClSampleArray Samples;
  std::vector<St_ProjectGroup> Groups;

 private:
  // Moves the scratch project's samples and records in as project k.
  void TakeProject(ClProject& project, int k, const std::string& path);
};

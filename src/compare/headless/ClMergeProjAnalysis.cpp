// ClMergeProjAnalysis.cpp: reading the projects of a merge and building the merged panel.
#include "compare/headless/ClMergeProjAnalysis.h"

#include <memory>

#include "core/ClByteReader.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ProjectFile.h"
#include "panels/ClLocus.h"
#include "panels/St_Allele.h"
#include "ui/core/services.h"

namespace {

// Reads several project files into one growing sample set and folds their panels into a single
// merged panel. OpenProjects checks each file's bytes and header, lets a scratch project parse
// them and passes that to TakeProject, which moves the samples over and appends one record per
// project to parallel lists. Position k in the panels, size standards, options, dyes and groups
// therefore means the same project. BuildMergedPanel is a separate step over the collected panel
// copies. Reset must run between two merges, because OpenProjects does not itself empty the
// samples, options, dyes and groups.
constexpr int kErrorFlags = MsgBox::kOk | MsgBox::kIconWarning;

void ShowError(const std::string& text) { ui::message(text, "Error", kErrorFlags); }

// The sample count of a file's sample section, 0 for a file that cannot be read that far.
int32_t CountSamples(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that fails here just counts 0; the reading loop in OpenProjects meets it again and
  // shows the message.
  if (!FileIO::ReadAll(path, bytes, error)) return 0;
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  St_ProjectFileHeader header;
  if (!header.Read(in)) return 0;
  ClSampleArray probe;
  return probe.ReadSampleCount(in);
}

}  // namespace

ClMergeProjAnalysis::ClMergeProjAnalysis() : MergedPanel(new ClPanel()) {}

ClMergeProjAnalysis::~ClMergeProjAnalysis() {
  Samples.Clear();
  delete MergedPanel;
}

std::string ClMergeProjAnalysis::ExtractProjectName(const std::string& path) {
  // Unlike FileNameOf, a colon does not cut and a bare name gives an empty result: "C:run1" yields
  // "" here but "run1" there.
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(cut + 1);
}

std::string ClMergeProjAnalysis::FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

int ClMergeProjAnalysis::FirstSampleOf(int group) const {
  int first = 0;
  // With group counts 5, 3 and 4, group 2 starts at 5 + 3 = 8. A group past the end gives the
  // total, 12, and a negative one gives 0.
  for (int g = 0; g < group && g < static_cast<int>(Groups.size()); ++g) first += Groups[g].Count;
  return first;
}

bool ClMergeProjAnalysis::OpenProjects(const std::vector<std::string>& paths) {
  ProjectNames.clear();
  Panels.Clear();
  SizeStandards.Clear();

  int32_t total = 0;
  // This first pass opens every file only to sum the sample counts, so the total is set before any
  // sample is added.
  for (const std::string& path : paths) total += CountSamples(path);
  Samples.SetTotalCount(total);

  for (int k = 0; k < static_cast<int>(paths.size()); ++k) {
    const std::string& path = paths[k];
    const std::string fileName = FileNameOf(path);
    std::vector<uint8_t> bytes;
    std::string error;
    if (path.empty() || !FileIO::ReadAll(path, bytes, error)) {
      ShowError("Fail to open project file!");
      return false;
    }
    ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
    St_ProjectFileHeader header;
    const bool headerRead = header.Read(in);
    // Set once the file's bytes are in, so a refusal of its content leaves this file's index
    // behind; only a complete merge puts it back to 0.
    CurrentProject = k;
    const std::string invalid = fileName + " is not a valid Fragment project file!";
    if (!headerRead || !header.HasMagic()) {
      ShowError(invalid);
      return false;
    }
    // Tested before the full read so that a file of a refused version gets its own message rather
    // than the general one about an invalid file.
    if (!header.VersionRefusal().empty()) {
      ShowError(VersionRefusalMessage(fileName, header.Version));
      return false;
    }
    // The whole file is read before any of its samples joins: a damaged file adds nothing.
    auto project = std::make_unique<ClProject>();
    std::string message;
    if (!project->ReadFileImage(bytes, fileName, false, nullptr, message)) {
      ShowError(invalid);
      return false;
    }
    TakeProject(*project, k, path);
  }
  CurrentProject = 0;
  return true;
}

void ClMergeProjAnalysis::TakeProject(ClProject& project, int k, const std::string& path) {
  // Taken before anything is added: the samples of this project are exactly those from first up to
  // the new count, and the loops below rely on that.
  const int first = Samples.GetCount();
  ProcOptions.AddCopy(project.Options);
  // The samples are later pointed at these list copies, not at the scratch project's own panel and
  // size standard, which disappear with it after the call.
  ClPanel* panel = Panels.AddCopy(project.Panel);
  ClSizeStandard* standard = SizeStandards.AddCopy(project.SizeStandard);
  StandardDyes.push_back(project.StdColor);
  // A project without a panel name leaves the previous Panel standing, while the options, size
  // standard and dye below are replaced each time.
  if (!project.Panel.PanelName.empty()) Panel = project.Panel;
  Options = project.Options;
  SizeStandard = project.SizeStandard;
  StandardDye = project.StdColor;
  AnalysisType = project.AnalysisType;

  // The samples leave the scratch project without being deleted.
  std::vector<ClSample*> moved;
  moved.swap(project.Samples.GetVector());
  for (ClSample* s : moved) {
    s->ProjectIndex = k;
    Samples.Add(s);
  }
  // The first project with a non-zero dye count decides it for the whole merge.
  if (Samples.DyeCount == 0) Samples.DyeCount = project.Samples.DyeCount;
  // The size standard first: rebuilding the peak lists maps its peaks.
  const St_DataProcOptions& options = *ProcOptions.GetAt(k);
  for (int i = first; i < Samples.GetCount(); ++i) {
    ClSample* s = Samples.GetAt(i);
    s->SizeStandard = standard;
    s->SizingState.StandardDye = static_cast<uint8_t>(project.StdColor);
    s->SetProjectPanel(panel);  // a ladder keeps its own sub-panel of the project's panel
  }
  Samples.ApplyPanelToSamples(first);
  for (int i = first; i < Samples.GetCount(); ++i) Samples.GetAt(i)->SetDataRange(options.ValidDataStart, 0, StageRaw);
  St_ProjectGroup group;
  group.Count = Samples.GetCount() - first;
  group.Name = ExtractProjectName(path);
  Groups.push_back(group);
  // Name keeps the full path of the first project; the names in ProjectNames have their folders
  // cut off.
  if (k == 0) Name = path;
  ProjectNames.push_back(FileNameOf(path));
}

void ClMergeProjAnalysis::SetMergedPanelName() { MergedPanel->PanelName = kMergedPanelName; }

void ClMergeProjAnalysis::MergeMarkerBins(ClLocus& m, const ClLocus& p) {
  const std::vector<St_Allele*>& mb = m.GetVector();
  const std::vector<St_Allele*>& pb = p.GetVector();
  std::vector<St_Allele> merged;
  size_t i = 0, j = 0;
  // Both lists must already ascend by size. Merged bins 100 and 102 with project bins 100 and 101
  // give 100, 101, 102: the equal pair keeps the merged bin and advances both sides, then 101 goes
  // in before 102. A project bin even slightly below a merged one makes d negative and is kept
  // beside it.
  while (i < mb.size() && j < pb.size()) {
    const double d = double(pb[j]->Size) - double(mb[i]->Size);
    if (d < 0.0) {
      merged.push_back(*pb[j++]);
    } else if (d < 0.000001) {
      merged.push_back(*mb[i++]);
      ++j;
    } else {
      merged.push_back(*mb[i++]);
    }
  }
  for (; i < mb.size(); ++i) merged.push_back(*mb[i]);
  for (; j < pb.size(); ++j) merged.push_back(*pb[j]);
  // mb refers to m's own vector, so the result is gathered as values first; clearing any earlier
  // would take away the bins still being read.
  m.Clear();
  for (const St_Allele& bin : merged) m.Add(new St_Allele(bin));
}

void ClMergeProjAnalysis::BuildMergedPanel() {
  for (ClPanel* panel : Panels.GetVector()) {
    for (ClLocus* marker : panel->Loci.GetVector()) {
      ClLocus* same = nullptr;
      for (ClLocus* m : MergedPanel->Loci.GetVector())
        if (std::string(m->MarkerTitle) == marker->MarkerTitle) {
          same = m;
          break;
        }
      // The first marker of a name is copied in, and later ones of that name, even from the same
      // panel, contribute only their bins.
      if (same) MergeMarkerBins(*same, *marker);
      else MergedPanel->Loci.AddCopy(*marker);
    }
  }
}

void ClMergeProjAnalysis::Reset() {
  // The samples go first, while the panels and size standards they point to still exist.
  Samples.Clear();
  Samples.SetTotalCount(0);
  // The panel is emptied, not replaced, so a pointer from GetMergedPanel stays valid across a
  // reset.
  MergedPanel->Loci.Clear();
  MergedPanel->PanelName.clear();
  Groups.clear();
  Panels.Clear();
  SizeStandards.Clear();
  ProcOptions.Clear();
  StandardDyes.clear();
  CurrentProject = 0;
}

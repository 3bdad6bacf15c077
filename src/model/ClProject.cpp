// ClProject.cpp: construction, the two processing steps, the settings setters and change state.
#include "model/ClProject.h"

#include <algorithm>
#include <cctype>

#include "core/RunCursorSetup.h"
#include "panels/ClPanelManager.h"
#include "processing/calling/CallingContext.h"
#include "processing/pullup/PullUpPeaks.h"

// Holds the current project and moves its samples between the raw stage, step 0, and the called
// stage, step 1. The project keeps its own copies of the panel and size standard, and the samples
// point at those copies, so the setters must run whenever either changes. Importing returns the
// project to step 0, while adding files to a processed project also brings the new samples up to
// step 1. Calling code reads the current project through the hooks that SetCurrentProject
// installs.
ClProject* gCurrentProject = nullptr;

namespace {

// What calling and pull-up detection read of the current project.
bool CurrentProjectCallingContext(St_CallingContext& context) {
  // On false the context is left as the caller passed it.
  if (!gCurrentProject) return false;
  context.HasProject = true;
  context.SizeStandard = gCurrentProject->CurrentSizeStandard;
  context.Panel = gCurrentProject->CurrentPanel;
  context.RejectScore = gCurrentProject->Options.RejectScore;
  context.DoDiploidFilter = gCurrentProject->DiploidFilter.DoDiploidFilter != 0;
  return true;
}

const ClSizeStandard* CurrentProjectSizeStandard() {
  return gCurrentProject ? gCurrentProject->CurrentSizeStandard : nullptr;
}

}  // namespace

const char* const AnalysisTypeNames[kAnalysisTypeCount] = {
    "Fragment (Animal)", "SNaPshot", "AFLP", "MLPA", "Fragment (Plant)", "SNPlex", "HID"};

void SetCurrentProject(ClProject* project) {
  gCurrentProject = project;
  gCurrentSettings = project;
  SetCurrentProjectSink(project);
  // The sources are functions that read gCurrentProject at each call, so later changes of panel or
  // options are seen without installing them again. A null project removes them.
  SetCallingContextSource(project ? &CurrentProjectCallingContext : nullptr);
  SetCurrentSizeStandardSource(project ? &CurrentProjectSizeStandard : nullptr);
}

ClProject::ClProject() {
  LadderSampleIndex = -1;
  InitSteps();
}

ClProject::~ClProject() {
  // No hook may keep pointing at a destroyed project. The second branch covers a project that is
  // still the sink without being the current one.
  if (gCurrentProject == this) SetCurrentProject(nullptr);
  else if (CurrentProjectSink() == this) SetCurrentProjectSink(nullptr);
}

// The order gives the meaning of CurrentStep: 0 is the raw data, 1 the allele call.
void ClProject::InitSteps() {
  StepNames.push_back("Raw Data");
  StepNames.push_back("Allele Call");
}

// Appends to both lists in step, so equal indexes belong to the same sample; the caller's lists
// are not cleared first.
void ClProject::GetItems(int, std::vector<std::string>& names, std::vector<ClSample*>& data) {
  for (ClSample* s : Samples.GetVector()) {
    names.push_back(s->GetFileName());
    data.push_back(s);
  }
}

// From 0 to a later step processes everything; from 1 to 1 only repeats the calling. Other pairs,
// such as 0 to 0, compute nothing but still set the step, annotate the peaks and report a change.
bool ClProject::RunStep(int from, int to, ProgressBase* progress) {
  if (from < 0) return false;
  IsProcessing = true;
  CurrentStep = from;
  if (CurrentStep == 0 && to > 0) {
    // The coefficients reach the processed copy once per run: the raw traces are scaled for
    // the run and put back afterwards, so runs never compound and the raw stage stays as read.
    std::vector<DynMatrix> raw;
    if (DoRawDataCorrect) {
      raw.reserve(Samples.GetCount());
      for (ClSample* s : Samples.GetVector()) raw.push_back(s->RawData.Data);
      Samples.ScaleDyes(StageRaw, RawDataCoef);
    }
    // The result is kept rather than returned at once, because the raw traces must be put back
    // after a failed or cancelled run too.
    const bool ok = Samples.ProcessAll(Options, progress);
    if (DoRawDataCorrect)
      for (size_t i = 0; i < raw.size() && i < Samples.GetVector().size(); ++i)
        Samples.GetAt(static_cast<int>(i))->RawData.Data = raw[i];
    if (!ok) {
      IsProcessing = false;
      return false;
    }
    CurrentStep = 1;
  } else if (CurrentStep == 1 && to == 1) {
    if (!Samples.CallAlleles(Options, progress, nullptr, nullptr)) {
      IsProcessing = false;
      return false;
    }
  }
  AnnotatePeaksFromStandardComments();
  // Must be reset before SetModified, which does not notify while processing is under way.
  IsProcessing = false;
  SetModified(pcAllelesChanged);
  return true;
}

void ClProject::RefreshSamplePeakLists() { Samples.ApplyPanelToSamples(0); }

void ClProject::SetPanel(const ClPanel* panel) {
  CurrentPanel = nullptr;
  if (!panel) {
    Panel = ClPanel();
  } else {
    // Callers may pass the project's own panel, which needs no copy. A panel without a name is
    // stored but counts as none, so CurrentPanel stays null.
    if (panel != &Panel) Panel = *panel;
    if (!Panel.PanelName.empty()) CurrentPanel = &Panel;
  }
  // The samples must have the new pointer before their peak lists are rebuilt from it.
  Samples.SetPanel(CurrentPanel);
  RefreshSamplePeakLists();
}

void ClProject::SetSizeStandard(const ClSizeStandard* standard) {
  // Points sized under the standard being replaced belong to it; a load (no standard before)
  // or the same standard again keeps them as a calibration.
  const bool replaced = CurrentSizeStandard && (!standard || !CurrentSizeStandard->SizesAs(*standard));
  // The comparison above has to come before the copy below, since CurrentSizeStandard normally
  // points at SizeStandard, the very object that is overwritten.
  if (replaced)
    for (ClSample* s : Samples.GetVector())
      if (!s->SizingPoints.empty()) s->SizedUnderOtherStandard = true;
  CurrentSizeStandard = nullptr;
  if (!standard) {
    SizeStandard = ClSizeStandard();
  } else {
    if (standard != &SizeStandard) SizeStandard = *standard;
    CurrentSizeStandard = &SizeStandard;
  }
  // Samples share the project's copy, so an edit to SizeStandard reaches them without another
  // call.
  for (ClSample* s : Samples.GetVector()) s->SizeStandard = CurrentSizeStandard;
}

void ClProject::SetLadderIndex(int index) {
  LadderSampleIndex = index;
  ClSample* ladder = nullptr;
  // Any index outside the samples, such as -1, leaves the ladder null, and the loop below then
  // takes it from every sample.
  if (index >= 0 && index < Samples.GetCount()) {
    ladder = Samples.GetAt(index);
    ladder->SizingState.AllelicLadder = 1;
  }
  for (ClSample* s : Samples.GetVector()) s->LadderSample = ladder;
}

void ClProject::SetStandardColor(int dye) {
  // Without samples there is no dye count to clamp to; the stored colour is kept.
  if (Samples.DyeCount > 0 && dye >= Samples.DyeCount) dye = Samples.DyeCount - 1;
  // The same dye is kept in the project, the sample list and each sample. It is clamped first: dye
  // 5 with 4 dyes becomes 3.
  StdColor = dye;
  Samples.StandardDye = dye;
  for (ClSample* s : Samples.GetVector()) s->SizingState.StandardDye = static_cast<uint8_t>(dye);
}

void ClProject::SetValidDataRange(int start, int end, bool automatic) {
  Options.AutoRawDataRange = automatic ? 1 : 0;
  // Automatic mode overrides only the start; the end is taken as given.
  if (automatic) start = 0;
  Options.ValidDataStart = start;
  Options.ValidDataEnd = end;
  for (ClSample* s : Samples.GetVector()) s->SetDataRange(start, end, StageRaw);
}

namespace {
// Only a single file counts as a run, and case does not matter: "run7.smd" matches. The unsigned
// char parameter is needed because toupper is undefined for negative values.
bool IsSpectruMedixRun(const std::vector<std::string>& files) {
  if (files.size() != 1) return false;
  const size_t dot = files[0].find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = files[0].substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext == ".SMD" || ext == ".SMR";
}
}  // namespace

bool ClProject::ImportSampleFiles(const std::vector<std::string>& files, std::vector<int>& status,
                                  ProgressBase* progress) {
  if (IsSpectruMedixRun(files)) {
    if (!Samples.LoadSmrFile(files[0])) return false;
    CurrentStep = 0;
    // The run brings its own data range, so the first sample's range becomes the project's.
    if (Samples.GetCount() > 0) {
      int32_t start = 0, end = 0;
      Samples.GetAt(0)->GetDataRange(StageRaw, start, end);
      Options.ValidDataStart = start;
      Options.ValidDataEnd = end;
    }
    StdColor = Samples.StandardDye;
    IsModified = true;
    return true;
  }
  // A cancelled load keeps the samples it reached and returns 0: those are still a load.
  const int before = Samples.GetCount();
  if (Samples.LoadFiles(files, status, progress) < 1 && Samples.GetCount() <= before) return false;
  CurrentStep = 0;
  StdColor = Samples.StandardDye;
  IsModified = true;
  const std::string recorded = Samples.GetCount() > 0 ? Samples.GetAt(0)->Info.Panel : std::string();
  if (!recorded.empty()) {
    // CurrentPanel points into the panel library only until the next lines copy it and SetPanel
    // redirects it to the project's own copy. An unknown name keeps the panel already set.
    if (ClPanel* found = ClPanelManager::FindStandardPanel(recorded)) CurrentPanel = found;
  }
  if (CurrentPanel && CurrentPanel != &Panel) Panel = *CurrentPanel;
  SetPanel(CurrentPanel ? &Panel : nullptr);
  return true;
}

bool ClProject::AddSampleFiles(const std::vector<std::string>& files, std::vector<int>& status,
                               ProgressBase* progress) {
  // Also the index of the first new sample: with 8 before and 11 after, samples 8 to 10 are new.
  const int before = Samples.GetCount();
  if (IsSpectruMedixRun(files)) {
    if (!Samples.LoadSmrFile(files[0])) return false;
  } else if (Samples.LoadFiles(files, status, progress) < 1 && Samples.GetCount() <= before) {
    return false;
  }
  IsModified = true;
  // At the raw stage the new samples wait for the next run like the others.
  if (CurrentStep < 1) return true;
  std::vector<ClSample*> added;
  for (int i = before; i < Samples.GetCount(); ++i) {
    Samples.GetAt(i)->SetProjectPanel(CurrentPanel);
    added.push_back(Samples.GetAt(i));
  }
  AttachSamples(&added);
  return Samples.ProcessNewSamples(Options, AnalysisType, added, progress);
}

void ClProject::AttachSamples(const std::vector<ClSample*>* list) {
  // A null list stands for all samples.
  const std::vector<ClSample*>& samples = list ? *list : Samples.GetVector();
  for (ClSample* s : samples) {
    s->Panel = CurrentPanel;
    s->AlleleData.Panel = CurrentPanel;
    s->SizeStandard = CurrentSizeStandard;
    s->SetDataRange(Options.ValidDataStart, Options.ValidDataEnd, StageRaw);
  }
  // Both setters go over all samples, so the new ones receive the standard dye and ladder the
  // project already uses.
  SetStandardColor(StdColor);
  SetLadderIndex(LadderSampleIndex);
}

std::string ClProject::GetProjectName(const char* newPath, bool wholePath) {
  // A given path is stored before the name is formed, so the call renames the project and returns
  // the new name. An empty string clears the path; null leaves it alone.
  if (newPath) FilePath = newPath;
  if (wholePath || FilePath.empty()) return FilePath;
  const size_t cut = FilePath.find_last_of("\\/:");
  return cut == std::string::npos ? FilePath : FilePath.substr(cut + 1);
}

void ClProject::SetModified(int code) {
  __RunCursorSetup cursor;
  IsModified = code != 0;
  // Codes from 7 to 127 set the flag without notifying. Changes made during RunStep are held back
  // too, and its own final call reports them once.
  if (static_cast<int8_t>(code) < 7 && OnProjectChange && !IsProcessing) OnProjectChange(static_cast<int8_t>(code));
}

// ClSampleArray.cpp: loading files into samples with progress, and SpectruMedix runs.
#include "model/ClSampleArray.h"

#include <algorithm>

#include "core/ClLogManager.h"
#include "core/ProgressBase.h"
#include "core/UserMessages.h"
#include "model/ShellPrompts.h"
#include "tracefiles/Abidata.h"
#include "tracefiles/SmxImport.h"

namespace {

// A path without a separator is returned whole. One that ends in a separator gives an empty
// string, unlike ClSample::GetFileName.
std::string FileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// These hooks keep ListPosition equal to the sample's index. Adding touches the last sample only,
// while inserting or removing shifts everything from index on.
void ClSampleArray::OnAdd(ClSample*) { RenumberSamples(GetCount() - 1); }
void ClSampleArray::OnInsert(int index, ClSample*) { RenumberSamples(index); }
void ClSampleArray::OnRemove(int index, ClSample*) { RenumberSamples(index); }

void ClSampleArray::RenumberSamples(int first) {
  for (int i = std::max(first, 0); i < GetCount(); ++i) GetAt(i)->ListPosition = i;
}

ClSample* ClSampleArray::LoadSample(const std::string& path, std::string* reason) {
  ClSample* sample = AddNew();
  if (!sample->LoadFromFile(path)) {
    // The reason is copied before Remove, because the sample must not be used after it has left
    // the array.
    if (reason) *reason = sample->LoadError;
    Remove(sample);
    return nullptr;
  }
  return sample;
}

// Returns -1 for an empty list, with status untouched, 0 after a cancel even though samples loaded
// so far stay, and otherwise the number kept. status[i] ends as 1 only for a file whose sample is
// still in the array.
int ClSampleArray::LoadFiles(const std::vector<std::string>& paths, std::vector<int>& status,
                             ProgressBase* progressIn) {
  const int count = static_cast<int>(paths.size());
  if (count < 1) return -1;
  ProgressBase& progress = ProgressOrNull(progressIn);
  status.assign(paths.size(), 0);

  progress.Start("Loading Files...", true);
  progress.ShowProgress();
  const bool hadSamples = GetCount() > 0;
  if (!hadSamples) DyeCount = 0;
  // Samples already present fix the dye count, so files of another kind are then excluded without
  // a question. In an empty array DyeCount is 0 and the first loaded file sets it.
  bool decided = hadSamples;
  bool failed = false, cancelled = false;
  // Samples loaded by this call, with the index of their file, so a dye-count switch can drop them.
  std::vector<std::pair<ClSample*, int>> loaded;

  for (int i = 0; i < count; ++i) {
    progress.AddMessage(FileNamePart(paths[i]), i * 100 / count, true);
    std::string reason;
    ClSample* sample = LoadSample(paths[i], &reason);
    if (!sample) {
      status[i] = 0;
      // The reader's reason goes on the line, so a refused file says why.
      progress.EndMessage(false, reason.empty() ? nullptr : ("Failed: " + reason + ".").c_str());
      failed = true;
    } else {
      status[i] = 1;
      const int dyes = sample->GetDyeCount();
      if (DyeCount == 0) {
        DyeCount = dyes;
        progress.EndMessage(true, nullptr);
      } else if (DyeCount == dyes) {
        progress.EndMessage(true, nullptr);
      } else {
        // The user is asked once per call. Say the files have 4, 4, 5, 5 and 4 dyes and the user
        // picks 5 at the third: the first two are removed, the third and fourth stay, and the
        // fifth is excluded unasked. That makes 2 loaded and 3 failed.
        if (!decided) {
          DyeCount = ShellPrompts().ColorWarn(DyeCount, dyes);
          decided = true;
        }
        if (DyeCount != dyes) {
          Remove(sample);
          sample = nullptr;
          status[i] = 0;
          progress.EndMessage(false, "Color excluded!");
          failed = true;
        } else {
          // The user chose the new kind: everything this call loaded before goes.
          for (auto& [earlier, index] : loaded) {
            Remove(earlier);
            status[index] = 0;
          }
          // The entries point to removed samples and must go before another switch could use them.
          // The current sample is added afterwards and stays.
          loaded.clear();
          failed = true;
          progress.EndMessage(false, ("Change to load " + std::to_string(dyes) + "-color data.").c_str());
        }
      }
      if (sample) loaded.emplace_back(sample, i);
    }
    // Cancelling is looked at after a file is done, so the sample just loaded keeps its place and
    // status. Leaving by break, not return, lets the buffer release, the summary and the closing
    // of the progress display still run.
    if (progress.GetStatus() == -1) {
      progress.EndMessage(false, "User canceled!");
      cancelled = true;
      break;
    }
  }

  ReleaseAbiReadBuffer();
  const int kept = static_cast<int>(std::count(status.begin(), status.end(), 1));
  // Files never reached after a cancel are counted as failed too, since their status is still 0.
  const int notKept = count - kept;
  std::string summary = std::to_string(kept) + " samples loaded. ";
  if (notKept > 0) summary.append(" ").append(std::to_string(notKept)).append(" failed.");
  progress.AddMessage(summary, 100, true);
  progress.ShowElapsedTime();
  progress.CloseProgress();
  if (failed || cancelled || notKept > 0) progress.Finish();

  // The plate's standard dye is its first run's: the last dye of every run of up to five dyes
  // whose file says nothing else, the fifth (LIZ) of a six-dye J6 run, never its sixth.
  if (!hadSamples && GetCount() > 0) {
    ProcessingState = 0;
    StandardDye = GetAt(0)->SizingState.StandardDye;
  }
  return cancelled ? 0 : kept;
}

bool ClSampleArray::LoadSmrFile(const std::string& path) {
  const bool hadSamples = GetCount() > 0;
  std::string ext;
  size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) ext = path.substr(dot);
  // The cast matters: toupper is undefined for negative values, which a plain char can hold for
  // non-ASCII letters.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool smr = ext == ".SMR";

  SmxIOData* run = SmxLoadFile(path.c_str());
  // This is tested before any sample is added, so a failed import leaves the array as it was.
  if (!run) {
    // The run is the whole import: without a word the user would see an empty project.
    const std::string why = HasSmxImporter() ? "the SpectruMedix importer cannot read it"
                                             : "no SpectruMedix importer is installed";
    ClLogManager::Instance()->Log("Load", ("Cannot read '" + path + "': " + why).c_str());
    ShowMessageBox("Cannot read '" + path + "': " + why + ".", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  const int scans = run->Header.ScanCount;
  for (int i = 0; i < run->Header.CapillaryCount; ++i) {
    const SmxCapillary& cap = run->Capillaries[static_cast<size_t>(i)];
    ClSample* s = AddNew();
    s->SetFileType(TraceFileSpectruMedix);
    // Capillaries share one file, so the number, counted from 1, is what tells their paths and
    // names apart.
    s->FilePath = path + " - Cap " + std::to_string(i + 1);
    ClMatrix<float>& m = *s->RawData.Data.GetMatrix();
    m = cap.Trace;
    for (int r = 0; r < m.RowCount(); ++r)
      for (int c = 0; c < m.ColCount(); ++c) m[r][c] = std::min(m[r][c], 65535.0f);
    int32_t end = cap.ValidEnd;
    // With 5000 scans, an end of -1, 4999 or 6000 becomes 4999. The end is settled first because
    // the start is checked against it: a start of 4999 would then become 0.
    if (end < 0 || end >= scans - 1) end = scans - 1;
    int32_t start = cap.ValidStart;
    if (start < 0 || start >= end) start = 0;
    s->RawData.StartScan = start;
    s->RawData.EndScan = end;
    // Rows count from 0, so the last dye of the run is taken as the size standard.
    s->SizingState.StandardDye = static_cast<uint8_t>(run->Header.DyeCount - 1);
  }
  DyeCount = smr ? 4 : run->Header.DyeCount;
  if (!hadSamples) {
    ProcessingState = 0;
    StandardDye = DyeCount - 1;
    SourcePath = path;
  }
  // cap refers into the run, so the run may be released only after the loop has read every
  // capillary.
  ReleaseSmxIOData(run);
  return true;
}

void ClSampleArray::EstimateStartPositions() {
  // Each sample is searched with its own standard dye and size standard, not with the array's
  // StandardDye.
  for (ClSample* s : GetVector()) s->RawData.DetectValidDataRange(s->SizingState.StandardDye, s->SizeStandard);
}

void ClSampleArray::ScaleDyes(int stage, const float* factors) {
  for (ClSample* s : GetVector()) s->ScaleDyes(stage, factors);
}

// Samples disabled by the user and by processing are both left out. The list only borrows the
// pointers, so it is outdated once a sample is removed.
int ClSampleArray::GetEnabledSamples(std::vector<ClSample*>& list) const {
  list.clear();
  for (ClSample* s : GetVector())
    if (!s->IsDisabled()) list.push_back(s);
  return static_cast<int>(list.size());
}

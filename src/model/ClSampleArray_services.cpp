// ClSampleArray_services.cpp: processing samples added to a processed project, panel refresh,
// the allele text of all samples and the size-standard editor's "match all".
#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/ClFragConfig.h"
#include "core/ProgressBase.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/IntTrace.h"
#include "processing/sizing/SizeStandardMatch.h"

// Serves work around the main run: bringing added samples up to date, refreshing peak lists,
// writing peak tables and trying a size standard on every sample. Added samples take the same
// steps as in a full run, with the checks across samples last, and the plate check measures them
// against the whole array. Trying a standard replaces each sample's standard, sizing points and
// score, ranks the scores and picks a typical good sample, without calling alleles.
bool ClSampleArray::ProcessNewSamples(const St_DataProcOptions& options, int /*analysisType*/,
                                      const std::vector<ClSample*>& newSamples, ProgressBase* progressIn) {
  // Only state 0 returns here; the other states go on to process the samples.
  if (ProcessingState == 0) return true;
  ProgressBase& progress = ProgressOrNull(progressIn);
  FragConfig.IsOldCalibrationAsked = true;

  int base = 0, span = 90;
  if (!progress.IsShown()) {
    progress.Start("Data processing...", true);
    progress.EnableCancel(false);
    progress.ShowProgress();
  } else {
    base = std::max(0, progress.SetPosition(-1));
    span = std::max(0, 90 - base);
  }
  progress.AddMessage("Processing new samples...", base, true);

  const int n = static_cast<int>(newSamples.size());
  std::vector<bool> sized(newSamples.size(), false);
  const bool enhanced = gCurrentSettings && gCurrentSettings->DoEnhancedSubtract;
  int failed = 0;
  for (int i = 0; i < n; ++i) {
    ClSample* s = newSamples[static_cast<size_t>(i)];
    // Three samples over a span of 90 stand at 30, 60 and 90, with a step of 30.
    const int pos = base + (i + 1) * span / n, step = span / n;
    progress.AddMessage(s->GetFileName(), pos, true);
    s->ProcessRawData(options, StageSized);
    progress.SetPosition(pos + step / 3);
    bool error = false;
    bool ok = CallSizesGuarded(*s, options, error);
    sized[static_cast<size_t>(i)] = ok;
    progress.SetPosition(pos + 3 * step / 4);
    if (!ok) {
      // A sample without sizes gets no allele call, and its old results are cleared before the
      // failure is set.
      s->ResetAnalysis();
      s->SetFailure("Size Call Failed", true);
      ++failed;
    } else {
      // The size call has just emptied the sized stage; the baseline belongs on the traces the
      // alleles are called on, as in the full run.
      ok = CallAllelesGuarded(*s, options, enhanced, options.DoBaseline, error);
    }
    EndSampleLine(progress, *s, ok, error);
    progress.SetPosition(pos + step);
  }

  progress.AddMessage("Checking Calibration...", base + span, true);
  std::vector<bool> changed;
  // Passing newSamples keeps the flags in changed aligned with sized, as the recall below
  // requires.
  CheckCalibration(options, changed, options.SizeAlignMethod, &newSamples);
  RecallMovedSamples(newSamples, changed, sized, base + span, options, progress);
  CheckPlateSizing(newSamples, base + span, progress);

  progress.CloseProgress();
  std::string summary = std::to_string(n) + " samples processed. ";
  if (failed > 0) summary.append(" ").append(std::to_string(failed)).append(" failed");
  progress.AddMessage(summary, 100, true);
  progress.ShowElapsedTime();
  progress.Finish();
  ProcessingState = 3;
  return true;
}

int ClSampleArray::ApplyPanelToSamples(int first) {
  // A negative first starts at sample 0. The value returned is the size of the array, not the
  // number of samples refreshed.
  for (int i = std::max(first, 0); i < GetCount(); ++i) GetAt(i)->UpdatePeakLists();
  return GetCount();
}

bool ClSampleArray::ExportAlleleText(std::ostream& out, const bool* dyeFlags, bool shownColumnsOnly,
                                     bool skipDeleted) const {
  for (int i = 0; i < GetCount(); ++i) {
    const ClSample* s = GetAt(i);
    out << '\n' << "Sample: " << (i + 1) << ": " << s->GetFileName() << "\n\n";
    s->WritePeakTableText(out, dyeFlags, shownColumnsOnly, skipDeleted);
    out << '\n';
  }
  return true;
}

ClSample* ClSampleArray::MatchSizeStandard(ClSizeStandard* standard, int dye, ProgressBase* progressIn) {
  ProgressBase& progress = ProgressOrNull(progressIn);
  St_DataProcOptions options;
  // Only the baseline step stays on for this trial.
  options.DoSpikeRemoval = options.DoSaturateCorrect = options.DoSmooth = options.DoPullup = 0;
  options.DoBaseline = 1;

  std::vector<std::pair<int16_t, int>> qualities;
  for (int i = 0; i < GetCount(); ++i) {
    ClSample* s = GetAt(i);
    s->SizeStandard = standard;
    s->ProcessRawData(options, StageSized);
    // Without a standard, or with a dye outside the data's rows, the sample takes the else branch
    // and scores 0.
    if (standard && dye >= 0 && dye < s->SizeData.Data.GetRowCount()) {
      std::vector<int> trace = TruncatedRow(s->SizeData.Data, dye);
      std::vector<int> positions;
      uint16_t raw = 0;
      if (!FindSizeStandardMatch(*standard, trace, positions, s->SizeData.StartScan, s->SizeData.EndScan, s->SizingPoints,
                                 s->SizingState.Quality, raw, false, nullptr, nullptr)) {
        s->SizingState.Quality = 0;  // a failed match ranks below every matched sample
      } else {
        // Ranked and shown by its sizing quality, as after a run.
        s->SizeData.CandidateScans = positions;
        s->SizeData.AssessSizing(*standard, dye, s->SizingPoints);
        s->SizingAssessment = s->SizeData.Quality;
        // The raw match score is saved before Quality is overwritten with the assessed score on
        // the next line.
        s->SizeMatchScore = s->SizingState.Quality;
        // At least 1, so that even a poor match ranks above a failed one at 0.
        s->SizingState.Quality = std::max<int16_t>(1, s->SizingAssessment.score);
      }
    } else {
      s->SizingState.Quality = 0;
    }
    // The index travels with the score, since sorting separates a score from its list position.
    qualities.emplace_back(s->SizingState.Quality, i);
  }
  std::sort(qualities.begin(), qualities.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // Only the best third is considered: ten samples give three. With fewer than three samples the
  // top-ranked one is returned directly.
  const int t = GetCount() / 3;
  if (t < 1) {
    progress.CloseProgress();
    return qualities.empty() ? nullptr : GetAt(qualities.front().second);
  }
  double mean = 0;
  for (int k = 0; k < t; ++k) mean += qualities[static_cast<size_t>(k)].first;
  mean /= t;
  double sum = 0;
  for (int k = 0; k < t; ++k) sum += std::pow(qualities[static_cast<size_t>(k)].first - mean, 2);
  // Top scores of 95, 90 and 70 have mean 85 and squared deviations of 350 in all, so d is about
  // 6.2. The limit below is then 7.2: 95 lies 10 away and is passed over, while 90 lies 5 away and
  // is returned. The added 1.0 lets equal scores, where d is 0, pass the strict comparison.
  const double d = std::sqrt(sum) / t;
  for (int k = 0; k < t; ++k)
    if (std::abs(qualities[static_cast<size_t>(k)].first - mean) < d + 1.0) return GetAt(qualities[static_cast<size_t>(k)].second);
  // Reached when the scores lie too far apart: 100 and 0 are both 50 from their mean, beyond a
  // limit of about 36.
  return nullptr;
}

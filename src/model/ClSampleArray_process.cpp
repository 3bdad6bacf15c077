// ClSampleArray_process.cpp: the processing run over all samples, the calibration check and
// calling over many samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "processing/sizing/PlateSizing.h"
#include "processing/sizing/SizeStandardMatch.h"
#include "core/ProgressBase.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "model/PeakFilterWorkbook.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "panels/ClSizeStandard.h"

namespace {

// Runs the analysis over many samples and reports each on its own progress line. A full run takes
// every sample through raw processing, size call and allele call, then compares the samples with
// each other: the calibration check may move sizing points, moved samples have their alleles
// called again, and the plate check adjusts scores. Flags are passed between these steps by list
// position, so the sample list must keep its order during a run. Exceptions from one sample's size
// or allele call are turned into a failed result and the loop goes on, while a failure elsewhere
// in the full run ends it.
std::string DescribeException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown error";
  }
}

// The project's note (its panel never adjusted to a ladder of it) as the run's last line before
// its summary, where the user still reads it, and in the log.
void AddRunNote(ProgressBase& progress) {
  const std::string note = CurrentProjectRunNote();
  // An empty note means there is nothing to tell, so neither the window nor the log gets a line.
  if (note.empty()) return;
  progress.AddMessage(note, progress.SetPosition(-1), true);
  ClLogManager::Instance()->Log("Panel", note.c_str());
}

}  // namespace

// The order of the tests matters: success first, then an exception, and only then the stored
// reason of a failed size call. A failure without such a reason, for example an allele call that
// returned false, ends with the plain failure mark.
void ClSampleArray::EndSampleLine(ProgressBase& progress, const ClSample& sample, bool ok, bool error) {
  if (ok) {
    // A match that left sizes unmatched, bends or scores below the fair range: the line says
    // so, as the sample's icon does.
    const std::string remark = SizingRemark(sample);
    const std::string text = "Completed (" + remark + ").";
    progress.EndMessage(true, remark.empty() ? nullptr : text.c_str());
  } else if (error) {
    progress.EndMessage(false, "Error occured");
  } else if (const std::string why = SizeMatchFailureText(sample.SizeCallFailure, sample.FailedSizeScore);
             !why.empty()) {
    // A failed size call names the step that failed and why, in the line and in the log.
    const std::string text = "Failed: size call, " + why + ".";
    progress.EndMessage(false, text.c_str());
    ClLogManager::Instance()->Log("Sizing", ("Size call of '" + sample.FilePath + "' failed: " + why).c_str());
  } else {
    progress.EndMessage(false, nullptr);
  }
}

// Works in two passes over the checked samples. The first lowers the score of runs that disagree
// with the plate's reference; the second picks a strong reference again and raises the score of
// runs that agree with it. The reference is sought among all samples of the array, so a few newly
// added ones are still measured against the whole plate.
int ClSampleArray::CheckPlateSizing(const std::vector<ClSample*>& checked, int position, ProgressBase& progress) {
  // A run counts only with a standard, an enabled sample, at least three sizing points and a score
  // of 1 or more.
  auto sized = [](const ClSample* s) {
    return s->SizeStandard && !s->IsDisabled() && s->SizingPoints.size() >= 3 && s->SizingState.Quality >= 1;
  };
  const std::vector<ClSample*>& all = GetVector();
  std::vector<std::vector<St_Point>> runs;
  std::vector<int> scores;
  int ladder = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    const ClSample* s = all[i];
    // Unusable samples get an empty run instead of being left out, so that an index into runs is
    // also an index into all.
    runs.push_back(sized(s) ? s->SizingPoints : std::vector<St_Point>{});
    scores.push_back(s->SizingState.Quality);
    // The first sample that is its own LadderSample is taken as the ladder; ladder stays -1 when
    // there is none.
    if (ladder < 0 && s->LadderSample == s) ladder = static_cast<int>(i);
  }
  const int reference = ChoosePlateReference(runs, scores, ladder);
  if (reference < 0) return 0;
  const ClSample* ref = all[size_t(reference)];
  int flagged = 0;
  std::set<const ClSample*> off;
  for (ClSample* s : checked) {
    // Sizing points are compared only between samples that share the same standard object, and the
    // reference is not compared with itself.
    if (s == ref || !sized(s) || s->SizeStandard != ref->SizeStandard) continue;
    const St_PlateFit fit = FitOntoReference(ref->SizingPoints, s->SizingPoints);
    // With too few common fragments there is no verdict, so the run is left as it was.
    if (fit.common < kPlateMinimumCommon || AgreesWithReference(fit)) continue;
    ++flagged;
    off.insert(s);
    // The minimum can only lower a score: 92 falls to the flagged score, while a run that already
    // stood below it keeps its own.
    s->SizingState.Quality = std::min<int16_t>(s->SizingState.Quality, kPlateFlaggedScore);
    SetCurrentProjectModified(ChangeSizing);
    char where[96];
    // worstTenths holds tenths of a base pair, so 2500 prints as 250.
    std::snprintf(where, sizeof where, "%g bp lies %.1f fragment steps off ", fit.worstTenths / 10.0, fit.worstSteps);
    const std::string away = where + ref->GetFileName();
    const std::string text = "Sized on other fragments than the rest of the plate (size score " +
                             std::to_string(s->SizingState.Quality) + "; " + away + ").";
    progress.AddMessage(s->GetFileName(), position, true);
    progress.EndMessage(false, text.c_str());
    ClLogManager::Instance()->Log(
        "Sizing", ("'" + s->FilePath + "' was sized on other fragments than the rest of the plate: " + away).c_str());
  }
  // A good run vouches for the smooth, unique matches that agree with it: what else their
  // standard dye carries cannot make them wrong. Their line is written again with the score they
  // now keep.
  std::vector<int> good = scores;
  // Scores below the vouching limit become 0 but keep their place, so the index returned below
  // still points into all.
  for (int& score : good)
    if (score < kVouchingReferenceScore) score = 0;
  const int vouching = ChoosePlateReference(runs, good, ladder);
  // The flags of the first pass stand even when no run is good enough to vouch.
  if (vouching < 0) return flagged;
  ref = all[size_t(vouching)];
  for (ClSample* s : checked) {
    if (s == ref || !sized(s) || s->SizeStandard != ref->SizeStandard || off.count(s)) continue;
    // Vouching can only raise a score; a run already at or above its vouchedScore is passed over
    // and gets no second line.
    if (!s->SizingAssessment.vouchable || s->SizingState.Quality >= s->SizingAssessment.vouchedScore) continue;
    const St_PlateFit fit = FitOntoReference(ref->SizingPoints, s->SizingPoints);
    // Here too few common fragments count against the run, since a raised score needs positive
    // agreement.
    if (fit.common < kPlateMinimumCommon || !AgreesWithReference(fit)) continue;
    // A peak beside a matched fragment may be the fragment itself: the plate says which.
    if (!PlateKeepsPeakChoices(ref->SizingPoints, s->SizingPoints, s->SizingAssessment.competing)) continue;
    // The assessment and the sample's Quality must carry the same score, and both are set before
    // SizingRemark builds the new line from the sample.
    s->SizingAssessment.vouched = true;
    s->SizingAssessment.score = s->SizingAssessment.vouchedScore;
    s->SizingState.Quality = s->SizingAssessment.vouchedScore;
    SetCurrentProjectModified(ChangeSizing);
    progress.AddMessage(s->GetFileName(), position, true);
    const std::string text = "Completed (" + SizingRemark(*s) + ").";
    progress.EndMessage(true, text.c_str());
    ClLogManager::Instance()->Log(
        "Sizing", ("'" + s->FilePath + "' agrees with '" + ref->FilePath + "': size score " +
                   std::to_string(s->SizingState.Quality) + " whatever else its standard dye carries").c_str());
  }
  return flagged;
}

// Error is only ever set to true here, so the caller must start it at false. It tells an exception
// apart from a size call that returned false; both come back as false.
bool ClSampleArray::CallSizesGuarded(ClSample& sample, const St_DataProcOptions& options, bool& error) {
  try {
    return sample.CallSizes(options);
  } catch (...) {
    error = true;
    return false;
  }
}

bool ClSampleArray::CallAllelesGuarded(ClSample& sample, const St_DataProcOptions& options, bool enhancedBaseline,
                                       bool baseline, bool& error) {
  try {
    // The baseline step sits inside the try block, so an exception from it also counts as a failed
    // allele call, and the alleles are then not called.
    if (baseline) sample.AlleleData.SubtractBaseline(enhancedBaseline);
    return sample.CallAlleles(options, nullptr);
  } catch (...) {
    error = true;
    return false;
  }
}

// The three lists run in parallel: moved[i] and sized[i] belong to samples[i]. Entries beyond the
// end of moved are not looked at, and a missing entry in sized counts as not sized.
void ClSampleArray::RecallMovedSamples(const std::vector<ClSample*>& samples, const std::vector<bool>& moved,
                                       const std::vector<bool>& sized, int start, const St_DataProcOptions& options,
                                       ProgressBase& progress) {
  const int c = static_cast<int>(std::count(moved.begin(), moved.end(), true));
  // Besides saving work, this keeps the divisions by c below from dividing by zero.
  if (c == 0) return;
  const int step = 10 / c;
  int k = 0;
  for (size_t i = 0; i < samples.size() && i < moved.size(); ++i) {
    if (!moved[i]) continue;
    // The moved samples share ten points of progress. With start 90 and four moved samples the
    // lines stand at 92, 95, 97 and 100.
    const int pos = start + (k + 1) * 10 / c;
    progress.AddMessage(samples[i]->GetFileName(), pos, true);
    if (i < sized.size() && sized[i]) {
      bool error = false;
      // The baseline step is left off, because the run's first allele call has already made it
      // when options.DoBaseline was set.
      const bool ok = CallAllelesGuarded(*samples[i], options, false, false, error);
      // A plain failure leaves the line without an ending; a call ends as the run's own line does,
      // with the score the moved points give when it is not good.
      if (ok || error) EndSampleLine(progress, *samples[i], ok, error);
    }
    ++k;
    progress.SetPosition(pos + step);
  }
}

void ClSampleArray::ResetAllAnalyses(bool keep) {
  if (keep) return;
  for (ClSample* s : GetVector()) s->ResetAnalysis();
}

int ClSampleArray::CheckCalibration(const St_DataProcOptions& options, std::vector<bool>& outcomes, int method,
                                    const std::vector<ClSample*>* list) {
  std::vector<ClSample*> samples = list ? *list : GetVector();
  const size_t n = samples.size();
  // An empty list returns before outcomes is touched, so outcomes keeps whatever the caller had in
  // it.
  if (n == 0) return 0;
  // Every flag is false before the early returns below, so callers can index outcomes by sample
  // even when nothing was checked.
  outcomes.assign(n, false);
  if (GetCount() == 0 || !GetAt(0)->SizeStandard) return 0;
  // The sizes come from the array's first sample, also when list names other samples, so that all
  // of them are checked against one set.
  const ClSizeStandard& standard = *GetAt(0)->SizeStandard;
  std::vector<float> enabled;
  // A size without a matching flag counts as switched off.
  for (size_t i = 0; i < standard.sizes.size(); ++i)
    if (i < standard.flags.size() && standard.flags[i]) enabled.push_back(standard.sizes[i]);
  if (enabled.empty()) return 0;
  int changed = 0;
  for (size_t i = 0; i < n; ++i) {
    outcomes[i] = samples[i]->CheckCalibration(options, enabled, method);
    changed += outcomes[i];
  }
  return changed;
}

bool ClSampleArray::ProcessAll(const St_DataProcOptions& options, ProgressBase* progressIn) {
  ProgressBase& progress = ProgressOrNull(progressIn);
  // The state stays 0 until the run completes. After a cancel or a stop it is therefore still 0,
  // and ProcessNewSamples then does nothing.
  ProcessingState = 0;
  FragConfig.IsOldCalibrationAsked = false;

  unsigned base = 0, span = 90;
  if (!progress.IsShown()) {
    progress.Start("Data processing...", true);
    progress.ShowProgress();
  } else {
    // A window that is already open belongs to a larger job, so this run continues from its
    // position: at 30, base is 30 and span 60. Negative positions become 0 before the cast, and
    // span stops at 0 instead of wrapping round as an unsigned value.
    base = static_cast<unsigned>(std::max(0, progress.SetPosition(-1)));
    span = base < 90 ? 90 - base : 0;
  }
  progress.AddMessage("Processing Samples...", static_cast<int>(base), true);

  const unsigned n = static_cast<unsigned>(GetCount());
  std::vector<bool> sized(n, false);
  // Samples this run has re-processed; a cancel clears only these, so the results of samples
  // the run never reached (and their manual edits) survive.
  std::vector<ClSample*> touched;
  int failed = 0, skipped = 0;
  const bool enhanced = gCurrentSettings && gCurrentSettings->DoEnhancedSubtract;

  // A failure that is not one sample's (raw processing, the calibration check, the workbook)
  // ends the run cleanly: the reason on the last line, the window closed, false.
  try {
    for (unsigned i = 0; i < n; ++i) {
      if (progress.GetStatus() == -1) break;
      ClSample* s = GetAt(static_cast<int>(i));
      // Multiplying before dividing keeps the steps even: four samples over a span of 90 stand at
      // 22, 45, 67 and 90. With no samples the loop is not entered, so n is never 0 here.
      const unsigned pos = (i + 1) * span / n + base;
      const unsigned step = span / n;
      progress.AddMessage(s->GetFileName(), static_cast<int>(pos), true);
      const bool userDisabled = s->IsUserDisabled();
      // Entered before the first step that changes the sample, so a cancel during its processing
      // clears it too.
      touched.push_back(s);
      s->ProcessRawData(options, StageSized);
      progress.SetPosition(static_cast<int>(pos + step / 3));

      bool error = false;
      bool ok = CallSizesGuarded(*s, options, error);
      sized[i] = ok;
      progress.SetPosition(static_cast<int>(pos + step * 3 / 4));

      // A sample the user disabled goes through the same calls, but its failure mark is left alone
      // and it counts as skipped, not failed.
      if (!userDisabled) {
        if (!ok) {
          s->ResetAnalysis();
          s->SetFailure("Size Call Failed", true);
          // Only failed size calls are counted; a failed allele call shows on the sample's line
          // but not in the summary.
          ++failed;
        } else if (s->IsDisabled()) {
          // A sample disabled by something other than the user, such as an earlier failed size
          // call, comes back once its sizing succeeds.
          s->ClearFailure();
        }
      }
      // Alleles need sizes, so this runs only after a good size call. The variable error is shared
      // by both calls and keeps an exception from the first.
      if (ok) ok = CallAllelesGuarded(*s, options, enhanced, options.DoBaseline, error);
      if (userDisabled) {
        progress.EndMessage(false, "User Disabled.");
        ++skipped;
      } else {
        EndSampleLine(progress, *s, ok, error);
      }
      progress.SetPosition(static_cast<int>(pos + step));
    }

    if (progress.GetStatus() != -1) {
      progress.AddMessage("Checking Calibration...", static_cast<int>(base + span), true);
      std::vector<bool> moved;
      // Compares samples, so it has to wait until all are sized. The null list means the whole
      // array, which keeps moved in step with sized.
      CheckCalibration(options, moved, options.SizeAlignMethod, nullptr);
      RecallMovedSamples(GetVector(), moved, sized, static_cast<int>(base + span), options, progress);
      // Comes after the calibration check because it compares the sizing points, which that check
      // may have moved.
      CheckPlateSizing(GetVector(), static_cast<int>(base + span), progress);
      span += 10;
      progress.SetPosition(static_cast<int>(span));
    }

    ClPanel* panel = CurrentProjectPanel();
    if (progress.GetStatus() != -1 && FragConfig.ExportPeakFilter && panel) {
      progress.AddMessage("Export Peak Filter Excel File...", 0, true);
      std::string error;
      // A workbook that cannot be written is reported, but the run still counts as complete; only
      // an exception stops it.
      if (!WritePeakFilterWorkbook(PeakFilterWorkbookPath(), *this, *panel, error)) {
        progress.EndMessage(false, error.c_str());
        ShowMessageBox("Cannot write the peak filter record: " + error, "Warning", MsgBox::kOk);
      } else {
        progress.EndMessage(true, nullptr);
      }
    }
  } catch (...) {
    // Unlike a cancel, a stop does not reset the samples already reached.
    std::string why = DescribeException(std::current_exception());
    progress.AddMessage("Processing stopped: " + why, progress.SetPosition(-1), true);
    progress.EndMessage(false, nullptr);
    progress.CloseProgress();
    progress.Finish();
    return false;
  }

  progress.CloseProgress();
  if (progress.GetStatus() == -1) {
    progress.EndMessage(false, "\nUser canceled");
    for (ClSample* s : touched) s->ResetAnalysis();
    return false;
  }
  AddRunNote(progress);
  // The count n includes failed and skipped samples. Ten samples with two failures and one skipped
  // give "10 samples processed.", then "2 failed, 1 skipped".
  std::string summary = std::to_string(n) + " samples processed. ";
  if (failed > 0) summary.append(" ").append(std::to_string(failed)).append(" failed");
  if (skipped > 0) summary.append(failed > 0 ? ", " : " ").append(std::to_string(skipped)).append(" skipped");
  progress.AddMessage(summary, 100, true);
  progress.ShowElapsedTime();
  progress.Finish();
  ProcessingState = 3;
  return true;
}

// Works on the sizing the samples already have; raw processing and the size call are not repeated.
bool ClSampleArray::CallAlleles(const St_DataProcOptions& options, ProgressBase* progressIn, const uint8_t* dyeMask,
                                const std::vector<ClSample*>* list) {
  ProgressBase& progress = ProgressOrNull(progressIn);
  BeginCurrentProjectProcessing();
  const std::vector<ClSample*> samples = list ? *list : GetVector();
  const unsigned n = static_cast<unsigned>(samples.size());
  progress.Start("Allele Calling...", true);
  progress.ShowProgress();
  bool finish = false, cancelled = false;
  unsigned done = 0;
  for (unsigned i = 0; i < n; ++i) {
    progress.AddMessage("Processing:  " + samples[i]->GetFileName(), static_cast<int>(i * 100 / n), true);
    bool ok = false;
    // An exception ends only this sample: ok stays false, its line reports the error and the loop
    // moves on.
    try {
      ok = samples[i]->CallAlleles(options, dyeMask);
    } catch (...) {
    }
    progress.EndMessage(ok, ok ? nullptr : "Error Occured!");
    done += ok;
    if (!ok || progress.GetStatus() == -1) finish = true;
    if (progress.GetStatus() == -1) {
      cancelled = true;
      break;
    }
  }
  progress.CloseProgress();
  if (cancelled) {
    progress.EndMessage(false, "\nUser canceled");
  } else {
    AddRunNote(progress);
    // Only samples whose call succeeded count as processed.
    progress.AddMessage(std::to_string(done) + " samples processed. ", 100, true);
    progress.ShowElapsedTime();
  }
  if (finish) progress.Finish();
  // Set after a cancel as well, because the samples called up to then keep their new alleles.
  ProcessingState = 3;
  EndCurrentProjectProcessing();
  SetCurrentProjectModified(ChangeAlleles);
  return !cancelled;
}

// Goes marker by marker, with all samples inside, so each marker gets one closing line with its
// count. The test for markers comes before processing is begun, so the early return leaves nothing
// to end.
bool ClSampleArray::CallMarkers(const St_DataProcOptions& options, ProgressBase* progressIn,
                                const ClPointerArray<ClLocus>& markers, const std::vector<ClSample*>* list) {
  if (markers.GetCount() == 0) return false;
  ProgressBase& progress = ProgressOrNull(progressIn);
  BeginCurrentProjectProcessing();
  const std::vector<ClSample*> samples = list ? *list : GetVector();
  const unsigned n = static_cast<unsigned>(samples.size());
  const unsigned m = static_cast<unsigned>(markers.GetCount());
  progress.Start("Marker Calling...", true);
  progress.ShowProgress();
  // The loop has no cancel test, so cancelling is switched off.
  progress.EnableCancel(false);
  for (unsigned i = 0; i < m; ++i) {
    ClLocus* marker = markers.GetAt(static_cast<int>(i));
    const int p = static_cast<int>(i * 100 / m);
    progress.AddMessage(std::string("Processing:  ") + marker->MarkerTitle, p, true);
    unsigned counted = 0;
    for (ClSample* s : samples) {
      try {
        s->CallMarkers(marker, options);
        // Reached only when the call did not throw, so the line can read "5 of 6" after one
        // exception.
        ++counted;
      } catch (...) {
      }
    }
    progress.AddMessage(std::to_string(counted) + " of " + std::to_string(n) + " samples processed successfully.", p,
                        true);
  }
  progress.CloseProgress();
  progress.ShowElapsedTime();
  ProcessingState = 3;
  EndCurrentProjectProcessing();
  SetCurrentProjectModified(ChangeAlleles);
  return true;
}

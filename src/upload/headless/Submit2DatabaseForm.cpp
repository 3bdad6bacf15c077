// Submit2DatabaseForm.cpp: states, ticks and the two button flows of the submit dialog.
#include "upload/headless/Submit2DatabaseForm.h"

#include "core/ProgressBase.h"
#include "core/RunCursorSetup.h"
#include "core/SystemHelpers.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/GenotypeUpload.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/UploadValues.h"

namespace {

St_FormMessage Warnning(const std::string& text) { return {text, "Warnning", MsgBox::kIconWarning}; }

// Restores the screen cursor it found, also when an upload throws.
class ScreenCursorKeeper {
 public:
  explicit ScreenCursorKeeper(int16_t shown) : saved_(GetScreenCursor()) { SetScreenCursor(shown); }
  ~ScreenCursorKeeper() { SetScreenCursor(saved_); }
  ScreenCursorKeeper(const ScreenCursorKeeper&) = delete;
  ScreenCursorKeeper& operator=(const ScreenCursorKeeper&) = delete;

 private:
  int16_t saved_;
};

}  // namespace

En_SampleState SampleUploadState(const ClSample& sample) {
  if (sample.IsDisabled() || sample.CountMarkersWithQuality(PeakUndetermined) > 0) return SampleDisabledOrUndetermined;
  if (!sample.HasNoCheckPeaks()) return SampleHasCheckPeak;
  if (!sample.IsAlleleCountValid()) return SampleBadAlleleCount;
  return SampleUploadable;
}

ui::Color SampleStateColor(En_SampleState state) {
  switch (state) {
    case SampleHasCheckPeak: return ui::Color::rgb(255, 128, 0);
    case SampleBadAlleleCount: return ui::Color::rgb(0, 128, 0);
    case SampleDisabledOrUndetermined: return ui::Color::rgb(255, 0, 0);
    default: return ui::Color::rgb(0, 0, 0);
  }
}

int ClSubmitOperations::SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& codes,
                                        ProgressBase* progress) {
  return ::SubmitGenotypes(samples, codes, progress);
}

int ClSubmitOperations::SubmitGenoImages(const std::vector<ClSample*>& samples, std::vector<int>& codes,
                                         ProgressBase* progress) {
  return ::SubmitGenoImages(samples, codes, progress);
}

Submit2DatabaseForm::Submit2DatabaseForm(ClProject& project) : project_(project) {
  for (ClSample* sample : project.Samples.GetVector()) {
    St_SubmitEntry entry;
    entry.text = sample->GetFileName();
    entry.sample = sample;
    entry.state = SampleUploadState(*sample);
    entry.checked = entry.state == SampleUploadable && sample->AllelesCalled;
    entries_.push_back(entry);
  }
}

bool Submit2DatabaseForm::IsBold(int index) const { return entries_[index].sample->AllelesCalled != 0; }

std::optional<St_FormMessage> Submit2DatabaseForm::ClickCheck(int current) {
  if (current < 0 || current >= Count()) return std::nullopt;
  St_SubmitEntry& entry = entries_[current];
  if (entry.state == SampleUploadable) return std::nullopt;
  entry.checked = false;
  static const char* const reasons[] = {
      "",
      "This sample contains checked allele peak.\nIt can not be uploaded to database.",
      "This sample contains more than 2 valid allele peaks or all allele peaks are not real peak of certain marker. "
      "It can not be uploaded to database.",
      "This sample is diabled or has undetermined allele peak.\nIt can not be uploaded to database.",
  };
  return St_FormMessage{reasons[entry.state], "Warning", MsgBox::kIconWarning};
}

void Submit2DatabaseForm::SelectDown(int current) {
  if (current < 0) return;
  for (int i = current; i < Count(); ++i) entries_[i].checked = entries_[i].state == SampleUploadable;
}

void Submit2DatabaseForm::UnselectDown(int current) {
  if (current < 0) return;
  for (int i = current; i < Count(); ++i) entries_[i].checked = false;
}

std::vector<ClSample*> Submit2DatabaseForm::TickedSamples() const {
  std::vector<ClSample*> ticked;
  for (const St_SubmitEntry& entry : entries_)
    if (entry.checked) ticked.push_back(entry.sample);
  return ticked;
}

std::optional<St_FormMessage> Submit2DatabaseForm::Submit(ProgressBase& progress, ClConnectionProbe& probe,
                                                          ClSubmitOperations& uploads) {
  if (project_.GetProjectName().empty()) return Warnning("Project Name is NULL. Please Save the Project First.");
  if (!project_.CurrentPanel) return Warnning("There is no panel in the project!");
  const std::vector<ClSample*> samples = TickedSamples();
  if (samples.empty()) return Warnning("There is no selected sample.");

  __RunCursorSetup busy;
  ScreenCursorKeeper arrow(crArrow);
  progress.Start("Upload Data to Database", true);
  progress.ShowProgress();
  const std::string url = GetWebServiceUrl();
  // The line shows no user-info the address may carry.
  progress.AddMessage("Check connection to " + HostAddressForDisplay(url), 0, true);
  if (!probe.IsReachableUnlessCancelled(HostAddressOf(url), progress)) {
    // A Cancel that ended the check says so, not that the host is down.
    if (progress.GetStatus() < 0) {
      progress.EndMessage(false, "\nUser canceled");
    } else {
      progress.AddMessage("Can't connect to database!", 0, true);
      progress.EndMessage(false, nullptr);
    }
    progress.CloseProgress();
    progress.Finish();
    return std::nullopt;
  }
  progress.EndMessage(true, nullptr);
  progress.AddMessage("Submiting Genotypes...", 0, true);
  std::vector<int> codes;
  if (uploads.SubmitGenotypes(samples, codes, &progress) == 0) {
    progress.AddMessage("There is no genotype submitted successfully!", 0, true);
    progress.EndMessage(false, nullptr);
    progress.CloseProgress();
    progress.Finish();
    return std::nullopt;
  }
  progress.AddMessage("Submiting GenoImage...", 0, true);
  try {
    uploads.SubmitGenoImages(samples, codes, &progress);
  } catch (...) {
    progress.AddMessage("Submiting Marker Image Sets failed...", 100, true);
  }
  progress.ShowElapsedTime();
  progress.CloseProgress();
  progress.Finish();
  return std::nullopt;
}

std::optional<St_FormMessage> Submit2DatabaseForm::SaveLocusImages() {
  const std::vector<ClSample*> samples = TickedSamples();
  if (samples.empty()) return std::nullopt;
  const std::string folder = GenoImageFolder();
  if (!folder.empty()) DeleteFolderFiles(folder, false);
  if (project_.CurrentPanel) {
    std::vector<uint8_t> buffer;
    for (ClSample* sample : samples)
      for (ClLocus* marker : project_.CurrentPanel->Loci.GetVector()) SaveGenoImage(*sample, *marker, buffer, true);
  }
  return St_FormMessage{"Successfully.\nPlease Check Image Files in the Folder:\n" + folder, "Save GenoImage",
                        MsgBox::kIconWarning};
}

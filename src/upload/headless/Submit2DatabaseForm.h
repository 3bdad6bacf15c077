// Submit2DatabaseForm.h: the submit dialog without its widgets: one entry per sample with its
// upload state, the tick rules, and the Submit and image-file flows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"

class ClConnectionProbe;
class ClProject;
class ClSample;
class ProgressBase;

// Why a sample can or cannot go to the database; the first rule that holds wins, in the order
// 3, 1, 2, else 0.
enum En_SampleState : uint8_t {
  SampleUploadable = 0,
  SampleHasCheckPeak = 1,         // a peak of quality Check
  SampleBadAlleleCount = 2,       // a marker with more than two Pass peaks, or none real
  SampleDisabledOrUndetermined = 3,  // disabled, or a peak Undetermined or Unknown
};
En_SampleState SampleUploadState(const ClSample& sample);
// Red, orange, green; black for an uploadable sample.
ui::Color SampleStateColor(En_SampleState state);

// What a handler asks the dialog to show (MsgBox flags of core/UserMessages.h).
struct St_FormMessage {
  std::string text;
  std::string caption;
  int flags = 0;
  bool operator==(const St_FormMessage&) const = default;
};

// The two uploads, so the flow can run against fakes; the program's are GenotypeUpload.h's.
class ClSubmitOperations {
 public:
  virtual ~ClSubmitOperations() = default;
  virtual int SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progress);
  virtual int SubmitGenoImages(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progress);
};

struct St_SubmitEntry {
  std::string text;  // the sample's file name
  ClSample* sample = nullptr;
  En_SampleState state = SampleUploadable;
  bool checked = false;
};

class Submit2DatabaseForm {
 public:
  // One entry per sample of the project in array order, ticked when uploadable and allele
  // called. The states are not recomputed afterwards.
  explicit Submit2DatabaseForm(ClProject& project);

  int Count() const { return static_cast<int>(entries_.size()); }
  const St_SubmitEntry& Entry(int index) const { return entries_[index]; }
  void SetChecked(int index, bool checked) { entries_[index].checked = checked; }
  // Drawn bold when the sample's alleles were called; in its state's colour.
  bool IsBold(int index) const;
  ui::Color TextColor(int index) const { return SampleStateColor(entries_[index].state); }

  // After the user toggled the tick of the current entry (mouse or keyboard): an entry that
  // cannot be uploaded loses its tick again and the reason comes back. Nothing for an index
  // outside the list.
  std::optional<St_FormMessage> ClickCheck(int current);
  // From the current entry to the last: ticked when uploadable, unticked otherwise; or all
  // unticked. Nothing without a current entry (negative).
  void SelectDown(int current);
  void UnselectDown(int current);
  std::vector<ClSample*> TickedSamples() const;

  // The Submit button. A project never saved, without a panel or with nothing ticked gives its
  // warning and sends nothing. Otherwise the progress window shows the connection check (by
  // probe), the genotypes and the images; the result stays in the window.
  std::optional<St_FormMessage> Submit(ProgressBase& progress, ClConnectionProbe& probe, ClSubmitOperations& uploads);
  // The hidden "Save Locus Image" button: the images of every ticked sample and marker of the
  // project's panel as files in a freshly emptied GenoImageFolder(). Nothing when none is ticked.
  std::optional<St_FormMessage> SaveLocusImages();

 private:
  ClProject& project_;
  std::vector<St_SubmitEntry> entries_;
};

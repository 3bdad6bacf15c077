// ClProject.h: the unit of work: samples, the settings that process them, comments and change state.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/ClFileSource.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "model/St_ProjectSettings.h"

class ClByteReader;
class ClByteSource;
class ClByteWriter;
class ProgressBase;
struct St_ProjectFileHeader;

// A step-driven process: named steps and the last one completed.
class ClStepProcess {
 public:
  ClStepProcess() = default;
  virtual void InitSteps() = 0;
  virtual ~ClStepProcess() = default;
  virtual void GetItems(int step, std::vector<std::string>& names, std::vector<ClSample*>& data) = 0;
  virtual bool RunStep(int from, int to, ProgressBase* progress) = 0;

  int GetCurrentStep() const { return CurrentStep; }
  const std::vector<std::string>& GetStepNames() const { return StepNames; }
  int GetStepCount() const { return static_cast<int>(StepNames.size()); }

  std::vector<std::string> StepNames;
  int32_t CurrentStep = -1;  // -1: no step completed
};

// Data another part of the program keeps in the project file under a tag of its own.
class ClAppData {
 public:
  virtual ~ClAppData() = default;
  virtual std::string GetTag() const = 0;  // 4 characters
  virtual void WriteToStream(ClByteWriter& out) = 0;
};

struct St_AppDataDescriptionRecord {
  char Tag[4] = {};
  int32_t Position = 0;
};

enum En_ProjectChange : int8_t {
  pcNone = 0,
  pcRawDataEdited = 2,
  pcSizingChanged = 3,
  pcAllelesChanged = 4,
  pcCommentsChanged = 5,
  pcSettingsChanged = 6,
  pcSampleStatusChanged = 7,
};

inline constexpr int kAnalysisTypeCount = 7;
extern const char* const AnalysisTypeNames[kAnalysisTypeCount];

class ClProject : public ClStepProcess, public St_ProjectSettings, public ClCurrentProjectSink {
 public:
  ClProject();
  ~ClProject() override;

  void InitSteps() override;
  void GetItems(int step, std::vector<std::string>& names, std::vector<ClSample*>& data) override;
  bool RunStep(int from, int to, ProgressBase* progress) override;

  void SetPanel(const ClPanel* panel) override;
  void SetSizeStandard(const ClSizeStandard* standard) override;
  void SetLadderIndex(int index) override;
  void SetStandardColor(int dye) override;
  void SetValidDataRange(int start, int end, bool automatic) override;

  bool ImportSampleFiles(const std::vector<std::string>& files, std::vector<int>& status, ProgressBase* progress);
  bool AddSampleFiles(const std::vector<std::string>& files, std::vector<int>& status, ProgressBase* progress);
  // Null: all samples.
  void AttachSamples(const std::vector<ClSample*>* list);
  // Moves the project panel onto the ladder sample's own alleles, as a lab does with kit bins
  // placed for another instrument (the ladder gets a sub-panel of the bins it fills), then calls
  // every sample again. A project not yet processed, or a ladder whose traces the enhanced
  // pull-up step cut before it became the ladder, is processed first. False with message, the
  // panel as it was, without a ladder sample or panel, when the ladder cannot be sized or shows
  // none of the panel's markers; false after a failed or cancelled run.
  bool AdjustPanelToLadder(ProgressBase* progress, std::string& message);
  // One line telling that the project's panel of bins was never adjusted to a ladder of this
  // project (no sample of it has a ladder sub-panel, which keeping a Major or Minor adjustment
  // and the ladder adjustment both leave): kit bins placed for another instrument can put calls
  // off by a repeat. Empty when adjusted, without a panel of bins, for SNaPshot and AFLP panels
  // (no repeats), and for a panel whose bins were made from samples (Automatically Create
  // leaves the traces' heights in its bins, where a kit's bins carry 0 or the ladder marks).
  // The run, the new call and the allele page all ask this one rule.
  std::string UnadjustedPanelNote() const;
  // With newPath, stores it first. The file-name part of FilePath, or all of it with wholePath.
  std::string GetProjectName(const char* newPath = nullptr, bool wholePath = false);

  // Change state (also reached through the current-project free functions).
  void SetModified(int code) override;
  void BeginProcessing() override { IsProcessing = true; }
  void EndProcessing() override { IsProcessing = false; }
  ClPanel* GetPanel() override { return CurrentPanel; }
  std::string RunNote() const override { return UnadjustedPanelNote(); }

  // The project file. A refused file changes nothing in the project; a failed save leaves the
  // previous file as it was.
  bool SaveToFile(const std::string& path, ProgressBase* progress);
  // proved: the stamp a passing CheckFile gave. While the file still bears it, it is read once,
  // straight into this project, and a file that fails even so leaves the project without
  // samples or comments, with the settings it had. Any other file is proved first.
  bool LoadFromFile(const std::string& path, ProgressBase* progress, const St_FileStamp* proved = nullptr);
  bool LoadFromFileLogged(const std::string& path, ProgressBase* log);
  // Reads the whole file as a load would, into no project: false with the message a load
  // would give ("... is not a valid ... project file!" for a foreign or cut file). Nothing of
  // the program's state changes either way.
  // reason, when given, says in the user's words why the file was refused; stamp, when given,
  // gets the stamp of the file that passed, for the load that follows.
  static bool CheckFile(const std::string& path, std::string& message, std::string* reason = nullptr,
                        St_FileStamp* stamp = nullptr);
  // The whole file image as SaveToFile writes it.
  std::vector<uint8_t> BuildFileImage(ProgressBase* progress);
  // Reads a file image; false with the message to report when it is refused. this is changed
  // only when the whole image reads cleanly.
  bool ReadFileImage(std::span<const uint8_t> bytes, const std::string& fileName, bool logged,
                     ProgressBase* progress, std::string& message);
  // The same from a source read in place, both passes from the one source. A source whose bytes
  // change between the passes so that the second fails gives "... is not a valid ... project
  // file!" and leaves the project without samples or comments, with the settings it had.
  bool ReadFileSource(ClByteSource& source, const std::string& fileName, bool logged, ProgressBase* progress,
                      std::string& message);

  // Services.
  bool CheckReady(std::string& message, bool show) const;
  void WriteReportHeader(std::ostream& out) const;
  bool UploadToDatabase(ProgressBase* progress);
  void AnnotatePeaksFromStandardComments();
  // One number per comment of the standard; false when a comment is empty or not a number.
  static bool ParseStandardCommentValues(const ClSizeStandard& standard, std::vector<double>& values);
  static void AnnotateSamplePeaks(ClSample& sample, const ClSizeStandard& standard, const std::vector<double>& values);
  static double InterpolatedValue(const std::vector<float>& sizes, const std::vector<double>& values, double size);

  // What the last successful read left out of the project's panels for values out of range
  // (bins, boundaries; an older build wrote inf back), as a notice for the user; empty when
  // nothing was.
  const std::string& LoadNotice() const { return loadNotice_; }

  // True when path is the file this project was read from or last saved to and the file there
  // has been written since (another window or program saved over it), so a save would lose
  // what that one wrote.
  bool ChangedSinceOpened(const std::string& path) const;

  std::string FilePath;
  bool IsProcessing = false;
  ClSampleArray Samples;
  std::vector<ClAppData*> AppData;  // not owned
  std::vector<St_AppDataDescriptionRecord> AppDataDescriptions;
  ClPanel* CurrentPanel = nullptr;                 // the settings' own copy or null
  ClSizeStandard* CurrentSizeStandard = nullptr;   // the settings' own copy or null
  std::string Comments;
  bool IsModified = false;
  std::function<void(int8_t)> OnProjectChange;
  uint16_t FileLocaleId = 0;  // locale word of the file read last; recorded only

 private:
  void ClearForLoad();
  // Each pass reads a fresh reader from the image's start.
  // proved: the bytes were proved already, so only the load reads them.
  bool ReadProved(const std::function<ClByteReader()>& open, const std::string& fileName, bool logged,
                  ProgressBase* progress, std::string& message, bool proved = false);
  bool ReadFileImageInto(ClByteReader& in, const std::string& fileName, bool logged, ProgressBase* progress,
                         std::string& message);
  void RefreshSamplePeakLists();
  // Why the last ReadFileImageInto refused its file, for the log.
  std::string refusal_;
  // The stamp FilePath's file had when it was read or saved here.
  St_FileStamp fileStamp_;
  std::string loadNotice_;
  static std::string LeftOutNotice(const std::string& fileName, const std::vector<std::string>& leftOut);
};

extern ClProject* gCurrentProject;
// Makes project current (null: none): the change reports, the current settings and the
// peak-score thresholds then follow it.
void SetCurrentProject(ClProject* project);

// The locale word of a project file header. Recorded for the project; the process locale is
// never switched, since every number in the file is binary and every conversion here is
// locale-independent.
uint16_t SetProjectLocale(const St_ProjectFileHeader& header);

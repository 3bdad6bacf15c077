// St_ProjectSettings.h: the settings of one analysis, its run templates and the current settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/records/St_DataProcOptions.h"

// The run-template name, the project's own copies of the panel and the size standard, the
// standard dye, the analysis type, the processing options with their flags, the raw-data
// coefficients, the ladder sample and the large-size sizing values. A project derives from it
// and overrides the five setters so that a change also reaches every sample.
class St_ProjectSettings {
 public:
  static constexpr size_t kTemplateNameSize = 64;  // at most 63 characters and the terminator

  St_ProjectSettings() = default;
  // Virtual so that a project deleted through its settings is destroyed whole.
  virtual ~St_ProjectSettings() = default;
  // Copies go through Assign, which runs the setters a project overrides.
  St_ProjectSettings(const St_ProjectSettings&) = delete;
  St_ProjectSettings& operator=(const St_ProjectSettings&) = delete;

  // Takes the source's settings; panel, size standard, ladder and standard dye through the
  // setters, the four large-size values from the preferences rather than from the source.
  St_ProjectSettings& Assign(const St_ProjectSettings& source);
  void ApplyPanel(const ClPanel* panel) { SetPanel(panel); }

  // Null resets to an empty default; the settings' own object changes nothing; anything else
  // is copied deeply.
  virtual void SetPanel(const ClPanel* panel);
  virtual void SetSizeStandard(const ClSizeStandard* standard);
  virtual void SetLadderIndex(int index) { LadderSampleIndex = index; }
  virtual void SetStandardColor(int color) { StdColor = color; }
  // Nothing here; a project passes the range on to its samples.
  virtual void SetValidDataRange(int /*start*/, int /*end*/, bool /*automatic*/) {}

  // One template section of the run-templates file. A missing section loads the INI defaults
  // and empty panel and size standard. False, with the reason in error and the settings
  // unchanged, for a name that cannot be a section or a file that cannot be read or written.
  bool LoadRunTemplate(const std::string& name, std::string* error = nullptr);
  bool SaveRunTemplate(const std::string& name, std::string* error = nullptr);
  // The "Default" section: the two flags, the options and the extra flags only.
  bool LoadDefaultOptions(std::string* error = nullptr);
  bool SaveDefaultOptions(std::string* error = nullptr);

  void SetTemplateName(const std::string& name);
  std::string GetTemplateName() const;

  char TemplateName[kTemplateNameSize] = {};
  ClPanel Panel;                  // "PanelType" of a template is its PanelName
  ClSizeStandard SizeStandard;    // "SizeType" is its name
  int32_t StdColor = 0;           // dye that carries the size standard
  int32_t AnalysisType = 0;       // index into the analysis-type table
  St_DataProcOptions Options;
  uint8_t DoEnhancedSubtract = 0;  // enhanced baseline subtraction
  uint8_t DoLargeSizeModify = 0;   // large-size sizing correction
  DiploidFilterRecord DiploidFilter;
  int32_t TargetStep = 0;          // last step a run executes: 0 raw data, 1 allele call
  uint8_t DoRawDataCorrect = 0;    // multiply each dye's raw data by its coefficient
  float RawDataCoef[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  int32_t LadderSampleIndex = -1;  // allelic-ladder sample, -1 for none
  uint8_t isUseLargeSizeFitPara = 0;
  int32_t SizeMax = 470;           // bp from which the large-size correction applies
  double Parabolic = 0.33;
  double Cubic = -0.25;
  // What the last read of a project file left out of its panel and sub-panels for a value out
  // of range (DescribeValuesOutOfRange); not copied by Assign.
  std::vector<std::string> PanelValuesLeftOut;
};

// The settings of the current project; null when none is current. The project navigator sets
// it when a project becomes current; peak quality reads its score thresholds.
extern St_ProjectSettings* gCurrentSettings;

// Reserved sections of the run-templates file besides the user's templates.
inline constexpr const char* kDefaultTemplateSection = "Default";
inline constexpr const char* kLastTemplateSection = "LastTemplate";

// "RunWizardTemplates.ini" in the data home, where templates are written. When that file is
// absent, templates are read from a read-only copy shipped in the program folder.
std::string GetRunTemplatesPath();
// The names of every section (the two reserved ones included); false when no file exists.
bool ListRunTemplates(std::vector<std::string>& names);
// False when no file exists, for a name that cannot be a section, or when writing fails.
bool DeleteRunTemplate(const std::string& name, std::string* error = nullptr);
// True when the name can be a template section: 1..63 characters, none of "[", "]", "=", CR
// or LF, no blank at either end; otherwise false with the reason.
bool IsValidTemplateName(const std::string& name, std::string* error = nullptr);

// CurrentProject.h: how code that changes project data reports it, without a project pointer.
#pragma once

#include <string>

class ClPanel;

// Change codes: 2 raw-trace corrections, 3 sizing, 4 allele calling, runs and allele edits,
// 5 project comments, 6 run-wizard settings, 7 sample status and sample comments.
enum En_ChangeCode {
  ChangeRawTraces = 2,
  ChangeSizing = 3,
  ChangeAlleles = 4,
  ChangeComments = 5,
  ChangeRunSettings = 6,
  ChangeSampleStatus = 7,
};

// What the current project does with these reports. The project installs itself when it is
// made current and removes itself when it stops being current or is destroyed.
class ClCurrentProjectSink {
 public:
  virtual ~ClCurrentProjectSink() = default;
  virtual void SetModified(int code) = 0;
  virtual void BeginProcessing() = 0;
  virtual void EndProcessing() = 0;
  // The project's panel; null when it has none.
  virtual ClPanel* GetPanel() { return nullptr; }
  // A line that a run or a new call of the project's samples ends with; empty for none.
  virtual std::string RunNote() const { return {}; }
};

// The current project's panel; null without a current project or panel.
ClPanel* CurrentProjectPanel();
// The current project's RunNote; empty without a current project.
std::string CurrentProjectRunNote();

void SetCurrentProjectSink(ClCurrentProjectSink* sink);
ClCurrentProjectSink* CurrentProjectSink();

// Each does nothing when no project is current.
void SetCurrentProjectModified(int code);
void BeginCurrentProjectProcessing();
void EndCurrentProjectProcessing();

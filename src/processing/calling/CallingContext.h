// CallingContext.h - what allele calling reads of the project a sample belongs to, passed in explicitly.
#pragma once

class ClPanel;
class ClSizeStandard;

// The calling steps take the project through this record rather than through a global, so a
// project that is not current (comparison, merge) is called with its own settings. Callers that
// pass none get the current project's, from the source the project code installs.
struct St_CallingContext {
  bool HasProject = false;  // false: no project; every peak is shown, no diploid filter
  const ClSizeStandard* SizeStandard = nullptr;  // the size standard in use; null = none
  ClPanel* Panel = nullptr;                      // the project's panel; null = none
  float RejectScore = 1.0f;                      // the project's reject score (display rule)
  bool DoDiploidFilter = false;
};

// Fills the record for the current project; false when no project is current.
using CallingContextSource = bool (*)(St_CallingContext& context);
void SetCallingContextSource(CallingContextSource source);
// The current project's record; the defaults above when no source is set or no project is current.
St_CallingContext CurrentCallingContext();
// The given record, or the current project's kept in scratch when none is given.
const St_CallingContext& ResolveCallingContext(const St_CallingContext* given, St_CallingContext& scratch);

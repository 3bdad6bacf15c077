// ClLibraryChooser.h: what the run wizard's "Template" page needs of the panel manager and the
// size-standard manager: to open them for a choice. A manager that is not there leaves its
// button disabled.
#pragma once

#include <string>

class ClSampleArray;
class St_ProjectSettings;

class ClLibraryChooser {
 public:
  virtual ~ClLibraryChooser() = default;
  // Shows the manager modally over the project's samples (and, for panels, the edited
  // settings), opened for a choice with selected chosen in it when not empty. True on OK, with
  // chosen = the manager's selection (empty when it has none).
  virtual bool Choose(ClSampleArray& samples, St_ProjectSettings& settings, const std::string& selected,
                      std::string& chosen) = 0;
  // Imports library files (panels only); true with the imported entry's name in chosen.
  virtual bool Import(std::string& /*chosen*/) { return false; }
};

// The two managers as the main window holds them; either may be null.
struct St_LibraryChoosers {
  ClLibraryChooser* panels = nullptr;
  ClLibraryChooser* sizeStandards = nullptr;
};

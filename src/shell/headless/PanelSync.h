// PanelSync.h: the start-up download of the species' panels from the laboratory database, as an
// interface the database client implements, and the warning each result gives.
#pragma once

#include <optional>
#include <string>

// Results: -3 the server cannot be reached, -2 an error while inserting or deleting panels,
// -1 no valid panel received, anything else success.
class ClPanelSynchronizer {
 public:
  virtual ~ClPanelSynchronizer() = default;
  virtual int SynchronizePanels() = 0;
  // Why the last run received no valid panel or could not write its panels, in lower case;
  // empty when it cannot tell.
  virtual std::string FailureReason() const { return {}; }
};

// Returns the previous one; null restores the default, which connects nowhere and answers 0.
ClPanelSynchronizer* SetPanelSynchronizer(ClPanelSynchronizer* synchronizer);
int SynchronizePanels();
// The installed synchronizer's reason for its last result ("" without one).
std::string SynchronizeFailureReason();

// The text of the warning ("Warning", warning icon, OK) a result gives; none for success. A
// reason given for "No valid panel received!" or for the error while inserting panels follows
// it as a line of its own.
std::optional<std::string> SynchronizeWarning(int result, const std::string& reason = {});

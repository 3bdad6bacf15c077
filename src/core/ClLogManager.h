// ClLogManager.h: the program's one log, its file beside the other data files, and the entry points.
#pragma once

#include <exception>
#include <string>

#include "core/ClLog.h"
#include "core/ClLogStore_TextFile.h"
#include "core/ClPointerArray.h"

// The global log, built on first use with one text-file store on LogFilePath(); every entry is
// written through to the file as it is made. An exit routine (or Destroy) deletes its stores.
class ClLogManager : public ClLog {
 public:
  static ClLog* Instance();
  // Flushes and destroys the global log if it was built; the next Instance() builds it anew.
  // Tests use it to start from an empty log under their own data folder.
  static void Destroy();
  // "<data home>/Allotrace.LOG"; empty when the data home cannot be known.
  static std::string LogFilePath();

  ~ClLogManager();

 private:
  ClLogManager();
  ClPointerArray<ClLogStore> stores_;
};

// Stands where a message box would be shown: logs text under caption and returns 0. The flags
// are not used. An observer installed with SetLogMessageBoxHook sees each call (the GUI may show
// it in a status line); it cannot change the result.
int LogMessageBox(const char* text, const char* caption, int flags);
using LogMessageBoxHook = void (*)(const char* text, const char* caption);
// Returns the previous hook; null removes it.
LogMessageBoxHook SetLogMessageBoxHook(LogMessageBoxHook hook);

// Logs a caught exception's message under "Exception".
void LogException(const std::exception& error);

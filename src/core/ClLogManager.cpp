// ClLogManager.cpp: the program's one log, its file beside the other data files, and the entry points.
#include "core/ClLogManager.h"

#include <cstdlib>

#include "core/AppFolders.h"

namespace {

ClLogManager* gLogManager = nullptr;
bool gExitRoutineRegistered = false;
LogMessageBoxHook gMessageBoxHook = nullptr;

}  // namespace

std::string ClLogManager::LogFilePath() {
  const std::string folder = AppFolders::DataHome();
  if (folder.empty()) return std::string();
  return folder + "/Allotrace.LOG";
}

ClLogManager::ClLogManager() {
  const std::string path = LogFilePath();
  if (!path.empty()) AppFolders::EnsureFolder(AppFolders::DataHome());
  stores_.Add(new ClLogStore_TextFile(path.c_str()));
  for (ClLogStore* store : stores_.GetVector()) AttachStore(store);
  // Each entry goes to the file as it is made, so the log tells what happened before a crash
  // or a kill (a 256-entry buffer left the file empty for most of a run).
  SetWriteThrough(true);
}

ClLogManager::~ClLogManager() {
  Flush();
  // Each store detaches itself as it is deleted.
  stores_.Clear();
}

ClLog* ClLogManager::Instance() {
  if (!gLogManager) {
    gLogManager = new ClLogManager();
    if (!gExitRoutineRegistered) {
      gExitRoutineRegistered = true;
      std::atexit(&ClLogManager::Destroy);
    }
  }
  return gLogManager;
}

void ClLogManager::Destroy() {
  delete gLogManager;
  gLogManager = nullptr;
}

int LogMessageBox(const char* text, const char* caption, int /*flags*/) {
  ClLogManager::Instance()->Log(caption, text);
  if (gMessageBoxHook) gMessageBoxHook(text ? text : "", caption ? caption : "");
  return 0;
}

LogMessageBoxHook SetLogMessageBoxHook(LogMessageBoxHook hook) {
  LogMessageBoxHook old = gMessageBoxHook;
  gMessageBoxHook = hook;
  return old;
}

void LogException(const std::exception& error) {
  ClLogManager::Instance()->Log("Exception", error.what());
}

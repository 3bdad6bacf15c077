// CompareProjectFile.cpp: the project reader with its message returned instead of only logged.
#include "compare/headless/CompareProjectFile.h"

#include <vector>

#include "core/FileIO.h"
#include "core/ProgressBase.h"
#include "model/ClProject.h"

// Loads a project file from disk and hands its bytes to the project's own reader, with progress
// shown around that step. A file that cannot be opened returns before any progress starts.
bool ReadCompareProject(ClProject& project, const std::string& path, ProgressBase* progress, std::string& message) {
  message.clear();
  std::vector<uint8_t> bytes;
  std::string error;
  if (path.empty() || !FileIO::ReadAll(path, bytes, error)) {
    message = "Fail to open project file: " + path;
    return false;
  }
  const size_t slash = path.find_last_of("/\\:");
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  // Stands in for a null progress, so the calls below need no test.
  NullProgress none;
  ProgressBase* p = progress ? progress : &none;
  p->Start("Load Project", false);
  p->ShowProgress();
  p->AddMessage("Loading project: " + fileName, 0, true);
  const bool ok = project.ReadFileImage(bytes, fileName, false, p, message);
  // A refused file leaves the project's earlier path in place, yet the progress is still completed
  // and closed.
  if (ok) project.FilePath = path;
  p->SetPosition(100);
  p->CloseProgress();
  return ok;
}

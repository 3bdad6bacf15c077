// ProjectUpload.cpp: the upload of several project files after the connection check.
#include "shell/headless/ProjectUpload.h"

#include "core/ProgressBase.h"
#include "model/ClProject.h"
#include "shell/headless/ServiceConnection.h"

// Runs a batch upload that a failed connection check ends before any project is touched. Later
// failures are reported only through progress, so true does not mean that every file was uploaded.
bool UploadProjectFiles(const std::vector<std::string>& paths, const std::string& serviceAddress,
                        const St_ConnectionCheck& check, ProgressBase& progress,
                        std::unique_ptr<ClProject>& uploadProject) {
  if (!CheckServiceConnection(progress, serviceAddress, check)) return false;
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    // Releases the previous project first; otherwise the new one would be built while the old
    // still existed.
    uploadProject.reset();
    uploadProject = std::make_unique<ClProject>();
    if (!uploadProject->LoadFromFileLogged(path, &progress) || !uploadProject->UploadToDatabase(&progress))
      progress.EndMessage(false, nullptr);
  }
  return true;
}

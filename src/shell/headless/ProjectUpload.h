// ProjectUpload.h: "Upload Projects to Database" without its windows: the connection check, then
// each listed project file read and uploaded in turn.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ClProject;
class ProgressBase;
struct St_ConnectionCheck;

// Stops before any file when the check fails. Each non-empty path is read into a fresh project
// (uploadProject, which keeps the last one) and uploaded; a file that cannot be read or uploaded
// ends its last line with "Failed." and the next one is tried. Returns whether it connected.
bool UploadProjectFiles(const std::vector<std::string>& paths, const std::string& serviceAddress,
                        const St_ConnectionCheck& check, ProgressBase& progress,
                        std::unique_ptr<ClProject>& uploadProject);

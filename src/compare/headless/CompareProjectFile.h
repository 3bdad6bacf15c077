// CompareProjectFile.h: reads the project file to compare with, keeping the reason of a refusal
// so that the window can show it.
#pragma once

#include <string>

class ClProject;
class ProgressBase;

// The file into project (which is changed only by a clean read), reporting to progress as the
// project reader does ("Load Project"); progress may be null. False with the message to show
// ("Fail to open project file: <path>" or the reader's own) when it is refused.
bool ReadCompareProject(ClProject& project, const std::string& path, ProgressBase* progress, std::string& message);

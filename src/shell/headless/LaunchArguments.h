// LaunchArguments.h: the laboratory system's launch argument, the optional project argument, and
// keeping the credential out of the process's visible command line.
#pragma once

#include <string>
#include <vector>

class ClFragConfig;

// The arguments after the program name. Succeeds for one argument of at least five ":"-separated
// fields (empty fields count): field 1 is the user name, field 2 the credential, field 3 the
// service address in Base64 (decoded up to its first zero byte), field 4 the species, field 5,
// when present, the extra value; field 0 and fields after 5 are not used. A second argument is
// accepted only when it names a project file (see ProjectArgument). On failure the launch fields
// of config are left as they were.
bool ParseCommandLine(const std::vector<std::string>& args, ClFragConfig& config);

// The project file named by the second argument when its extension, upper-cased, is ".KVF" or
// ".KFP"; empty otherwise. The launch argument itself is never taken as a path.
std::string ProjectArgument(const std::vector<std::string>& args);

// True when the name ends in ".KVF" or ".KFP", whatever the case.
bool IsProjectFileName(const std::string& path);

// Rewrites a launch argument in place so that its credential field (field 2) reads "***" (as
// many stars as the credential had bytes, at most three) and the freed bytes at the end are
// zeros; the other fields keep their text. argv is readable by every local user
// (/proc/<pid>/cmdline); the parsed copy lives on in memory only. Without a field 2, or with an
// empty one, nothing changes.
void ScrubLaunchArgument(char* argument);

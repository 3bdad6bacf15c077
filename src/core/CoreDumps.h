// CoreDumps.h: the running program keeps the launch credential in memory, so no core file and
// no other process of the user may read it there.
#pragma once

// Sets the core file size limit to 0 (soft and hard, so a child cannot raise it either) and
// marks the process not dumpable: the kernel then writes no core, not even to a pipe handler,
// and other processes of the user cannot attach to it or read its memory. Its own /proc files
// stay readable to it. True when both took.
bool DisableCoreDumps();

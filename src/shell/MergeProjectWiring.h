// MergeProjectWiring.h: the main window's "Merge Project" command.
#pragma once

class TFrmMain;

// Connects the command to the merge window.
void ConnectMergeProject(TFrmMain& main);
// The command's target is taken back (a test's own stays).
void DisconnectMergeProject();

// ProjectComparisonWiring.h: the main window's "Project Comparison" command.
#pragma once

class TFrmMain;

// Connects the command to the comparison window on the current project, with the progress
// window for reading the project to compare.
void ConnectProjectComparison(TFrmMain& main);
// Before the progress window goes: the command's target is taken back.
void DisconnectProjectComparison();

// ExportsWiring.h: the main window's "Output Trace Data", "Export Electropherogram ..." and
// "File Conversion" commands.
#pragma once

class TFrmMain;

// Registers the export and conversion windows as the commands' targets (a test's stay).
void ConnectExports(TFrmMain& main);
// Takes back what ConnectExports registered.
void DisconnectExports();

// ViewerToolBarWiring.h: what the viewers' tool bars reach in other parts of the program: the
// sample tool bar's all-colour browser, the size tool bar's "Size Calibration", the allele
// tool bar's progress window and panel editor.
#pragma once

class TFrmMain;

// The tool bars made afterwards get the commands (the main window calls it when it is built).
void ConnectViewerToolBars(TFrmMain& main);
// Takes them back (the main window's destructor).
void DisconnectViewerToolBars();

// PanelManagerWiring.h: the panel manager as the program keeps it: made once at start, behind
// the main window's "&Panel Editor", the "Template" page and the recall dialog's panel button.
#pragma once

#include <memory>

class ClProjectEditorForm;
class TFrmMain;

// The one manager (also PanelManagerDlg), reporting its re-calls to the progress window.
std::unique_ptr<ClProjectEditorForm> MakePanelManager();
// Connects the commands to the manager made by MakePanelManager (nothing for another form).
void ConnectPanelManager(TFrmMain& main, ClProjectEditorForm* manager);
// The commands' target is taken back (a test's own stays).
void DisconnectPanelManager();

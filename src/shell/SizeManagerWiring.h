// SizeManagerWiring.h: the size-standard manager as the program keeps it: made once at start,
// behind the main window's "&Size Template Editor" and the "Template" page's size button.
#pragma once

#include <memory>

class ClProjectEditorForm;
class TFrmMain;

// The one manager (also SizeManagerDlg), reporting its matches to the progress window.
std::unique_ptr<ClProjectEditorForm> MakeSizeManager();
// Connects the command to the manager made by MakeSizeManager (nothing for another form) and
// installs the libraries' name questions.
void ConnectSizeManager(TFrmMain& main, ClProjectEditorForm* manager);
// The command's target is taken back (a test's own stays).
void DisconnectSizeManager();

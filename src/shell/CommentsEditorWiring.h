// CommentsEditorWiring.h: the navigator's "Edit Comments" and "Disable" ask through the
// comments editor.
#pragma once

class TFrmMain;

// Registers the sample comment editor and the disable-reason prompt (a test's own stay).
void ConnectCommentsEditor(TFrmMain& main);
// Takes back what ConnectCommentsEditor registered.
void DisconnectCommentsEditor();

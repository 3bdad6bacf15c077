// DatabaseClientWiring.h: the laboratory database client in the running program: its set-up at
// start, the start-up panel download, the progress window of its uploads and "Upload Data to
// Database" (F6).
#pragma once

#include "shell/headless/ServiceConnection.h"

class TFrmMain;

// The client's check of the service host: its address cut (no user-info) and its TCP probe.
St_ConnectionCheck DatabaseConnectionCheck();

// Before the main window shows: the service namespace and the batch uploader, the progress
// window (ProgressDlg) for the submit dialog, the client behind SynchronizePanels(), and F6.
void ConnectDatabaseClient(TFrmMain& main);
// Before the progress window goes: nothing of the client points at the forms any more.
void DisconnectDatabaseClient();

// ReportPrintWiring.h: the main window's "Print Report" command and what printing sets aside.
#pragma once

class TFrmMain;

// Connects the command to the sample report on the navigator's allele-step samples, and lets
// printing disable the main window and hide the start page while it runs.
void ConnectReportPrint(TFrmMain& main);
// Before the main window goes: the command's target and the hooks are taken back.
void DisconnectReportPrint();

// UploadProgress.h: the progress window the submit dialog reports to. The program installs its
// progress dialog at start; until then the reports go nowhere.
#pragma once

class ProgressBase;

ProgressBase& UploadProgress();
// Null restores the silent default.
void SetUploadProgress(ProgressBase* progress);

// UploadProgress.cpp: the installed progress window, or one that reports nowhere.
#include "upload/headless/UploadProgress.h"

#include "core/ProgressBase.h"

namespace {
ProgressBase* g_progress = nullptr;
}  // namespace

ProgressBase& UploadProgress() { return ProgressOrNull(g_progress); }

void SetUploadProgress(ProgressBase* progress) { g_progress = progress; }

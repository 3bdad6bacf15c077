// PanelSynchronizer.h: at start, the panels of the user's species from the laboratory database
// become the standard panels (and customised ones), and the panel libraries are reloaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ClConnectionProbe;

// Results; the main window turns the failures into their warnings (shell/headless/PanelSync.h).
inline constexpr int kSyncPanelsDone = 1;
inline constexpr int kSyncPanelsNone = -1;        // no panel received, or the call failed
inline constexpr int kSyncPanelsWriteFailed = -2; // the new panel files could not be written
inline constexpr int kSyncPanelsUnreachable = -3;  // the service's host cannot be reached
// Received panels larger than this are refused by name (the largest kits are some 200 KB).
inline constexpr uint64_t kMaxReceivedPanelBytes = uint64_t(8) << 20;
// All received panels kept by one download, together. Every start reads them (and a panel file
// costs some 20 times its size in memory while it is read): 32 MiB holds some 160 of the largest
// kits, far more than any species has, and keeps a start within seconds.
inline constexpr uint64_t kMaxReceivedPanelsBytes = uint64_t(32) << 20;
// Called after a successful reload: the panel manager takes the current project's settings and
// rebuilds its tree. The program installs it with the panel manager; empty does nothing.
void SetPanelManagerRefresh(std::function<void()> refresh);

// Reachability of the service's host by ConnectionProbe(), then downloadPanels for the launch
// species. Type-0 panels become the standard folder of the data home
// (ClPanelManager::DownloadedPanelFolder), replacing it whole (where it is a link, the folder
// the link leads to is replaced and the link stays); other types are written into the
// customised folder, other files there kept. Every file is written before anything is replaced,
// each line feed as CR LF, the text cut after its last ">". Names that are empty or only dots,
// that hold "/", "\", ":" or control characters (a NUL too: the call marks it), or whose file
// name would pass NAME_MAX bytes, panels larger than kMaxReceivedPanelBytes, texts
// that do not read as a panel, and panels past kMaxReceivedPanelsBytes in all are refused and
// logged once each, by name;
// a repeated name keeps the later usable panel. When no usable panel is left, the result is
// kSyncPanelsNone and nothing changes; on any failure the folders and libraries stay as they
// were. Staging folders that a sync killed part-way left are removed first, even when the host
// cannot be reached. The program's
// start-up SynchronizePanels() reaches this through the shell's ClPanelSynchronizer.
int SynchronizeServicePanels();
int SynchronizeServicePanels(ClConnectionProbe& probe);
// Why the last SynchronizeServicePanels returned kSyncPanelsNone, starting in lower case: the call's failure (the
// HTTP status and the service's fault text, a time-out), no panel sent, or every panel refused;
// or why it returned kSyncPanelsWriteFailed: what could not be written or moved.
std::string ServicePanelsFailureReason();

// The file text of a received panel: at most length bytes of contents (none for a negative
// length), up to a zero byte, cut after the last ">", each bare line feed made CR LF.
std::string PanelFileText(const unsigned char* contents, int size, int length);
// Whether a received name can be a panel file name.
bool IsSafePanelName(const std::string& name);

// PanelSynchronizer.cpp: download, stage in temporary folders, swap in, reload.
#include "upload/headless/PanelSynchronizer.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/Utf8Text.h"
#include "panels/ClPanelManager.h"
#include "soapGeneWsSOAPProxy.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/UploadValues.h"

namespace fs = std::filesystem;

namespace {

std::function<void()>& Refresh() {
  static std::function<void()> refresh;
  return refresh;
}

struct St_ReceivedPanel {
  std::string name;
  std::string text;
  bool standard = true;
};

void LogTrace(const std::string& text) { ClLogManager::Instance()->Log("TRACE", WithoutCredential(text).c_str()); }

// A fresh hidden folder beside where the files end up, so the final step is a rename.
std::string MakeStagingFolder(const std::string& parent) {
  std::string pattern = parent + "/.panels-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + parent);
  return pattern;
}

void WriteStaged(const std::string& path, const std::string& text) {
  std::string error;
  if (!FileIO::WriteAtomically(path, text, error)) throw std::runtime_error(error);
}

// Puts staged in place of target in one step; the old folder (if any) ends up at staged.
void SwapFolder(const std::string& staged, const std::string& target) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(target, ec))) {
    if (::rename(staged.c_str(), target.c_str()) != 0) throw std::runtime_error("cannot move panels into " + target);
    return;
  }
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    throw std::runtime_error("cannot replace " + target);
}

class StagingFolders {
 public:
  ~StagingFolders() {
    std::error_code ec;
    for (const std::string& folder : folders_) fs::remove_all(folder, ec);
  }
  std::string Make(const std::string& parent) {
    folders_.push_back(MakeStagingFolder(parent));
    return folders_.back();
  }

 private:
  std::vector<std::string> folders_;
};

std::vector<St_ReceivedPanel> DownloadPanels() {
  std::vector<St_ReceivedPanel> received;
  try {
    GeneWsSOAPProxy proxy;
    const std::string endpoint = GetWebServiceUrl();
    ns1__WS_USCOREPanel_USCORERequest in;
    in.auditor = ToUtf8(UploadAuditor());
    in.samSpecies = ToUtf8(UploadSpecies());
    _ns1__downloadPanels request;
    request.in = &in;
    _ns1__downloadPanelsResponse response;
    if (PrepareProxy(proxy, endpoint) != SOAP_OK || proxy.downloadPanels(&request, &response) != SOAP_OK) {
      LogServiceFailure("downloadPanels", proxy);
      return received;
    }
    if (!response.out) return received;
    for (const ns1__WS_USCOREPanel_USCOREResponse* panel : response.out->panel) {
      if (!panel) continue;
      received.push_back({panel->panelName,
                          PanelFileText(panel->panelContents.__ptr, panel->panelContents.__size, panel->panelLength),
                          panel->panelType == 0});
    }
  } catch (const std::exception& e) {
    LogTrace(std::string("Synchronize Panel Exception msg=") + e.what());
    received.clear();
  }
  return received;
}

}  // namespace

void SetPanelManagerRefresh(std::function<void()> refresh) { Refresh() = std::move(refresh); }

std::string PanelFileText(const unsigned char* contents, int size, int length) {
  const int count = contents && length > 0 ? std::min(length, std::max(size, 0)) : 0;
  std::string raw(reinterpret_cast<const char*>(contents), contents ? static_cast<size_t>(count) : 0);
  raw = raw.substr(0, raw.find('\0'));
  const size_t last = raw.rfind('>');
  raw = last == std::string::npos ? std::string() : raw.substr(0, last + 1);
  std::string text;
  text.reserve(raw.size() + raw.size() / 16);
  for (size_t i = 0; i < raw.size(); ++i) {
    // Text already in CR LF keeps it: only a bare line feed gets its carriage return.
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) text += '\r';
    text += raw[i];
  }
  return text;
}

bool IsSafePanelName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

int SynchronizeServicePanels() { return SynchronizeServicePanels(ConnectionProbe()); }

int SynchronizeServicePanels(ClConnectionProbe& probe) {
  if (!probe.IsReachable(HostAddressOf(GetWebServiceUrl()))) return kSyncPanelsUnreachable;
  const std::vector<St_ReceivedPanel> received = DownloadPanels();
  if (received.empty()) return kSyncPanelsNone;

  const std::string dataHome = AppFolders::DataHome();
  const std::string standardFolder = ClPanelManager::DownloadedPanelFolder(dataHome);
  const std::string customFolder = ClPanelManager::CustomizedFolder();
  try {
    if (dataHome.empty() || customFolder.empty() || !AppFolders::EnsureFolder(dataHome) ||
        !AppFolders::EnsureFolder(customFolder))
      throw std::runtime_error("no folder for panels");
    StagingFolders staging;
    const std::string standardStage = staging.Make(dataHome);
    const std::string customStage = staging.Make(customFolder);
    std::vector<std::string> customNames;
    for (const St_ReceivedPanel& panel : received) {
      if (!IsSafePanelName(panel.name)) continue;
      const std::string file = std::string(PanelFilePrefix) + panel.name + ".xml";
      WriteStaged((panel.standard ? standardStage : customStage) + "/" + file, panel.text);
      if (!panel.standard) customNames.push_back(file);
    }
    // Customised files first, one rename each: a failure there leaves the standard panels as
    // they were.
    for (const std::string& file : customNames)
      if (::rename((customStage + "/" + file).c_str(), (customFolder + "/" + file).c_str()) != 0 && errno != ENOENT)
        throw std::runtime_error("cannot move " + file + " into " + customFolder);
    SwapFolder(standardStage, standardFolder);
  } catch (const std::exception& e) {
    LogTrace(std::string("Synchronize Panel Exception msg=") + e.what());
    return kSyncPanelsWriteFailed;
  }
  ClPanelManager::LoadLibraries(AppFolders::ProgramFolder(), dataHome);
  if (Refresh()) Refresh()();
  return kSyncPanelsDone;
}

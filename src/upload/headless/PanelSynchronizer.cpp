// PanelSynchronizer.cpp: download, stage in temporary folders, swap in, reload.
#include "upload/headless/PanelSynchronizer.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/ProgressBase.h"
#include "core/SecretMask.h"
#include "core/Utf8Text.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "soapGeneWsSOAPProxy.h"
#include "upload/headless/ClConnectionProbe.h"
#include "upload/headless/ServiceCall.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/UploadValues.h"

namespace fs = std::filesystem;

// An answer with every panel a download may keep and one more at the largest is read whole.
static_assert(ClServiceCall::kMaxAnswerBytes >= (kMaxReceivedPanelsBytes + kMaxReceivedPanelBytes + 2) / 3 * 4);

namespace {

std::function<void()>& Refresh() {
  static std::function<void()> refresh;
  return refresh;
}

// Why the last sync changed nothing, for its warning.
std::string& FailureReason() {
  static std::string reason;
  return reason;
}

struct St_ReceivedPanel {
  std::string name;
  std::string text;
  bool standard = true;
  bool oversized = false;  // refused before its text was taken
};

void LogTrace(const std::string& text) { ClLogManager::Instance()->Log("TRACE", WithoutCredential(text).c_str()); }

constexpr char kStagingPrefix[] = ".panels-";

// Held on a staging folder while its sync runs, so that another program's clean-up leaves it.
int LockFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Staging folders that a sync killed part-way left in parent (as large as the panels it had
// written): this user's folders under the names mkdtemp gives, that no running sync holds.
void RemoveStaleStagingFolders(const std::string& parent) {
  const std::string prefix = kStagingPrefix;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; }))
      continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = LockFolder(it->path().string());
    if (fd < 0) continue;
    std::error_code removed;
    fs::remove_all(it->path(), removed);
    ::close(fd);
  }
}

// A fresh hidden folder beside where the files end up, so the final step is a rename.
std::string MakeStagingFolder(const std::string& parent) {
  std::string pattern = parent + "/" + kStagingPrefix + "XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a folder in " + parent + ": " + std::strerror(errno));
  return pattern;
}

void WriteStaged(const std::string& path, const std::string& text) {
  std::string error;
  if (!FileIO::WriteAtomically(path, text, error)) throw std::runtime_error(error);
}

// The folder a chain of links at folder leads to, which need not exist yet; folder itself when
// it is no link. A standard folder that the user made a link (to another disk) stays one: the
// new panels replace the folder it leads to, staged beside that one so that the last step is a
// rename on its disk.
std::string LinkedFolder(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_symlink(fs::symlink_status(folder, ec))) return folder;
  const fs::path target = fs::weakly_canonical(folder, ec);
  return ec ? folder : target.string();
}

// Puts staged in place of target in one step; the old folder (if any) ends up at staged.
void SwapFolder(const std::string& staged, const std::string& target) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(target, ec))) {
    if (::rename(staged.c_str(), target.c_str()) != 0)
      throw std::runtime_error("cannot move panels into " + target + ": " + std::strerror(errno));
    return;
  }
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    throw std::runtime_error("cannot replace " + target + ": " + std::strerror(errno));
}

class StagingFolders {
 public:
  ~StagingFolders() {
    std::error_code ec;
    for (const std::string& folder : folders_) fs::remove_all(folder, ec);
    for (const int fd : locks_)
      if (fd >= 0) ::close(fd);
  }
  std::string Make(const std::string& parent) {
    folders_.push_back(MakeStagingFolder(parent));
    locks_.push_back(LockFolder(folders_.back()));
    return folders_.back();
  }

 private:
  std::vector<std::string> folders_;
  std::vector<int> locks_;
};

std::vector<St_ReceivedPanel> DownloadPanels() {
  std::vector<St_ReceivedPanel> received;
  try {
    GeneWsSOAPProxy proxy;
    const std::string endpoint = GetWebServiceUrl();
    ns1__WS_USCOREPanel_USCORERequest in;
    std::string launchAuditor = UploadAuditor();
    in.auditor = ToUtf8(launchAuditor);
    // The credential's copies go once the call is over.
    ClWipeGuard wiped{&launchAuditor, &in.auditor};
    in.samSpecies = ToUtf8(UploadSpecies());
    _ns1__downloadPanels request;
    request.in = &in;
    _ns1__downloadPanelsResponse response;
    // At start no progress window runs: the waits are cut into slices all the same.
    NullProgress none;
    const int prepared = PrepareProxy(proxy, endpoint);
    ClServiceCall call(proxy, none, endpoint);
    const int status = prepared != SOAP_OK ? prepared : proxy.downloadPanels(&request, &response);
    if (status != SOAP_OK) {
      FailureReason() = call.FailureReason(status);
      LogServiceFailure("downloadPanels", proxy, FailureReason());
      return received;
    }
    FailureReason() = "the service sent no panel for the species \"" + UploadSpecies() + "\"";
    if (!response.out) return received;
    for (const ns1__WS_USCOREPanel_USCOREResponse* panel : response.out->panel) {
      if (!panel) continue;
      const int size = std::min(panel->panelLength, std::max(panel->panelContents.__size, 0));
      if (size > 0 && static_cast<uint64_t>(size) > kMaxReceivedPanelBytes) {
        received.push_back({panel->panelName, std::string(), panel->panelType == 0, true});
        continue;
      }
      received.push_back({panel->panelName,
                          PanelFileText(panel->panelContents.__ptr, panel->panelContents.__size, panel->panelLength),
                          panel->panelType == 0});
    }
  } catch (const std::exception& e) {
    LogTrace(std::string("Synchronize Panel Exception msg=") + e.what());
    FailureReason() = std::string("an error on the way: ") + e.what();
    received.clear();
  }
  return received;
}

}  // namespace

void SetPanelManagerRefresh(std::function<void()> refresh) { Refresh() = std::move(refresh); }

std::string ServicePanelsFailureReason() { return FailureReason(); }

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
  // Only dots is no name: "." and ".." lead elsewhere, "..." names no panel anyone can tell.
  if (name.find_first_not_of('.') == std::string::npos) return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

int SynchronizeServicePanels() { return SynchronizeServicePanels(ConnectionProbe()); }

int SynchronizeServicePanels(ClConnectionProbe& probe) {
  FailureReason().clear();
  const std::string dataHome = AppFolders::DataHome();
  const std::string standardFolder = LinkedFolder(ClPanelManager::DownloadedPanelFolder(dataHome));
  const std::string standardParent = fs::path(standardFolder).parent_path().string();
  const std::string customFolder = ClPanelManager::CustomizedFolder();
  // What a killed sync left goes whether or not the service answers today.
  if (!dataHome.empty()) RemoveStaleStagingFolders(dataHome);
  if (!standardParent.empty() && standardParent != dataHome) RemoveStaleStagingFolders(standardParent);
  if (!customFolder.empty()) RemoveStaleStagingFolders(customFolder);
  if (!probe.IsReachable(HostAddressOf(GetWebServiceUrl()))) return kSyncPanelsUnreachable;

  const std::vector<St_ReceivedPanel> received = DownloadPanels();
  if (received.empty()) return kSyncPanelsNone;
  // The first few refused panels are logged by name, the rest counted in one entry: a download
  // of many refused panels must not flood the log.
  constexpr size_t kNamedRefusals = 5;
  size_t refusals = 0;
  const auto logRefusals = [&] {
    if (refusals > kNamedRefusals)
      LogTrace("Synchronize Panel: " + std::to_string(refusals - kNamedRefusals) + " more panels refused, " +
               std::to_string(refusals) + " in all");
    refusals = 0;
  };
  try {
    if (dataHome.empty() || customFolder.empty() || standardParent.empty() || !AppFolders::EnsureFolder(dataHome) ||
        !AppFolders::EnsureFolder(customFolder))
      throw std::runtime_error("no folder for panels");
    StagingFolders staging;
    const std::string standardStage = staging.Make(standardParent);
    const std::string customStage = staging.Make(customFolder);
    std::set<std::string> standardNames, customNames;
    bool standardReceived = false;
    uint64_t total = 0;
    std::map<std::pair<bool, std::string>, uint64_t> keptBytes;
    for (const St_ReceivedPanel& panel : received) {
      standardReceived = standardReceived || panel.standard;
      auto refuse = [&panel, &refusals](const std::string& why) {
        if (refusals++ >= kNamedRefusals) return;
        // Control characters of a hostile name would break the log's lines.
        std::string shown = panel.name;
        for (char& c : shown)
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        LogTrace("Synchronize Panel: panel '" + shown + "' refused: " + why);
      };
      if (!IsSafePanelName(panel.name)) {
        refuse("not a name a file can have");
        continue;
      }
      // The file name is the panel's own: a name too long for one cannot be installed, but
      // costs the other panels nothing.
      if (const size_t bytes = std::strlen(PanelFilePrefix) + panel.name.size() + 4; bytes > NAME_MAX) {
        refuse("its file name would have " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(NAME_MAX) + " a file name may have");
        continue;
      }
      if (panel.oversized) {
        refuse("larger than " + std::to_string(kMaxReceivedPanelBytes) + " bytes");
        continue;
      }
      const std::string file = std::string(PanelFilePrefix) + panel.name + ".xml";
      // Read in memory as the library will read the file, so that a refused panel costs no
      // write and replaces no earlier one.
      std::string why;
      ClPanel check;
      if (!ReadPanelXmlText(check, panel.text, file, why)) {
        refuse("not a panel file (" + why + ")");
        continue;
      }
      // A repeated name replaces its earlier file, and its size in the total.
      uint64_t& kept = keptBytes[{panel.standard, file}];
      if (total - kept + panel.text.size() > kMaxReceivedPanelsBytes) {
        refuse("the panels before it already hold " + std::to_string(total) + " of the " +
               std::to_string(kMaxReceivedPanelsBytes) + " bytes a download may keep");
        continue;
      }
      total = total - kept + panel.text.size();
      kept = panel.text.size();
      WriteStaged((panel.standard ? standardStage : customStage) + "/" + file, panel.text);
      (panel.standard ? standardNames : customNames).insert(file);
    }
    logRefusals();
    // Nothing usable came: the panels there were stay, as when nothing came at all.
    if (standardNames.empty() && customNames.empty()) {
      FailureReason() = "every panel the service sent was refused (the log names them)";
      return kSyncPanelsNone;
    }
    // Customised files first, one rename each: a failure there leaves the standard panels as
    // they were.
    for (const std::string& file : customNames)
      if (::rename((customStage + "/" + file).c_str(), (customFolder + "/" + file).c_str()) != 0 && errno != ENOENT)
        throw std::runtime_error("cannot move " + file + " into " + customFolder + ": " + std::strerror(errno));
    // Standard panels that came but were all refused leave the user's standard panels in place.
    if (!standardNames.empty() || !standardReceived) SwapFolder(standardStage, standardFolder);
  } catch (const std::exception& e) {
    logRefusals();
    LogTrace(std::string("Synchronize Panel Exception msg=") + e.what());
    FailureReason() = e.what();
    return kSyncPanelsWriteFailed;
  }
  FailureReason().clear();
  ClPanelManager::LoadLibraries(AppFolders::ProgramFolder(), dataHome);
  if (Refresh()) Refresh()();
  return kSyncPanelsDone;
}

// ClDataImportList.h: the file list of the data import dialog without its widgets: the full
// paths with the shortened lines shown for them, the duplicate test, folder scans, removal, the
// recent folders, pasted file lists and the ordering of trace files by file-name groups.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/FileNameGrouping.h"
#include "model/St_GroupInfo.h"

class ClFragConfig;

// One file's group record from the last grouping: its file name and the library's numbers.
struct St_ImportGroupRecord {
  std::string name;
  St_GroupInfo group;
};

class ClDataImportList {
 public:
  // Width in pixels of a text in the list's font.
  using TextWidth = std::function<int(const std::string&)>;

  // The line a list width pixels wide shows for path. A path that fits (its width plus 15
  // pixels at most the list width) stands as it is; a longer one keeps its file name and as many
  // folders before it as fit after "/...": "/.../run7/A01.fsa". Paths have no drive part here.
  static std::string ShortenPath(const std::string& path, int listWidth, const TextWidth& width);

  // How lines are measured from now on; without a measure every line is its full path.
  void SetMeasure(TextWidth width, int listWidth);

  // Showing the dialog: the full paths and their lines are filled afresh from ResultList.
  void Refill();
  // Appends path and its line, unless a listed path equals it ignoring letter case; true when
  // appended.
  bool AddFile(const std::string& path);
  // Adds each file in turn, after a byte-wise ascending sort when sort is set.
  void AddFiles(std::vector<std::string> files, bool sort);
  // The folder's own files (no subfolders, no links to folders) that the mode takes: ".KVF" and
  // ".KFP" in project-list mode, else ".FSA", ".ABI", ".RSD", ".ESD", ".SCF" and ".SMD" (any
  // letter case), in the order the folder lists them. A missing folder gives none.
  std::vector<std::string> ScanFolder(const std::string& folder) const;
  // The folder's files (ScanFolder) added with sort; the folder becomes the current folder.
  void AddFolder(const std::string& folder);
  // Removes the given lines (any order). False, nothing changed, when the list is empty or no
  // line is given. selectLine becomes the line that takes the selection: the lowest removed
  // position, moved to the last line when past the end; -1 when no lines remain.
  bool RemoveLines(const std::vector<int>& lines, int& selectLine);
  // Lines, full paths and group records.
  void RemoveAll();

  // 1 in data-import mode (grouping offered), 0 in add-samples mode.
  void SetModeFlag(uint8_t flag) { modeFlag_ = flag; }
  uint8_t ModeFlag() const { return modeFlag_; }
  bool IsGroupingRequested() const { return modeFlag_ == 1 && DoGroup; }
  // Project-list mode: the mode text "MultiProj" and project files only.
  void SetProjectListMode() { ModeText = "MultiProj"; }
  bool IsProjectListMode() const { return ModeText == "MultiProj"; }

  // Orders the files by the grouping library's groups ("IMPSAMPLE"; showTool is passed on) and
  // keeps the records. False, nothing changed, when the library cannot be had (error says why)
  // or it grouped nothing.
  bool Group(bool showTool, std::string& error);
  // Whether a goes after b by their three group numbers; numbers below 0 mean "none".
  static bool GoesAfter(const St_GroupInfo& a, const St_GroupInfo& b);
  // Sorts items by GoesAfter (the gap-halving shell sort the grouping has always used, so ties
  // and ungrouped files land where they did) and returns the old index of each new position.
  static std::vector<int> SortByGroups(std::vector<St_ImportGroupRecord>& items);
  // Whether the group records describe the listed files one for one.
  bool GroupsMatchList() const;
  // The group records of the files whose load flag is 1, in list order; empty when the records
  // do not describe the list.
  std::vector<St_GroupInfo> LoadedGroups(const std::vector<int>& flags) const;

  // The OK close: ResultList takes the full paths, the folder of the last file joins the recent
  // folders, and DoSampleGrouping takes DoGroup.
  void Accept(ClFragConfig& config);

  // The recent folders (oldest first, at most four): folder, trimmed, becomes the newest; a
  // blank one is ignored.
  static void AddRecentFolder(std::vector<std::string>& list, const std::string& folder);
  // The local files a pasted file list ("text/uri-list") names: "file:" addresses of this host
  // whose path is an existing regular file. Anything else (other schemes or hosts, folders,
  // devices, missing files) is dropped.
  static std::vector<std::string> LocalFilesFromUris(const std::vector<std::string>& uris);
  // The folder of path with its trailing "/"; empty when path has none.
  static std::string FolderOf(const std::string& path);
  // The folder the add-files chooser starts in and the "Default" link names: the stored one,
  // or the user's home folder while none has been chosen here.
  static std::string DefaultFolder(const std::string& stored);
  // The question after a new default folder is chosen.
  static std::string DefaultFolderQuestion(const std::string& folder);

  const std::vector<std::string>& FullPaths() const { return paths_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(paths_.size()); }

  // Handed to the caller after an OK; the caller may set it before showing.
  std::vector<std::string> ResultList;
  std::vector<St_ImportGroupRecord> GroupRecords;
  // Where the add-files chooser starts.
  std::string CurrentFolder;
  std::string ModeText;
  // chkDoGroup.
  bool DoGroup = false;
  std::string GroupingLibrary = DefaultGroupingLibrary();

 private:
  std::string LineOf(const std::string& path) const;

  std::vector<std::string> paths_;
  std::vector<std::string> lines_;
  TextWidth width_;
  int listWidth_ = 0;
  uint8_t modeFlag_ = 0;
};

// ClusteringInputModel.cpp: the clustering input editor's commands and the preview's colours.
// Reading the reports, grouping their samples and the group file live in ClusteringInputReports,
// ClusteringInputGroups and ClusteringInputGroupFile.
#include "clustering/headless/ClusteringInputModel.h"

#include <algorithm>
#include <unordered_map>

#include "clustering/headless/ClusteringInputText.h"
#include "core/ClLogManager.h"
#include "core/UserMessages.h"
#include "model/FileNameGrouping.h"
#include "ui/core/services.h"

ClClusteringInputModel::ClClusteringInputModel(ui::GridModel& g) : grid(g) {
  grid.setFixedCols(0);
  grid.setFixedRows(1);
  grid.setDefaultRowHeight(18);
  grid.cellSource = [this](int col, int row) { return PreviewCell(col, row); };
  ResetPreview();
}

ClClusteringInputModel::~ClClusteringInputModel() { grid.cellSource = nullptr; }

void ClClusteringInputModel::AddFiles() {
  ui::FileDialogSpec spec;
  spec.filter = "Clustering Analysis File(*.txt)|*.TXT";
  spec.defaultExt = "TXT";
  spec.multiSelect = true;
  spec.mustExist = true;
  const ui::FileDialogResult chosen = ui::services().files->open(spec);
  if (!chosen.ok) return;
  AddFilePaths(chosen.files);
}

void ClClusteringInputModel::AddFilePaths(const std::vector<std::string>& selected) {
  for (const std::string& path : selected) {
    if (std::find(FileNames.begin(), FileNames.end(), path) != FileNames.end()) continue;
    FileNames.push_back(path);
    FilesAdded = true;
  }
  if (!FilesAdded) return;
  ResetPreview();
  // Our choice: every file is read again, so the lists start empty and name each sample once.
  SampleNames.clear();
  ReportSamples.clear();
  ClusterGroups.clear();
  GroupFileLoaded = false;
  FilesAdded = false;
  LoadReportFiles(std::vector<std::string>(FileNames));
  GroupItems = SampleNames;
  Buttons.groupEdit = !GroupFileLoaded;
}

void ClClusteringInputModel::GroupEdit() {
  if (HasNilCells() &&
      ui::message(" There are \"Nil\" allele peaks in CA.\n Do you want to continue?", "Attention",
                  MsgBox::kOkCancel | MsgBox::kIconWarning) != MsgBox::kIdOk)
    return;
  ClusterGroups.clear();
  if (GroupItems.empty()) {
    ui::message("Please Load the Report Files !", "Allotrace", MsgBox::kOk);
    return;
  }
  std::vector<St_GroupInfo> infos;
  std::string error;
  const int n = GroupFileNames(GroupItems, infos, St_GroupCall{}, error,
                               GroupingLibrary.empty() ? DefaultGroupingLibrary() : GroupingLibrary);
  if (!error.empty()) {
    ui::message(error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  if (n <= 0) return;
  std::vector<std::vector<std::string>> groups(static_cast<size_t>(n));
  for (size_t i = 0; i < GroupItems.size() && i < infos.size(); ++i)
    if (infos[i].group >= 0 && infos[i].group < n) groups[size_t(infos[i].group)].push_back(GroupItems[i]);
  // Every report is read before anything changes: a file that fails leaves the form as it was.
  const BuiltGroups built = ReadGroups(groups);
  // Without a band key the group file would hold empty rows, which no reader can tell from the
  // lines between them: its groups came back as others.
  if (built.aligned.empty() || built.aligned.front().empty()) {
    ui::message("The samples of these groups show no band (no allele or bin in their reports): there is nothing "
                "to cluster them by.",
                "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  // The group file holds a value a group and key: one the reader would refuse is not made.
  const uint64_t bytes = GroupReportBytesOf(built);
  if (bytes > kMaxReportFileBytes) {
    const size_t keys = built.aligned.empty() ? 0 : built.aligned.front().size();
    ui::message(std::to_string(built.labels.size()) + " groups of " + std::to_string(keys) +
                    " band keys would make a clustering group file of " + std::to_string(bytes) +
                    " bytes, more than the " + std::to_string(kMaxReportFileBytes) +
                    " bytes a report file may hold.\nGroup fewer samples, or reports with fewer bands.",
                "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  NameGroups = std::move(groups);
  FullClear = false;
  ClearData();
  WriteGroups(built);
  Buttons.saveReport = true;
  Buttons.groupEdit = false;
  Buttons.addFiles = false;
}

void ClClusteringInputModel::ClearData() {
  ResetPreview();
  FileNames.clear();
  SampleNames.clear();
  GroupItems.clear();
  CurrentReport = St_RawFileGroup{};
  GroupFileLoaded = false;
  if (FullClear) {
    ReportSamples.clear();
    NameGroups.clear();
    SampleKeyValues.clear();
    GroupKeyValues.clear();
    ClusterGroups.clear();
  }
}

void ClClusteringInputModel::ClearAll() {
  ClusterGroups.clear();
  FullClear = true;
  ClearData();
  Buttons.groupEdit = Buttons.finish = Buttons.addFiles = true;
}

void ClClusteringInputModel::UseGroupIdentification(
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& editor) {
  std::vector<std::string> names;
  for (const St_RawFileGroup& g : ClusterGroups) names.push_back(g.Name);
  const std::vector<std::string> result = editor(names);
  if (result.size() == 1 && result[0].empty()) return;
  for (size_t i = 0; i < ClusterGroups.size() && i < result.size(); ++i) {
    ClusterGroups[i].Name = DropLast(result[i], 7);
    const int row = GroupValueRow(int(i));
    GrowRowsTo(row);
    grid.setCell(0, row, result[i]);
  }
}

bool ClClusteringInputModel::Finish() {
  if (ClusterGroups.empty())
    return ui::message("The Group Size is \"0\" (you may forget to use \"Group Edit\")\nWould you want to continue "
                       "loading the Result into Clustering Analysis ?",
                       "Attention", MsgBox::kOkCancel | MsgBox::kIconWarning) == MsgBox::kIdOk;
  // By name, in the order of the first of each: a look-up a group, not a scan of those before.
  std::vector<std::vector<int>> partitions;
  std::unordered_map<std::string, size_t> partitionOf;
  for (size_t g = 0; g < ClusterGroups.size(); ++g) {
    const auto [it, fresh] = partitionOf.try_emplace(ClusterGroups[g].Name, partitions.size());
    if (fresh) partitions.push_back({int(g)});
    else partitions[it->second].push_back(int(g));
  }
  if (partitions.size() == ClusterGroups.size()) return true;
  if (MergeSameNames) {
    MergeSameNameGroups(partitions);
    return true;
  }
  return ui::message("The same name files may be exist in your Groups, you may forgot to merge them. \nWould you "
                     "want to continue?",
                     "Attention", MsgBox::kOkCancel | MsgBox::kIconWarning) == MsgBox::kIdOk;
}

void ClClusteringInputModel::MergeSameNameGroups(const std::vector<std::vector<int>>& partitions) {
  const std::vector<St_RawFileGroup> old = std::move(ClusterGroups);
  ClusterGroups.clear();
  for (const std::vector<int>& p : partitions) {
    const St_RawFileGroup& first = old[size_t(p.front())];
    if (p.size() == 1) {
      ClusterGroups.push_back(first);
      continue;
    }
    St_RawFileGroup merged;
    merged.Name = first.Name;
    // Groups read from a file end at their last value, so the members may differ in length.
    // A place is "1" where any member holds other than "0": only those are visited.
    size_t widest = 0;
    std::vector<size_t> set;
    for (int m : p) {
      widest = std::max(widest, old[size_t(m)].Values.size());
      for (const auto& [place, value] : old[size_t(m)].Values.Stored()) set.push_back(place);
    }
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    size_t next = 0;
    for (const size_t place : set) {
      merged.Values.AppendZeros(place - next);
      merged.Values.push_back("1");
      next = place + 1;
    }
    merged.Values.AppendZeros(widest - next);
    ClusterGroups.push_back(std::move(merged));
  }
}

std::optional<ui::Color> ClClusteringInputModel::CellColor(int col, int row) const {
  const std::string& text = grid.cell(col, row);
  if (text == "Bin Table File" || text == "Marker Table File" || text == "Peak Table File" ||
      text == "Clustering Group File")
    return ui::Color{255, 162, 157};
  if (ClusterGroups.empty()) return std::nullopt;
  // Group i has its title in row GroupTitleRow(i) and its values two rows down.
  const int rel = row - GroupTitleRow(0);
  if (rel < 0 || rel >= 3 * int(ClusterGroups.size())) return std::nullopt;
  if (col == 0 && rel % 3 == 0) return ui::Color{255, 255, 0};
  if (rel % 3 == 2) return ui::Color{192, 255, 144};
  return std::nullopt;
}

void DrawClusteringPreviewCell(const ClClusteringInputModel& model, const ui::FontSpec& font, int col, int row,
                               const ui::IRect& rect, ui::DrawContext& ctx) {
  try {
    const std::optional<ui::Color> fill = model.CellColor(col, row);
    if (!fill) return;
    ui::DisplayList& out = ctx.list;
    out.setBrush(*fill);
    out.fillRect(ui::DRect::from(rect));
    ui::FontSpec ink = font;
    ink.color = ui::Color{0, 0, 0};
    out.setFont(ink);
    out.setBrush(*fill, ui::BrushStyle::Clear);
    out.textOut(rect.left + 2, rect.top + 2, model.grid.cell(col, row));
  } catch (const std::exception&) {
    LogMessageBox("Uncertain Error", "Error", 0);
  }
}

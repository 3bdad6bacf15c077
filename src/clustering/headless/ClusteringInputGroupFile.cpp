// ClusteringInputGroupFile.cpp: the clustering input editor's group file ("Report Style:
// Clustering Group"): its bytes, its size counted without building it, and Save Report.
#include <algorithm>
#include <span>
#include <string>

#include "clustering/headless/ClusteringInputModel.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "ui/core/services.h"

namespace {
constexpr char kGroupReportHead[] = "Report Style: Clustering Group\r\n";
}  // namespace

void ClClusteringInputModel::EmitGroupReport(const std::function<void(std::string_view)>& out) const {
  // In pieces of some megabyte: the file of a large grouping is hundreds of megabytes.
  constexpr size_t kPiece = 1 << 20;
  std::string piece = kGroupReportHead;
  piece.reserve(kPiece + 4096);
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) {
      piece += grid.cell(c, r);
      piece += '\t';
      if (piece.size() >= kPiece) {
        out(piece);
        piece.clear();
      }
    }
    piece += "\r\n";
  }
  out(piece);
}

std::string ClClusteringInputModel::GroupReportText() const {
  std::string text;
  EmitGroupReport([&text](std::string_view piece) { text += piece; });
  return text;
}

uint64_t ClClusteringInputModel::GroupReportBytes() const {
  // Every row: its cells, a tab after each column, CR LF; the cells of the group rows by rule.
  uint64_t bytes = sizeof kGroupReportHead - 1 + uint64_t(grid.rowCount()) * uint64_t(grid.colCount() + 2);
  uint64_t markers = 0, alleles = 0;
  if (preview_) {
    for (const std::string& m : preview_->markers) markers += m.size();
    for (const std::string& a : preview_->alleles) alleles += a.size();
  }
  for (int r = 0; r < grid.rowCount(); ++r) {
    const int stored = grid.storedCols(r);
    for (int c = 0; c < stored; ++c) bytes += grid.cell(c, r).size();
    if (!preview_ || r < preview_->firstRow || size_t(r - preview_->firstRow) >= 3 * preview_->groups) continue;
    // The stored cells of a group row are its title or label head only (columns before the keys).
    const size_t keys = std::min(preview_->markers.size(), size_t(std::max(grid.colCount() - 2, 0)));
    const size_t rel = size_t(r - preview_->firstRow);
    bytes += rel % 3 == 0 ? markers : rel % 3 == 1 ? alleles : keys;
  }
  return bytes;
}

uint64_t ClClusteringInputModel::GroupReportBytesOf(const BuiltGroups& built) const {
  // The form as ClearData leaves it (three rows of five empty columns), then WriteGroups.
  const uint64_t head = sizeof kGroupReportHead - 1;
  if (built.labels.size() != GroupKeyValues.size() + built.aligned.size() || built.labels.empty())
    return head + 3 * 7;
  const uint64_t groups = built.labels.size();
  const std::vector<std::string>& keys = built.aligned.front().Keys();
  const uint64_t rows = std::max<uint64_t>(3, 1 + 3 * groups + 1);
  const uint64_t cols = std::max<uint64_t>(5, keys.size() + 2);
  uint64_t perGroup = 0;  // the key parts and values of one group's three rows
  for (const std::string& key : keys) perGroup += (key.find('_') == std::string::npos ? key.size() : key.size() - 1) + 1;
  uint64_t heads = 0;
  for (size_t i = 0; i < built.labels.size(); ++i)
    heads += std::string("Clustering Group").size() + std::to_string(i + 1).size() + GroupLabelHead(built.labels[i]).size();
  return head + rows * (cols + 2) + heads + groups * perGroup;
}

std::string ClClusteringInputModel::GroupReportFileName(const std::string& chosen) {
  const size_t slash = chosen.find_last_of('/');
  const size_t dot = chosen.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExt && chosen.substr(dot) == ".txt") return chosen;
  return chosen + ".txt";
}

bool ClClusteringInputModel::WriteGroupReport(const std::string& path, std::string* error) const {
  std::string why;
  FileIO::AtomicFile file;
  if (file.Open(path, why)) {
    EmitGroupReport([&file](std::string_view piece) {
      file.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
    });
    if (file.Commit(why)) return true;
  }
  ClLogManager::Instance()->Log("Save Report", why.c_str());
  if (error) *error = why;
  return false;
}

void ClClusteringInputModel::SaveGroupReport() {
  if (const uint64_t bytes = GroupReportBytes(); bytes > kGroupFileWarningBytes) {
    size_t keys = 0;
    for (const St_RawFileGroup& group : ClusterGroups) keys = std::max(keys, group.Values.size());
    const std::string question =
        "The clustering group file will be " + std::to_string(bytes) + " bytes: each of its " +
        std::to_string(ClusterGroups.size()) + " groups holds a value for every one of its " + std::to_string(keys) +
        " band keys, so it grows with groups times keys, and adding it back takes some ten times its size.\n"
        "Save it anyway?";
    if (ui::message(question, "Attention", MsgBox::kYesNo | MsgBox::kIconWarning) != MsgBox::kIdYes) return;
  }
  ui::FileDialogSpec spec;
  spec.title = "Save Report to File";
  spec.filter = "Text File (*.txt)|*.TXT";
  spec.fileName = "Clustering Group Report";
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  std::string error;
  if (!WriteGroupReport(GroupReportFileName(chosen.file()), &error))
    ui::message("Failed to save file!\n" + AsSentence(error), "Error", MsgBox::kOk | MsgBox::kIconWarning);
}

// AlleleFrequencyExport.cpp: the allele-frequency text and its export command.
#include "compare/headless/AlleleFrequencyExport.h"

#include <charconv>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"

namespace {

constexpr const char* kEol = "\r\n";

// "%f": fixed notation, six decimals, whatever the process locale.
std::string Fixed6(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string is built from the start of the buffer up to
  // result.ptr. The values passed here are at most 1, such as "0.250000", and fit easily.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string AlleleFrequencyText(const ClPanel& panel, int sampleCount) {
  std::string out;
  // One operand must be a std::string, since two character pointers cannot be added.
  out += std::string("POPULATION\tMixed Statistics") + kEol + kEol;
  out += "PANELNAME\t" + panel.PanelName + kEol + kEol;
  out += std::string("VERSION\t013a") + kEol + kEol;
  for (const ClLocus* marker : panel.Loci.GetVector()) {
    out += std::string("MARKER\t") + marker->MarkerTitle + kEol;
    // Each bin gets an equal share: four bins give 0.250000 each. For a marker with no bins the
    // loop below does not run and the value goes unused.
    const float frequency = 1.0f / static_cast<float>(marker->GetCount());
    for (const St_Allele* bin : marker->GetVector())
      out += std::string(bin->Label) + "\t" + Fixed6(static_cast<double>(frequency)) + kEol;
    // The same merged sample count stands under every marker; it is not a count of samples with a
    // call there.
    out += "N\t" + std::to_string(sampleCount) + kEol + kEol;
  }
  return out;
}

bool ExportAlleleFrequency(const std::string& fileName, const ClPanel& panel, int sampleCount) {
  if (fileName.empty()) return false;
  std::string error;
  // The error text stays here; callers learn only success or failure.
  return FileIO::WriteAtomically(fileName, AlleleFrequencyText(panel, sampleCount), error);
}

ui::FileDialogSpec AlleleFrequencySaveSpec(const ClPanel& panel) {
  ui::FileDialogSpec spec;
  spec.filter = "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT";
  spec.defaultExt = "xls";
  spec.fileName = "AlleleFrequency_" + panel.PanelName;
  spec.overwritePrompt = true;
  return spec;
}

bool RunAlleleFrequencyExport(const ClMergeProjAnalysis* analysis) {
  if (!analysis || !analysis->GetMergedPanel()) return false;
  const ClPanel& panel = *analysis->GetMergedPanel();
  const ui::FileDialogResult chosen = ui::services().files->save(AlleleFrequencySaveSpec(panel));
  // Cancelling returns false without a message, and only a failed write shows one, so false alone
  // does not tell the two apart.
  if (!chosen.ok || chosen.file().empty()) return false;
  if (!ExportAlleleFrequency(chosen.file(), panel, analysis->Samples.GetCount())) {
    ui::message("Failed to save file!", "Error", MsgBox::kIconWarning);
    return false;
  }
  return true;
}

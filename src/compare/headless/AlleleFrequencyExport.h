// AlleleFrequencyExport.h: the allele-frequency file of a merge's merged panel: every bin of a
// marker with the same frequency, one over the marker's bin count, and the merged sample count.
#pragma once

#include <string>

#include "ui/core/services.h"

class ClMergeProjAnalysis;
class ClPanel;

// The file's text, lines ending CR LF, numbers in the C locale.
std::string AlleleFrequencyText(const ClPanel& panel, int sampleCount);
// Writes the text through a temporary file; false, any earlier file kept, when it cannot.
bool ExportAlleleFrequency(const std::string& fileName, const ClPanel& panel, int sampleCount);

// The save chooser of the export: "AlleleFrequency_" + the panel's name, ".xls" by default.
ui::FileDialogSpec AlleleFrequencySaveSpec(const ClPanel& panel);
// The export command: nothing without an analysis or merged panel; asks for the file through
// the Files service and writes it, showing "Failed to save file!" ("Error") when it cannot.
// True when a file was written.
bool RunAlleleFrequencyExport(const ClMergeProjAnalysis* analysis);

// PanelFiles.h: a panel on disk (XML and the old text form) and in the project file (the panel block).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"

class ClPanel;
class ClLocus;
struct St_Allele;

// The current version of the panel formats: the XML FileVersion and the panel block's tag.
inline constexpr char PanelFileVersion[5] = "013a";
// The tag of the panel block being read; selects the bin record size and keeps its value after.
extern char PanelStreamVersion[5];

// The version of the project file being read; marker records carry their comment field from
// version 290 on. The project-file reader sets it before it reads the blocks.
inline constexpr uint16_t CurrentProjectFileVersion = 291;
uint16_t GetProjectFileVersion();
void SetProjectFileVersion(uint16_t version);

// Most markers a panel file may hold: kits have a few dozen. A file with more is refused with a
// message naming the file and the reason; (XML) a marker without a name is left out with one
// message per file naming the lines, and a file of nameless markers alone is refused.
inline constexpr int kMaxPanelMarkers = 10000;

// Largest old text panel file read; a kit's panel in this form is some kilobytes.
inline constexpr uint64_t kMaxTextPanelBytes = 8ull << 20;

// True when the panel can be saved in the form the program keeps panels in (XML) and read back:
// every size, width and boundary in range (PanelValuesFit), at most kMaxPanelMarkers markers and
// an XML file within the XML reader's cap. Otherwise false
// with the reason in why. Every reader and import takes only panels that pass, so a panel the
// program accepted is never lost at the next start.
bool PanelFitsItsFile(const ClPanel& panel, std::string& why);
// The size of the file BuildPanelXml gives, without building it whole.
uint64_t PanelXmlBytes(const ClPanel& panel);
// The fewest bytes one bin takes in that file.
uint64_t MinAlleleXmlBytes();
// False when bins that many could not be saved within the XML reader's cap, whatever they
// hold: the readers stop there, before the bins cost more memory than the file.
bool BinsFitAFile(uint64_t bins);

// By the file name's extension: ".xml" (any case) is the XML form, anything else the old text
// form. Saving sorts the panel first (so it reorders it in memory too).
bool LoadPanelFile(ClPanel& panel, const std::string& fileName);
bool SavePanelFile(ClPanel& panel, const std::string& fileName);

// True when the file parses and has a Loci element. A failed read leaves the panel as it was
// (sorted); elements the file lacks keep the panel's values from before the call.
bool LoadPanelXmlFile(ClPanel& panel, const std::string& fileName);
// Reads XML text held in memory as LoadPanelXmlFile reads a file named fileName, but quietly:
// false with the reason in why, and no notice of markers left out. A refused text leaves the
// panel as it was.
bool ReadPanelXmlText(ClPanel& panel, std::string_view text, const std::string& fileName, std::string& why);
// The file's text, CR LF lines from the fixed templates. AFLP and plant panels are marked
// enabled so that their type survives a reload (the SnapShot form, which always carried it,
// and the animal form are written as before).
std::string BuildPanelXml(const ClPanel& panel);
bool SavePanelXmlFile(const ClPanel& panel, const std::string& fileName);

// The old text form: name, and per marker its name, dye and bins (sizes, widths, label).
// Reading is true when the first word is the header word; every value it does not hold keeps
// its default. Marker names and labels are single words: writing turns blanks into "_", and
// refuses a panel without a name or a text beyond kMaxTextPanelBytes (it would not read back).
bool LoadPanelTextFile(ClPanel& panel, const std::string& fileName);
std::string BuildPanelText(const ClPanel& panel);
bool SavePanelTextFile(const ClPanel& panel, const std::string& fileName);

// ClPanel::LoadFromFile, ClPanel::ReadFromStream and the other members of the panel model that
// deal with files are these functions applied to the panel or marker.
//
// The panel block of the project file (little-endian): tag "013a", name, ploidy, type, bases,
// markers with their full 116-byte bin records. A block whose tag starts with two zero bytes
// holds no panel: the panel keeps what it had.
void WritePanelStream(ClByteWriter& out, const ClPanel& panel);
void ReadPanelStream(ClByteReader& in, ClPanel& panel);
// The same, with what a panel file would be refused for (an older build wrote inf back) left
// out of the panel and described in leftOut (see LeaveOutValuesOutOfRange); the other form
// logs it.
void ReadPanelStream(ClByteReader& in, ClPanel& panel, std::vector<std::string>& leftOut);
void WritePanelLoci(ClByteWriter& out, const ClPanel& panel);
void ReadPanelLoci(ClByteReader& in, ClPanel& panel);
void WriteLocusRecord(ClByteWriter& out, const ClLocus& locus);
void ReadLocusRecord(ClByteReader& in, ClLocus& locus);
void WriteLocusAlleles(ClByteWriter& out, const ClLocus& locus);
void ReadLocusAlleles(ClByteReader& in, ClLocus& locus);
void WriteAlleleRecord(ClByteWriter& out, const St_Allele& allele);
void ReadAlleleRecord(ClByteReader& in, St_Allele& allele);

inline constexpr size_t kAlleleRecordSize = 116;
// Bin record size of the block's tag: "010a" 72, "011a" 88, "011b" 92, "012a"/"012b" 96, else 116.
size_t AlleleRecordSize(const char* tag);

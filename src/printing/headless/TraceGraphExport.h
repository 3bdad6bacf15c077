// TraceGraphExport.h: the rules of the "Export Electropherograms" dialog: its stored options,
// what it shows when it opens, image sizes, formats, file names, dye rows and the X range the
// pictures span.
#pragma once

#include <string>
#include <vector>

class ClFragConfig;
class ClPanel;
class ClSampleArray;

// Section "OutputTraceGraph": read when the dialog is made, written when it goes.
struct St_OutputTraceGraphSettings {
  std::string imageWidth = "1024";  // kept as typed, unchecked
  std::string imageHeight = "768";
  std::string prefix;
  std::string suffix;
  bool oneFileMode = true;
  bool autoScaleMarker = true;
  bool autoSize = true;
  int imageType = 0;  // index into the format list
};
// A stored value that does not convert keeps its default.
St_OutputTraceGraphSettings ReadOutputTraceGraphSettings(ClFragConfig& config);
// The format index goes back as its decimal text.
void WriteOutputTraceGraphSettings(ClFragConfig& config, const St_OutputTraceGraphSettings& settings);

struct St_ImageFormatRow {
  const char* text;
  const char* extension;
};
inline constexpr St_ImageFormatRow kImageFormats[] = {
    {"PNG file", ".png"}, {"JPEG file", ".jpg"}, {"BMP file", ".bmp"}};
inline constexpr int kImageFormatCount = 3;
// A stored index outside the list is taken as PNG (0).
int ValidImageType(int imageType);

// What the controller of the allele viewer was showing when the dialog opened. Without a
// controller: auto-Y on, ranges 0.
struct St_TraceGraphView {
  bool autoY = true;
  float xMin = 0, xMax = 0;
  float yMin = 0, yMax = 0;
};

struct St_OutputTraceGraphForm {
  St_OutputTraceGraphSettings settings;
  std::string outputFolder;
  std::vector<std::string> sampleItems;  // file names
  std::vector<bool> sampleChecked;
  std::vector<std::string> dyeItems;
  std::vector<bool> dyeChecked;
};
// The dialog as it is shown: the first sample's folder (with its trailing separator), every
// sample checked unless disabled, every dye checked except the size-standard dye.
St_OutputTraceGraphForm LoadOutputTraceGraphForm(const ClSampleArray& samples,
                                                 const St_OutputTraceGraphSettings& settings);

// Largest image side taken; a larger (or a hexadecimal 0x7FFFFFFF) would ask for gigabytes.
inline constexpr int kMaxImageSide = 4096;
// The pixels of a size box (decimal, "0x" hexadecimal or leading-"0" octal); 0 when the text
// is no integer or lies outside 1..4096.
int ParseImageSize(const std::string& text);

// The chart frame's dye capacity.
inline constexpr int kTraceGraphDyeSlots = 11;
struct St_DyeRows {
  bool rows[kTraceGraphDyeSlots][kTraceGraphDyeSlots] = {};
  int checked = 0;
};
// Row d has only its element d set when dye d is checked.
St_DyeRows BuildDyeRows(const std::vector<bool>& dyeChecked);

// The X range of the pictures: with a panel and either auto size or a copied range narrower
// than 0.01, the panel's marker range widened by 5 at each end; else the copied range.
void WorkingXRange(ClPanel* panel, const St_TraceGraphView& view, bool autoSize, float& min, float& max);

// folder / prefix name suffix extension, and with a dye name / prefix name "_" dye suffix
// extension.
std::string SampleImagePath(const std::string& folder, const std::string& prefix, const std::string& name,
                            const std::string& suffix, int imageType);
std::string DyeImagePath(const std::string& folder, const std::string& prefix, const std::string& name,
                         const std::string& dye, const std::string& suffix, int imageType);

// Height of the one-image-per-sample page: a 20-pixel name band and one chart per dye.
inline constexpr int kSamplePageBand = 20;
inline int SamplePageHeight(int chartHeight, int dyes) { return dyes * chartHeight + kSamplePageBand; }

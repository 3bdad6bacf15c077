// TraceGraphExport.cpp: stored options, opening state, sizes, names and ranges of the
// electropherogram export.
#include "printing/headless/TraceGraphExport.h"

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

namespace {

// Gathers the stored options, the loaded samples and the allele viewer's range into what an image
// export starts from, and builds its sizes and file paths. Values stay raw for as long as
// possible: size boxes are kept as text until ParseImageSize turns them into pixels, and the image
// type may be out of range until a path function passes it through ValidImageType. The reader and
// the writer share this section name and the same keys, so a key renamed in one must be renamed in
// the other.
constexpr const char* kSection = "OutputTraceGraph";

// Keeps the separator: "runs/a.fsa" gives "runs/", and a bare file name gives an empty folder.
std::string FolderOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// An empty folder gets no slash, since "/" in front of the file name would point to the root.
std::string Joined(const std::string& folder, const std::string& file) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + file;
  return folder + "/" + file;
}

}  // namespace

St_OutputTraceGraphSettings ReadOutputTraceGraphSettings(ClFragConfig& config) {
  St_OutputTraceGraphSettings s;
  // The fallbacks come from the struct's member initialisers, so a default is changed in the
  // header alone.
  const St_OutputTraceGraphSettings defaults;
  s.imageWidth = config.ReadString(kSection, "ImageWidth", defaults.imageWidth);
  s.imageHeight = config.ReadString(kSection, "ImageHeight", defaults.imageHeight);
  s.prefix = config.ReadString(kSection, "FileNamePrefix", defaults.prefix);
  s.suffix = config.ReadString(kSection, "FileNameSuffix", defaults.suffix);
  // A hand-edited value that is no number must not keep the dialog from opening.
  auto readBool = [&config](const char* key, bool fallback) {
    try {
      return config.ReadBool(kSection, key, fallback);
    } catch (const EConvertError&) {
      return fallback;
    }
  };
  s.oneFileMode = readBool("OneFileMode", defaults.oneFileMode);
  s.autoScaleMarker = readBool("AutoScaleMarker", defaults.autoScaleMarker);
  s.autoSize = readBool("AutoSize", defaults.autoSize);
  try {
    // Only the conversion is checked here; an integer outside the format list is kept as read.
    s.imageType = config.ReadInteger(kSection, "ImageType", defaults.imageType);
  } catch (const EConvertError&) {
    s.imageType = defaults.imageType;
  }
  return s;
}

void WriteOutputTraceGraphSettings(ClFragConfig& config, const St_OutputTraceGraphSettings& s) {
  config.WriteString(kSection, "ImageWidth", s.imageWidth);
  config.WriteString(kSection, "ImageHeight", s.imageHeight);
  config.WriteString(kSection, "FileNamePrefix", s.prefix);
  config.WriteString(kSection, "FileNameSuffix", s.suffix);
  config.WriteBool(kSection, "OneFileMode", s.oneFileMode);
  config.WriteBool(kSection, "AutoScaleMarker", s.autoScaleMarker);
  config.WriteBool(kSection, "AutoSize", s.autoSize);
  config.WriteString(kSection, "ImageType", std::to_string(s.imageType));
}

// The result can index kImageFormats directly: 2 stays 2, while -1 and 3 both give 0.
int ValidImageType(int imageType) { return imageType >= 0 && imageType < kImageFormatCount ? imageType : 0; }

St_OutputTraceGraphForm LoadOutputTraceGraphForm(const ClSampleArray& samples,
                                                 const St_OutputTraceGraphSettings& settings) {
  St_OutputTraceGraphForm form;
  form.settings = settings;
  if (samples.GetCount() > 0) form.outputFolder = FolderOf(samples.GetAt(0)->FilePath);
  for (int i = 0; i < samples.GetCount(); ++i) {
    // Items and check marks are pushed in pairs, so entry i of both lists belongs to sample i of
    // the array.
    form.sampleItems.push_back(samples.GetAt(i)->GetFileName());
    form.sampleChecked.push_back(!samples.GetAt(i)->IsDisabled());
  }
  for (int d = 0; d < samples.DyeCount; ++d) {
    const char* name = DyeColorName(d);
    // The null test must come first, because a std::string cannot be built from a null pointer.
    // The fallback counts from one: dye index 5 becomes "Dye 6".
    form.dyeItems.push_back(name && *name ? name : "Dye " + std::to_string(d + 1));
    form.dyeChecked.push_back(d != samples.StandardDye);
  }
  return form;
}

// Zero is the one sign of failure: "4096" gives 4096, while "4097", "-5" and "abc" all give 0.
int ParseImageSize(const std::string& text) {
  int value = 0;
  try {
    value = StringToInteger(text);
  } catch (const EConvertError&) {
    return 0;
  }
  return value >= 1 && value <= kMaxImageSide ? value : 0;
}

St_DyeRows BuildDyeRows(const std::vector<bool>& dyeChecked) {
  St_DyeRows rows;
  // Rows are not closed up: with dyes 0 and 2 checked, rows 0 and 2 are set, row 1 stays all false
  // and checked is 2. Entries past the last slot are neither set nor counted.
  for (size_t d = 0; d < dyeChecked.size() && d < size_t(kTraceGraphDyeSlots); ++d)
    if (dyeChecked[d]) {
      rows.rows[d][d] = true;
      ++rows.checked;
    }
  return rows;
}

void WorkingXRange(ClPanel* panel, const St_TraceGraphView& view, bool autoSize, float& min, float& max) {
  // The width test also catches the all-zero range of a view without a controller. A marker range
  // of 90 to 400 then gives 85 to 405. Without a panel even an empty range is passed on as it is.
  if (panel && (view.xMax - view.xMin < 0.01f || autoSize)) {
    panel->GetSizeRange(min, max);
    min -= 5.0f;
    max += 5.0f;
    return;
  }
  min = view.xMin;
  max = view.xMax;
}

std::string SampleImagePath(const std::string& folder, const std::string& prefix, const std::string& name,
                            const std::string& suffix, int imageType) {
  return Joined(folder, prefix + name + suffix + kImageFormats[ValidImageType(imageType)].extension);
}

// The dye name is what keeps the pictures of one sample apart: name "S1", dye "Blue", suffix "_x"
// and type 1 end in "S1_Blue_x.jpg".
std::string DyeImagePath(const std::string& folder, const std::string& prefix, const std::string& name,
                         const std::string& dye, const std::string& suffix, int imageType) {
  return Joined(folder, prefix + name + "_" + dye + suffix + kImageFormats[ValidImageType(imageType)].extension);
}

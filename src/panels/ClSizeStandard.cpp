// ClSizeStandard.cpp: one internal size standard, its XML file and its project-file block.
#include "panels/ClSizeStandard.h"

#include <algorithm>
#include <exception>

#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "panels/PanelMessages.h"
#include "panels/PanelText.h"
#include "panels/PanelValues.h"
#include "panels/St_Peak.h"
#include "panels/XmlFileLoad.h"

using namespace paneltext;

// Rebuilds the list from flags: {1, 0, 1, 0} gives {1, 3}. It is derived data, so it has to be
// called again after flags change.
void ClSizeStandard::CollectUnflaggedIndices() {
  disabledIndices.clear();
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == 0) disabledIndices.push_back(static_cast<int32_t>(i));
}

int ClSizeStandard::LoadFromFile(const std::string& path) {
  // Reading appends to the lists, so they must start empty or a second load would add to the
  // first. The name, comment and dye index are not reset and keep their old values when the file
  // lacks them.
  sizes.clear();
  flags.clear();
  comments.clear();
  heights.clear();
  reservedList.clear();
  widths.clear();
  disabledIndices.clear();
  int result = ReadXmlFile(path);
  // Runs after a failed read as well, so the indices agree with whatever flags were read before
  // the failure.
  CollectUnflaggedIndices();
  return result;
}

namespace {

// Cuts a list that is too long or pads a short one with fill, and returns whether it had to. With
// n = 16, a list of 14 gets two fill values.
template <typename T>
bool FitToCount(std::vector<T>& list, size_t n, const T& fill) {
  if (list.size() == n) return false;
  list.resize(n, fill);
  return true;
}

// Visits the children of xmlSizeStandard; false on the first number that does not convert, and
// on a size out of range, with its line and why in outOfRange.
bool ReadStandardElement(const pugi::xml_node& element, ClSizeStandard& s, ClLineCounter& lines,
                         std::string& outOfRange) {
  // Each kind of element goes to its own list, so the nth flag, comment, height and width belong
  // to the nth size however the kinds are interleaved. Names match in any case, and other elements
  // are skipped. On false, the values read so far stay in s.
  for (pugi::xml_node child : element.children()) {
    std::string key = UpperAscii(child.name());
    std::string text = Trim(NodeText(child));
    int32_t i = 0;
    double f = 0;
    if (key == "SIZESTANDARDNAME") {
      s.name = text;
    } else if (key == "COMMENTS") {
      s.comment = text;
    } else if (key == "DYEINDEX") {
      if (!ParseInteger(text, i)) return false;
      s.dyeIndex = i;
    } else if (key == "SIZESTDDEFINITION") {
      if (!ParseFloat(text, f)) return false;
      // Negative sizes are dropped below, as they always were.
      if (!PanelValueInRange(En_PanelValue::StandardSize, f)) {
        // Only this refusal fills outOfRange. A number that does not convert leaves it empty, and
        // ReadXmlFile then returns 0 without a message.
        outOfRange = "line " + std::to_string(lines.LineOf(child)) + ": " +
                     PanelValueRefusal(En_PanelValue::StandardSize, text);
        return false;
      }
      s.sizes.push_back(static_cast<float>(f));
    } else if (key == "SIZESTDFLAG") {
      if (!ParseInteger(text, i)) return false;
      s.flags.push_back(i);
    } else if (key == "SIZESTDCOMMENTS") {
      s.comments.push_back(text);
    } else if (key == "SIZESTDHEIGHT") {
      if (!ParseInteger(text, i)) return false;
      s.heights.push_back(i);
    } else if (key == "SIZESTDWIDTH") {
      if (!ParseInteger(text, i)) return false;
      s.widths.push_back(i);
    }
  }
  return true;
}

}  // namespace

// Returns 1 when the file was read, 0 when it was refused and -1 after an exception. The lists are
// expected to be empty on entry, which LoadFromFile sees to.
int ClSizeStandard::ReadXmlFile(const std::string& path) {
  try {
    if (!FileExists(path)) {
      PanelMessageBox("File not exists! " + path, "Error", 0);
      return 0;
    }
    pugi::xml_document doc;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!LoadXmlFile(path, doc, error, &bytes)) {
      PanelMessageBox("Fail to open XML file! " + path + ": " + error, "Error", 0);
      return 0;
    }
    pugi::xml_node root = doc.document_element();
    // The root must have exactly three children, the number BuildXml writes: appVersion,
    // fileVersion and xmlSizeStandard.
    size_t childCount = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) ++childCount;
    if (!root || childCount != 3) return 0;

    for (pugi::xml_node child : root.children()) {
      std::string key = UpperAscii(child.name());
      if (key == "FILEVERSION") {
        int32_t version = 0;
        // A version that is not a number becomes 0 and is refused by the next test, like any
        // version below 1.
        if (!ParseInteger(Trim(NodeText(child)), version)) version = 0;
        if (version < 1) return 0;
      } else if (key == "XMLSIZESTANDARD") {
        // Counts lines in the file's raw bytes, so a refused size can be reported with its line.
        ClLineCounter lines(bytes);
        std::string outOfRange;
        if (!ReadStandardElement(child, *this, lines, outOfRange)) {
          if (!outOfRange.empty()) PanelMessageBox("Fail to open XML file! " + path + ": " + outOfRange, "Error", 0);
          return 0;
        }
      }
    }

    // The sizes decide the length, and the other lists are fitted to it. The |= form evaluates its
    // right side every time; with || the first change would keep the remaining lists from being
    // fitted.
    const size_t n = sizes.size();
    bool changed = FitToCount(flags, n, int32_t(1));
    changed |= FitToCount(comments, n, std::string());
    changed |= FitToCount(heights, n, int32_t(1000));
    changed |= FitToCount(widths, n, int32_t(0));
    // Negative sizes go with their flag, comment, height and width, in one pass (an erase per
    // size moved every later entry each time).
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
      // Zero is kept; only sizes below it go. For {-5, 50, 75}, 50 moves to slot 0 and 75 to slot
      // 1, kept ends at 2, and the lists are cut to two entries.
      if (sizes[i] < 0) continue;
      // Skips entries that are already in place, which also avoids moving a comment string onto
      // itself.
      if (kept != i) {
        sizes[kept] = sizes[i];
        flags[kept] = flags[i];
        comments[kept] = std::move(comments[i]);
        heights[kept] = heights[i];
        widths[kept] = widths[i];
      }
      ++kept;
    }
    if (kept != n) {
      for (auto* list : {&flags, &heights, &widths}) list->resize(kept);
      sizes.resize(kept);
      comments.resize(kept);
      changed = true;
    }
    if (changed) PanelMessageBox("The data in this file are not integrated, auto corrected.", "Inform", 0x30);
    // Corrected data still counts as a successful load; the notice is the only sign of the change.
    return 1;
  } catch (const std::exception& e) {
    LogException(e);
    return -1;
  }
}

// Not const, because it fills empty lists in the standard itself before writing. A list that is
// only partly filled is written at its own length. Empty flags are not filled here; on loading,
// ReadXmlFile sets each missing flag to 1.
std::string ClSizeStandard::BuildXml() {
  if (comments.empty()) comments.assign(sizes.size(), "0");
  if (heights.empty()) heights.assign(sizes.size(), 1000);
  if (widths.empty()) widths.assign(sizes.size(), 0);

  std::string x;
  auto line = [&x](const std::string& text) { x += text; x += "\r\n"; };
  line("<?xml version=\"1.0\"?> ");
  line("<SizeStandardContainer> ");
  line("    <appVersion>Allotrace</appVersion> ");
  line("    <fileVersion>2</fileVersion> ");
  line("    <xmlSizeStandard> ");
  // Names and comments are free text, so they are escaped: a bare "<" or "&" would make the file
  // unreadable as XML.
  line("        <sizeStandardName>" + EscapeXmlText(name) + "</sizeStandardName>");
  line("        <modifiedDate></modifiedDate>");
  line("        <creationDate></creationDate>");
  line("        <userName></userName>");
  line("        <comments>" + EscapeXmlText(comment) + "</comments>");
  line("        <dyeIndex>" + std::to_string(dyeIndex) + "</dyeIndex>");
  line("        <type>1</type>");
  for (float s : sizes) line("        <sizeStdDefinition>" + FormatFloatFixed(s, 1) + "</sizeStdDefinition>");
  // Writes one placeholder per size. ReadStandardElement has no case for this element, so it is
  // ignored on loading.
  for (size_t i = 0; i < sizes.size(); ++i) line("        <scanDefinition>0.0</scanDefinition>");
  for (int32_t f : flags) line("        <sizeStdFlag>" + std::to_string(f) + "</sizeStdFlag>");
  for (const std::string& c : comments) line("        <sizeStdComments>" + EscapeXmlText(c) + "</sizeStdComments>");
  for (int32_t h : heights) line("        <sizeStdHeight>" + std::to_string(h) + "</sizeStdHeight>");
  for (int32_t w : widths) line("        <sizeStdWidth>" + std::to_string(w) + "</sizeStdWidth>");
  line("    </xmlSizeStandard> ");
  line("</SizeStandardContainer> ");
  return x;
}

bool ClSizeStandard::SaveToXmlFile(const std::string& path) {
  std::string error;
  try {
    // BuildXml runs inside the try as well, so a failure to build the text and a failure to write
    // it end in the same message.
    if (FileIO::WriteAtomically(path, BuildXml(), error)) return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  PanelMessageBox("Cannot save size standard file " + path + ": " + error, "Error", 0);
  return false;
}

bool ClSizeStandard::SaveToFile(const std::string& path) { return SaveToXmlFile(path); }

// Reads into locals and changes the standard only once the whole block has been read. A version
// below 1 ends the reading after that one number, with the standard's fields unchanged. Comments,
// heights and widths are not part of the block and stay as they were.
ClByteReader& ReadSizeStandard(ClByteReader& in, ClSizeStandard& standard) {
  const int32_t version = in.I32();
  if (in.Ok() && version >= 1) {
    std::string name = in.FixedString(kSizeStandardNameField);
    int32_t dye = in.I32();
    int32_t reserved = in.I32();
    int32_t count = in.I32();
    std::vector<float> sizes;
    std::vector<int32_t> flags;
    if (in.Ok() && count > 0) {
      // Tested before the resize, so a damaged count cannot ask for a huge allocation. An entry
      // takes 4 bytes for its size and 4 for its flag, so 16 entries need 128 bytes.
      if (!in.CanRead(static_cast<uint64_t>(count), 8)) {
        in.Fail();
      } else {
        sizes.resize(static_cast<size_t>(count));
        flags.resize(static_cast<size_t>(count));
        // Version 1 stored whole-number sizes, later versions floats. Both take 4 bytes, so the
        // check above fits either. All sizes come before the first flag.
        for (float& s : sizes) s = version == 1 ? static_cast<float>(in.I32()) : in.F32();
        for (int32_t& f : flags) f = in.I32();
      }
    }
    if (in.Ok()) {
      standard.dyeIndex = dye;
      standard.reserved = reserved;
      // With a count of zero or less, the standard keeps the sizes and flags it had, while its
      // name and dye index are still replaced.
      if (count > 0) {
        standard.sizes = std::move(sizes);
        standard.flags = std::move(flags);
      }
      standard.name = name;
    }
  }
  standard.CollectUnflaggedIndices();
  return in;
}

ClByteWriter& WriteSizeStandard(ClByteWriter& out, const ClSizeStandard& standard) {
  out.I32(kSizeStandardBlockVersion);
  // The name is cut to one byte less than the field, which leaves room for a terminator. The order
  // of the fields here must match ReadSizeStandard.
  out.FixedString(standard.name.substr(0, kSizeStandardNameField - 1), kSizeStandardNameField);
  out.I32(standard.dyeIndex);
  out.I32(standard.reserved);
  out.I32(static_cast<int32_t>(standard.sizes.size()));
  for (float s : standard.sizes) out.F32(s);
  // Writes exactly one flag per size, since the reader expects as many flags as sizes. A missing
  // flag goes out as 1.
  for (size_t i = 0; i < standard.sizes.size(); ++i) out.I32(i < standard.flags.size() ? standard.flags[i] : 1);
  return out;
}

std::vector<float> ClSizeStandard::EnabledSizes() const {
  std::vector<float> out;
  // A size without a flag is left out, whereas WriteSizeStandard would write it as enabled. Sizes
  // {50, 75, 100} with flags {1, 0} give {50}.
  for (size_t i = 0; i < sizes.size() && i < flags.size(); ++i)
    if (flags[i] != 0) out.push_back(sizes[i]);
  return out;
}

bool ClSizeStandard::SizesAs(const ClSizeStandard& other) const {
  // Disabled sizes do not count, but the order does, and the floats must be exactly equal. Flags 1
  // and 2 both count as enabled.
  return name == other.name && EnabledSizes() == other.EnabledSizes();
}

bool ClSizeStandard::HoldsSizingPoints(const std::vector<St_Point>& points) const {
  // Sizes are converted to integers first, so the match with the points does not depend on float
  // rounding.
  std::vector<int32_t> tenths;
  for (float size : EnabledSizes()) tenths.push_back(SizeToTenths(size));
  // The test goes one way: every point's y must be among the enabled sizes, but sizes without a
  // point do no harm. An empty list of points gives true.
  for (const St_Point& p : points)
    if (std::find(tenths.begin(), tenths.end(), p.y) == tenths.end()) return false;
  return true;
}

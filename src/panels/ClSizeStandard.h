// ClSizeStandard.h: one internal size standard (fragment sizes, flags), its XML file and its project-file block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "panels/St_Point.h"

// The ladder of known fragment lengths that runs in every sample. Sizes in bp, one flag per
// size (0 = disabled for matching); comments, heights and widths run parallel to the sizes
// after a load.
class ClSizeStandard {
 public:
  std::string name;
  std::string comment;
  int32_t dyeIndex = 0;
  int32_t reserved = -1;            // stored in the project-file block, read by nothing
  std::vector<float> sizes;
  std::vector<int32_t> flags;
  std::vector<std::string> comments;
  std::vector<int32_t> heights;     // 1000 when not given
  std::vector<int32_t> reservedList;
  std::vector<int32_t> widths;      // 0 when not given
  std::vector<int32_t> disabledIndices;  // indices of the sizes whose flag is 0, ascending

  std::string GetName() const { return name; }
  void CollectUnflaggedIndices();
  // The enabled sizes in bp, in stored order.
  std::vector<float> EnabledSizes() const;
  // True when other sizes a run as this one does: the same name and the same enabled sizes.
  bool SizesAs(const ClSizeStandard& other) const;
  // True when every sizing point (scan, size in tenths) lies on an enabled size of this
  // standard, as points made with it do; an empty list is true.
  bool HoldsSizingPoints(const std::vector<St_Point>& points) const;

  // 1 on success, 0 on failure, -1 when reading broke off unexpectedly. The lists are emptied
  // first; name, comment and dye keep their values unless the file sets them. The disabled
  // indices are rebuilt also after a failure.
  int LoadFromFile(const std::string& path);
  int ReadXmlFile(const std::string& path);
  // Fills empty comment, height and width lists in the standard itself ("0", 1000, 0), then
  // writes the file atomically; false when it cannot be written.
  bool SaveToFile(const std::string& path);
  bool SaveToXmlFile(const std::string& path);
  // The file's text as SaveToXmlFile writes it (CR LF lines); fills the empty lists as above.
  std::string BuildXml();

  bool operator==(const ClSizeStandard&) const = default;
};

constexpr int32_t kSizeStandardBlockVersion = 2;
constexpr size_t kSizeStandardNameField = 64;

// The binary block inside the project file's settings (little-endian). Reading commits the
// fields only when the whole block was there; the disabled indices are rebuilt in every case.
ClByteReader& ReadSizeStandard(ClByteReader& in, ClSizeStandard& standard);
ClByteWriter& WriteSizeStandard(ClByteWriter& out, const ClSizeStandard& standard);

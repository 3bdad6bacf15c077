// SizingPlates.h: the shared kit plates that carry a size standard, the shipped standards, and
// whether a run's sizing gives its fragments their own sizes, for the tests that size every
// plate under every standard.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "panels/St_Point.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/OwnSizingPoints.h"
#include "testsupport/TestSupport.h"

namespace testsupport {

// A data folder (and the first letters of its files when it holds more than one plate) and the
// standard its runs carry. trace-repeat and binner-aflp name none; their runs show GS500 LIZ's
// fragments.
struct St_SizingPlate {
  const char* folder;
  const char* prefix;
  const char* own;
};
inline void PrintTo(const St_SizingPlate& plate, std::ostream* os) { *os << plate.folder << ' ' << plate.prefix; }
inline constexpr St_SizingPlate kSizingPlates[] = {
    {"osiris/identifiler-3100", "", "GS500_LIZ_75-500.xml"},
    {"osiris/cofiler-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/profilerplus-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/powerplex16-3100", "", "ILS_600.xml"},
    {"osiris/globalfiler-3500-hid", "", "GS600_LIZ_60-600.xml"},
    {"osiris/ppfusion-3500-hid", "", "CC5_ILS_500.xml"},
    {"fraggler", "", "GS600_LIZ_60-600.xml"},
    {"seqinr-abif", "1_", "GS500_LIZ_75-500.xml"},
    {"seqinr-abif", "samplefsa2ps", "GS500_ROX_75-500.xml"},
    {"trace-repeat", "", "GS500_LIZ.xml"},
    {"binner-aflp", "", "GS500_LIZ.xml"},
};

inline constexpr const char* kShippedStandards[] = {
    "CC5_ILS_500.xml",      "GS1200_LIZ.xml", "GS400HD_ROX.xml",      "GS500_LIZ.xml",        "GS500_LIZ_75-500.xml",
    "GS500_ROX.xml",        "GS500_ROX_75-500.xml", "GS600_LIZ.xml", "GS600_LIZ_60-600.xml", "ILS_600.xml"};

// The plate's run files (.fsa and .hid), in name order.
inline std::vector<std::string> SizingPlateRuns(const St_SizingPlate& plate) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(DataPath(plate.folder))) {
    const std::string name = e.path().filename();
    const std::string ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".fsa" || ext == ".hid") && name.rfind(plate.prefix, 0) == 0)
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "75@300 100@852 ...": size in bp at scan.
inline std::vector<St_Point> ParseSizingPoints(const std::string& text) {
  std::vector<St_Point> points;
  std::istringstream in(text);
  std::string one;
  while (in >> one) {
    const size_t at = one.find('@');
    points.push_back({std::stoi(one.substr(at + 1)), 10 * std::stoi(one.substr(0, at))});
  }
  return points;
}
inline std::string SizingPointsText(const std::vector<St_Point>& points) {
  std::string text;
  for (const St_Point& p : points) text += (text.empty() ? "" : " ") + std::to_string(p.y / 10) + "@" + std::to_string(p.x);
  return text;
}

// Each run's own sizing points (kOwnSizingPoints) on the plate, by file name.
inline std::map<std::string, std::vector<St_Point>> OwnSizing(const St_SizingPlate& plate) {
  const std::string folder = std::filesystem::path(plate.folder).filename();
  std::map<std::string, std::vector<St_Point>> own;
  for (const auto& row : kOwnSizingPoints)
    if (folder == row.plate) own[row.file] = ParseSizingPoints(row.points);
  return own;
}

// The largest difference (bp) between the sizes two sizings give the fragments of the first one
// that lie inside the second one's range, by the program's default sizing curve; -1 when they
// share fewer than two fragments or the curve cannot be made.
inline double SizingDifference(const std::vector<St_Point>& reference, const std::vector<St_Point>& tried) {
  if (tried.size() < 3) return -1;
  std::vector<double> scans, tenths;
  std::vector<int> sizes;
  for (const St_Point& p : reference)
    if (p.x >= tried.front().x && p.x <= tried.back().x) {
      scans.push_back(p.x);
      sizes.push_back(p.y);
    }
  if (scans.size() < 2 || !InterpolateSizes(tried, kSizeMethodLocalSouthern, scans, tenths)) return -1;
  double worst = 0;
  for (size_t i = 0; i < scans.size(); ++i) worst = std::max(worst, std::fabs(tenths[i] - sizes[i]) / 10.0);
  return worst;
}

enum class En_SizingCase { Failed, Right, Wrong };

// Right when the tried points give every fragment of the run's own match inside their range (at
// least two) a size within half a bp of its own; failed when the size call failed.
inline En_SizingCase ClassifySizing(const std::vector<St_Point>& own, const std::vector<St_Point>& tried, bool failed,
                                    double& worst) {
  worst = 0;
  if (failed || tried.size() < 3) return En_SizingCase::Failed;
  worst = SizingDifference(own, tried);
  return worst >= 0 && worst <= 0.5 ? En_SizingCase::Right : En_SizingCase::Wrong;
}

// The highest score a sizing that gives other sizes may keep, and the lowest one that gives the
// run's own sizes must keep: five below fair, and five above it.
constexpr int kHighestWrongScore = 80;
constexpr int kLowestRightScore = 90;

}  // namespace testsupport

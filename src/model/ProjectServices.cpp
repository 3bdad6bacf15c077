// ProjectServices.cpp: readiness check, report header, database upload, standard-comment annotation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "core/AppFolders.h"
#include "core/AppVersion.h"
#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "core/ProgressBase.h"
#include "core/TextUtils.h"
#include "model/ClProject.h"
#include "model/DatabaseUpload.h"
#include "panels/St_Peak.h"

namespace {
ClDatabaseUploader* g_uploader = nullptr;

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[64];
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour12,
                t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

void AppendUploadLog(const std::string& projectName, const std::vector<ClSample*>& leftOut) {
  // The program folder is read-only here; the log goes to the per-user data folder instead.
  std::error_code ec;
  std::filesystem::create_directories(AppFolders::DataHome(), ec);
  std::ofstream log(AppFolders::DataHome() + "/UpLoadProject.log", std::ios::app | std::ios::binary);
  if (!log) return;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y\n", &t);
  log << "\n" << "Log: " << stamp << projectName << "\n";
  for (size_t i = 0; i < leftOut.size(); ++i) log << " -- " << (i + 1) << "." << leftOut[i]->GetSampleName() << "\n";
}
}  // namespace

void SetDatabaseUploader(ClDatabaseUploader* uploader) { g_uploader = uploader; }
ClDatabaseUploader* DatabaseUploader() { return g_uploader; }

bool ClProject::CheckReady(std::string& message, bool show) const {
  bool ready = true;
  if (CurrentStep < 0) {
    message = "No file loaded!";
    ready = false;
  } else if (Samples.DyeCount < 1) {
    message = "Invalid sample files!";
    ready = false;
  } else if (StdColor >= Samples.DyeCount) {
    message = std::string("Cannot select the standard color '") + DyeColorName(StdColor) +
              "' that the samples do not have!";
    ready = false;
  }
  if (!ready && show) LogMessageBox(message.c_str(), "Error", 0x30);
  return ready;
}

void ClProject::WriteReportHeader(std::ostream& out) const {
  out << "Software Package: Allotrace V" << FormatAppVersion() << "\n";
  out << "Date/Time: " << NowText() << "\n";
  out << "User: " << FragConfig.LaunchUser << "\n";
  out << "Project: " << FilePath << "\n";
  out << "Panel: " << (CurrentPanel ? CurrentPanel->GetName() : std::string()) << "\n";
  out << "Size: " << (CurrentSizeStandard ? CurrentSizeStandard->GetName() : std::string()) << "\n";
  if (AnalysisType >= 0 && AnalysisType < kAnalysisTypeCount)
    out << "Analysis Type: " << AnalysisTypeNames[AnalysisType] << "\n";
  out << "\n\n";
}

bool ClProject::UploadToDatabase(ProgressBase* progress) {
  NullProgress none;
  ProgressBase& p = progress ? *progress : none;
  const std::string name = GetProjectName();
  if (name.empty()) {
    p.AddMessage("Project Name is NULL. Please Save the Project First!", 0, true);
    return false;
  }
  if (!CurrentPanel) {
    p.AddMessage("There is no panel in the project!", 0, true);
    return false;
  }
  std::vector<ClSample*> valid, leftOut;
  for (ClSample* s : Samples.GetVector()) {
    const bool out = s->IsDisabled() || s->CountMarkersWithQuality(2) > 0 || !s->HasNoCheckPeaks() ||
                     !s->IsAlleleCountValid();
    (out ? leftOut : valid).push_back(s);
  }
  if (!leftOut.empty()) AppendUploadLog(name, leftOut);
  if (valid.empty()) {
    p.AddMessage("There is no valid sample in the project!", 0, true);
    return false;
  }
  ClDatabaseUploader* uploader = DatabaseUploader();
  p.AddMessage("Submiting Genotypes...", 0, true);
  if (!uploader) {
    p.EndMessage(false, "no database client");
    return false;
  }
  std::vector<int> genotypes, images;
  uploader->SubmitGenotypes(valid, genotypes, progress);
  p.AddMessage("Submiting GenoImage...", 0, true);
  try {
    uploader->SubmitGenoImages(valid, genotypes, images, progress);
  } catch (...) {
    p.AddMessage("Submiting Marker Image Sets failed...", 0, true);
    return false;
  }
  p.AddMessage("Submiting Data Completely!", 100, true);
  p.ShowElapsedTime();
  return true;
}

bool ClProject::ParseStandardCommentValues(const ClSizeStandard& standard, std::vector<double>& values) {
  values.clear();
  for (const std::string& comment : standard.comments) {
    if (comment.empty()) return false;
    const size_t end = comment.find_first_not_of("0123456789. ");
    std::string number = comment.substr(0, end);
    const size_t first = number.find_first_not_of(' ');
    const size_t last = number.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    number = number.substr(first, last - first + 1);
    try {
      values.push_back(StringToFloat(number));
    } catch (const EConvertError&) {
      return false;
    }
  }
  return true;
}

double ClProject::InterpolatedValue(const std::vector<float>& s, const std::vector<double>& v, double x) {
  const size_t n = s.size();
  size_t j = 0;
  while (j < n && !(double(s[j]) - x > 0.0001)) ++j;
  size_t lo, hi;
  if (j == n) lo = hi = n - 1;
  else if (j == 0) lo = hi = 0;
  else lo = j - 1, hi = j;
  const double slo = s[lo], shi = s[hi];
  if (std::fabs(shi - slo) > 0.001) return (x - slo) * (v[hi] - v[lo]) / (shi - slo) + v[lo];
  const double gap = shi - x;
  if (gap > 0.001) return std::max(0.0, v[lo] - gap);
  if (gap < 0.001) return v[lo] + (x - shi);
  return 0.0;
}

void ClProject::AnnotateSamplePeaks(ClSample& sample, const ClSizeStandard& standard, const std::vector<double>& values) {
  if (standard.sizes.empty() || values.size() != standard.sizes.size()) return;
  for (St_AllelePeak* peak : sample.AlleleData.ShownPeaks) {
    if (!peak) continue;
    const std::string text = FormatFloatFixed(InterpolatedValue(standard.sizes, values, peak->Size), 1);
    const size_t length = std::strlen(peak->Comment);
    // Appended once: a later run that finds the value already at the end leaves it, and a
    // value that does not fit the comment is not written.
    if (length >= text.size() && std::memcmp(peak->Comment + length - text.size(), text.data(), text.size()) == 0)
      continue;
    if (length + text.size() >= St_SizePeak::kCommentSize) continue;
    std::memcpy(peak->Comment + length, text.data(), text.size());
    peak->Comment[length + text.size()] = 0;
  }
}

void ClProject::AnnotatePeaksFromStandardComments() {
  if (!CurrentSizeStandard) return;
  // Saving a standard fills every missing comment with "0"; such a standard carries no values,
  // and annotating from it would append "0.0" to every shown peak's comment.
  const std::vector<std::string>& comments = CurrentSizeStandard->comments;
  if (std::all_of(comments.begin(), comments.end(), [](const std::string& c) { return c == "0"; })) return;
  std::vector<double> values;
  if (!ParseStandardCommentValues(*CurrentSizeStandard, values)) return;
  for (ClSample* s : Samples.GetVector()) AnnotateSamplePeaks(*s, *CurrentSizeStandard, values);
}

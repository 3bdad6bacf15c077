// ClSample_load.cpp: filling a sample from a trace file by its extension, and writing it back out.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "tracefiles/Abidata.h"
#include "tracefiles/ClEsdReader.h"
#include "tracefiles/ClScfFile.h"
#include "tracefiles/Kv1_fileio.h"

namespace {

// Upper-cased text from the last "." after the last folder separator; empty when none.
std::string UpperExtension(const std::string& path) {
  size_t sep = path.find_last_of("\\/:");
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

const int kMegaBaceChannels[4] = {3, 0, 2, 1};
constexpr int kMaxDyes = 5;

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string FirstLast(const std::pair<uint16_t, uint16_t>& v) {
  // The run conditions are stored as 16-bit values that the display reads as signed.
  return std::to_string(static_cast<int16_t>(v.first)) + " ~ " + std::to_string(static_cast<int16_t>(v.second));
}

}  // namespace

namespace {

// row[c] += lift for every value, eight at a time where the target has it (the compiler leaves
// this loop scalar); the same single addition per value either way.
void AddToRow(float* row, int columns, float lift) {
  int c = 0;
#if defined(__SSE2__)
  const __m128 add = _mm_set1_ps(lift);
  for (; c + 8 <= columns; c += 8) {
    _mm_storeu_ps(row + c, _mm_add_ps(_mm_loadu_ps(row + c), add));
    _mm_storeu_ps(row + c + 4, _mm_add_ps(_mm_loadu_ps(row + c + 4), add));
  }
#endif
  for (; c < columns; ++c) row[c] += lift;
}

// Where each row of a table of length rows goes; false when the table names one target twice.
bool RowTargets(const int* table, int length, std::vector<int>& target) {
  target.assign(static_cast<size_t>(length), 0);
  std::vector<bool> taken(static_cast<size_t>(length), false);
  for (int i = 0; i < length; ++i) {
    int t = table[i];
    target[static_cast<size_t>(i)] = (t >= 0 && t < length) ? t : i;
  }
  for (int i = 0; i < length; ++i) {
    size_t t = static_cast<size_t>(target[static_cast<size_t>(i)]);
    if (taken[t]) return false;
    taken[t] = true;
  }
  return true;
}

// The channel order of the settings, applied to the rows and to the ranges read with them.
void ApplyChannelOrder(ClMatrix<float>& matrix, std::vector<St_ABIRowRange>& ranges, const int* table, int length) {
  if (!ReorderRows(matrix, table, length) || ranges.size() != static_cast<size_t>(length)) return;
  std::vector<int> target;
  RowTargets(table, length, target);
  const std::vector<St_ABIRowRange> old(ranges);
  for (int i = 0; i < length; ++i) ranges[static_cast<size_t>(target[static_cast<size_t>(i)])] = old[static_cast<size_t>(i)];
}

}  // namespace

bool ReorderRows(ClMatrix<float>& matrix, const int* table, int length) {
  if (length != matrix.RowCount()) return false;
  // Rows move as blocks; a table that names one target twice (a hand-edited settings file) is
  // refused rather than leaving two rows sharing one trace.
  std::vector<int> target;
  if (!RowTargets(table, length, target)) return false;
  ClMatrix<float> old(matrix);
  for (int i = 0; i < length; ++i) {
    int t = target[static_cast<size_t>(i)];
    if (t != i) std::copy(old[i], old[i] + old.ColCount(), matrix[t]);
  }
  return true;
}

namespace {

// The dyes whose traces differ in length from most of the file's, named for the user: the
// reader pads them with zeros to the longest, silently, and the allele table of a run with DATA
// 2 cut to 100 values or DATA 4 doubled lost 7 to 9 of its 45 lines. Empty when all agree.
std::string OddTraceLengths(const std::vector<St_ABIRowRange>& ranges, const std::vector<std::string>& names) {
  std::map<uint32_t, int> counts;
  uint32_t longest = 0;
  for (const St_ABIRowRange& r : ranges) {
    ++counts[r.length];
    longest = std::max(longest, r.length);
  }
  if (counts.size() < 2) return {};
  // The length most dyes have, the longer of two as common.
  uint32_t common = 0;
  int most = 0;
  for (const auto& [length, count] : counts)
    if (count >= most) std::tie(common, most) = std::pair{length, count};
  std::string text = "Dye traces of odd length, padded with zeros to " + std::to_string(longest) + " values:";
  for (size_t d = 0; d < ranges.size(); ++d) {
    if (ranges[d].length == common) continue;
    text += " dye " + std::to_string(d + 1);
    if (d < names.size() && !names[d].empty()) text += " (" + names[d] + ")";
    text += ranges[d].length ? " holds " + std::to_string(ranges[d].length) + "," : " holds none,";
  }
  return text + (most > 1 ? " the others " : " the other ") + std::to_string(common) + ".";
}

}  // namespace

void ScaleMatrix(ClMatrix<float>& matrix, float factor) {
  for (int r = 0; r < matrix.RowCount(); ++r)
    for (int c = 0; c < matrix.ColCount(); ++c) matrix[r][c] *= factor;
}

int8_t ClSample::DetectFileType() const {
  std::string ext = UpperExtension(FilePath);
  // .hid files are ABIF runs of the 3500 (read by the ABIF reader), so the pull-up refinement
  // treats them as ABIF; the code -1 gave every 3500 .hid run the flag of a foreign file.
  if (ext == ".FSA" || ext == ".ABI" || ext == ".AB1" || ext == ".HID") return TraceFileAbif;
  if (ext == ".RSD" || ext == ".ESD") return TraceFileMegaBace;
  if (ext == ".SCF") return TraceFileScf;
  if (ext.rfind(".SMR", 0) == 0 || ext.rfind(".SMD", 0) == 0) return TraceFileSpectruMedix;
  return TraceFileNone;
}

bool ClSample::LoadFromFile(const std::string& path) {
  LoadError.clear();
  std::string ext = UpperExtension(path);
  bool ok;
  std::vector<St_ABIRowRange> ranges;
  if (ext == ".FSA" || ext == ".AB1" || ext == ".ABI" || ext == ".HID") {
    ok = LoadAbifFile(path, false, &ranges);
  } else if (ext == ".KV1") {
    ok = LoadAbifFile(path, true, &ranges);
  } else if (ext == ".ESD" || ext == ".RSD") {
    ok = LoadEsdFile(path);
    if (ok && FragConfig.IsAutoAdjustChannel) ReorderRows(*RawData.Data.GetMatrix(), kMegaBaceChannels, 4);
  } else {
    ok = LoadScfFile(path);
  }

  ClMatrix<float>& m = *RawData.Data.GetMatrix();
  if (!FragConfig.IsAutoAdjustChannel) {
    if (m.RowCount() == 4) ApplyChannelOrder(m, ranges, FragConfig.ChannelOrder4, 4);
    if (m.RowCount() == 5) ApplyChannelOrder(m, ranges, FragConfig.ChannelOrder5, 5);
  }

  // Traces of odd length are told in the log and kept in the sample's status.
  if (ok && ranges.size() == static_cast<size_t>(m.RowCount())) {
    if (const std::string odd = OddTraceLengths(ranges, Info.DyeNames); !odd.empty()) {
      ClLogManager::Instance()->Log("Load", ("'" + path + "': " + odd).c_str());
      StatusMessage = odd;
    }
  }

  // Lift a negative baseline; values of -5000 and below are not taken as baseline. The largest
  // value is taken on the way. A row that came with its range from the reader is not scanned
  // unless it holds a value of -5000 or below: its lift is minus its lowest value and its
  // largest value moves by the lift (whole numbers, exact in a float). Rows read without a
  // negative value need no pass at all.
  const bool known = ok && ranges.size() == static_cast<size_t>(m.RowCount());
  int largest = 32000;
  bool lifted = true;
  if (known && !ranges.empty()) {
    lifted = false;
    for (const St_ABIRowRange& range : ranges) {
      if (range.lowest < 0) lifted = true;
      largest = std::max<int>(largest, range.highest);
    }
    if (lifted) largest = 32000;
  }
  for (int r = 0; lifted && r < m.RowCount(); ++r) {
    float* row = m[r];
    const int columns = m.ColCount();
    int lowest = 0, highest = largest;
    if (known && ranges[static_cast<size_t>(r)].lowest > -5000) {
      lowest = std::min<int>(0, ranges[static_cast<size_t>(r)].lowest);
      highest = std::max<int>(largest, ranges[static_cast<size_t>(r)].highest - lowest);
      if (lowest < 0) AddToRow(row, columns, static_cast<float>(-lowest));
      largest = highest;
      continue;
    }
    for (int c = 0; c < columns; ++c) {
      const int v = static_cast<int>(row[c]);
      if (v < 0 && v > -5000 && v < lowest) lowest = v;
      highest = std::max(highest, v);
    }
    if (lowest < 0) {
      const float lift = static_cast<float>(-lowest);
      highest = largest;
      for (int c = 0; c < columns; ++c) {
        row[c] += lift;
        highest = std::max(highest, static_cast<int>(row[c]));
      }
    }
    largest = highest;
  }
  if (largest > 32000) ScaleMatrix(m, 32000.0f / static_cast<float>(largest));

  // The type follows the path actually loaded (the old path when the load failed).
  FileType = DetectFileType();
  return ok;
}

bool ClSample::LoadAbifFile(const std::string& path, bool kv1Guess, std::vector<St_ABIRowRange>* rowRanges) {
  abif::St_ABIInfo abi;
  ClMatrix<float> trace;
  std::vector<uint32_t> saturated;
  St_ABIReadTargets targets;
  targets.info = &abi;
  targets.raw = &trace;
  targets.saturated = &saturated;
  if (rowRanges) rowRanges->clear();
  targets.rawRanges = rowRanges;
  St_ABIReadOptions options;
  options.isKv1 = kv1Guess ? 1 : 0;
  std::string error;
  if (!ReadAbiDirectory(path, targets, options, &error)) {
    ClLogManager::Instance()->Log("Load", ("Cannot read '" + path + "': " + error).c_str());
    LoadError = error;
    return false;
  }
  // The dye table has five entries: rows past the fifth (the 3500's sixth dye, "SID") are
  // dropped, and a standard dye that lay beyond them becomes the last kept row.
  if (trace.RowCount() > kMaxDyes) {
    ClMatrix<float> five(kMaxDyes, trace.ColCount(), nullptr);
    for (int r = 0; r < kMaxDyes; ++r) std::copy(trace[r], trace[r] + trace.ColCount(), five[r]);
    trace = std::move(five);
    if (abi.dyeCount > kMaxDyes) abi.dyeCount = kMaxDyes;
    if (abi.standardDye >= kMaxDyes) abi.standardDye = kMaxDyes - 1;
    if (abi.dyeNames.size() > static_cast<size_t>(kMaxDyes)) abi.dyeNames.resize(kMaxDyes);
    if (rowRanges && rowRanges->size() > static_cast<size_t>(kMaxDyes)) rowRanges->resize(kMaxDyes);
  }
  *RawData.Data.GetMatrix() = std::move(trace);

  FilePath = path;
  Info.SampleName = abi.sampleName.Str();
  Info.Well = abi.well.Str();
  Info.Instrument = abi.instrument.Str();
  Info.Panel = abi.panel.Str();
  Info.Lane = abi.lane;
  Info.DyeCount = abi.dyeCount;
  Info.StandardDye = abi.standardDye;
  Info.ScanCount = abi.scanCount;
  Info.DyeNames.clear();
  // 3500 files write their dye names with a space in front (" VIC").
  for (const abif::PasString& name : abi.dyeNames) Info.DyeNames.push_back(Trimmed(name.Str()));
  Info.RunStartDate = abi.runDate[0];
  Info.RunStopDate = abi.runDate[1];
  Info.RunStartTime = abi.runTime[0];
  Info.RunStopTime = abi.runTime[1];

  auto add = [this](const char* key, std::string value) { Info.Items.emplace_back(key, std::move(value)); };
  add("Size Std File", abi.sizeStandardFile.Str());
  add("Analysis Parameter File", abi.analysisParamFile.Str());
  add("Run Module File", abi.runModuleFile.Str());
  add("Machine Modal", std::string(abi.model.begin(), abi.model.end()));
  add("Plate ID", abi.containerId.Str());
  add("Plate Owner", abi.containerOwner.Str());
  add("Run Name", abi.runName.Str());
  add("User", abi.user.Str());
  add("Result Group", abi.resultsGroup.Str());
  add("Power", FirstLast(abi.power));
  add("Current", FirstLast(abi.current));
  add("Voltage", FirstLast(abi.voltage));
  add("Temperature", FirstLast(abi.temperature));

  std::vector<int32_t> scans(saturated.begin(), saturated.end());
  int ranges = BuildSaturatedRanges(scans, RawData.SaturatedRanges, true);
  if (ranges > 0) add("Saturated Area Number", std::to_string(ranges));

  for (size_t i = 0; i < abi.comments.size(); ++i)
    if (abi.comments[i].length > 0) add(("Comment" + std::to_string(i + 1)).c_str(), abi.comments[i].Str());

  SizingState.StandardDye = static_cast<uint8_t>(Info.StandardDye);
  RawData.StartScan = 150;
  RawData.EndScan = RawData.Data.GetColCount();
  return true;
}

bool ClSample::LoadScfFile(const std::string& path) {
  ClScfFile scf;
  std::string error;
  if (!scf.LoadFromFile(path, &error)) {
    ClLogManager::Instance()->Log("Load", ("Cannot read '" + path + "': " + error).c_str());
    LoadError = error;
    return false;
  }
  unsigned n = scf.SampleCount();
  ClMatrix<float>& m = *RawData.Data.GetMatrix();
  m.Resize(4, static_cast<int>(n));
  for (int c = 0; c < 4; ++c)
    for (unsigned i = 0; i < n; ++i) m[c][i] = static_cast<float>(scf.Sample(c, i));
  FilePath = path;
  SampleName = GetFileName();
  SizingState.StandardDye = static_cast<uint8_t>(m.RowCount() - 1);
  RawData.StartScan = 150;
  RawData.EndScan = m.ColCount();
  return true;
}

bool ClSample::LoadEsdFile(const std::string& path) {
  St_MBInfo mb;
  ClMatrix<float> trace;
  if (!ReadEsdFile(path.c_str(), mb, trace)) {
    LoadError = "the MegaBACE reader cannot open it";
    ClLogManager::Instance()->Log("Load", ("Cannot read '" + path + "': " + LoadError).c_str());
    return false;
  }
  ScaleMatrix(trace, 0.5f);
  *RawData.Data.GetMatrix() = std::move(trace);

  FilePath = path;
  Info.SampleName = mb.SampleName;
  Info.Well = mb.WellID;
  Info.Instrument = mb.MachineID;
  Info.DyeCount = 4;
  Info.StandardDye = 3;
  Info.DyeNames.assign(std::begin(mb.DyeNames), std::end(mb.DyeNames));
  Info.ScanCount = static_cast<int16_t>(mb.ScanLineCount & 0xFFFF);
  SplitTimeT(mb.RunStartTime, Info.RunStartDate, Info.RunStartTime);
  SplitTimeT(mb.RunStopTime, Info.RunStopDate, Info.RunStopTime);

  Info.Items.emplace_back("Version", FormatFloatFixed(mb.Version, 2));
  Info.Items.emplace_back("Build Number", mb.BuildNumber);
  Info.Items.emplace_back("Number of Capillaries", std::to_string(mb.CapillaryCount));
  Info.Items.emplace_back("Bar Code", mb.BarCode);
  Info.Items.emplace_back("Inst ID", mb.InstrumentID);
  Info.Items.emplace_back("Plate ID", mb.PlateID);
  Info.Items.emplace_back("Run ID", mb.RunID);

  SizingState.StandardDye = static_cast<uint8_t>(trace.RowCount() - 1);
  RawData.StartScan = 150;
  RawData.EndScan = trace.ColCount();
  return true;
}

bool ClSample::ExportScf(const std::string& path, const bool* dyeSelection, int mode) const {
  if (path.empty()) return false;
  const ClMatrix<float>& m = *(mode == 1 ? AlleleData.Data.GetMatrix() : RawData.Data.GetMatrix());

  int dyes[4] = {0, 1, 2, 3};
  int chosen = 0;
  for (int d = 0; d < 5 && chosen < 4; ++d)
    if (dyeSelection && dyeSelection[d]) dyes[chosen++] = d;
  if (chosen < 4)
    for (int c = 0; c < 4; ++c) dyes[c] = c;

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  bool folderOk = folder.empty() || fs::is_directory(folder, ec) || fs::create_directories(folder, ec);
  if (!folderOk) {
    ShowMessageBox("Can't save the scf files to the directory!\n" +
                       AsSentence("cannot create the folder '" + folder.string() + "': " + ec.message()),
                   "Error!", MsgBox::kOk | MsgBox::kIconQuestion);
    return false;
  }

  ClScfFile scf;
  const int n = m.ColCount();
  if (!scf.ResizeSamples(static_cast<unsigned>(n), 2)) return false;
  // A sample with fewer dyes than a selected one writes zeros for the missing rows.
  for (int c = 0; c < 4; ++c) {
    const float* row = dyes[c] < m.RowCount() ? m[dyes[c]] : nullptr;
    for (int i = 0; i < n; ++i) {
      float v = row ? row[i] : 0.0f;
      long t = v > 0 ? static_cast<long>(v) : 0;
      scf.V3().samples2[c][static_cast<unsigned>(i)] = static_cast<uint16_t>(std::min<long>(t, 65535));
    }
  }
  std::string why;
  try {
    if (scf.SaveToFile(path, &why)) return true;
  } catch (const ClScfFile::XFailedToOpen&) {
  }
  // A file that cannot be created or written (a folder, a FIFO or a device in its place)
  // says why.
  ShowMessageBox("Can't save the scf files to the directory!\n" + AsSentence(why), "Error!",
                 MsgBox::kOk | MsgBox::kIconQuestion);
  return false;
}

bool ClSample::ExportKv1(const std::string& path, bool analysed, std::string* error) const {
  const ClMatrix<float>& m = *(analysed ? AlleleData.Data.GetMatrix() : RawData.Data.GetMatrix());
  return WriteKv1Matrix(path.c_str(), m, false, error);
}

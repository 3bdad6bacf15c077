// ClFileTransfer.h: melting-curve text files read into (X, Y) data sets, resampled onto an even
// grid and, for (X, Y) files, smoothed by a Mexican-hat filter, ready to be saved as KV1 traces.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct St_FTPoint {
  double X = 0;
  double Y = 0;
};

// A data set and a collection of them.
using FTDataSet = std::deque<St_FTPoint>;
using FTSetCollection = std::vector<FTDataSet>;

// What the progress event is told. The current data set stays -1 while files are read, so a
// receiver can tell loading from processing.
struct St_FTProgress {
  int DataSetCount = 0;
  int PointTotal = 0;
  int CurrentDataSet = -1;
  int CurrentDataNum = 0;
  double Interval = 0;
  int PointsProduced = 0;
};

// Two kinds of input, chosen by the files given:
// - (X, Y) mode (0): one to four tab-separated text files, each holding several data sets of
//   (ignored, X, Y) triples per line after a header line;
// - time-and-trace mode (1): one text file of time values (one a line) with one KV1 file whose
//   traces give the Y values.
// Every failure is shown in a message box and returns false; whatever was read stays until the
// next Clear. The owner calls Clear before each load.
class ClFileTransfer {
 public:
  static constexpr uint8_t kModeXy = 0;
  static constexpr uint8_t kModeTimeAndTrace = 1;
  static constexpr uint8_t kModeNone = 2;
  // Two X values closer than this count as the same.
  static constexpr double kTolerance = 1e-8;
  // Half-width of the filter kernel (35 taps).
  static constexpr int kKernelHalfWidth = 17;
  // A data set whose grid would hold more points than this is refused as wrong time info: a
  // stray value (1e12 among seconds) would otherwise exhaust the memory.
  static constexpr long kMaxGridPoints = 4000000;

  ClFileTransfer();

  // names holds every path followed by "$"; text after the last "$" is ignored. Loads, then
  // processes. False when a check fails (with its message shown).
  bool Load(const std::string& names);
  // Empties every collection; the mode becomes "nothing loaded".
  void Clear();

  uint8_t GetMode() const { return m_Mode; }
  int GetSetsPerFile() const { return m_SetsPerFile; }
  const St_FTProgress& GetProgress() const { return m_Progress; }

  // Results handed out as copies, as the window keeps them while the loader is reused.
  FTSetCollection GetResampledSets() const { return m_TTResampled; }
  FTSetCollection GetNeighbourSets() const { return m_TTNeighbours; }
  std::vector<FTSetCollection> GetFileResampledSets() const { return m_XyResampled; }
  std::vector<FTSetCollection> GetFileNeighbourSets() const { return m_XyNeighbours; }
  std::vector<FTSetCollection> GetFileWaveletSets() const { return m_XyFiltered; }
  // Read-only views of the same, for the window's tables.
  const FTSetCollection& ResampledSets() const { return m_TTResampled; }
  const FTSetCollection& NeighbourSets() const { return m_TTNeighbours; }
  const std::vector<FTSetCollection>& FileResampledSets() const { return m_XyResampled; }
  const std::vector<FTSetCollection>& FileNeighbourSets() const { return m_XyNeighbours; }
  const std::vector<FTSetCollection>& FileWaveletSets() const { return m_XyFiltered; }

  // Called with the percent and the progress record; only when set.
  std::function<void(int percent, const St_FTProgress& progress)> OnProgress;

  // ---- The steps, public so that tests can take them one at a time
  // 1 time-and-trace, 0 (X, Y), or -1 after "Data is not matched each other" (a KV1 file
  // that has no single text file beside it). kv1Index gets the position of the KV1 name.
  int ClassifyFiles(const std::vector<std::string>& files, int& kv1Index) const;
  // Always true. The resampled, neighbour and (with filtered given) filtered collections get
  // one data set per input data set. A data set too small to resample gives empty sets.
  bool Process(const FTSetCollection& input, FTSetCollection& resampled, FTSetCollection& neighbours,
               FTSetCollection* filtered);
  // Time-and-trace grid: the step is the rounded upper median of the X spacings, the grid
  // starts at floor of the first X and ends with the first value at or past the last X.
  // False after "There are wrong time info in the loaded file"; the points made stay. Fewer
  // than four points give an empty set (true).
  bool ResampleByMedianStep(const FTDataSet& data, FTDataSet& resampled, FTDataSet& neighbours);
  // (X, Y) grid 0, 0.1, ... with the ends outside the data mirrored from it, padded with
  // zeros to at least 100. False after the wrong-time-info message. Fewer than three points, a
  // last X at or below 0, or fewer than two grid points inside the data give an empty set.
  bool ResampleOnFixedGrid(const FTDataSet& data, FTDataSet& resampled, FTDataSet& neighbours);
  // 35-tap Mexican hat over the first run of non-zero Y values, mirrored at the run's ends; a
  // point with Y exactly 0 becomes (0, 0).
  void WaveletFilter(const FTDataSet& resampled, FTDataSet& filtered);

 private:
  struct Pair {
    int lower = 0;
    int upper = 1;
  };
  bool LoadTimeAndTraceFiles(const std::string& timeFile, const std::string& kv1File);
  bool ReadTimeRecords(const std::string& file, std::vector<double>& times);
  bool ReadKv1Traces(const std::string& file, std::vector<std::vector<double>>& traces);
  bool LoadXyFiles(const std::vector<std::string>& files);
  bool CheckXyFiles(const std::vector<std::vector<std::string>>& lines);
  void LoadXyFile(const std::vector<std::string>& lines, FTSetCollection& sets);
  void ReportProgress(int percent);
  // The input points around grid value t; search is the remembered start of the scan.
  Pair BracketingPair(const FTDataSet& data, long double t, int& search, const Pair& previous) const;
  // Appends (t, interpolated Y) and the pair's two points; false (message shown) when the pair
  // has equal X values.
  bool AppendInterpolated(const FTDataSet& data, const Pair& pair, long double t, FTDataSet& resampled,
                          FTDataSet& neighbours);

  FTSetCollection m_TTInput;
  FTSetCollection m_TTResampled;
  FTSetCollection m_TTNeighbours;
  St_FTProgress m_Progress;
  uint8_t m_Mode = kModeNone;
  int m_SetsPerFile = 0;
  std::vector<FTSetCollection> m_XyInput;
  std::vector<FTSetCollection> m_XyNeighbours;
  std::vector<FTSetCollection> m_XyFiltered;
  std::vector<FTSetCollection> m_XyResampled;
};

// The lines of an 8-bit text file as a text-mode reader gives them: split at line feeds, a
// carriage return before one dropped, no empty line for a final line feed. False when the file
// cannot be read (error says why).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, bool& utf16Mark, std::string& error);
// The triples (ignored field, X, Y) of one (X, Y) data line, at most maxTriples. A field ends at a
// tab or at the end of the line; runs of tabs between triples are skipped; a triple cut short by
// the end of the line is dropped. X and Y convert like StringToFloat and throw the same way.
std::vector<St_FTPoint> ParseXyLine(const std::string& line, int maxTriples);

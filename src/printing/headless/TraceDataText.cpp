// TraceDataText.cpp: formatting the trace data table and splitting an export into files.
#include "printing/headless/TraceDataText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr size_t kFlushBytes = 1 << 20;

}  // namespace

long RoundTraceValue(float value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(static_cast<double>(value));
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<long>(rounded);
}

int TraceSamplesPerFile(int dyes) { return dyes > 0 ? kTraceTextMaxColumns / dyes : 0; }

std::vector<St_TraceTextFile> PlanTraceTextFiles(const std::string& chosenName, int samples, int dyes) {
  std::vector<St_TraceTextFile> files;
  const int perFile = TraceSamplesPerFile(dyes);
  if (samples <= 0 || perFile <= 0) return files;
  const int count = samples / perFile + (samples % perFile ? 1 : 0);
  const size_t sep = chosenName.find_last_of("/\\:");
  const std::string directory = sep == std::string::npos ? std::string() : chosenName.substr(0, sep + 1);
  std::string base = sep == std::string::npos ? chosenName : chosenName.substr(sep + 1);
  if (const size_t dot = base.find('.'); dot != std::string::npos) base.erase(dot);
  for (int k = 1; k <= count; ++k) {
    St_TraceTextFile file;
    file.name = directory + base + (count == 1 ? std::string() : std::to_string(k)) + ".txt";
    file.first = (k - 1) * perFile;
    file.count = k == count ? samples - file.first : perFile;
    files.push_back(std::move(file));
  }
  return files;
}

bool WriteTraceDataText(bool rawData, const std::vector<std::string>& dyeNames,
                        const std::vector<St_TraceTextSample>& samples,
                        const std::function<bool(std::string_view)>& sink) {
  std::string out;
  out.reserve(kFlushBytes + 4096);
  auto flush = [&](bool always) {
    if (!always && out.size() < kFlushBytes) return true;
    const bool ok = sink(out);
    out.clear();
    return ok;
  };
  out += "Corvanthiles Allotrace Trace Data Export\r\n";
  out += rawData ? "Raw Data\r\n" : "Sized Data\r\n";
  size_t length = 0;
  for (const St_TraceTextSample& sample : samples) {
    out += sample.name;
    out.append(sample.traces.size(), '\t');
    for (const auto& trace : sample.traces) length = std::max(length, trace.size());
  }
  out += "\r\n";
  for (const St_TraceTextSample& sample : samples)
    for (size_t d = 0; d < sample.traces.size(); ++d) {
      out += d < dyeNames.size() ? dyeNames[d] : std::string();
      out += '\t';
    }
  out += "\r\n";
  char number[24];
  for (size_t r = 0; r < length; ++r) {
    for (const St_TraceTextSample& sample : samples)
      for (const auto& trace : sample.traces) {
        if (r < trace.size()) {
          const auto result = std::to_chars(number, number + sizeof number, RoundTraceValue(trace[r]));
          out.append(number, result.ptr);
        }
        out += '\t';
      }
    out += "\r\n";
    if (!flush(false)) return false;
  }
  return flush(true);
}

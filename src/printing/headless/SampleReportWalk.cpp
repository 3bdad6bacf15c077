// SampleReportWalk.cpp: samples, charts and peak rows of the printed sample report.
#include "printing/headless/SampleReportWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "processing/records/PeakSort.h"
#include "tracefiles/AbiDateTime.h"
#include "ui/core/report/page.h"

const char* const kReportDyeNames[5] = {"Blue", "Green", "Yellow", "Red", "Orange"};

namespace {

std::string Padded(std::string text, int chars) {
  if (int(text.size()) < chars) text.append(size_t(chars - int(text.size())), ' ');
  return text;
}

bool HasNoCharts(const ClSample& sample) { return sample.IsDisabled() || sample.SizingState.Quality == 0; }

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ClSampleReportWalk::ClSampleReportWalk(const St_ReportPrintOption& options) : options_(options) {
  GetDefaultPeakTableColumns(Titles, Widths);
}

void ClSampleReportWalk::CollectSamples(ClProject* project, const std::vector<ClSample*>* selection, bool showDisabled) {
  Samples.clear();
  if (options_.Options.PrintRange == 1) {
    if (selection) Samples = *selection;
    return;
  }
  if (!project) return;
  if (showDisabled)
    Samples = project->Samples.GetVector();
  else
    project->Samples.GetEnabledSamples(Samples);
}

void ClSampleReportWalk::Reset() {
  SamplePos = Dye = PeakRow = -1;
  PeakRowPart = 0;
  PeakRows.clear();
  chartGiven_ = false;
  ChartOnPage = false;
  NamedSamplePos = -1;
  Continuation = 0;
  PageNames.clear();
}

bool ClSampleReportWalk::Grouped() const { return options_.Options.IsGroupedByDye && !options_.Options.IsMixDye; }

bool ClSampleReportWalk::NextSample(bool& startPage) {
  startPage = false;
  const int count = int(Samples.size());
  if (!Grouped()) {
    ++SamplePos;
    if (SamplePos >= count) return false;
    Dye = PeakRow = -1;
    PeakRowPart = 0;
    return true;
  }
  if (count == 0) return false;
  auto nextDye = [this](int from) {
    int d = from + 1;
    while (d < DyeCount() && !DyeSelected(d)) ++d;
    return std::min(d, int(DyeCount()));
  };
  ++SamplePos;
  if (Dye == -1) Dye = nextDye(-1);
  bool changed = false;
  if (SamplePos >= count) {
    SamplePos = 0;
    Dye = nextDye(Dye);
    changed = true;
  }
  if (Dye >= DyeCount()) return false;
  startPage = changed && options_.Options.IsNewPageForSample;
  return true;
}

bool ClSampleReportWalk::SampleHasCharts() const {
  const ClSample* sample = CurrentSample();
  if (!sample || HasNoCharts(*sample)) return false;
  if (Mixed()) return true;
  if (Grouped()) return DyeSelected(Dye);
  for (int d = 0; d < DyeCount(); ++d)
    if (DyeSelected(d)) return true;
  return false;
}

int FitLinePoints(const std::vector<std::string>& lines, double width, int largest, int smallest,
                  const std::function<double(int points, const std::string& text)>& measure) {
  for (int points = largest; points > smallest; --points) {
    bool fits = true;
    for (const std::string& line : lines) {
      const size_t end = line.find_last_not_of(' ');
      if (end != std::string::npos && measure(points, line.substr(0, end + 1)) > width) {
        fits = false;
        break;
      }
    }
    if (fits) return points;
  }
  return smallest;
}

ClSample* ClSampleReportWalk::CurrentSample() const {
  return SamplePos >= 0 && SamplePos < int(Samples.size()) ? Samples[size_t(SamplePos)] : nullptr;
}

bool ClSampleReportWalk::NextColorChart() {
  PeakRows.clear();
  const ClSample* sample = CurrentSample();
  if (Grouped()) {
    if (chartGiven_ || !sample || HasNoCharts(*sample)) {
      chartGiven_ = false;
      return false;
    }
    chartGiven_ = true;
    PeakRow = -1;
    return true;
  }
  ++Dye;
  if (Dye >= DyeCount() || (Mixed() && Dye == 1) || !sample || HasNoCharts(*sample)) return false;
  PeakRow = -1;
  return true;
}

ClLocus* ClSampleReportWalk::ChosenMarker() const {
  const ClSample* sample = CurrentSample();
  if (options_.MarkerName.empty() || !sample) return nullptr;
  return FindMarker(sample->Panel, options_.MarkerName);
}

bool ClSampleReportWalk::ChartPrints() const {
  if (const ClLocus* marker = ChosenMarker()) return Mixed() || Dye == marker->DyeIndex;
  return Mixed() || DyeSelected(Dye);
}

bool ClSampleReportWalk::DyePlotted(int dye) const {
  if (const ClLocus* marker = ChosenMarker()) return dye == marker->DyeIndex;
  return Mixed() ? DyeSelected(dye) : dye == Dye;
}

void ClSampleReportWalk::CollectPeakRows() {
  PeakRows.clear();
  const ClSample* sample = CurrentSample();
  if (!sample) return;
  const std::vector<St_AllelePeak*>& all = sample->AlleleData.AllelePeaks.GetVector();
  const bool abide = options_.Options.IsAbideByPanel;
  if (Mixed()) {
    for (St_AllelePeak* p : all)
      if (DyePlotted(p->Dye) && (!abide || p->IsCalled())) PeakRows.push_back(p);
  } else {
    SelectPeaksByDye(Dye, all, PeakRows, false);
    if (abide) std::erase_if(PeakRows, [](const St_AllelePeak* p) { return !p->IsCalled(); });
  }
  // With a marker chosen the table lists its peaks, as its chart plots its range.
  if (ChosenMarker())
    std::erase_if(PeakRows, [&](const St_AllelePeak* p) { return options_.MarkerName != p->MarkerName; });
}

bool ClSampleReportWalk::NextPeakRow() {
  if (!options_.Options.IsPrintAlleles) return false;
  if (PeakRow >= 0 && PeakRow < int(PeakRows.size()) &&
      PeakRowPart + 1 < int(PeakRowLinesAt(PeakRow, nullptr).size())) {
    ++PeakRowPart;
    return true;
  }
  ++PeakRow;
  PeakRowPart = 0;
  return PeakRow < int(PeakRows.size());
}

bool ClSampleReportWalk::ShowSizeAxisLabels() const { return !(options_.Options.PrintType == 1 && ChartOnPage); }

std::string ClSampleReportWalk::StartPage() {
  std::string name;
  if (const ClSample* sample = CurrentSample()) {
    name = sample->GetFileName();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    if (SamplePos == NamedSamplePos) {
      ++Continuation;
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "_%02d", Continuation);
      name += suffix;
    } else {
      Continuation = 0;
      NamedSamplePos = SamplePos;
    }
  }
  PageNames.push_back(name);
  ChartOnPage = false;
  return name;
}

std::string ClSampleReportWalk::SampleIndexText() const { return "Sample " + std::to_string(SamplePos + 1) + ": "; }

std::string ClSampleReportWalk::LadderText(const ClSample& sample) {
  if (!sample.LadderSample) return {};
  const std::string ladder = sample.LadderSample->GetSampleName();
  if (ladder.empty() || Upper(sample.GetSampleName()).find("LADDER") != std::string::npos) return {};
  return "Ref Ladder: " + ladder;
}

std::string ClSampleReportWalk::RunText(const ClSample& sample) {
  const St_SampleInfo& i = sample.Info;
  return "Run date and time: " + FormatAbiDate(i.RunStartDate) + " - " + FormatAbiTime(i.RunStartTime) + " -> " +
         FormatAbiDate(i.RunStopDate) + " - " + FormatAbiTime(i.RunStopTime);
}

std::string ClSampleReportWalk::FileLabelText(const ClSample& sample) const {
  const std::string rest = LadderText(sample) + "   " + RunText(sample);
  return options_.Options.IsLabelDyesAndPeakNums ? rest : sample.GetFileName() + "   " + rest;
}

std::string ClSampleReportWalk::StatusLine(const ClSample& sample) {
  std::string status = sample.IsDisabled() ? "Disabled" : "";
  if (!sample.StatusMessage.empty()) status = status.empty() ? sample.StatusMessage : status + " - " + sample.StatusMessage;
  if (status.empty() && sample.SizingState.Quality <= 0) status = "Size call failed.";
  return status;
}

std::string ClSampleReportWalk::DyeLabelText() const {
  if (!Mixed()) return std::string("Dye: ") + (Dye >= 0 && Dye < 5 ? kReportDyeNames[Dye] : "");
  std::string names;
  int selected = 0;
  for (int d = 0; d < DyeCount() && d < 5; ++d) {
    if (!DyeSelected(d)) continue;
    if (!names.empty()) names += ", ";
    names += kReportDyeNames[d];
    ++selected;
  }
  return "Dye: " + (selected == DyeCount() ? std::string("All") : names);
}

std::string ClSampleReportWalk::FileLabel() const {
  const ClSample* sample = CurrentSample();
  return Mixed() || !sample ? std::string() : " - " + sample->GetFileName();
}

int ClSampleReportWalk::ColumnChars(int column) const {
  return std::max(Widths[size_t(column)] / 6, int(Titles[size_t(column)].size()) + 1);
}

std::string ClSampleReportWalk::PeakTitleLine() const {
  char no[16];
  std::snprintf(no, sizeof no, "%-4s", "No");
  std::string line = no;
  for (int c = GetFirstPeakColumn(); c < kPeakColumnCount; ++c)
    if (PeakColumnVisible[c]) line += Padded(Titles[size_t(c)] + " ", ColumnChars(c));
  return line;
}

std::string ClSampleReportWalk::PeakLine(int number, const PeakTableRow& cells) const {
  char no[16];
  std::snprintf(no, sizeof no, "%-4d", number);
  std::string line = no;
  for (int c = GetFirstPeakColumn(); c < int(cells.size()) && c < kPeakColumnCount; ++c)
    if (PeakColumnVisible[c]) line += Padded(cells[size_t(c)] + " ", ColumnChars(c));
  return line;
}

std::vector<std::string> ClSampleReportWalk::PeakLines(int number, const PeakTableRow& cells) const {
  const std::string line = PeakLine(number, cells);
  const int last = kPeakColumnCount - 1;
  if (LineChars <= 0 || int(line.find_last_not_of(' ') + 1) <= LineChars || !PeakColumnVisible[last] ||
      int(cells.size()) <= last)
    return {line};
  // Where the last cell starts in this row: the cells before it may be longer than their columns.
  PeakTableRow before = cells;
  before[size_t(last)].clear();
  const size_t start = PeakLine(number, before).size() - size_t(ColumnChars(last));
  const std::string& text = cells[size_t(last)];
  const size_t room = size_t(std::max(LineChars - int(start), ColumnChars(last) - 1));
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t take = std::min(room, text.size() - pos);
    if (pos + take < text.size()) {
      const size_t space = text.rfind(' ', pos + take);
      if (space != std::string::npos && space > pos) take = space + 1 - pos;
    }
    std::string part = text.substr(pos, take);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    lines.push_back((lines.empty() ? line.substr(0, start) : std::string(start, ' ')) + part);
    pos += take;
  }
  return lines;
}

std::vector<std::string> ClSampleReportWalk::PeakRowLinesAt(int rowIndex, const ClPanel* panel) const {
  const St_AllelePeak* peak = PeakRows[size_t(rowIndex)];
  const ClSample* sample = CurrentSample();
  PeakTableRow row;
  FillPeakTableRow(peak, row);
  SetPeakRowSampleComment(peak, row, sample ? sample->StatusMessage.c_str() : nullptr);
  SetPeakRowMarkerComment(peak, row, FindMarker(panel, peak->MarkerName));
  return PeakLines(rowIndex + 1, row);
}

std::string ClSampleReportWalk::PeakRowLineAt(int rowIndex, const ClPanel* panel) const {
  return PeakRowLinesAt(rowIndex, panel).front();
}

std::string ClSampleReportWalk::PeakRowLine(const ClPanel* panel) const {
  const std::vector<std::string> lines = PeakRowLinesAt(PeakRow, panel);
  return lines[size_t(std::clamp(PeakRowPart, 0, int(lines.size()) - 1))];
}

ClLocus* ClSampleReportWalk::FindMarker(const ClPanel* panel, const std::string& name) {
  if (!panel) return nullptr;
  for (ClLocus* marker : panel->Loci.GetVector())
    if (name == marker->MarkerTitle) return marker;
  return nullptr;
}

bool ClSampleReportWalk::HasRoomFor(double height, const ui::report::PageSetup& page, double currentY) {
  const double usable = std::trunc(page.paperLength - page.topMargin - page.bottomMargin);
  const double room = std::trunc(page.topMargin + usable - currentY);
  return room >= height;
}

void ClSampleReportWalk::WrapProjectComments(int widthPx, const std::string& text, const WidthFunc& measure) {
  CommentLines.clear();
  ForcedBreak = false;
  const double limit = widthPx - 5;
  size_t pos = 0;
  while (pos < text.size()) {
    std::string line;
    size_t lastSpace = std::string::npos;  // index within line
    for (size_t i = pos; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        if (!(ForcedBreak && i == pos)) CommentLines.push_back(line);
        pos = i + 2;
        ForcedBreak = false;
        break;
      }
      line += c;
      if (c == ' ') lastSpace = line.size() - 1;
      if (i + 1 == text.size()) {
        CommentLines.push_back(line);
        pos = text.size();
        break;
      }
      if (measure(line) > limit) {
        if (lastSpace != std::string::npos) {
          CommentLines.push_back(line.substr(0, lastSpace + 1));
          pos += lastSpace + 1;
          ForcedBreak = false;
        } else {
          CommentLines.push_back(line);
          pos = i + 1;
          ForcedBreak = true;
        }
        break;
      }
    }
  }
}

// PeakTableRows.cpp: column titles and widths, and the cell texts of one peak.
#include "model/PeakTableRows.h"

#include <cmath>
#include <cstring>

#include "core/TextUtils.h"

int PeakColumnWidths[kPeakColumnCount] = {};

namespace {

struct St_ColumnDefault {
  const char* title;
  int width;
};

constexpr St_ColumnDefault kColumns[kPeakColumnCount] = {
    {"Dye", 50},           {"Size", 46},        {"Height", 48},
    {"Ht_Ratio", 56},      {"Area", 56},        {"Ar_Ratio", 56},
    {"Marker", 72},        {"Allele", 50},      {"Difference", 72},
    {"Quality", 60},       {"Score", 50},       {"Start", 50},
    {"End", 50},           {"Allele Comments", 120}, {"Sample Comments", 120},
    {"Marker Comments", 120}, {"Quality Reasons", 80},
};

// Comment text that the allele chart joins as allele comment, "L&Q", marker comment.
constexpr const char* kCommentSeparator = "L&Q";

std::string Ratio(int value, int reference) {
  if (reference == 0) return std::string();
  return FormatFloatFixed(static_cast<double>(value) / reference, 2);
}

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

void GetDefaultPeakTableColumns(std::vector<std::string>& titles, std::vector<int>& widths) {
  titles.resize(kPeakColumnCount);
  widths.resize(kPeakColumnCount);
  for (int i = 0; i < kPeakColumnCount; ++i) {
    titles[i] = kColumns[i].title;
    PeakColumnWidths[i] = kColumns[i].width;
    widths[i] = PeakColumnWidths[i];
  }
}

void FillPeakTableRow(const St_AllelePeak* peak, PeakTableRow& row) {
  row.resize(kPeakColumnCount);
  const St_AllelePeak& p = *peak;
  row[ColDye] = DyeColorName(p.Dye);
  row[ColSize] = p.GetSizeText();
  row[ColHeight] = std::to_string(p.Height);
  row[ColHeightRatio] = p.RefPeak ? Ratio(p.Height, p.RefPeak->Height) : std::string();
  row[ColArea] = std::to_string(p.Area);
  row[ColAreaRatio] = p.RefPeak ? Ratio(p.Area, p.RefPeak->Area) : std::string();
  row[ColMarker] = Field(p.MarkerName, sizeof p.MarkerName);
  row[ColAllele] = Field(p.AlleleName, sizeof p.AlleleName);
  row[ColDifference] = FormatFloatFixed(std::fabs(p.Difference), 1);
  row[ColQuality] = PeakQualityName(p.GetQuality());
  row[ColScore] = FormatFloatFixed(p.Score, 1);
  row[ColStart] = FormatFloatFixed(p.Start * 0.1, 1);
  row[ColEnd] = FormatFloatFixed(p.End * 0.1, 1);

  const std::string comment = Field(p.Comment, sizeof p.Comment);
  const size_t split = comment.find(kCommentSeparator);
  row[ColAlleleComments] = comment.substr(0, split);
  row[ColMarkerComments] =
      split == std::string::npos ? std::string() : comment.substr(split + 3);

  const std::vector<uint16_t> codes = p.GetQualityReasons();
  std::string reasons;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) reasons += ", ";
    reasons += QualityReasonText(p, codes[i]);
  }
  row[ColQualityReasons] = reasons;
}

void SetPeakRowSampleComment(const St_AllelePeak* /*peak*/, PeakTableRow& row, const char* text) {
  if (row.size() > ColSampleComments) row[ColSampleComments] = text ? text : "";
}

void SetPeakRowMarkerComment(const St_AllelePeak* /*peak*/, PeakTableRow& /*row*/,
                             const ClLocus* /*marker*/) {}

int FillPeakTableRows(const std::vector<St_AllelePeak*>& peaks, std::vector<PeakTableRow>& rows,
                      const char* sampleComment) {
  rows.resize(peaks.size());
  for (size_t i = 0; i < peaks.size(); ++i) {
    FillPeakTableRow(peaks[i], rows[i]);
    SetPeakRowSampleComment(peaks[i], rows[i], sampleComment);
  }
  return static_cast<int>(rows.size());
}

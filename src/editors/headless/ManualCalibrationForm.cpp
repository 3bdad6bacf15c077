// ManualCalibrationForm.cpp: grid texts and their read back for the manual calibration.
#include "editors/headless/ManualCalibrationForm.h"

#include <algorithm>

#include "core/TextUtils.h"
#include "panels/St_Peak.h"
#include "processing/calibration/LadderMatch.h"

void ManualCalibrationForm::SetData(const std::vector<float>& standardSizes, const std::vector<int>& scans,
                                    const std::vector<float>& sizes, const std::vector<float>& fixedSizes) {
  standard_ = standardSizes;
  scans_ = initialScans_ = scans;
  sizes_ = initialSizes_ = sizes;
  if (sizes_.size() != scans_.size()) sizes_.assign(scans_.size(), -1.0f);
  fixed_ = fixedSizes;
}

void ManualCalibrationForm::GetAssignment(std::vector<int>& scans, std::vector<float>& sizes) const {
  scans = scans_;
  sizes = sizes_;
}

std::vector<std::string> ManualCalibrationForm::SizeListItems() const {
  std::vector<std::string> items;
  for (float s : standard_) items.push_back(FormatFloatFixed(s, 1));
  return items;
}

std::vector<ManualCalibrationForm::Row> ManualCalibrationForm::GridRows() const {
  std::vector<Row> rows{{"Peak", "Size"}};
  for (size_t i = 0; i < scans_.size(); ++i) {
    const float size = i < sizes_.size() ? sizes_[i] : -1.0f;
    rows.push_back({std::to_string(scans_[i]), size < 0 ? std::string() : FormatFloatFixed(size, 1)});
  }
  return rows;
}

std::optional<ManualCalibrationForm::ReadError> ManualCalibrationForm::ReadGrid(const std::vector<Row>& rows) {
  double bound = -999999;
  for (size_t r = 1; r < rows.size(); ++r) {
    const size_t i = r - 1;
    const int row = static_cast<int>(r);
    if (scans_.size() <= i) scans_.resize(i + 1, 0);
    if (sizes_.size() <= i) sizes_.resize(i + 1, -1.0f);
    try {
      scans_[i] = StringToInteger(rows[r][0]);
      if (rows[r][1].empty()) {
        sizes_[i] = -1.0f;
      } else {
        const double s = StringToFloat(rows[r][1]);
        const int tenths = SizeToTenths(s);
        if (std::none_of(standard_.begin(), standard_.end(), [&](float z) { return SizeToTenths(z) == tenths; }))
          return ReadError{"The value doesn't exist in standard size.", row};
        if (!(s > bound)) return ReadError{"The value is less than previous size.", row};
        sizes_[i] = static_cast<float>(s);
        bound = static_cast<int>(s);
      }
      if (i > 0 && scans_[i] <= scans_[i - 1]) return ReadError{"Invalid value!", row};
    } catch (const EConvertError&) {
      return ReadError{"Invalid value!", row};
    }
  }
  return std::nullopt;
}

void ManualCalibrationForm::Restore() {
  scans_ = initialScans_;
  sizes_ = initialSizes_;
  if (sizes_.size() != scans_.size()) sizes_.assign(scans_.size(), -1.0f);
}

void ManualCalibrationForm::Clear() { sizes_.assign(scans_.size(), -1.0f); }

void ManualCalibrationForm::Auto() {
  // No heights: the matcher then keeps every peak it can place instead of judging them by height.
  AutoMatchLadderPeaks(standard_, scans_, sizes_, nullptr, false);
}

int ManualCalibrationForm::TopRowShowing(int errorRow, int topRow, int visibleRows) {
  if (errorRow < topRow) return errorRow;
  if (errorRow >= topRow + visibleRows) return topRow + (errorRow - (topRow + visibleRows) + 1);
  return topRow;
}

// ManualCalibrationForm.h: the lists of the "Manual Calibration" dialog without widgets: the
// standard's enabled sizes, the peak scans with their typed sizes, the grid texts and the read
// back with its three messages, and the Restore, Clear and Auto commands.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class ManualCalibrationForm {
 public:
  // One grid row: the peak's scan and its size text.
  using Row = std::array<std::string, 2>;
  struct ReadError {
    std::string text;  // the message, shown under "Error"
    int row = 0;       // the grid row in error (1-based, the header is row 0)
  };

  // Scans become the current and the initial scans, sizes the current and initial sizes; sizes
  // of another count than the scans become one -1.0 per scan. The fixed sizes are handed along
  // with the assignment and change nothing shown.
  void SetData(const std::vector<float>& standardSizes, const std::vector<int>& scans, const std::vector<float>& sizes,
               const std::vector<float>& fixedSizes);
  void GetAssignment(std::vector<int>& scans, std::vector<float>& sizes) const;

  // The reference list: each standard size with one decimal.
  std::vector<std::string> SizeListItems() const;
  // Row 0 "Peak" / "Size", then per peak its scan and its size with one decimal (empty below 0).
  std::vector<Row> GridRows() const;
  // Reads rows 1.. back into the lists: an empty size is none; a size must be a standard size
  // (in tenths) above the previous size's whole part, and the scans must rise. The rows before
  // an error are kept.
  std::optional<ReadError> ReadGrid(const std::vector<Row>& rows);

  void Restore();
  void Clear();
  // Completes the assignment from the sizes given; peaks may be removed.
  void Auto();

  // The top row that shows errorRow: itself when above the top row; scrolled down by the rows
  // missing when below the visible ones; otherwise unchanged.
  static int TopRowShowing(int errorRow, int topRow, int visibleRows);

  const std::vector<float>& StandardSizes() const { return standard_; }
  const std::vector<int>& Scans() const { return scans_; }
  const std::vector<float>& Sizes() const { return sizes_; }
  const std::vector<float>& FixedSizes() const { return fixed_; }

 private:
  std::vector<float> standard_;
  std::vector<int> scans_, initialScans_;
  std::vector<float> sizes_, initialSizes_;
  std::vector<float> fixed_;
};

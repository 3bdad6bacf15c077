// PeakTableRows.h: the seventeen columns of the peak table and the text of every cell.
#pragma once

#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "panels/St_Peak.h"

class ClLocus;

using PeakTableRow = std::vector<std::string>;

enum En_PeakColumn {
  ColDye, ColSize, ColHeight, ColHeightRatio, ColArea, ColAreaRatio, ColMarker, ColAllele,
  ColDifference, ColQuality, ColScore, ColStart, ColEnd, ColAlleleComments, ColSampleComments,
  ColMarkerComments, ColQualityReasons,
};

// Column widths in pixels that the peak grids and printed tables read by column index; filled
// with the defaults by GetDefaultPeakTableColumns.
extern int PeakColumnWidths[kPeakColumnCount];

// Titles and default widths of the 17 columns; also refills PeakColumnWidths.
void GetDefaultPeakTableColumns(std::vector<std::string>& titles, std::vector<int>& widths);

// Resizes the row to 17 cells and fills every cell but the sample comment (cell 14), which
// keeps what it held. A ratio cell is empty without a reference peak or when the reference
// height or area is 0.
void FillPeakTableRow(const St_AllelePeak* peak, PeakTableRow& row);
// Sets cell 14 when the row has it; null text gives an empty cell.
void SetPeakRowSampleComment(const St_AllelePeak* peak, PeakTableRow& row, const char* text);
// The marker comment reaches the row through the peak's comment (cell 15); nothing to do here.
void SetPeakRowMarkerComment(const St_AllelePeak* peak, PeakTableRow& row, const ClLocus* marker);
// One row per peak, in order, each with the sample comment; returns the number of rows.
int FillPeakTableRows(const std::vector<St_AllelePeak*>& peaks, std::vector<PeakTableRow>& rows,
                      const char* sampleComment);

// PeakFilterWorkbook.cpp: written with libxlsxwriter, which needs no spreadsheet program, through
// the shared workbook save.
#include "model/PeakFilterWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>

#include "core/AppFolders.h"
#include "model/ClSampleArray.h"
#include "model/WorkbookFile.h"
#include "panels/ClPanel.h"

namespace {

const char* const kSheets[6] = {"Pull-up", "N+1", "Neighbor Peak", "Series Peak", "High-Low Peak", "Diploid"};
const char* const kDyeHeaders[5] = {"Blue", "Green", "Yellow", "Red", "orange"};
// After the dye columns of the "Pull-up" sheet, which keep their places: the dye each listed
// peak was taken for the pull-up of, one column per dye in the same order.
const char* const kSourceHeaders[5] = {"Blue source", "Green source", "Yellow source", "Red source",
                                       "orange source"};
const En_PeakFilter kFilters[5] = {FilterNPlusOne, FilterNeighborPeak, FilterSeriesPeak, FilterHighLowPeak,
                                   FilterDiploid};

const std::vector<std::vector<int>>& ListsOf(const ClSample& s, int sheet) {
  return sheet == 0 ? s.AlleleData.PullUpLists : s.AlleleData.FilteredPositions[kFilters[sheet - 1]];
}

}  // namespace

std::string PeakFilterWorkbookPath() { return AppFolders::DataHome() + "/PeakFilterRecord.xlsx"; }

bool WritePeakFilterWorkbook(const std::string& path, const ClSampleArray& samples, const ClPanel& panel,
                             std::string& error) {
  namespace fs = std::filesystem;
  fs::path target(path);
  std::error_code ec;
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  // A run of more dyes than the headers name still lists its peaks one column a dye: the
  // source columns start after the widest.
  size_t dyeColumns = 5;
  for (const ClSample* s : samples.GetVector()) dyeColumns = std::max(dyeColumns, s->AlleleData.PullUpLists.size());
  const lxw_col_t firstSource = static_cast<lxw_col_t>(dyeColumns + 1);
  return SaveWorkbook(path, [&](lxw_workbook* book) {
    for (int k = 0; k < 6; ++k) {
      lxw_worksheet* sheet = workbook_add_worksheet(book, kSheets[k]);
      if (k == 0) {
        for (int c = 0; c < 5; ++c) {
          worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c + 1), kDyeHeaders[c], nullptr);
          worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(firstSource + c), kSourceHeaders[c], nullptr);
        }
      } else {
        int m = 0;
        for (const ClLocus* locus : panel.Loci.GetVector())
          worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(m++ + 1), locus->MarkerTitle, nullptr);
      }
      lxw_row_t row = 1;
      for (const ClSample* s : samples.GetVector()) {
        worksheet_write_string(sheet, row, 0, s->GetFileName().c_str(), nullptr);
        const std::vector<std::vector<int>>& lists = ListsOf(*s, k);
        size_t longest = 1;
        for (size_t a = 0; a < lists.size(); ++a) {
          for (size_t b = 0; b < lists[a].size(); ++b)
            worksheet_write_number(sheet, static_cast<lxw_row_t>(row + b), static_cast<lxw_col_t>(a + 1),
                                   lists[a][b], nullptr);
          longest = std::max(longest, lists[a].size());
        }
        if (k == 0) {
          const std::vector<std::vector<int>>& sources = s->AlleleData.PullUpSources;
          for (size_t a = 0; a < sources.size() && a < lists.size(); ++a)
            for (size_t b = 0; b < sources[a].size() && b < lists[a].size(); ++b) {
              const char* name = DyeColorName(sources[a][b]);
              if (*name)
                worksheet_write_string(sheet, static_cast<lxw_row_t>(row + b),
                                       static_cast<lxw_col_t>(firstSource + a), name, nullptr);
            }
        }
        row = static_cast<lxw_row_t>(row + longest);
      }
    }
  }, error);
}

// FittingParametersWorkbook.cpp: written with libxlsxwriter through the shared workbook save, so
// a half-written workbook never replaces a whole one.
#include "model/FittingParametersWorkbook.h"

#include <xlsxwriter.h>

#include <vector>

#include "core/ClFragConfig.h"
#include "model/WorkbookFile.h"

namespace {

struct St_FitRow {
  const char* caption;  // on the "Others" page of the Preferences
  const char* key;      // in section "Preference_Others" of the settings file
  double value;
  const char* unit;
  const char* meaning;
};

std::vector<St_FitRow> Rows() {
  const ClFragConfig defaults;
  return {
      {"Large Size Std Fitting Parameters", "isUseLargeSizeFitPara", defaults.isUseLargeSizeFitPara ? 1.0 : 0.0,
       "0 or 1",
       "1: the large-size sizing takes the three values below; 0: it uses its own reference of 460 bp and the "
       "coefficient 0.333 with a slope of 0.25."},
      {"Size@max", "SizeMax", double(defaults.SizeMax), "bp",
       "Reference size: the sizing points are stretched around the scan at which the run reaches this size."},
      {"A(Parabolic)", "Parabolic", defaults.Parabolic, "",
       "Coefficient A: the strength of the stretch at the reference."},
      {"B(Cubic)", "Cubic", defaults.Cubic, "",
       "Coefficient B: how much the strength changes per reference width away from the reference."},
  };
}

const char* const kNotes[] = {
    "These values are used only by runs whose template has the large-size correction on (DoLargeSizeModify); "
    "without it the stretch takes 425 bp as its reference and F(x) = (x - x0)^3 / (6 w^2) + x + 0.5.",
    "With the correction on, each scan x is moved to F(x) = (x - x0)^3 * k / (3 w^2) + x + 0.5, where x0 is the "
    "scan of the reference size and w the reference size in scans.",
    "k = (1 - (x - x0) * B / w) * A when \"Large Size Std Fitting Parameters\" is checked, and "
    "k = (0.25 * (x - x0) / w + 1) * 0.333 otherwise; the defaults 0.33 and -0.25 give nearly the same stretch.",
    "The values are kept in the settings file and with each processed project; opening a processed project "
    "takes its values back into the Preferences.",
};

}  // namespace

bool WriteFittingParametersWorkbook(const std::string& path, std::string& error) {
  return SaveWorkbook(path, [](lxw_workbook* book) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Fitting Parameters");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* wrap = workbook_add_format(book);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    worksheet_set_column(sheet, 0, 0, 34, nullptr);
    worksheet_set_column(sheet, 1, 1, 24, nullptr);
    worksheet_set_column(sheet, 2, 3, 10, nullptr);
    worksheet_set_column(sheet, 4, 4, 80, wrap);

    worksheet_write_string(sheet, 0, 0, "Large Size Std Fitting Parameters", bold);
    const char* headers[] = {"Preference", "Setting", "Default", "Unit", "Meaning"};
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, 2, c, headers[c], bold);
    lxw_row_t row = 3;
    for (const St_FitRow& fit : Rows()) {
      worksheet_write_string(sheet, row, 0, fit.caption, nullptr);
      worksheet_write_string(sheet, row, 1, fit.key, nullptr);
      worksheet_write_number(sheet, row, 2, fit.value, nullptr);
      worksheet_write_string(sheet, row, 3, fit.unit, nullptr);
      worksheet_write_string(sheet, row, 4, fit.meaning, wrap);
      ++row;
    }
    ++row;
    for (const char* note : kNotes) {
      worksheet_merge_range(sheet, row, 0, row, 4, note, wrap);
      worksheet_set_row(sheet, row, 45, nullptr);
      ++row;
    }
  }, error);
}

// CalibrationFormsTest.cpp: the small calibration chart's curve and axes, the size editor's and
// the layout options' forms, and the help entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UserMessages.h"
#include "editors/headless/CalibrationCurve.h"
#include "editors/headless/CalibrationForms.h"
#include "editors/headless/CalibrationHelp.h"
#include "ui/forms/HelpPages.h"
#include "ui/core/chart/chart.h"

namespace {

// Checks the calibration forms by feeding plain values to the calls behind them and comparing what
// comes back, with no window opened. The curve test fills a chart series and reads its points and
// axis limits. The form tests load values, validate typed text and store results into variables.
// The help test puts a recording presenter in place of the current one, so the pages land in a
// list it can compare. That presenter is shared state, which the test must put back.
TEST(CalibrationCurve, PointsAndAxes) {
  ui::Chart chart;
  ui::ChartSeries& series = chart.addSeries(ui::SeriesKind::Line);
  const float scans[] = {1500, 3000, 8000};
  const float sizes[] = {350, 1000, 5000};
  SetCalibrationCurve(chart, series, scans, sizes, 3);
  ASSERT_EQ(series.count(), 3);
  EXPECT_DOUBLE_EQ(series.x(1), 3000);
  // Sizes go in as tenths: 5000 is plotted as 500.
  EXPECT_NEAR(series.y(2), 500, 1e-9);
  EXPECT_EQ(series.colorAt(0), ui::Color::fromTColor(0xFF));
  // The bottom axis leaves 400 on each side of the scans: 1500 - 400 = 1100 and 8000 + 400 = 8400.
  // The left axis leaves 40 around the plotted sizes 35 to 500, giving -5 and 540.
  EXPECT_DOUBLE_EQ(chart.bottomAxis().min(), 1100);
  EXPECT_DOUBLE_EQ(chart.bottomAxis().max(), 8400);
  EXPECT_NEAR(chart.leftAxis().min(), -5, 1e-9);
  EXPECT_NEAR(chart.leftAxis().max(), 540, 1e-9);
  // No points: the series empties, the axes stay.
  SetCalibrationCurve(chart, series, scans, sizes, 0);
  EXPECT_EQ(series.count(), 0);
  EXPECT_DOUBLE_EQ(chart.bottomAxis().min(), 1100);
  EXPECT_NEAR(chart.leftAxis().max(), 540, 1e-9);
}

TEST(CaliSizeEditorForm, LoadValidateStore) {
  const CaliSizeEditorForm none = CaliSizeEditorForm::load(1234, -1.0f);
  EXPECT_EQ(none.Peak, "1234");
  // A negative size loads as an empty box instead of the text of the number.
  EXPECT_EQ(none.Size, "");
  EXPECT_TRUE(none.Fixed);
  EXPECT_EQ(CaliSizeEditorForm::load(88, 139.46f).Size, "139.5");
  struct Row {
    const char* name;
    const char* size;
    bool valid;
  };
  const Row rows[] = {{"empty", "", false},   {"letters", "abc", false}, {"negative", "-1", false},
                      {"a size", "139.5", true}, {"zero", "0", true},       {"a small negative truncates to 0", "-0.5", true},
                      {"trailing text", "12x", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CaliSizeEditorForm form;
    form.Size = r.size;
    const auto error = CaliSizeEditorForm::validate(form);
    // An empty result means the text passed, so the negated error is compared with the valid flag.
    EXPECT_EQ(!error, r.valid);
    if (error) {
      EXPECT_EQ(error->text, "Invalid value!");
      EXPECT_EQ(error->caption, "Error");
      EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
  }
  CaliSizeEditorForm form;
  form.Size = "139.5";
  form.Fixed = false;
  // Both variables start with values the form does not hold, so a store that skipped one would
  // show.
  float size = -1;
  bool fixed = true;
  CaliSizeEditorForm::store(form, size, fixed);
  EXPECT_FLOAT_EQ(size, 139.5f);
  EXPECT_FALSE(fixed);
}

TEST(CaliSettingForm, ClampsIntoTheSpinRanges) {
  struct Row {
    int rows, columns, megabytes;
    int wantRows, wantColumns, wantMegabytes;
  };
  // Rows and columns are held to 1 to 5 and megabytes to 50 to 1000. The last two cases sit on
  // limits and must come through unchanged.
  const Row rows[] = {{0, 9, 20, 1, 5, 50}, {9, 0, 2000, 5, 1, 1000}, {3, 3, 50, 3, 3, 50}, {5, 1, 1000, 5, 1, 1000}};
  for (const Row& r : rows) {
    const CaliSettingForm form = CaliSettingForm::load(r.rows, r.columns, r.megabytes);
    EXPECT_EQ(form.Rows, r.wantRows);
    EXPECT_EQ(form.Columns, r.wantColumns);
    EXPECT_EQ(form.Megabytes, r.wantMegabytes);
  }
}

struct HelpRecorder : ClHelpPresenter {
  std::vector<std::pair<std::string, std::string>> pages;
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
};

TEST(CalibrationHelp, EntriesAndPages) {
  const auto& entries = CalibrationHelpEntries();
  EXPECT_STREQ(entries[0].title, "Zoom In");
  EXPECT_STREQ(entries[3].title, "");
  EXPECT_STREQ(entries[7].title, "");
  EXPECT_STREQ(entries[10].title, "Manual Calibration");
  const std::string addPeaks = entries[5].text;
  EXPECT_NE(addPeaks.find("Please don't cover the noise portion."), std::string::npos);
  EXPECT_EQ(addPeaks.find("\xA1"), std::string::npos);
  HelpRecorder recorder;
  // The previous presenter is put back before the first ASSERT, which could leave the test early
  // and keep a pointer to the dead local recorder.
  ClHelpPresenter* before = SetHelpPresenter(&recorder);
  // Indexes on either side of the valid entries, -1 and 11, must show no page.
  ShowCalibrationHelp(-1);
  ShowCalibrationHelp(11);
  EXPECT_TRUE(recorder.pages.empty());
  ShowCalibrationHelp(6);
  ShowAllCalibrationHelp();
  SetHelpPresenter(before);
  ASSERT_EQ(recorder.pages.size(), 2u);
  EXPECT_EQ(recorder.pages[0].first, "Calibration Action Help");
  // The expected page is built with the same page helpers, so this checks which title and text are
  // used, not the markup.
  EXPECT_EQ(recorder.pages[0].second, HelpPage(HelpTextBody("Delete a Peak", entries[6].text)));
  std::vector<std::string> titles, texts;
  for (const auto& e : entries) {
    titles.push_back(e.title);
    texts.push_back(e.text);
  }
  EXPECT_EQ(recorder.pages[1].second, HelpPage(HelpListBody(titles, texts)));
}

}  // namespace

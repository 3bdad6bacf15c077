// SampleInfoFormTest.cpp: the property rows of the sample information dialog.
#include "charts/headless/SampleInfoForm.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/ClFragConfig.h"
#include "model/ClSample.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Sets the program-wide date style for one scope and puts the old one back at its end, even when a
// failed ASSERT leaves the test early. The old value is saved in the initializer list, before the
// body overwrites it.
struct DateStyle {
  explicit DateStyle(int8_t style) : saved(DateTimeStyle) { DateTimeStyle = style; }
  ~DateStyle() { DateTimeStyle = saved; }
  int8_t saved;
};

// Fills a sample with a value for every row the dialog can show. Dates are given as day, month,
// year and times with the smallest part first, so {0, 5, 4, 9} reads 09:04:05.
void FillRun(ClSample& sample) {
  sample.FilePath = "/runs/plate 7/B03_pos.fsa";
  St_SampleInfo& info = sample.Info;
  info.SampleName = "pos";
  info.Well = "B03";
  info.Panel = "Identifiler_v1";
  info.Lane = 12;
  info.Instrument = "3100";
  info.DyeCount = 5;
  info.DyeNames = {"6-FAM", "VIC", "NED", "PET", "LIZ"};
  // An index into DyeNames counted from zero, so 4 is LIZ, the last of five. 5 is the first value
  // past the list.
  info.StandardDye = 4;
  info.RunStartDate = {24, 12, 2002};
  info.RunStartTime = {0, 5, 4, 9};
  info.RunStopDate = {25, 12, 2002};
  info.RunStopTime = {0, 0, 30, 10};
  info.Items = {{"Size Std File", "GS500.xml"}, {"Run Name", "Run_3100_1465"}, {"Comment", ""}};
}

TEST(SampleInfoForm, RowsInOrder) {
  // Must live as long as the loads below, because the expected dates are written day first.
  DateStyle style(kDateStyleDayFirst);
  const Rows full = {{"Sample Name", "pos"},
                     {"Well Name", "B03"},
                     {"Panel Name", "Identifiler_v1"},
                     {"Lane Number", "12"},
                     {"Machine", "3100"},
                     {"Dye Number", "5"},
                     {"Chemistry", "6-FAM;   VIC;   NED;   PET;   LIZ;   "},
                     {"Size Dye", "LIZ"},
                     {"Run Start", "24/12/2002 - 09:04:05"},
                     {"Run End", "25/12/2002 - 10:30:00"},
                     {"Size Std File", "GS500.xml"},
                     {"Run Name", "Run_3100_1465"},
                     {"Comment", ""}};
  // Gives a copy of the full rows with one value replaced. A key that is not in the list changes
  // nothing, so the spelling must match exactly.
  auto with = [&full](const std::string& key, const std::string& value) {
    Rows rows = full;
    for (auto& row : rows)
      if (row.first == key) row.second = value;
    return rows;
  };
  // Gives the full rows less the named ones, with the others in their old order, since the
  // comparison below is by position.
  auto without = [&full](std::initializer_list<const char*> keys) {
    Rows rows;
    for (const auto& row : full)
      if (std::none_of(keys.begin(), keys.end(), [&row](const char* k) { return row.first == k; })) rows.push_back(row);
    return rows;
  };
  // Most rows change one fact of a full run. A missing start year takes the end row away as well,
  // although the end date is still set, while a missing end date only empties the date part and
  // leaves " - 10:30:00".
  struct Row {
    const char* name;
    std::function<void(St_SampleInfo&)> change;
    Rows rows;
  } rows[] = {
      {"a full run", [](St_SampleInfo&) {}, full},
      {"a negative lane", [](St_SampleInfo& i) { i.Lane = -1; }, with("Lane Number", "NA")},
      {"lane 0", [](St_SampleInfo& i) { i.Lane = 0; }, with("Lane Number", "0")},
      {"no start year", [](St_SampleInfo& i) { i.RunStartDate.year = 0; }, without({"Run Start", "Run End"})},
      {"an end without its own date", [](St_SampleInfo& i) { i.RunStopDate = {}; }, with("Run End", " - 10:30:00")},
      {"a size dye beyond the names", [](St_SampleInfo& i) { i.StandardDye = 5; }, with("Size Dye", "")},
      {"a negative size dye", [](St_SampleInfo& i) { i.StandardDye = -1; }, with("Size Dye", "")},
      {"no dye names", [](St_SampleInfo& i) { i.DyeNames.clear(); },
       [&] {
         // Without names the chemistry and the size dye both become empty, but their rows stay.
         // The dye number is still 5, because it comes from its own field and not from the length
         // of the list.
         Rows r = with("Chemistry", "");
         for (auto& row : r)
           if (row.first == "Size Dye") row.second = "";
         return r;
       }()},
      {"no key list", [](St_SampleInfo& i) { i.Items.clear(); }, without({"Size Std File", "Run Name", "Comment"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClSample sample;
    FillRun(sample);
    row.change(sample.Info);
    const SampleInfoForm form = SampleInfoForm::load(sample);
    // Only the last part of the path appears in the caption; the folder, which has a space in it,
    // is dropped.
    EXPECT_EQ(form.Caption, "Sample Information - B03_pos.fsa");
    EXPECT_EQ(form.Rows, row.rows);
  }
}

TEST(SampleInfoForm, DatesFollowTheUsersOrder) {
  ClSample sample;
  FillRun(sample);
  struct Row {
    const char* name;
    int8_t style;
    const char* start;
  } rows[] = {
      {"month first", 0, "12/24/2002 - 09:04:05"},
      {"day first", kDateStyleDayFirst, "24/12/2002 - 09:04:05"},
      {"year first", kDateStyleYearFirst, "2002/12/24 - 09:04:05"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before loading, as the date texts are built during the load; the guard ends with each
    // pass, so every row starts from the same saved style.
    DateStyle style(row.style);
    const SampleInfoForm form = SampleInfoForm::load(sample);
    // Run Start is the ninth row, after eight fixed ones. Stopping here keeps a short list from
    // being read past its end.
    ASSERT_GT(form.Rows.size(), 8u);
    EXPECT_EQ(form.Rows[8], (std::pair<std::string, std::string>{"Run Start", row.start}));
  }
}

}  // namespace

// SortSampleFormTest.cpp: the sort options over the [SortSample] settings.
#include "charts/headless/SortSampleForm.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/ClFragConfig.h"

namespace {

// Checks the sort dialog as a round trip: settings are loaded into a form, the form is edited,
// enabling is run, and store writes it back only on OK. This struct is a snapshot of the nine
// settings involved, so that one comparison per row also finds a setting that changed without
// being meant to. A second load then shows what the next opening would start from.
struct SortSettings {
  int8_t order1, order2, order3;
  bool ascend, caseSensitive, disabledToBottom, orderByGroup, ignoreSeparators;
  std::string separators;
  bool operator==(const SortSettings&) const = default;
};

// The values are matched to the fields by position, so the order must follow the struct; two
// swapped flags would still compile.
SortSettings Read(const ClFragConfig& c) {
  return {c.Order1,          c.Order2,         c.Order3, c.IsAcsend, c.IsCaseSensitive, c.IsDisabledToBottom,
          c.IsOrderByGroup, c.IsIgnorSeparators, c.Separators};
}

// The stored orders are indexes into this table, so the defaults 1, 3, 4 mean File Name, Well ID,
// Size Score. Moving an entry would give settings already stored another meaning.
TEST(SortSampleForm, KeyTableInStoredOrder) {
  EXPECT_EQ((std::vector<std::string>(kSortKeyNames.begin(), kSortKeyNames.end())),
            (std::vector<std::string>{"Sample Type", "File Name", "Lane Number", "Well ID", "Size Score"}));
}

TEST(SortSampleForm, LoadEnablingAndStore) {
  const SortSettings defaults{1, 3, 4, true, false, true, true, true, ".-_"};
  // Every list and check box changed, the separators too.
  auto changeAll = [](SortSampleForm& f) {
    // -1 stands for a list with nothing selected, and it is stored as such.
    f.Orders = {0, 2, -1};
    f.Ascend = false;
    f.CaseSensitive = true;
    f.DisabledToBottom = false;
    f.ApplyGroup = false;
    f.Separators = " ";
  };
  struct Row {
    const char* name;
    std::function<void(ClFragConfig&)> before;       // stored settings on opening
    std::function<void(SortSampleForm&)> edit;       // what the user changes
    bool ok;
    std::array<int, 3> loadedOrders;
    bool separatorsEnabledAfterEdit;
    SortSettings after;
  } rows[] = {
      {"defaults, OK unchanged", [](ClFragConfig&) {}, [](SortSampleForm&) {}, true, {1, 3, 4}, true, defaults},
      {"cancel keeps every setting", [](ClFragConfig&) {}, changeAll, false, {1, 3, 4}, true, defaults},
      {"OK stores lists and checks", [](ClFragConfig&) {}, changeAll, true, {1, 3, 4}, true, {0, 2, -1, false, true, false, false, true, " "}},
      {"unchecking the separators keeps the old text",
       [](ClFragConfig&) {},
       [](SortSampleForm& f) {
         // With the check box off the edit is ignored on OK: the flag is stored, but the text
         // stays ".-_" and the "x" is lost.
         f.IgnoreSeparators = false;
         f.Separators = "x";
       },
       true, {1, 3, 4}, false, {1, 3, 4, true, false, true, true, false, ".-_"}},
      {"an order outside the table opens without a selection",
       [](ClFragConfig& c) {
         // The table ends at index 4, so 5 and -3 both open as -1, while 0 is a valid entry and
         // stays. OK without any edit then writes the two -1 values back over the old numbers.
         c.Order1 = 5;
         c.Order2 = -3;
         c.Order3 = 0;
       },
       [](SortSampleForm&) {}, true, {-1, -1, 0}, true, {-1, -1, 0, true, false, true, true, true, ".-_"}},
      {"checking the separators again takes the edit",
       [](ClFragConfig& c) {
         // Opens with the edit disabled; after the check box is set again, both the flag and the
         // new text are stored.
         c.IsIgnorSeparators = false;
         c.Separators = ";";
       },
       [](SortSampleForm& f) {
         f.IgnoreSeparators = true;
         f.Separators = "_";
       },
       true, {1, 3, 4}, true, {1, 3, 4, true, false, true, true, true, "_"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClFragConfig config;
    row.before(config);
    SortSampleForm form = SortSampleForm::load(config);
    EXPECT_EQ(form.Orders, row.loadedOrders);
    // Loading already brings the edit's state in line with the check box, without a separate call.
    EXPECT_EQ(form.SeparatorsEnabled, form.IgnoreSeparators);
    EXPECT_EQ(form.Separators, config.Separators);
    row.edit(form);
    // Must follow the edit, because changing the check box field does not by itself update
    // SeparatorsEnabled.
    SortSampleForm::enabling(form);
    EXPECT_EQ(form.SeparatorsEnabled, row.separatorsEnabledAfterEdit);
    // Cancel is simply not calling store, so the settings must be untouched by the load and the
    // edits before it.
    if (row.ok) SortSampleForm::store(form, config);
    EXPECT_EQ(Read(config), row.after);
    // The next opening shows the kept text in the disabled edit.
    const SortSampleForm again = SortSampleForm::load(config);
    EXPECT_EQ(again.Separators, row.after.separators);
    EXPECT_EQ(again.SeparatorsEnabled, row.after.ignoreSeparators);
  }
}

}  // namespace

// AbiDateTimeTest.cpp: display text of run dates and times in the three date orders.
#include "tracefiles/AbiDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "core/ClFragConfig.h"
#include "testsupport/TestSupport.h"

namespace {

TEST(AbiDateTime, FormatsDateInEachStyle) {
  // The record's fields run day, month, year: this is 7 March 2009. Day and month differ, so
  // swapping them would show in the text.
  const St_ABIDate date{7, 3, 2009};
  struct Case {
    uint8_t style;
    const char* expected;
  } cases[] = {{1, "07/03/2009"}, {2, "2009/03/07"}, {0, "03/07/2009"}, {5, "03/07/2009"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(FormatAbiDate(date, c.style), c.expected);
  }
}

TEST(AbiDateTime, ZeroRecordsAndStyleSource) {
  EXPECT_EQ(FormatAbiDate(St_ABIDate{}, 1), "");
  // A day of zero is enough to make the whole date empty, even with a month and a year. A zero
  // time is midnight and is still printed.
  EXPECT_EQ(FormatAbiDate(St_ABIDate{0, 3, 2009}, 2), "");
  EXPECT_EQ(FormatAbiTime(St_ABITime{}), "00:00:00");
  // The fields run from hundredths up to the hour, the reverse of the display order; the
  // hundredths are not shown.
  EXPECT_EQ(FormatAbiTime(St_ABITime{99, 5, 4, 23}), "23:04:05");

  // The one-argument form follows the user's setting.
  const int8_t saved = DateTimeStyle;
  DateTimeStyle = 2;
  EXPECT_EQ(FormatAbiDate(St_ABIDate{7, 3, 2009}), "2009/03/07");
  DateTimeStyle = 1;
  EXPECT_EQ(FormatAbiDate(St_ABIDate{7, 3, 2009}), "07/03/2009");
  DateTimeStyle = saved;
}

TEST(AbiDateTime, SplitsAndFormatsTimeT) {
  testsupport::ScopedEnv tz("TZ", "UTC");
  // The C library takes up a changed TZ here, so that the local time below is UTC on whatever
  // machine the test runs.
  tzset();
  const int8_t saved = DateTimeStyle;
  DateTimeStyle = 1;
  St_ABIDate date;
  St_ABITime time;
  time.hundredths = 42;
  SplitTimeT(1236426305, date, time);  // 2009-03-07 11:45:05 UTC
  EXPECT_EQ(date.year, 2009);
  EXPECT_EQ(date.month, 3);
  EXPECT_EQ(date.day, 7);
  EXPECT_EQ(time.hour, 11);
  EXPECT_EQ(time.minute, 45);
  EXPECT_EQ(time.second, 5);
  EXPECT_EQ(time.hundredths, 42) << "hundredths are left as they were";
  EXPECT_EQ(FormatTimeT(1236426305), "07/03/2009 - 11:45:05");
  // A moment localtime cannot represent leaves both records zero.
  EXPECT_EQ(FormatTimeT(std::numeric_limits<time_t>::max()), " - 00:00:00");
  // The style is a global, so it is put back for the tests that follow.
  DateTimeStyle = saved;
}

}  // namespace

// AbiDateTime.h: run start/stop date and time records as trace files hold them, and their display text.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The four bytes of a trace-file date (year, month, day) in reverse order. A zero day or month
// means there is no date.
struct St_ABIDate {
  uint8_t day = 0;
  uint8_t month = 0;
  uint16_t year = 0;
};

// The four bytes of a trace-file time (hour, minute, second, hundredths) in reverse order.
struct St_ABITime {
  uint8_t hundredths = 0;
  uint8_t second = 0;
  uint8_t minute = 0;
  uint8_t hour = 0;
};

// Date orders of the display setting: 1 day/month/year, 2 year/month/day, anything else
// month/day/year.
constexpr uint8_t kDateStyleDayFirst = 1;
constexpr uint8_t kDateStyleYearFirst = 2;

// "hh:mm:ss"; hundredths are not shown.
std::string FormatAbiTime(const St_ABITime& time);
// Empty when the day or the month is 0.
std::string FormatAbiDate(const St_ABIDate& date, uint8_t style);
// In the user's date order, the setting DateTimeStyle.
std::string FormatAbiDate(const St_ABIDate& date);
// Local time; year, month (1-12), day, hour, minute, second. The hundredths are left as they
// were, and neither record is written when the conversion fails.
void SplitTimeT(time_t t, St_ABIDate& date, St_ABITime& time);
// Date + " - " + time of the local time; a failed conversion gives " - 00:00:00".
std::string FormatTimeT(time_t t);

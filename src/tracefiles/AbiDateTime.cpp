// AbiDateTime.cpp: fixed-width numeric formatting, independent of the C locale.
#include "tracefiles/AbiDateTime.h"

#include <cstdio>

#include "core/ClFragConfig.h"

std::string FormatAbiTime(const St_ABITime& time) {
  // Two digits are a minimum width, not a limit: even bytes of 255 give "255:255:255", 11
  // characters plus the terminator, which fits.
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::string FormatAbiDate(const St_ABIDate& date, uint8_t style) {
  if (date.day == 0 || date.month == 0) return {};
  char text[24];
  if (style == kDateStyleDayFirst)
    std::snprintf(text, sizeof text, "%02d/%02d/%d", date.day, date.month, date.year);
  else if (style == kDateStyleYearFirst)
    std::snprintf(text, sizeof text, "%d/%02d/%02d", date.year, date.month, date.day);
  else
    std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month, date.day, date.year);
  return text;
}

std::string FormatAbiDate(const St_ABIDate& date) {
  return FormatAbiDate(date, static_cast<uint8_t>(DateTimeStyle));
}

void SplitTimeT(time_t t, St_ABIDate& date, St_ABITime& time) {
  std::tm local{};
  // localtime_r fills the caller's own struct, so no static buffer is shared between threads.
  if (!localtime_r(&t, &local)) return;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  date.year = static_cast<uint16_t>(local.tm_year + 1900);
  date.month = static_cast<uint8_t>(local.tm_mon + 1);
  date.day = static_cast<uint8_t>(local.tm_mday);
  time.hour = static_cast<uint8_t>(local.tm_hour);
  time.minute = static_cast<uint8_t>(local.tm_min);
  time.second = static_cast<uint8_t>(local.tm_sec);
}

std::string FormatTimeT(time_t t) {
  // The zero defaults matter: when SplitTimeT writes nothing, FormatAbiDate sees day 0 and returns
  // an empty date.
  St_ABIDate date;
  St_ABITime time;
  SplitTimeT(t, date, time);
  return FormatAbiDate(date) + " - " + FormatAbiTime(time);
}

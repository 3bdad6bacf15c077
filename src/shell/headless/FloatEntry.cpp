// FloatEntry.cpp: float entries of the option dialogs.
#include "shell/headless/FloatEntry.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/TextUtils.h"

namespace {

template <typename T>
std::string ShortestText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

float ParseFloatEntry(const std::string& text) {
  const double value = StringToFloat(text);
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) throw EStringToFloatConvertError(text);
  return static_cast<float>(value);
}

double ParseDoubleEntry(const std::string& text) {
  const double value = StringToFloat(text);
  if (!std::isfinite(value)) throw EStringToFloatConvertError(text);
  return value;
}

std::string FloatText(float value) { return ShortestText(value); }
std::string DoubleText(double value) { return ShortestText(value); }

// number_text.h: numbers shown and read by widgets, always in the C locale.
#pragma once

#include <optional>
#include <string>

namespace ui {

// "%.<decimals>f" with a point, whatever the user's locale.
std::string formatFixed(double value, int decimals);
// At most maxDecimals decimals, trailing zeros and a trailing point dropped, no grouping: axis
// labels ("1020", "2.5", "0.125").
std::string formatCompact(double value, int maxDecimals = 3);
// The whole text must be a number (blanks around it allowed); nullopt otherwise.
std::optional<double> parseDouble(const std::string& text);
std::optional<int> parseInt(const std::string& text);

}  // namespace ui

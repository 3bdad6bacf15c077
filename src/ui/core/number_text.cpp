// number_text.cpp: locale-independent number texts for widgets.
#include "ui/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {
std::string trimmed(const std::string& text) {
  size_t a = text.find_first_not_of(" \t");
  // A text of blanks only becomes empty here, which both parsers answer with nullopt.
  if (a == std::string::npos) return {};
  size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}
}  // namespace

std::string formatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  char buf[64];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  std::string s(buf, r.ptr);
  // A sign goes only when no other digit than 0 is left: -0.004 at two decimals gives "-0.00" and
  // becomes "0.00", while -0.04 keeps its minus.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // "-0.00" reads as noise in a table: show it as the zero it rounds to.
    bool allZero = s.find_first_not_of("-0.") == std::string::npos;
    if (allZero) s.erase(0, 1);
  }
  return s;
}

std::string formatCompact(double value, int maxDecimals) {
  std::string s = formatFixed(value, maxDecimals);
  // Zeros are dropped only behind a point, so "1020" keeps its last one; "2.500" becomes "2.5" and
  // "3.000" becomes "3".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::optional<double> parseDouble(const std::string& text) {
  std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  // from_chars takes a leading minus but no plus, so the plus is stepped over.
  if (*first == '+') ++first;
  double v = 0;
  std::from_chars_result r = std::from_chars(first, t.data() + t.size(), v);
  // from_chars stops at the first character it cannot use, so the end check rejects "12abc"; it
  // also accepts "inf" and "nan", which isfinite turns away.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> parseInt(const std::string& text) {
  std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  const char* first = t.data();
  if (*first == '+') ++first;
  int v = 0;
  std::from_chars_result r = std::from_chars(first, t.data() + t.size(), v);
  // "2.5" stops at the point and a value beyond int sets ec; both give nullopt.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace ui

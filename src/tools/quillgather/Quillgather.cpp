// Quillgather.cpp: groups trace-file names by what they hold rather than where they ran.
//
// The rule: a name is cut at "_", "-", " " and "." (after dropping its folder and extension).
// Tokens that only say where or when a sample ran are dropped: well positions ("A01", "B8"),
// pure numbers (run, capillary and injection counters) and dates. What is left decides:
//   - a token starting with "ladder" puts the name in the allelic-ladder group;
//   - a token "control", "positive", "negative", "blank", "pc" or "nc" in the control group;
//   - otherwise the first remaining token is the stem: names sharing it form one group.
// Groups are numbered in order of first appearance; a name with no token left gets no group.
#include "model/QuillgatherApi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A plate well: one row letter A-P and a column of one or two digits.
bool IsWell(const std::string& s) {
  if (s.size() < 2 || s.size() > 3) return false;
  char row = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return row >= 'A' && row <= 'P' && AllDigits(s.substr(1));
}

std::vector<std::string> Tokens(const char* name) {
  std::string base = name ? name : "";
  size_t slash = base.find_last_of("/\\:");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  std::vector<std::string> out;
  std::string cur;
  for (char c : base + "_") {
    if (c == '_' || c == '-' || c == ' ' || c == '.') {
      if (!cur.empty() && !AllDigits(cur) && !IsWell(cur)) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

enum Kind { kSamples = 0, kLadders = 1, kControls = 2 };

// Key of the group a name belongs to; empty when it belongs to none.
std::string GroupKey(const char* name, Kind& kind) {
  std::vector<std::string> tokens = Tokens(name);
  kind = kSamples;
  for (const std::string& t : tokens) {
    std::string l = Lower(t);
    if (l.rfind("ladder", 0) == 0) {
      kind = kLadders;
      return "\x01ladder";
    }
  }
  static const char* controls[] = {"control", "positive", "negative", "blank", "pc", "nc"};
  for (const std::string& t : tokens) {
    std::string l = Lower(t);
    for (const char* c : controls)
      if (l == c) {
        kind = kControls;
        return "\x02control";
      }
  }
  return tokens.empty() ? std::string() : Lower(tokens.front());
}

}  // namespace

extern "C" int32_t Quillgather(St_StringGroupItem* items, int32_t count, St_CallGroupOption* /*options*/) {
  if (!items || count < 1) return 0;
  std::map<std::string, int32_t> groupOf;
  std::vector<int32_t> members;
  for (int32_t i = 0; i < count; ++i) {
    Kind kind;
    std::string key = GroupKey(items[i].name, kind);
    if (key.empty()) {
      items[i].group = items[i].second = items[i].third = -1;
      continue;
    }
    auto [it, added] = groupOf.emplace(key, static_cast<int32_t>(groupOf.size()));
    if (added) members.push_back(0);
    items[i].group = it->second;
    items[i].second = members[static_cast<size_t>(it->second)]++;
    items[i].third = kind;
  }
  return static_cast<int32_t>(groupOf.size());
}

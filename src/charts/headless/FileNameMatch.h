// FileNameMatch.h: the file search's match strings: "*" and "?" wildcards, matched against the
// start of a file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One piece of a parsed match string. Text points into the match string, which must outlive
// the pieces.
struct St_StrMatchSector {
  static constexpr uint16_t kLiteral = 0;
  static constexpr uint16_t kStar = 1;
  static constexpr uint16_t kSkip = 2;

  uint16_t Kind = kLiteral;
  // Characters of a literal, characters to skip, or the wildcards in a star's run (unused).
  int16_t Length = 0;
  const char* Text = nullptr;
};

// A run of wildcards becomes one piece: a skip when it holds only "?", a star (which then
// demands no character for its "?") as soon as it holds a "*". Two literals never follow each
// other, and a star is followed by a literal or by nothing. Runs longer than a 16-bit length
// are split into further pieces of the same kind.
std::vector<St_StrMatchSector> ParseMatchPattern(const std::string& pattern);

// The first place at or after from where the literal piece occurs in name, or npos. The scan
// never backs up into characters a failed partial comparison has already used, so an occurrence
// overlapping one tried is missed ("aab" is not found in "aaab").
size_t FindPiece(const St_StrMatchSector& literal, const std::string& name, size_t from);

// Whether the pieces, taken from the first one, match the start of name from position from; the
// rest of the name is not examined, so every pattern is a prefix pattern.
bool MatchPieces(const std::vector<St_StrMatchSector>& pieces, size_t first, const std::string& name,
                 size_t from = 0);

// Without caseSensitive both texts are compared with ASCII letters upper-cased (other bytes as
// they are, whatever the user's locale). An empty pattern matches nothing.
bool MatchFileName(const std::string& pattern, const std::string& name, bool caseSensitive);

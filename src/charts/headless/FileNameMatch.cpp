// FileNameMatch.cpp: parsing and matching of the file search's wildcard patterns.
#include "charts/headless/FileNameMatch.h"

#include <limits>

namespace {

// Matches file names against wildcard patterns in two stages. ParseMatchPattern cuts the pattern
// into literals, skips and stars, and MatchPieces walks them along the name, using FindPiece and
// recursion to try the places where a star may end. MatchFileName joins the stages and folds case
// beforehand, so the matching itself compares plain bytes.
constexpr int16_t kMaxLength = std::numeric_limits<int16_t>::max();

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool LiteralAt(const St_StrMatchSector& literal, const std::string& name, size_t at) {
  // The position is tested first, because the unsigned subtraction would wrap for one past the
  // end.
  if (at > name.size() || name.size() - at < static_cast<size_t>(literal.Length)) return false;
  return name.compare(at, literal.Length, literal.Text, literal.Length) == 0;
}

}  // namespace

std::vector<St_StrMatchSector> ParseMatchPattern(const std::string& pattern) {
  std::vector<St_StrMatchSector> pieces;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Fetched anew for each character, since a push_back may move the pieces.
    St_StrMatchSector* current = pieces.empty() ? nullptr : &pieces.back();
    const bool wildcard = c == '*' || c == '?';
    if (wildcard) {
      if (!current || current->Kind == St_StrMatchSector::kLiteral) {
        pieces.push_back({c == '*' ? St_StrMatchSector::kStar : St_StrMatchSector::kSkip, 1, &pattern[i]});
      } else if (current->Kind == St_StrMatchSector::kStar) {
        // A star's length is never used; it only must not overflow.
        if (current->Length < kMaxLength) ++current->Length;
      } else if (c == '*') {
        // The skip turns into a star in place: "a?*b" gives literal, star, literal, the star with
        // length 2.
        current->Kind = St_StrMatchSector::kStar;
        if (current->Length < kMaxLength) ++current->Length;
      } else if (current->Length < kMaxLength) {
        ++current->Length;
      } else {
        pieces.push_back({St_StrMatchSector::kSkip, 1, &pattern[i]});
      }
      continue;
    }
    if (!current || current->Kind != St_StrMatchSector::kLiteral || current->Length == kMaxLength)
      pieces.push_back({St_StrMatchSector::kLiteral, 1, &pattern[i]});
    else
      ++current->Length;
  }
  return pieces;
}

size_t FindPiece(const St_StrMatchSector& literal, const std::string& name, size_t from) {
  if (literal.Length <= 0) return std::string::npos;
  const size_t length = static_cast<size_t>(literal.Length);
  size_t matched = 0;
  for (size_t i = from; i < name.size(); ++i) {
    if (name[i] != literal.Text[matched]) {
      // A failed partial comparison starts again at this character, never behind it.
      matched = 0;
      // The mismatching character may itself begin the literal: searching "ab" in "xaab" fails at
      // the second a, restarts on it and returns 2.
      if (name[i] != literal.Text[0]) continue;
    }
    if (++matched == length) return i + 1 - length;
  }
  return std::string::npos;
}

bool MatchPieces(const std::vector<St_StrMatchSector>& pieces, size_t first, const std::string& name, size_t from) {
  size_t at = from;
  for (size_t p = first; p < pieces.size(); ++p) {
    const St_StrMatchSector& piece = pieces[p];
    switch (piece.Kind) {
      case St_StrMatchSector::kLiteral:
        if (!LiteralAt(piece, name, at)) return false;
        at += piece.Length;
        break;
      case St_StrMatchSector::kSkip:
        if (name.size() - at < static_cast<size_t>(piece.Length)) return p + 1 == pieces.size();
        at += piece.Length;
        break;
      default: {
        if (p + 1 == pieces.size()) return true;
        const St_StrMatchSector& literal = pieces[p + 1];
        // The parser never puts a wildcard after a star; such a star demands nothing.
        if (literal.Kind != St_StrMatchSector::kLiteral) break;
        for (size_t found = FindPiece(literal, name, at); found != std::string::npos;
             found = FindPiece(literal, name, found + literal.Length)) {
          // A failed remainder moves the star on to the literal's next occurrence. For "*ab?c" on
          // "abxabyc" the first "ab" fails at the c, and the one at 3 succeeds.
          if (MatchPieces(pieces, p + 2, name, found + literal.Length)) return true;
        }
        return false;
      }
    }
  }
  return true;
}

bool MatchFileName(const std::string& pattern, const std::string& name, bool caseSensitive) {
  // This copy must live until the match is done, because the pieces point into its text.
  const std::string matchPattern = caseSensitive ? pattern : UpperAscii(pattern);
  const std::string matchName = caseSensitive ? name : UpperAscii(name);
  const std::vector<St_StrMatchSector> pieces = ParseMatchPattern(matchPattern);
  if (pieces.empty()) return false;
  return MatchPieces(pieces, 0, matchName);
}

// CommentFlags.cpp: the "[<Flag><Flag>]text" block kept at the start of a peak's comment field.
#include "core/CommentFlags.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Edits a fixed-size comment field by copying it into a string, splitting that into block and
// text, and storing the recombined result. The two getters do the splitting, and both adding a
// flag and replacing the text go through one length-checked store. Removing a flag clears the
// field and rebuilds it through those same two writers.
std::string ReadField(const char* comment) {
  // The field may come from a file with no terminator inside it.
  return std::string(comment, strnlen(comment, kCommentFieldSize));
}

bool StoreIfFits(char* comment, const std::string& value) {
  // 66 characters still fit, leaving the last of the 67 bytes zero; 67 are refused before the
  // field is touched.
  if (value.size() > static_cast<size_t>(kCommentCapacity)) return false;
  std::memset(comment, 0, kCommentFieldSize);
  std::memcpy(comment, value.data(), value.size());
  return true;
}

std::string Upper(std::string s) {
  // Only ASCII letters change, whatever the locale; bytes of multi-byte characters pass through.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

constexpr int kMaxFlagPieces = 10;

}  // namespace

std::string GetCommentFlags(const std::string& comment) {
  const size_t open = comment.find('[');
  if (open == std::string::npos) return std::string();
  const size_t close = comment.rfind(']');
  if (close == std::string::npos || close < open) return std::string();
  return comment.substr(open + 1, close - open - 1);
}

std::string GetCommentText(const std::string& comment) {
  const size_t open = comment.find('[');
  const size_t close = comment.rfind(']');
  // Without a "[" before a later "]" there is no block and the whole comment is text; taking
  // "before [" and "after ]" separately there would double or drop characters.
  if (open == std::string::npos || close == std::string::npos || close < open) return comment;
  return comment.substr(0, open) + comment.substr(close + 1);
}

bool AddCommentFlag(char* comment, const char* flag) {
  if (!comment || !flag) return false;
  const std::string current = ReadField(comment);
  if (current.find(flag) != std::string::npos) return false;
  // The block moves to the front even if text preceded it: adding Y to "ab[<X>]cd" gives
  // "[<X><Y>]abcd".
  return StoreIfFits(comment, std::string("[") + GetCommentFlags(current) + "<" + flag + ">]" +
                                  GetCommentText(current));
}

bool SetCommentText(char* comment, const char* text) {
  if (!comment || !text) return false;
  const std::string flags = GetCommentFlags(ReadField(comment));
  // Without flags no brackets are written, so an empty "[]" disappears here.
  return StoreIfFits(comment, (flags.empty() ? std::string() : "[" + flags + "]") + text);
}

void RemoveCommentFlag(char* comment, const char* flag) {
  if (!comment || !flag) return;
  const std::string current = ReadField(comment);
  const std::string text = GetCommentText(current);
  const std::string flags = GetCommentFlags(current);
  // Cleared so that AddCommentFlag's duplicate search sees only flags already put back, not the
  // old block or text.
  std::memset(comment, 0, kCommentFieldSize);
  std::string pieces[kMaxFlagPieces];
  // "<A><B>" splits into "<A" and "B>" with last = 1, hence the stray brackets stripped below.
  const int last = SplitByString(flags, "><", pieces, kMaxFlagPieces);
  const std::string unwanted = Upper(flag);
  // Inclusive, as last is an index; an empty block yields one empty piece, which is skipped.
  for (int i = 0; i <= last; ++i) {
    std::string name = RemoveCharacter(RemoveCharacter(pieces[i], "<"), ">");
    if (!name.empty() && Upper(name) != unwanted) AddCommentFlag(comment, name.c_str());
  }
  SetCommentText(comment, text.c_str());
}

int SplitByString(const std::string& text, const std::string& separator, std::string* pieces,
                  int maxPieces) {
  if (!pieces || maxPieces < 1) return 0;
  int taken = 0;
  size_t start = 0;
  // An empty separator would match at start without ever advancing, so the text stays whole.
  if (!separator.empty()) {
    size_t at;
    // One slot stays free for the remainder: "a,b,c" with maxPieces 2 gives "a" and "b,c",
    // returning 1.
    while (taken < maxPieces - 1 && (at = text.find(separator, start)) != std::string::npos) {
      pieces[taken++] = text.substr(start, at - start);
      start = at + separator.size();
    }
  }
  pieces[taken] = text.substr(start);
  return taken;
}

std::string RemoveCharacter(const std::string& text, const std::string& character) {
  if (character.size() != 1) return text;
  std::string out = text;
  std::erase(out, character[0]);
  return out;
}

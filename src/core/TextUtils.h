// TextUtils.h: strict number parsing, fixed-decimal formatting, short strings, split/join, escaping.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"

// Base of the conversion errors; the message is the offending text in double quotes plus a reason.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EStringToIntegerConvertError : public EConvertError {
 public:
  explicit EStringToIntegerConvertError(const std::string& text)
      : EConvertError("\"" + text + "\" is not a valid integer string!") {}
};

class EStringToFloatConvertError : public EConvertError {
 public:
  explicit EStringToFloatConvertError(const std::string& text)
      : EConvertError("\"" + text + "\" is not a valid float string!") {}
};

// Number conversions behave like strtol (base 0: "0x" hexadecimal, leading "0" octal) and strtod
// in the "C" locale whatever the process locale is. Leading white space and a sign are allowed;
// only spaces may follow the number. Anything else, or nothing converted, throws. An integer
// beyond the 32-bit range is clamped, as the 32-bit strtol the stored files come from did.
int StringToInteger(const char* text);
int StringToInteger(const std::string& text);
double StringToFloat(const char* text);
double StringToFloat(const std::string& text);

// value with decimals (clamped to 0..7) places, "." always; a tiny addend rounds a written final
// 5 up even when the stored double lies just below it (2.345 -> "2.35").
std::string FormatFloatFixed(double value, int decimals);

// Texts of the project file: int16 length, then the characters when 1..6399. Returns the length
// written or read. A longer text is written as its length alone and reads back as nothing; a
// text of 32768 or more is written with length 32767 (not its length cut to 16 bits, which
// could land in 1..6399 and store a truncated text).
short WriteShortString(ClByteWriter& out, const std::string& s);
// Leaves s unchanged for a length outside 1..6399 and when the bytes run out (the reader then
// fails).
short ReadShortString(ClByteReader& in, std::string& s);

// Splits at any character of delimiters; a line feed or the end stops the scan. Each run of
// other characters becomes a part trimmed of codes <= 32; with keepEmpty a delimiter or end
// directly after the start or another delimiter adds an empty part. Returns parts.size().
int SplitByDelimiters(const char* text, const char* delimiters, std::vector<std::string>& parts,
                      bool keepEmpty);
// before/after the first separator; without one before is the whole text and after empty.
void SplitAtSeparator(const char* text, const char* separator, std::string& before,
                      std::string& after);
// Zero-fills size bytes of buffer, then writes left cut to size/2 characters, the separator and
// as much of right as fits. The result is always zero-terminated inside the size bytes.
void JoinWithSeparator(char* buffer, int size, const char* separator, const std::string& left,
                       const std::string& right);

// Every non-overlapping, case-sensitive occurrence replaced; the replacement is not rescanned.
// An empty find returns the text unchanged.
std::string ReplaceAllText(const char* text, const char* find, const char* replacement);
std::string EscapeXmlText(const std::string& text);
// In place: everything but a-z, A-Z, 0-9 and '_' (codes 128-255 included) becomes replacement.
void ReplaceNonWordChars(char* text, char replacement);
// In place: \ / : * ? " < > | become replacement.
void ReplaceInvalidFileNameChars(char* text, char replacement);
void StripCharacters(std::string& text, const char* set);
// A reason in lower case ("not a regular file '/x'") as a sentence of its own: the first letter
// upper-cased and a full stop added. Empty stays empty.
std::string AsSentence(const std::string& reason);
// Appends ASCII letters to letters and digits to digits; drops the rest; clears nothing.
void SplitLettersAndDigits(const std::string& text, std::string& letters, std::string& digits);

// The path itself when no such file exists, else the first free "name_N.ext" for N = 1..999
// ("_N" before the last "." of the file name, or at the end when it has none); empty when all
// are taken.
std::string MakeUniqueFileName(const std::string& path);

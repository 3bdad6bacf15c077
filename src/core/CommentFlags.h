// CommentFlags.h: the "[<Flag><Flag>]text" block kept at the start of a peak's comment field.
#pragma once

#include <string>

// The comment field holds 66 characters and the terminating zero.
constexpr int kCommentFieldSize = 67;
constexpr int kCommentCapacity = kCommentFieldSize - 1;

// The block is read from the first "[" to the last "]" of the whole comment, so brackets a user
// types in the text join the block when read back.
// Between the first "[" and the last "]", brackets excluded; empty without both.
std::string GetCommentFlags(const std::string& comment);
// The comment around the block; the whole comment when it has no "[" before a later "]".
std::string GetCommentText(const std::string& comment);

// The writers take a field of kCommentFieldSize bytes. Each builds the new comment and stores it
// (zero-filling the rest of the field) only when it fits; otherwise the field keeps its old
// content and false comes back.
// False when flag is null or already occurs anywhere in the comment (plain, case-sensitive).
bool AddCommentFlag(char* comment, const char* flag);
// Keeps the block and replaces the text; false for a null text.
bool SetCommentText(char* comment, const char* text);
// Rebuilds the block without flag (compared ignoring case), then puts the text back.
void RemoveCommentFlag(char* comment, const char* flag);

// Cuts text at separator into pieces[0..], taking at most maxPieces - 1 separators; the rest
// after the last one taken is always the final piece. pieces must hold maxPieces entries.
// Returns the number of separators taken (the index of the final piece); 0 and nothing stored
// for maxPieces < 1.
int SplitByString(const std::string& text, const std::string& separator, std::string* pieces,
                  int maxPieces);
// text without every character equal to the one-character string given.
std::string RemoveCharacter(const std::string& text, const std::string& character);

// FileIO.h: whole-file reads with a size cap, and writes that never leave a half-written file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FileIO {

// Largest file a reader takes into memory unless it asks for another cap.
constexpr uint64_t kDefaultMaxBytes = uint64_t(1) << 30;

// Reads the whole file. False with a reason ("cannot open", "larger than ...") on failure;
// bytes is then empty.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
             uint64_t maxBytes = kDefaultMaxBytes);

// Writes to a temporary file in the same folder, flushes it to disk, then renames it over path.
// On any failure the temporary file is removed, an existing file at path is left as it was,
// and error says why. A target that exists but is not a regular file is refused.
bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
bool WriteAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace FileIO

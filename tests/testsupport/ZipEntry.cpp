// ZipEntry.cpp: walks the central directory and inflates the member with zlib.
#include "testsupport/ZipEntry.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "testsupport/TestSupport.h"

namespace testsupport {

namespace {
// Finds one member in a zip file read wholly into memory and hands back its bytes. Le decodes the
// format's little-endian numbers. ReadZipEntry uses it to go from the end record to the central
// directory, and from the matching entry there to the local header and the data.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}
}  // namespace

bool ReadZipEntry(const std::string& zipPath, const std::string& member, std::string& out) {
  std::vector<uint8_t> b = ReadBytes(zipPath);
  if (b.size() < 22) return false;
  // The end record takes 22 bytes and may be followed by a comment, so the search starts at its
  // last possible place and moves back.
  size_t eocd = b.size() - 22;
  while (eocd > 0 && Le(b, eocd, 4) != 0x06054b50) --eocd;
  if (Le(b, eocd, 4) != 0x06054b50) return false;
  size_t at = Le(b, eocd + 16, 4);
  const uint32_t entries = Le(b, eocd + 10, 2);
  for (uint32_t e = 0; e < entries && at + 46 <= b.size(); ++e) {
    if (Le(b, at, 4) != 0x02014b50) return false;
    uint32_t method = Le(b, at + 10, 2), csize = Le(b, at + 20, 4), usize = Le(b, at + 24, 4);
    uint32_t nlen = Le(b, at + 28, 2), xlen = Le(b, at + 30, 2), clen = Le(b, at + 32, 2);
    uint32_t local = Le(b, at + 42, 4);
    std::string name(b.begin() + static_cast<long>(at + 46), b.begin() + static_cast<long>(at + 46 + nlen));
    at += 46 + nlen + xlen + clen;
    if (name != member) continue;
    if (local + 30 > b.size()) return false;
    // The local header has its own name and extra-field lengths, which can differ from those in
    // the central directory.
    size_t data = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
    if (data + csize > b.size()) return false;
    if (method == 0) {
      out.assign(b.begin() + static_cast<long>(data), b.begin() + static_cast<long>(data + csize));
      return true;
    }
    out.assign(usize, '\0');
    z_stream z{};
    // Negative window bits select raw deflate data, as zip members carry no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = b.data() + data;
    z.avail_in = csize;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = usize;
    int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return r == Z_STREAM_END;
  }
  return false;
}

}  // namespace testsupport

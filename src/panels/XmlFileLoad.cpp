// XmlFileLoad.cpp: reads a panel or size-standard XML file into a DOM, resolving no external entities.
#include "panels/XmlFileLoad.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/FileIO.h"
#include "core/TextEncoding.h"

namespace paneltext {

namespace {

int LineAtOffset(std::span<const uint8_t> bytes, std::ptrdiff_t offset) {
  if (offset < 0 || static_cast<size_t>(offset) > bytes.size()) return 0;
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, uint8_t('\n')));
}

}  // namespace

bool ParseXmlBytes(std::span<const uint8_t> bytes, pugi::xml_document& doc, std::string& error) {
  // Texts stay 8-bit as they are in the file: no conversion from the declared encoding.
  unsigned options = pugi::parse_default | pugi::parse_comments;
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
  if (!result) {
    error = "line " + std::to_string(LineAtOffset(bytes, result.offset)) + ": " + result.description();
    return false;
  }
  return true;
}

bool LoadXmlFile(const std::string& path, pugi::xml_document& doc, std::string& error, std::vector<uint8_t>* kept) {
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(path, bytes, error, kMaxXmlBytes)) return false;
  // Lines are counted in the text as read: the readers' "line N" stays the editor's line.
  if (!DecodeTextBytes(bytes, error)) return false;
  if (!ParseXmlBytes(bytes, doc, error)) return false;
  if (kept) *kept = std::move(bytes);
  return true;
}

int ClLineCounter::LineOf(const pugi::xml_node& node) {
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return 0;
  const size_t to = static_cast<size_t>(offset);
  if (to < offset_) {
    offset_ = 0;
    line_ = 1;
  }
  line_ += static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                       bytes_.begin() + static_cast<std::ptrdiff_t>(to), uint8_t('\n')));
  offset_ = to;
  return line_;
}

std::string NodeText(const pugi::xml_node& node) { return node.text().get(); }

}  // namespace paneltext

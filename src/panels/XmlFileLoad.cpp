// XmlFileLoad.cpp: reads a panel or size-standard XML file into a DOM, resolving no external entities.
#include "panels/XmlFileLoad.h"

#include <cstdint>
#include <vector>

#include "core/FileIO.h"

namespace paneltext {

bool LoadXmlFile(const std::string& path, pugi::xml_document& doc, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(path, bytes, error, kMaxXmlBytes)) return false;
  // Texts stay 8-bit as they are in the file: no conversion from the declared encoding.
  unsigned options = pugi::parse_default | pugi::parse_comments;
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
  if (!result) {
    error = result.description();
    return false;
  }
  return true;
}

std::string NodeText(const pugi::xml_node& node) { return node.text().get(); }

}  // namespace paneltext

// XmlFileLoad.h: reads a panel or size-standard XML file into a DOM, resolving no external entities.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace paneltext {

// Largest XML file taken into memory; panels and size standards are a few hundred kB at most.
constexpr unsigned long long kMaxXmlBytes = 64ull << 20;

// Comments count as nodes (a comment is a child like any other, as the readers expect); the
// document type declaration is skipped, so no entity of it is ever expanded or fetched. A file
// the parser refuses gives "line N: " and the parser's reason in error. With bytes, the file's
// bytes are kept there (for LineOf).
bool LoadXmlFile(const std::string& path, pugi::xml_document& doc, std::string& error,
                 std::vector<std::uint8_t>* bytes = nullptr);
// The same for bytes already in memory; doc keeps its own copy of them.
bool ParseXmlBytes(std::span<const std::uint8_t> bytes, pugi::xml_document& doc, std::string& error);

// The 1-based lines of the nodes of a document read from bytes (0 when it cannot be told).
// Asked in document order, the counting goes on from the last node, so naming the lines of
// every node of a file costs one pass over it; a node before the last one counts from the start.
class ClLineCounter {
 public:
  explicit ClLineCounter(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int LineOf(const pugi::xml_node& node);

 private:
  std::span<const std::uint8_t> bytes_;
  size_t offset_ = 0;
  int line_ = 1;
};

// The text of an element: its first text or CDATA child, empty when it has none.
std::string NodeText(const pugi::xml_node& node);

}  // namespace paneltext

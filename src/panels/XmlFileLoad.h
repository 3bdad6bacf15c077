// XmlFileLoad.h: reads a panel or size-standard XML file into a DOM, resolving no external entities.
#pragma once

#include <cstdint>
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

// The 1-based line of a node of a document read from bytes (0 when it cannot be told).
int LineOf(const std::vector<std::uint8_t>& bytes, const pugi::xml_node& node);

// The text of an element: its first text or CDATA child, empty when it has none.
std::string NodeText(const pugi::xml_node& node);

}  // namespace paneltext

// XmlFileLoad.h: reads a panel or size-standard XML file into a DOM, resolving no external entities.
#pragma once

#include <string>

#include <pugixml.hpp>

namespace paneltext {

// Largest XML file taken into memory; panels and size standards are a few hundred kB at most.
constexpr unsigned long long kMaxXmlBytes = 64ull << 20;

// Comments count as nodes (a comment is a child like any other, as the readers expect); the
// document type declaration is skipped, so no entity of it is ever expanded or fetched.
bool LoadXmlFile(const std::string& path, pugi::xml_document& doc, std::string& error);

// The text of an element: its first text or CDATA child, empty when it has none.
std::string NodeText(const pugi::xml_node& node);

}  // namespace paneltext

/*
 * Copies a ContentNode tree into a pugixml document, element by element through the recursive
 * Fill, and returns it as indented UTF-8 text under an XML declaration.
 */
#include "platform/XmlWriter.h"

#include <pugixml.hpp>

#include <sstream>

namespace {
void Fill(pugi::xml_node into, const ContentNode& node) {
    for (const auto& [name, value] : node.Attributes) into.append_attribute(name.c_str()).set_value(value.c_str());
    // The element's whole text goes out as one run ahead of its children; TextOffset plays no part
    // here.
    if (!node.Text.empty()) into.append_child(pugi::node_pcdata).set_value(node.Text.c_str());
    for (const ContentNode& child : node.Children) Fill(into.append_child(child.Name.c_str()), child);
}
}  // namespace

std::string XmlWriter::Write(const ContentNode& root) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    Fill(document.append_child(root.Name.c_str()), root);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

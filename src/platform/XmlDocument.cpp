/*
 * Turns XML text into a ContentNode tree and back, and answers lookups on such a tree. ParseFile
 * hands a file's text to ParseText, which has pugixml parse it, measures the nesting with Depth
 * and only then lets Convert copy the elements, so the result outlives the pugixml document. An
 * element's text is held as one string, and each child's TextOffset marks where in it the child
 * stood. InnerText and WriteText rely on these offsets to put text and children back in order.
 */
#include "platform/ContentNode.h"

#include "platform/Files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

// Searches in stored order, so the first of two equal names wins. The pointer refers into
// Attributes and holds only as long as that list is left unchanged.
const std::string* ContentNode::Attribute(const std::string& name) const {
    for (const auto& [key, value] : Attributes)
        if (key == name) return &value;
    return nullptr;
}

// An attribute that is present but empty gives the empty string; the fallback is for a missing one
// only.
std::string ContentNode::AttributeOr(const std::string& name, const std::string& fallback) const {
    const std::string* value = Attribute(name);
    return value ? *value : fallback;
}

std::string ContentNode::Where() const { return (File ? *File : std::string()) + ":" + std::to_string(Line); }

namespace {
int LineAt(const std::vector<std::size_t>& lineStarts, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - lineStarts.begin());
}

constexpr int MAX_DEPTH = 200;  // levels of elements, the root's included; deeper is refused rather than followed

// The levels of elements below and with the root; the text inside an element is no level of its own.
int Depth(const pugi::xml_node& root) {
    // Walks without recursion, so any nesting can be measured safely.
    int deepest = 0;
    int depth = 0;
    pugi::xml_node node = root;
    while (node) {
        // Text nodes raise depth but not the result: for a root with one child that holds text,
        // the text is visited at depth 2 and the answer is still 2.
        if (node.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
        if (deepest > MAX_DEPTH) return deepest;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. Stopping at root keeps the walk out
        // of whatever follows the root element in the document.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return deepest;
}

// Calls itself once per level of elements, so Depth must have accepted the tree before this runs.
void Convert(const pugi::xml_node& node, ContentNode& out, const std::shared_ptr<const std::string>& file,
             const std::vector<std::size_t>& lineStarts) {
    out.Name = node.name();
    out.File = file;
    out.Line = LineAt(lineStarts, node.offset_debug());
    for (const auto& attribute : node.attributes()) out.Attributes.emplace_back(attribute.name(), attribute.value());
    std::size_t elements = 0;
    for (const auto& child : node.children()) elements += child.type() == pugi::node_element ? 1 : 0;
    out.Children.reserve(elements);
    // Each element keeps only its own text, so no text is held twice however deep the nesting.
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out.Text += child.value();
        } else if (child.type() == pugi::node_element) {
            out.Children.emplace_back();
            // The text gathered so far gives the child's place: for "x", a child, "yz" and a
            // second child, Text ends as "xyz" and the offsets are 1 and 3.
            out.Children.back().TextOffset = out.Text.size();
            Convert(child, out.Children.back(), file, lineStarts);
        }
    }
}

void AppendInnerText(const ContentNode& node, std::string& into) {
    std::size_t from = 0;
    for (const auto& child : node.Children) {
        // Clamping keeps an offset that runs backwards or past the end from repeating text or
        // reading out of range. With Text "xyz" and a child at offset 1 holding "B", the result is
        // "xByz".
        std::size_t to = std::clamp(child.TextOffset, from, node.Text.size());
        into.append(node.Text, from, to - from);
        from = to;
        AppendInnerText(child, into);
    }
    into.append(node.Text, from);
}

// An XML name of the plain kind the game writes: a letter or "_" first, then letters, digits,
// "_", "-", "." and ":" (bytes above 127 are taken as letters of a UTF-8 name).
bool IsXmlName(const std::string& name) {
    if (name.empty()) return false;
    // Takes an unsigned char because std::isalpha is undefined for the negative values a plain
    // char can have.
    auto letter = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    if (!letter(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!letter(c) && !std::isdigit(c) && c != '-' && c != '.' && c != ':') return false;
    return true;
}

// Walks without recursion, as deep as the tree goes (an explicit stack of pending children).
bool Build(const ContentNode& root, pugi::xml_node into, std::string& badName) {
    struct Pending {
        const ContentNode* Node;
        pugi::xml_node Element;
    };
    std::vector<Pending> stack{{&root, into.append_child(root.Name.c_str())}};
    while (!stack.empty()) {
        // Copied out, since pushing the children below can move the stack's storage.
        Pending pending = stack.back();
        stack.pop_back();
        const ContentNode& node = *pending.Node;
        if (!IsXmlName(node.Name)) {
            badName = node.Name;
            return false;
        }
        for (const auto& [key, value] : node.Attributes) {
            if (!IsXmlName(key)) {
                badName = key;
                return false;
            }
            pending.Element.append_attribute(key.c_str()).set_value(value.c_str());
        }
        std::size_t from = 0;
        // Writes the text between the last child and the next one, then moves on to there; an
        // empty stretch adds no node.
        auto text = [&](std::size_t to) {
            to = std::clamp(to, from, node.Text.size());
            if (to > from)
                pending.Element.append_child(pugi::node_pcdata).set_value(node.Text.substr(from, to - from).c_str());
            from = to;
        };
        // Marks where this node's children begin on the stack, so the reversal leaves waiting
        // siblings of its ancestors alone. Nodes are then checked in document order, and badName
        // is the first bad name in that order.
        std::size_t first = stack.size();
        for (const auto& child : node.Children) {
            text(child.TextOffset);
            stack.push_back({&child, pending.Element.append_child(child.Name.c_str())});
        }
        text(node.Text.size());
        // The children were appended in order; the stack takes them back to front.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
    }
    return true;
}

}  // namespace

std::string ContentNode::InnerText() const {
    std::string text;
    AppendInnerText(*this, text);
    return text;
}

Result<ContentNode> XmlDocument::ParseText(const std::string& text, const std::string& fileLabel) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // Filled before the parse result is checked, because the failure message needs a line number
    // too. load_buffer parses a copy, so its offsets still fit the unchanged text.
    std::vector<std::size_t> lineStarts;
    lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts.push_back(i + 1);
    if (!parsed) {
        return Result<ContentNode>::Fail(fileLabel + ":" + std::to_string(LineAt(lineStarts, parsed.offset)) +
                                         ": not readable XML: " + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (!root) return Result<ContentNode>::Fail(fileLabel + ": no root element");
    if (Depth(root) > MAX_DEPTH)
        return Result<ContentNode>::Fail(fileLabel + ": elements nest deeper than " + std::to_string(MAX_DEPTH) +
                                         " levels");
    ContentNode node;
    Convert(root, node, std::make_shared<const std::string>(fileLabel), lineStarts);
    return Result<ContentNode>::Ok(std::move(node));
}

Result<ContentNode> XmlDocument::ParseFile(const std::string& path, Files::ReadLimit limit) {
    Result<std::string> text = Files::ReadText(path, limit);
    if (!text) return Result<ContentNode>::Fail(text.Error());
    return ParseText(*text, path);
}

Result<std::string> XmlDocument::WriteText(const ContentNode& root) {
    pugi::xml_document document;
    // Added by hand so that the encoding is named; pugixml's own default declaration for UTF-8
    // gives only the version.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");
    std::string badName;
    // A failure leaves the pugixml document half built; it is dropped here and no partial text is
    // returned.
    if (!Build(root, document, badName))
        return Result<std::string>::Fail("\"" + badName + "\" is no XML name, so the document cannot be written");
    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
    return Result<std::string>::Ok(text.str());
}

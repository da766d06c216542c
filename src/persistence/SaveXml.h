#pragma once

#include "persistence/SaveRecords.h"
#include "platform/ContentNode.h"
#include "platform/Guid.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The XML form of the save records: one element per field, named after it, in the record's order;
// a record inside a record is an element holding its fields; a list holds one element per item,
// named after the item's kind (records by their class name, "guid", "int", "boolean", "float",
// "Vector3"); vectors have x, y, z and rotations x, y, z, w; absent values have no element.
// Reading goes by element name and leaves a field without an element as the empty record has it.
namespace save_xml {

std::string FloatText(float value);
// Each returns an empty string when the text holds such a value, else what is wrong.
std::string ParseInt(const std::string& text, int& value);
std::string ParseFloat(const std::string& text, float& value);
std::string ParseBool(const std::string& text, bool& value);
std::string ParseGuid(const std::string& text, Guid& value);

template <class T>
concept Record = requires {
    T::NAME;
};

template <class T>
const char* ItemName() {
    if constexpr (Record<T>)
        return T::NAME;
    else if constexpr (std::is_same_v<T, Guid>)
        return "guid";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else
        return "Vector3";
}

class Writer {
public:
    explicit Writer(ContentNode& into) : _into(into) {}

    template <class T>
    void Value(const char* name, const T& value) {
        _into.Children.push_back(Element(name, value));
    }
    template <class T>
    void Value(const char* name, const std::optional<T>& value) {
        if (value) Value(name, *value);
    }
    void Mirror(const char* name, const MirroredFields& fields) {
        auto found = fields.find(name);
        if (found != fields.end()) _into.Children.push_back(Text(name, found->second));
    }

    template <class R>
    static ContentNode Element(const char* name, const R& record) requires Record<R> {
        ContentNode node;
        node.Name = name;
        Writer writer(node);
        R::Visit(record, writer);
        return node;
    }
    template <class T>
    static ContentNode Element(const char* name, const std::vector<T>& items) {
        ContentNode node;
        node.Name = name;
        node.Children.reserve(items.size());
        for (const auto& item : items) node.Children.push_back(Element(ItemName<T>(), static_cast<T>(item)));
        return node;
    }
    static ContentNode Element(const char* name, const std::string& value) { return Text(name, value); }
    static ContentNode Element(const char* name, int value) { return Text(name, std::to_string(value)); }
    static ContentNode Element(const char* name, float value) { return Text(name, FloatText(value)); }
    static ContentNode Element(const char* name, bool value) { return Text(name, value ? "true" : "false"); }
    static ContentNode Element(const char* name, const Guid& value) { return Text(name, value.ToString()); }
    static ContentNode Element(const char* name, const glm::vec3& value);
    static ContentNode Element(const char* name, const SavedQuaternion& value);
    static ContentNode Text(const char* name, const std::string& text);

private:
    ContentNode& _into;
};

// Reads the fields present; every element that cannot be read is named in Errors ("Day: ...") and
// leaves its field as it was.
class Reader {
public:
    Reader(const ContentNode& from, std::vector<std::string>& errors, std::string path)
        : _from(from), _errors(errors), _path(std::move(path)) {}

    template <class T>
    void Value(const char* name, T& value) {
        if (const ContentNode* child = Child(name)) Read(*child, value, _path + "/" + name);
    }
    template <class T>
    void Value(const char* name, std::optional<T>& value) {
        // Absent stays absent, so that a record read back writes the same document.
        if (const ContentNode* child = Child(name)) {
            value.emplace();
            Read(*child, *value, _path + "/" + name);
        } else {
            value.reset();
        }
    }
    void Mirror(const char* name, MirroredFields& fields) {
        if (const ContentNode* child = Child(name)) fields[name] = child->Text;
    }

    template <class R>
        requires Record<R>
    void Read(const ContentNode& node, R& record, const std::string& path) {
        Reader reader(node, _errors, path);
        R::Visit(record, reader);
    }
    template <class T>
    void Read(const ContentNode& node, std::vector<T>& items, const std::string& path) {
        items.clear();
        items.reserve(node.Children.size());
        for (std::size_t i = 0; i < node.Children.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, bool>) {
                bool item = false;  // a list of bools is packed bits: read aside, then added
                Read(node.Children[i], item, at);
                items.push_back(item);
            } else {
                Read(node.Children[i], items.emplace_back(), at);
            }
        }
    }
    void Read(const ContentNode& node, std::string& value, const std::string&) { value = node.Text; }
    void Read(const ContentNode& node, int& value, const std::string& path) { Check(ParseInt(node.Text, value), path); }
    void Read(const ContentNode& node, float& value, const std::string& path) {
        Check(ParseFloat(node.Text, value), path);
    }
    void Read(const ContentNode& node, bool& value, const std::string& path) {
        Check(ParseBool(node.Text, value), path);
    }
    void Read(const ContentNode& node, Guid& value, const std::string& path) {
        Check(ParseGuid(node.Text, value), path);
    }
    void Read(const ContentNode& node, glm::vec3& value, const std::string& path);
    void Read(const ContentNode& node, SavedQuaternion& value, const std::string& path);

private:
    const ContentNode* Child(const char* name) const;
    void Check(const std::string& error, const std::string& path) {
        if (!error.empty()) _errors.push_back(path + ": " + error);
    }

    const ContentNode& _from;
    std::vector<std::string>& _errors;
    std::string _path;
};

// The record as its document element.
template <class R>
ContentNode Write(const R& record) {
    return Writer::Element(R::NAME, record);
}
// The record an element holds; problems go to errors (the fields concerned keep the empty record's
// values). An element of another name is refused as a whole.
template <class R>
R Read(const ContentNode& element, std::vector<std::string>& errors) {
    R record{};
    if (element.Name != R::NAME) {
        errors.push_back("the document holds " + element.Name + ", not " + R::NAME);
        return record;
    }
    Reader reader(element, errors, R::NAME);
    reader.Read(element, record, R::NAME);
    return record;
}

}  // namespace save_xml

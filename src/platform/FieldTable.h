#pragma once

#include "platform/ContentNode.h"
#include "platform/ContentTypes.h"
#include "platform/Guid.h"
#include "platform/LoadContext.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

template <class Owner>
class FieldTable;

// Inclusive bounds of a numeric field, for every number it holds (each component of a vector,
// each item of a list). A value outside them is refused and the field keeps what it had.
struct FieldRange {
    double Min;
    double Max;
};

// Bounds many components share.
namespace field_ranges {
inline constexpr FieldRange ANY_INT{-2147483648.0, 2147483647.0};  // masks, sort keys: every value means something
inline constexpr FieldRange NON_NEGATIVE_INT{0, 2147483647.0};
inline constexpr FieldRange COLOUR{0, 1};               // each of r, g, b, a
inline constexpr FieldRange UNIT_INTERVAL{0, 1};        // fractions: anchors, volumes
inline constexpr FieldRange WORLD_POSITION{-1e6, 1e6};  // world units
inline constexpr FieldRange WORLD_LENGTH{0, 1e6};       // sizes, radii, distances in world units
inline constexpr FieldRange WORLD_SPEED{-1e5, 1e5};     // world units or degrees per second
inline constexpr FieldRange SCREEN_PIXELS{-1e5, 1e5};   // offsets on the screen
inline constexpr FieldRange SECONDS{0, 3600};           // delays and durations
inline constexpr FieldRange DEGREES{-3600, 3600};       // angles
}  // namespace field_ranges

// The field types a FieldRange applies to: numbers, vectors of numbers, materials (their colour) and
// lists of these.
template <class V>
struct IsNumericField
    : std::bool_constant<std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, double> ||
                         std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4> ||
                         std::is_same_v<V, Material>> {};
template <class V>
struct IsNumericField<std::vector<V>> : IsNumericField<V> {};

// A plain record loaded from content declares its fields once:
//   static void DescribeFields(FieldTable<Hill>& table) { table.Field("Height", &Hill::Height); }
template <class T>
concept ContentRecord = requires(FieldTable<T>& table) {
    T::DescribeFields(table);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsRecordVector : std::false_type {};
template <class T>
struct IsRecordVector<std::vector<T>> : std::bool_constant<ContentRecord<T>> {};

// Values that mean the same in any world and on any thread: numbers, flags, texts, template paths,
// vectors, colours, identities and lists of these (no references to objects).
template <class V>
struct IsPlainValue
    : std::bool_constant<IsNumericField<V>::value || std::is_same_v<V, bool> || std::is_same_v<V, std::string> ||
                         std::is_same_v<V, TemplateRef> || std::is_same_v<V, Guid> || std::is_enum_v<V>> {};
template <class V>
struct IsPlainValue<std::vector<V>> : IsPlainValue<V> {};

namespace content_values {
// Scalars are written as attribute text: numbers, "true"/"false", vectors as "x y z",
// colours as "r g b a" (0..1) or "#rrggbb[aa]", references as "#id", lists separated by ';'.
std::string Parse(const std::string& text, int& value);
std::string Parse(const std::string& text, float& value);
std::string Parse(const std::string& text, double& value);
std::string Parse(const std::string& text, bool& value);
std::string Parse(const std::string& text, std::string& value);
std::string Parse(const std::string& text, glm::vec2& value);
std::string Parse(const std::string& text, glm::vec3& value);
std::string Parse(const std::string& text, glm::vec4& value);
std::string Parse(const std::string& text, Guid& value);
std::string Parse(const std::string& text, TemplateRef& value);
std::string Parse(const std::string& text, Material& value);
std::vector<std::string> SplitList(const std::string& text);
std::string Trim(const std::string& text);
// Empty when every number of the value lies within the range, else why not ("... is outside 1 to 100").
std::string CheckRange(int value, const FieldRange& range);
std::string CheckRange(float value, const FieldRange& range);
std::string CheckRange(double value, const FieldRange& range);
std::string CheckRange(const glm::vec2& value, const FieldRange& range);
std::string CheckRange(const glm::vec3& value, const FieldRange& range);
std::string CheckRange(const glm::vec4& value, const FieldRange& range);
std::string CheckRange(const Material& value, const FieldRange& range);  // its colour
}  // namespace content_values

template <class Owner>
class FieldTable {
public:
    // Loads one field from an attribute's text (attribute != nullptr) or from a child element.
    using Loader = std::function<void(Owner&, const ContentNode& element, const std::string* attribute, LoadContext&)>;
    struct Entry {
        Entry(std::string name, Loader load) : Name(std::move(name)), Load(std::move(load)) {}
        std::string Name;
        Loader Load;
        bool Numeric = false;  // a numeric field declared without a FieldRange
        // For a field holding records: the numeric fields of the record declared without a range.
        std::function<std::vector<std::string>()> RecordFieldsWithoutRange = {};
        // A plain value's field (IsPlainValue, enums): its value held apart from the owner, and
        // putting such a value back; none for the others (references into a world, records).
        std::function<std::any(const Owner&)> Get = {};
        std::function<void(Owner&, const std::any&)> Set = {};
        // The value as the content text Load reads; none where the kind is not written yet.
        std::function<std::string(const Owner&)> Text = {};
    };
    // The plain values of an owner's fields, one per entry in table order (empty for the entries
    // without Get). They hold no link to the owner's world: another owner of the same type, in any
    // world and on any thread, can take them (Put).
    using Values = std::vector<std::any>;
    struct ActionEntry {
        std::string Name;
        std::function<void(Owner&)> Run;
    };

    // Kept as written: clang-format 14 runs a requires clause into the declaration after it.
    // clang-format off
    template <class V, class C>
        requires std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>
    FieldTable& Field(const std::string& name, V C::*member) {
        Entry entry{name, [member, name](Owner& owner, const ContentNode& element, const std::string* attribute,
                                         LoadContext& context) {
                        LoadValue(owner.*member, element, attribute, context, name, nullptr);
                    }};
        entry.Numeric = IsNumericField<V>::value;
        if constexpr (ContentRecord<V>) {
            entry.RecordFieldsWithoutRange = [] { return RecordTable<V>().FieldsWithoutRange(); };
        } else if constexpr (IsVector<V>::value) {
            if constexpr (ContentRecord<typename IsVector<V>::Item>)
                entry.RecordFieldsWithoutRange = [] {
                    return RecordTable<typename IsVector<V>::Item>().FieldsWithoutRange();
                };
        }
        AddPlain(entry, member);
        _entries.push_back(std::move(entry));
        return *this;
    }

    // A numeric field with the bounds its values must keep (numbers outside them are refused with
    // file, line and field, and the field keeps its value).
    template <class V, class C>
        requires(std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>) && IsNumericField<V>::value
    FieldTable& Field(const std::string& name, V C::*member, FieldRange range) {
        Entry entry{name, [member, name, range](Owner& owner, const ContentNode& element, const std::string* attribute,
                                                LoadContext& context) {
                        LoadValue(owner.*member, element, attribute, context, name, &range);
                    }};
        AddPlain(entry, member);
        _entries.push_back(std::move(entry));
        return *this;
    }

    template <class E, class C>
        requires std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>
    FieldTable& Enum(const std::string& name, E C::*member, std::vector<std::pair<std::string, E>> names) {
        _entries.push_back({name, [member, name, names](Owner& owner, const ContentNode& element,
                                                        const std::string* attribute, LoadContext& context) {
                                if (!attribute) return context.Error(element, name, "expects an attribute");
                                std::string text = content_values::Trim(*attribute);
                                for (const auto& [label, value] : names) {
                                    if (label == text) {
                                        owner.*member = value;
                                        return;
                                    }
                                }
                                context.Error(element, name,
                                              "unknown value \"" + text + "\" (one of " + Labels(names) + ")");
                            }});
        AddPlain(_entries.back(), member);
        _entries.back().Text = [member, names](const Owner& owner) { return Label(names, owner.*member); };
        return *this;
    }

    // A list of enum values, written "Fire;Death". An unknown name is an error that names `kind`
    // ("unknown attack type \"Sparks\""); the known names of the list are kept, in order.
    template <class E, class C>
        requires std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>
    FieldTable& EnumList(const std::string& name, std::vector<E> C::*member,
                         std::vector<std::pair<std::string, E>> names, const std::string& kind) {
        _entries.push_back({name, [member, name, names, kind](Owner& owner, const ContentNode& element,
                                                              const std::string* attribute, LoadContext& context) {
                                std::vector<std::string> texts;
                                if (attribute) {
                                    texts = content_values::SplitList(*attribute);
                                } else {
                                    for (const auto& child : element.Children) texts.push_back(child.Text);
                                }
                                std::vector<E> values;
                                for (const std::string& raw : texts) {
                                    std::string text = content_values::Trim(raw);
                                    if (text.empty()) continue;
                                    auto found = std::find_if(names.begin(), names.end(),
                                                              [&text](const auto& known) { return known.first == text; });
                                    if (found != names.end())
                                        values.push_back(found->second);
                                    else
                                        context.Error(element, name,
                                                      "unknown " + kind + " \"" + text + "\" (one of " + Labels(names) +
                                                          ")");
                                }
                                owner.*member = std::move(values);
                            }});
        AddPlain(_entries.back(), member);
        _entries.back().Text = [member, names](const Owner& owner) {
            std::string text;
            for (const E& value : owner.*member) text += (text.empty() ? "" : ";") + Label(names, value);
            return text;
        };
        return *this;
    }

    // A method that buttons and scripts may call by name ("NextPlayersExecute").
    template <class C>
        requires std::is_base_of_v<C, Owner> || std::is_same_v<C, Owner>
    FieldTable& Action(const std::string& name, void (C::*method)()) {
        _actions.push_back({name, [method](Owner& owner) { (owner.*method)(); }});
        return *this;
    }
    // clang-format on

    const Entry* Find(const std::string& name) const {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (it->Name == name) return &*it;
        return nullptr;
    }
    const ActionEntry* FindAction(const std::string& name) const {
        for (const auto& action : _actions)
            if (action.Name == name) return &action;
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return _entries; }
    Values Take(const Owner& owner) const {
        Values values(_entries.size());
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].Get) values[i] = _entries[i].Get(owner);
        return values;
    }
    // Sets every field the values hold (values of this table's Take).
    void Put(const Values& values, Owner& owner) const {
        for (std::size_t i = 0; i < _entries.size() && i < values.size(); ++i)
            if (_entries[i].Set && values[i].has_value()) _entries[i].Set(owner, values[i]);
    }
    // The numeric fields declared without a FieldRange, records' fields as "Record.Field".
    std::vector<std::string> FieldsWithoutRange() const {
        std::vector<std::string> names;
        for (const auto& entry : _entries) {
            if (entry.Numeric) names.push_back(entry.Name);
            if (entry.RecordFieldsWithoutRange)
                for (const auto& inner : entry.RecordFieldsWithoutRange()) names.push_back(entry.Name + "." + inner);
        }
        return names;
    }

    // Sets every attribute and child element of the element on the owner; unknown names are errors.
    // Child elements named in `skipChildren` belong to the caller. An owner with
    // `void FieldsLoaded(const ContentNode&)` hears of the element afterwards (to name it in messages),
    // and `void CheckLoadedFields(const ContentNode&, LoadContext&)` checks the fields together
    // (values each within its range that cannot stand side by side).
    void LoadAll(Owner& owner, const ContentNode& element, LoadContext& context,
                 const std::vector<std::string>& skipAttributes = {}) const {
        for (const auto& [name, value] : element.Attributes) {
            if (std::find(skipAttributes.begin(), skipAttributes.end(), name) != skipAttributes.end()) continue;
            const Entry* entry = Find(name);
            if (!entry) {
                context.Error(element, name, "unknown field of " + element.Name);
                continue;
            }
            entry->Load(owner, element, &value, context);
        }
        for (const auto& child : element.Children) {
            const Entry* entry = Find(child.Name);
            if (!entry) {
                context.Error(child, child.Name, "unknown field of " + element.Name);
                continue;
            }
            entry->Load(owner, child, nullptr, context);
        }
        if constexpr (requires { owner.FieldsLoaded(element); }) owner.FieldsLoaded(element);
        if constexpr (requires { owner.CheckLoadedFields(element, context); })
            owner.CheckLoadedFields(element, context);
    }

private:
    template <class V, class C>
    static void AddPlain(Entry& entry, V C::*member) {
        if constexpr (IsPlainValue<V>::value) {
            entry.Get = [member](const Owner& owner) { return std::any(owner.*member); };
            entry.Set = [member](Owner& owner, const std::any& value) {
                owner.*member = std::any_cast<const V&>(value);
            };
            if constexpr (!std::is_enum_v<V>)
                if (auto text = ValueText<V>())
                    entry.Text = [member, text](const Owner& owner) { return text(owner.*member); };
        }
    }
    // How a plain value is written, as content text; none for the kinds not written yet.
    template <class V>
    static std::function<std::string(const V&)> ValueText() {
        if constexpr (std::is_same_v<V, std::string>) {
            return [](const V& value) { return value; };
        } else if constexpr (std::is_same_v<V, bool>) {
            return [](const V& value) { return std::string(value ? "true" : "false"); };
        } else if constexpr (std::is_same_v<V, int>) {
            return [](const V& value) { return std::to_string(value); };
        } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
            return [](const V& value) {
                std::ostringstream out;
                out.precision(std::is_same_v<V, float> ? 9 : 17);
                out << value;
                return out.str();
            };
        } else if constexpr (std::is_same_v<V, TemplateRef>) {
            return [](const V& value) { return value.Path; };
        } else if constexpr (IsVector<V>::value && !std::is_same_v<V, std::vector<bool>>) {
            auto item = ValueText<typename IsVector<V>::Item>();
            if (!item) return {};
            return [item](const V& value) {
                std::string text;
                for (const auto& one : value) text += (text.empty() ? "" : ";") + item(one);
                return text;
            };
        } else {
            return {};
        }
    }
    template <class E>
    static std::string Labels(const std::vector<std::pair<std::string, E>>& names) {
        std::string known;
        for (const auto& [label, value] : names) known += (known.empty() ? "" : ", ") + label;
        return known;
    }
    // The label of an enum value; its number when it has none.
    template <class E>
    static std::string Label(const std::vector<std::pair<std::string, E>>& names, E value) {
        for (const auto& [label, known] : names)
            if (known == value) return label;
        return std::to_string(static_cast<long long>(value));
    }
    template <class V>
    static FieldTable<V> RecordTable() {
        FieldTable<V> table;
        V::DescribeFields(table);
        return table;
    }
    // range: none, or the bounds of a numeric field.
    template <class V>
    static void LoadValue(V& target, const ContentNode& element, const std::string* attribute, LoadContext& context,
                          const std::string& name, const FieldRange* range);

    std::vector<Entry> _entries;
    std::vector<ActionEntry> _actions;
};

namespace content_values {
// The name a content author knows a component kind by: its element name, else its class name
// (kinds that are only ever met as their subclasses, such as BaseAction).
std::string ClassName(const std::type_info& type);
template <class T>
std::string KindName() {
    if constexpr (requires { T::TYPE_NAME; })
        return T::TYPE_NAME;
    else
        return ClassName(typeid(T));
}
// Why a reference to `object` (written "#id") cannot stand where a `kind` is wanted, naming what
// the object is instead.
std::string WrongKind(const SceneObject& object, const std::string& id, const std::string& kind);

// Defers a "#id" reference until the whole tree exists.
template <class T>
void ParseRef(const std::string& rawText, Ref<T>& target, const ContentNode& element, LoadContext& context,
              const std::string& name) {
    std::string text = Trim(rawText);
    if (text.empty()) {
        target.Reset();
        return;
    }
    if (text[0] != '#') return context.Error(element, name, R"(a reference is written "#id", not ")" + text + "\"");
    std::string id = text.substr(1);
    const LoadContext::Scope* scope = context.CurrentScope;
    Ref<T>* slot = &target;
    context.Defer(
        [slot, id, scope, &context]() -> std::string {
            SceneObject* object = context.FindId(scope, id);
            if (!object) return "no object with id \"" + id + "\"";
            if constexpr (std::is_same_v<T, SceneObject>) {
                slot->Reset(object);
            } else {
                T* component = object->GetComponent<T>();
                if (!component) return WrongKind(*object, id, KindName<T>());
                slot->Reset(component);
            }
            return {};
        },
        element, name);
}
}  // namespace content_values

template <class Owner>
template <class V>
void FieldTable<Owner>::LoadValue(V& target, const ContentNode& element, const std::string* attribute,
                                  LoadContext& context, const std::string& name, const FieldRange* range) {
    if constexpr (ContentRecord<V>) {
        if (attribute) return context.Error(element, name, "is written as a child element");
        FieldTable<V> table;
        V::DescribeFields(table);
        table.LoadAll(target, element, context);
    } else if constexpr (IsRecordVector<V>::value) {
        using Item = typename IsVector<V>::Item;
        if (attribute) return context.Error(element, name, "is written as a child element with one element per item");
        FieldTable<Item> table;
        Item::DescribeFields(table);
        // Items of an earlier list may hold deferred references: they live until those resolve.
        if (target.capacity() > 0) context.KeepUntilResolved(std::make_shared<V>(std::move(target)));
        target = V{};
        target.reserve(element.Children.size());  // deferred references keep pointing at the items
        for (const auto& child : element.Children) {
            target.emplace_back();
            table.LoadAll(target.back(), child, context);
        }
    } else if constexpr (IsVector<V>::value) {
        using Item = typename IsVector<V>::Item;
        std::vector<std::string> texts;
        if (attribute) {
            texts = content_values::SplitList(*attribute);
        } else {
            for (const auto& child : element.Children) texts.push_back(child.Text);
        }
        if constexpr (IsNumericField<Item>::value) {
            if (range) {
                // One number outside the range refuses the whole list.
                for (const auto& text : texts) {
                    Item item{};
                    if (!content_values::Parse(text, item).empty()) continue;
                    std::string error = content_values::CheckRange(item, *range);
                    if (!error.empty()) return context.Error(element, name, error + "; the list keeps its value");
                }
            }
        }
        if constexpr (IsRef<Item>::value) {
            // References deferred into an earlier list of this field write there, not into freed items.
            if (target.capacity() > 0) context.KeepUntilResolved(std::make_shared<V>(std::move(target)));
            target = V{};
        }
        target.clear();
        target.reserve(texts.size());
        for (const auto& text : texts) {
            if constexpr (IsRef<Item>::value) {
                target.emplace_back();
                content_values::ParseRef(text, target.back(), element, context, name);
            } else {
                // Parsed aside and then added, so that a list of bools (packed bits) loads too.
                Item item{};
                std::string error = content_values::Parse(text, item);
                if (!error.empty()) context.Error(element, name, error);
                target.push_back(std::move(item));
            }
        }
    } else if constexpr (IsRef<V>::value) {
        content_values::ParseRef(attribute ? *attribute : element.Text, target, element, context, name);
    } else if constexpr (IsNumericField<V>::value) {
        V value = target;
        std::string error = content_values::Parse(attribute ? *attribute : element.Text, value);
        if (error.empty() && range) {
            error = content_values::CheckRange(value, *range);
            if (!error.empty()) error += "; the field keeps its value";
        }
        if (!error.empty()) return context.Error(element, name, error);
        target = value;
    } else {
        std::string error = content_values::Parse(attribute ? *attribute : element.Text, target);
        if (!error.empty()) context.Error(element, name, error);
    }
}

// The field table of a type, described once on first use and kept (safe from any thread).
template <class T>
const FieldTable<T>& FieldTableOf() {
    static const FieldTable<T> table = [] {
        FieldTable<T> described;
        T::DescribeFields(described);
        return described;
    }();
    return table;
}
